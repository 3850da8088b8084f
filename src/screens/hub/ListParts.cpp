#include "screens/hub/ListParts.h"

#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHBitmap.h"

namespace vh::lists {

std::vector<duels::DuelRow> rowsOf(const APIPackage& p) {
    std::vector<duels::DuelRow> rows;
    rows.reserve(static_cast<size_t>(std::max(0, p.getRowCnt())));
    for (int i = 0; i < p.getRowCnt(); ++i) {
        if (const APIPackage::Row* row = p.getRow(i)) rows.emplace_back(row->begin(), row->end());
    }
    return rows;
}

Arrows pageArrows(Vorhast& app, Container& box, float boxW, float rowsTop, float rowsH) {
    const float y = rowsTop + (rowsH - 60) / 2;
    Arrows a;
    a.left = app.placeButton(box, "scrollerImageNormalL", "scrollerImageMOL",
                             {.name = "scrollerDownL", .x = 6, .y = y, .width = 20, .height = 60});
    a.right = app.placeButton(
        box, "scrollerImageNormalR", "scrollerImageMOR",
        {.name = "scrollerDownR", .x = boxW - 26, .y = y, .width = 20, .height = 60});
    a.left->setVisible(false);
    a.right->setVisible(false);
    return a;
}

std::shared_ptr<DisplayObject> contentButton(Vorhast& app, Container& box, const std::string& name,
                                             const std::string& up, const std::string& down,
                                             float x, float y,
                                             std::vector<std::shared_ptr<VHBitmap>>& loaders) {
    auto b = app.placeButton(box, MediaLayer::kPlaceholder, MediaLayer::kPlaceholder,
                             {.name = name, .x = x, .y = y, .width = 36, .height = 36});
    if (auto media = std::dynamic_pointer_cast<MediaLayer>(app.mediaCaches())) {
        loaders.push_back(VHBitmap::create(media, up, b));
        loaders.push_back(VHBitmap::create(media, down, b, "D"));
    }
    return b;
}

}  // namespace vh::lists

#include "screens/hub/ListParts.h"

#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHBitmap.h"
#include "screens/characters/ScreenParts.h"
#include "screens/hub/VHDuels.h"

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

std::shared_ptr<DisplayObject> contentPicture(Vorhast& app, Container& parent,
                                              const std::string& picture,
                                              const Vorhast::Placement& at) {
    auto media = std::dynamic_pointer_cast<MediaLayer>(app.mediaCaches());
    if (!media) return app.placePicture(parent, MediaLayer::kPlaceholder, at);
    auto bitmap = VHBitmap::create(media, picture);
    bitmap->setName(at.name);
    bitmap->setWidth(app.scaleVNumber(at.width));
    bitmap->setHeight(app.scaleVNumber(at.height));
    bitmap->setPosition(app.scaleVNumber(at.x), app.scaleVNumber(at.y));
    parent.addChild(bitmap);
    return bitmap;
}

std::shared_ptr<DisplayObject> refreshButton(Vorhast& app, Container& box) {
    return app.placeButton(
        box, "btnRefreshImgNormal", "btnRefreshImgMo",
        {.name = "btnRefresh", .x = kBoxW - 62, .y = -9, .width = 35, .height = 35});
}

std::shared_ptr<KitLabel> pageLabel(Vorhast& app, Container& box, std::string name) {
    return parts::label(app, box, app.littleCenterFormat, "",
                        {.name = std::move(name),
                         .x = (kBoxW - 200) / 2,
                         .y = 22,
                         .width = 200,
                         .color = 0x000000});
}

void loadingLabel(Vorhast& app, Container& box, std::string name, const char* key) {
    parts::label(
        app, box, app.normalCenterFormat, app.getNlsString(key),
        {.name = std::move(name), .x = 0, .y = kBoxH / 2 - 10, .width = kBoxW, .color = 0x000000});
}

void placeRow(Vorhast& app, Container& box, const std::shared_ptr<DisplayObject>& row,
              const std::string& prefix, size_t index) {
    row->setName(prefix + std::to_string(index));
    row->setPosition(app.scaleVNumber(kRowX),
                     app.scaleVNumber(kRowY + static_cast<float>(index) * (kRowH + kRowGap)));
    row->setVisible(false);
    box.addChild(row);
}

std::shared_ptr<DisplayObject> labelledButton(Vorhast& app, Container& box, const std::string& name,
                                              const std::string& labelName, const char* key,
                                              const std::string& up, const std::string& down,
                                              float x,
                                              std::vector<std::shared_ptr<VHBitmap>>& loaders) {
    auto button = contentButton(app, box, name, up, down, x, kBottomY, loaders);
    parts::label(
        app, box, app.littleFormat, app.getNlsString(key),
        {.name = labelName, .x = x + 40, .y = kBottomY + 11, .width = 100, .color = 0x000000});
    return button;
}

void showPage(Vorhast& app, Container& box, KitLabel& label, const duels::Page& page) {
    label.setText("- " + app.getNlsString("PAGE") + " " + std::to_string(page.number) + "/" +
                  std::to_string(page.pages) + "-");
    if (auto r = box.childByName("scrollerDownR")) r->setVisible(page.right);
    if (auto l = box.childByName("scrollerDownL")) l->setVisible(page.left);
}

size_t pageBefore(size_t first) {
    return first >= duels::Page::kRows ? first - duels::Page::kRows : 0;
}

size_t pageAfter(size_t first, size_t rows) {
    return first + duels::Page::kRows < rows ? first + duels::Page::kRows : first;
}

std::optional<std::string> refusal(Vorhast& app, const std::optional<std::string>& error) {
    if (!error || error->empty()) return std::nullopt;
    return app.getNlsString("VHDuels." + *error);
}

RowAction rowAction(Vorhast& app, Container& row) {
    const float x = kRowW - 95;
    RowAction a;
    a.act = app.placeButton(
        row, VHDuelsSlot::btnActionIMG, VHDuelsSlot::btnActionIMGMO,
        {.name = "btnActionButton", .x = x, .y = 2, .width = 90, .height = kRowH - 4});
    a.watch = app.placeButton(
        row, VHDuelsSlot::btnActionObvIMG, VHDuelsSlot::btnActionObvIMGMO,
        {.name = "btnActionObvButton", .x = x, .y = 2, .width = 90, .height = kRowH - 4});
    a.text = parts::label(app, row, app.littleCenterFormat, "",
                          {.name = "btnActionText", .x = x, .y = 6, .width = 90});
    return a;
}

}  // namespace vh::lists

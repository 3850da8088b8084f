#include "core/DialogOpening.h"

#include <vector>

#include "core/VHStockDialog.h"
#include "core/Vorhast.h"

namespace vh::dialogs {

std::string_view nameOf(Kind kind) {
    switch (kind) {
        case Kind::Info:
            return "VHDialogInfo";
        case Kind::Option:
            return "VHDialogOption";
        case Kind::Wait:
            return "VHDialogWait";
    }
    return {};
}

void replaceOpen(Vorhast& app, Kind kind) {
    takeAway(app, kind);
}

void takeAway(Vorhast& app, Kind kind) {
    auto name = nameOf(kind);
    std::vector<std::shared_ptr<VHStockDialog>> open;
    for (const auto& c : app.classicScreens().children()) {
        if (c->name() != name) continue;
        if (auto d = std::dynamic_pointer_cast<VHStockDialog>(c)) open.push_back(d);
    }
    if (open.empty()) return;
    app.unloadScreen(name);
    for (const auto& d : open) {
        // One beyond what a take-out removes is still shown, and its owner
        // stays dimmed under it.
        if (d->parent()) continue;
        callOwners(d->parentVHScreen, d->parentVHScreenEx,
                   [kind](auto& owner) { owner.undimFor(kind); });
    }
}

std::shared_ptr<DisplayObject> makeDimmer(Vorhast& app, std::shared_ptr<DisplayObject> picture,
                                          std::string_view name, float screenWidth,
                                          bool popUpRule) {
    picture->setName(std::string(name));
    auto w = static_cast<float>(app.stageW);
    auto h = static_cast<float>(app.stageH);
    if (popUpRule && screenWidth != w) {
        picture->setWidth(2 * w);
        picture->setHeight(2 * h);
        picture->setPosition(-w / 2, -h / 2);
    } else {
        auto margin = static_cast<float>(app.scaleVNumber(50));
        picture->setWidth(w + 2 * margin);
        picture->setHeight(h + 2 * margin);
        picture->setPosition(-margin, -margin);
    }
    return picture;
}

void open(Vorhast& app, Kind kind, const std::optional<std::string>& text,
          const std::shared_ptr<VHScreen>& classicOwner,
          const std::shared_ptr<VHScreenEx>& gpuOwner) {
    auto d = std::dynamic_pointer_cast<VHStockDialog>(app.transitionTo(std::nullopt, nameOf(kind)));
    if (!d) return;
    d->parentVHScreen = classicOwner;
    d->parentVHScreenEx = gpuOwner;
    d->setTextValue(text);
}

}  // namespace vh::dialogs

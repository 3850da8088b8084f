#include "core/DialogOpening.h"

#include <vector>

#include "core/VHStockDialog.h"
#include "core/Vorhast.h"
#include "platform/display/Container.h"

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

namespace {

std::string_view dimmerName(Kind kind) {
    switch (kind) {
        case Kind::Info:
            return "backDisableDialog";
        case Kind::Option:
            return "backDisableDialogOption";
        case Kind::Wait:
            return "backDisableDialogWait";
    }
    return {};
}

// Sizes a new dimming layer: the stage plus 50 design units on every side,
// or, under a confirm dialog on a screen narrower than the stage (a pop-up),
// twice the stage centred on the screen's origin.
void fitDimmer(Vorhast& app, DisplayObject& picture, Kind kind, float screenWidth) {
    picture.setName(std::string(dimmerName(kind)));
    auto w = static_cast<float>(app.stageW);
    auto h = static_cast<float>(app.stageH);
    if (kind == Kind::Option && screenWidth != w) {
        picture.setWidth(2 * w);
        picture.setHeight(2 * h);
        picture.setPosition(-w / 2, -h / 2);
    } else {
        auto margin = static_cast<float>(app.scaleVNumber(50));
        picture.setWidth(w + 2 * margin);
        picture.setHeight(h + 2 * margin);
        picture.setPosition(-margin, -margin);
    }
}

}  // namespace

void show(Vorhast& app, Kind kind, const std::optional<std::string>& text, Container& screen,
          std::shared_ptr<DisplayObject>& layer, bool dim,
          const std::function<std::shared_ptr<DisplayObject>()>& picture,
          const std::shared_ptr<VHScreen>& classicOwner,
          const std::shared_ptr<VHScreenEx>& gpuOwner) {
    app.playSound("popUp");
    // Taking the open one away may undim (and hide) this screen's layer, so
    // the layer is laid only after it.
    takeAway(app, kind);
    if (dim) {
        if (!layer) {
            layer = picture();
            fitDimmer(app, *layer, kind, screen.width());
        }
        layer->setVisible(true);
        screen.addChild(layer);
    }
    auto d = std::dynamic_pointer_cast<VHStockDialog>(app.transitionTo(std::nullopt, nameOf(kind)));
    if (!d) return;
    d->parentVHScreen = classicOwner;
    d->parentVHScreenEx = gpuOwner;
    d->setTextValue(text);
}

}  // namespace vh::dialogs

/*
 * Maps each dialog kind to two fixed names, one for the dialog screen and one for the dimming
 * layer below it. takeAway finds open dialogs by the first name, and fitDimmer gives the second to
 * a new layer.
 */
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
    // Strong references are gathered before the unload, which changes the child list walked here;
    // the owners are still needed afterwards.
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
        callOwner(d->owner, [kind](ScreenBase& owner) { owner.undimFor(kind); });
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

}  // namespace

void fitDimmer(const Vorhast& app, DisplayObject& picture, Kind kind, float screenWidth) {
    picture.setName(std::string(dimmerName(kind)));
    auto w = app.stageW;
    auto h = app.stageH;
    if (kind == Kind::Option && screenWidth != w) {
        // On a 1000 by 600 stage this gives 2000 by 1200 at (-500, -300).
        picture.setWidth(2 * w);
        picture.setHeight(2 * h);
        picture.setPosition(-w / 2, -h / 2);
    } else {
        // The margin is scaled first; if it comes to 50, a 1000 by 600 stage gets 1100 by 700 at
        // (-50, -50).
        auto margin = app.scaleVNumber(50);
        picture.setWidth(w + 2 * margin);
        picture.setHeight(h + 2 * margin);
        picture.setPosition(-margin, -margin);
    }
}

}  // namespace vh::dialogs

#include "screens/cards/CardScreens.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/cards/VHZoom3DCardEx.h"
#include "screens/common/Openers.h"

namespace vh {

std::shared_ptr<ScreenBase> openCardZoom(Vorhast& app, const std::string& definitionCode) {
    if (!app.screenFactory().hasGpu("VHZoom3DCardEx")) return nullptr;
    auto zoom = app.transitionToEx<VHZoom3DCardEx>(std::nullopt, "VHZoom3DCardEx");
    if (!zoom) return nullptr;
    VHZoom3DCardEx::definitionCode = definitionCode;
    zoom->showCard();
    return zoom;
}

void addCardScreens(ScreenFactory& factory) {
    // The card zoom opens as the production list opens it: laid over the
    // current screens, then told its card.
    factory.addGpu<VHZoom3DCardEx>(
        "VHZoom3DCardEx", [](Vorhast& app, ScreenBase&, const std::string&) {
            auto zoom = app.transitionToEx<VHZoom3DCardEx>(std::nullopt, "VHZoom3DCardEx");
            if (!zoom) return;
            VHZoom3DCardEx::definitionCode = "UNKNOWN";
            zoom->showCard();
        });
}

}  // namespace vh

#include "screens/collection/CollectionScreens.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/collection/VHAlbumEx.h"
#include "screens/collection/VHDeckConfigName.h"
#include "screens/collection/VHDeckEx.h"

namespace vh {

void addCollectionScreens(ScreenFactory& factory) {
    // The hub opens the album in its own place; the test opener lays it
    // over the screens shown, so that it is there at once.
    factory.addGpu<VHAlbumEx>("VHAlbumEx", [](Vorhast& app, ScreenBase&, const std::string&) {
        app.transitionToEx(std::nullopt, "VHAlbumEx");
    });
    // The deck manager, opened from the hub as a full screen.
    factory.addGpu<VHDeckEx>("VHDeckEx", [](Vorhast& app, ScreenBase&, const std::string&) {
        app.transitionToEx(std::nullopt, "VHDeckEx");
    });
    // The dialog naming a copy of a saved deck, over the deck manager; the
    // text stands typed as the new name.
    factory.addClassic<VHDeckConfigName>("VHDeckConfigName", [](Vorhast& app, ScreenBase&,
                                                                const std::string& text) {
        if (auto dialog = app.transitionTo<VHDeckConfigName>(std::nullopt, "VHDeckConfigName")) {
            dialog->setDeckNameToCopy("K1");
            dialog->typeName(text);
        }
    });
}

}  // namespace vh

#include "screens/collection/CollectionScreens.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/collection/VHAlbumEx.h"

namespace vh {

void addCollectionScreens(ScreenFactory& factory) {
    // The hub opens the album in its own place; the test opener lays it
    // over the screens shown, so that it is there at once.
    factory.addGpu<VHAlbumEx>("VHAlbumEx", [](Vorhast& app, ScreenBase&, const std::string&) {
        app.transitionToEx(std::nullopt, "VHAlbumEx");
    });
}

}  // namespace vh

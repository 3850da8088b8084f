/*
 * Shows the city picture, the player's name and an options button, and switches the app to
 * reconnecting after errors. Opening the options lays a dimmer named backDisable over the screen,
 * which stays until the dialog fails to open or subWindowClosed runs. While the options are up,
 * the presence of that child is the only record of it.
 */
#include "screens/characters/HubStandIn.h"

#include "core/Vorhast.h"
#include "screens/characters/ScreenParts.h"
#include "screens/characters/VHConfig.h"

namespace vh {

void HubStandIn::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // VHConfig compares its opener's name with this one to decide whether unmuting restarts the
    // ambient music, so the two must stay equal.
    setName("VHRooms");
    // From here a failed write reconnects to the world and logs in again.
    app.notifyOnError = false;
    app.tryReconnect = true;
    app.setActualListener(self());
    app.placePicture(
        *this, app.useLowQuality ? "roomLandscape_low" : "roomLandscape",
        {.name = "landscape", .width = Vorhast::originalW, .height = Vorhast::originalH});
    parts::label(app, *this, app.bigCenterFormat, app.globalPlayer.value_or(""),
                 {.name = "nickLabel", .x = 0, .y = 12, .width = Vorhast::originalW});
    // The stage height turned back into design units, so the button keeps to the bottom edge on a
    // stage of another shape. With stageH 480 and a ratio of 1.5 this is 320, and the button
    // stands at y 270.
    const float usableH = app.stageH / app.rescaleRatio;
    auto options = app.placeButton(*this, "btnActionObvIMG", "btnActionObvIMGMO",
                                   {.name = "btnPreferences",
                                    .x = Vorhast::originalW - 120,
                                    .y = usableH - 50,
                                    .width = 110,
                                    .height = 40});
    parts::onClick(*options, self<HubStandIn>(), [](HubStandIn& h) { h.btnPreferencesClicked(); });
    parts::label(app, *this, app.mediumCenterFormat, app.getNlsString("OPTIONS"),
                 {.name = "btnPreferencesLabel",
                  .x = Vorhast::originalW - 120,
                  .y = usableH - 39,
                  .width = 110});
    app.playMusic(Vorhast::AMBIENT_GENERIC);
}

void HubStandIn::btnPreferencesClicked() {
    if (!parentVorhast || childByName("backDisable")) return;
    Vorhast& app = *parentVorhast;
    // The dimmer goes in before the dialog is asked for, so a failed opening has to take it away
    // again, or the button would stay dead.
    parts::dim(app, *this, "backDisable");
    auto config = std::dynamic_pointer_cast<VHConfig>(app.transitionTo(std::nullopt, "VHConfig"));
    if (config) {
        config->parentVHScreen = self();
    } else {
        parts::undim(*this, "backDisable");
    }
}

// Takes the replies back for this screen and removes the dimmer, which also lets
// btnPreferencesClicked open the options again.
void HubStandIn::subWindowClosed() {
    if (!parentVorhast) return;
    parentVorhast->setActualListener(self());
    parts::undim(*this, "backDisable");
}

}  // namespace vh

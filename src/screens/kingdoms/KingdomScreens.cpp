#include "screens/kingdoms/KingdomScreens.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/kingdoms/KingdomInfo.h"
#include "screens/kingdoms/VHInviteToKingdom.h"
#include "screens/kingdoms/VHKingdom.h"
#include "screens/kingdoms/VHKingdomDonate.h"
#include "screens/kingdoms/VHKingdoms.h"
#include "screens/kingdoms/VHNewEditKingdom.h"

namespace vh {

namespace {

// Each opens over the current screens as the hub opens it.
void openOwnKingdom(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHKingdom");
}

void openKingdomList(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHKingdoms");
}

// The form as the list's Create opens it: a founding, the text typed as
// the new kingdom's name.
void openKingdomForm(Vorhast& app, ScreenBase&, const std::string& text) {
    KingdomSeam::updateId = std::nullopt;
    if (auto form = app.transitionTo<VHNewEditKingdom>(std::nullopt, "VHNewEditKingdom")) {
        form->typeName(text);
    }
}

// The kingdom's two pop-ups open over whatever stands; the invitation
// holds the text as the nick typed.
void openInvitation(Vorhast& app, ScreenBase&, const std::string& text) {
    if (auto invite = app.transitionTo<VHInviteToKingdom>(std::nullopt, "VHInviteToKingdom")) {
        invite->typeNick(text);
    }
}

void openDonation(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHKingdomDonate");
}

}  // namespace

void addKingdomScreens(ScreenFactory& factory) {
    factory.addClassic<VHKingdom>("VHKingdom", openOwnKingdom);
    factory.addClassic<VHKingdoms>("VHKingdoms", openKingdomList);
    factory.addClassic<VHNewEditKingdom>("VHNewEditKingdom", openKingdomForm);
    factory.addClassic<VHInviteToKingdom>("VHInviteToKingdom", openInvitation);
    factory.addClassic<VHKingdomDonate>("VHKingdomDonate", openDonation);
}

}  // namespace vh

#include "screens/ScreenTable.h"

#include "core/ChatPanels.h"
#include "core/ClassWide.h"
#include "core/DuelScreen.h"
#include "core/VHDialogInfo.h"
#include "core/VHDialogMessage.h"
#include "core/VHDialogOption.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "screens/account/AccountScreens.h"
#include "screens/account/VHLogin.h"
#include "screens/account/VHLossPasswordAdv.h"
#include "screens/cards/CardScreens.h"
#include "screens/cards/VHZoom3DCardEx.h"
#include "screens/characters/CharacterScreens.h"
#include "screens/characters/VHPlayersDelete.h"
#include "screens/duel/DuelScreens.h"
#include "screens/hub/HubScreens.h"
#include "screens/hub/VHCampaignEx.h"
#include "screens/hub/VHDuels.h"
#include "screens/hub/VHNewDuel.h"
#include "screens/hub/VHRooms.h"
#include "screens/social/SocialScreens.h"

namespace vh {

void addAllScreens(ScreenFactory& factory) {
    // Each subsystem registers the screens it builds in a table of its own
    // and links its library into vh_screen_table. The core's own windows
    // are added by the application object itself.
    addAccountScreens(factory);
    addCharacterScreens(factory);
    addCardScreens(factory);
    addDuelScreens(factory);
    addHubScreens(factory);
    addSocialScreens(factory);
}

void resetClassWideState() {
    ClassWideField::restoreAll();
    DuelScreen::resetClassWide();
    VHRooms::resetClassWide();
    VHNewDuel::resetClassWide();
    VHTutorialMsg::flushTutorialStepsDone();
    VHDialogMessage::msgQueue.clear();
    VHDialogInfo::showLarge = false;
    VHDialogOption::showLarge = false;
    SimpleChat::isExpanded = false;
    VHDuels::tournamentIdFilter.reset();
    VHCampaignEx::forceMap.reset();
    VHLogin::timesLoaded = 0;
    VHLossPasswordAdv::defaultMail.clear();
    VHPlayersDelete::playerToDelete.clear();
    VHPlayersDelete::securityCode.clear();
    VHZoom3DCardEx::definitionCode.reset();
}

}  // namespace vh

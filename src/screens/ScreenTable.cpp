#include "screens/ScreenTable.h"

#include "core/ClassWide.h"
#include "screens/account/AccountScreens.h"
#include "screens/cards/CardScreens.h"
#include "screens/characters/CharacterScreens.h"
#include "screens/collection/CollectionScreens.h"
#include "screens/conquest/ConquestScreens.h"
#include "screens/duel/DuelScreens.h"
#include "screens/hub/HubScreens.h"
#include "screens/kingdoms/KingdomScreens.h"
#include "screens/progress/ProgressScreens.h"
#include "screens/social/SocialScreens.h"
#include "screens/trading/TradingScreens.h"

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
    addProgressScreens(factory);
    addKingdomScreens(factory);
    addCollectionScreens(factory);
    addTradingScreens(factory);
    addConquestScreens(factory);
}

void resetClassWideState() {
    ClassWideField::restoreAll();
}

}  // namespace vh

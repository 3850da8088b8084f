#include <gtest/gtest.h>

#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "screen/duel/DuelPictureClient.h"
#include "screens/ScreenTable.h"
#include "screens/duel/VHDuelEx.h"
#include "standin/Scenario.h"
#include "support/CardClientRig.h"
#include "support/DeviceSizes.h"

namespace vh {
namespace {

using test::DuelClient;

// The duel table at a phone's and a desktop's size in both languages: the
// owner's waiting room with an opponent seated (boards, card backs, arrows,
// deck chooser, ranked badge), then the table with the controls a running
// duel shows on the player's turn; saved to be looked at. Every content
// picture is found.
TEST(DuelPicture, TheWaitingRoomAndTheRunningTableAtTwoSizes) {
    test::eachDuelPicture([&](DuelClient& c, const std::string& suffix) {
        c.seatBoth();
        c.apply(standin::answerMessage("duel.isranked", "isranked=1&"));
        c.apply(standin::collectionMessage("rune.getdeckconfigs", 2,
                                           {{"41", "Ember wolves"}, {"42", "Moss walkers"}}));
        c.apply(standin::answerMessage("player.getplayerinfo",
                                       "nick=Mirabel&default_vh_bag_deck_config_id=42&"));
        c.settle();
        EXPECT_EQ(c.media->pendingImagesEx(), 0) << "a content picture is missing";
        c.draw("duel_waiting" + suffix);

        c.showRunning();
        c.duel->setEventText(c.duel->duelText("ITS_XXX_TURN", {"Mirabel"}), -1);
        c.duel->setMenuVisibilty(false);
        c.settle();
        c.draw("duel_running" + suffix);
        c.duel->setMenuVisibilty(true);
        c.duel->setEventText(c.app->getNlsString("VHDuel.ERROR_WRONG_STATE"), 0xFF1B1B);
        c.settle();
        c.draw("duel_running_menu" + suffix);
    });
}

}  // namespace
}  // namespace vh

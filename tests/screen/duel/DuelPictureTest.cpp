#include <gtest/gtest.h>

#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "screen/duel/DuelClientRig.h"
#include "screens/ScreenTable.h"
#include "screens/duel/VHDuelEx.h"
#include "standin/Scenario.h"
#include "support/CardClientRig.h"
#include "support/DeviceSizes.h"

namespace vh {
namespace {

using namespace test::duelpicture;

// The duel table at a phone's and a desktop's size in both languages: the
// owner's waiting room with an opponent seated (boards, card backs, arrows,
// deck chooser, ranked badge), then the table with the controls a running
// duel shows on the player's turn; saved to be looked at. Every content
// picture is found.
TEST(DuelPicture, TheWaitingRoomAndTheRunningTableAtTwoSizes) {
    for (const auto& d : kDevices) {
        for (const char* language : kLanguages) {
            const std::string suffix = std::string("_") + d.name + "_" + language + ".png";
            SCOPED_TRACE(suffix);
            DuelClient c(d, language);
            ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
            ASSERT_TRUE(c.duel);
            c.apply(standin::answerMessage("duel.getduelinfo", "player_creator=Mirabel&"));
            c.apply(standin::collectionMessage("duel.getduelplayers", 2,
                                               {seatRow("Mirabel", "1", "moss", "moss"),
                                                seatRow("Rival", "1", "ember", "ember")}));
            c.apply(standin::answerMessage("duel.isranked", "isranked=1&"));
            c.apply(standin::collectionMessage("rune.getdeckconfigs", 2,
                                               {{"41", "Ember wolves"}, {"42", "Moss walkers"}}));
            c.apply(standin::answerMessage("player.getplayerinfo",
                                           "nick=Mirabel&default_vh_bag_deck_config_id=42&"));
            c.settle();
            EXPECT_EQ(c.media->pendingImagesEx(), 0) << "a content picture is missing";
            c.draw("duel_waiting" + suffix);

            // What the running duel shows, as its later steps will.
            c.duel->isRunning = true;
            c.duel->cleanDecksStuff();
            for (const auto& w :
                 {c.duel->backReadyIns, c.duel->btnStart, c.duel->btnStartLabel, c.duel->btnKick,
                  c.duel->btnKickLabel, c.duel->btnRanked, c.duel->btnRankedLabel}) {
                w->setVisible(false);
            }
            for (const char* arrow : {"btnExpandR", "btnExpandL", "btnExpandCBR", "btnExpandCBL"}) {
                if (auto a = c.duel->childByName(arrow)) a->removeFromParent(true);
            }
            c.duel->backCardsIns->setVisible(true);
            c.duel->backCardsIns->setY(c.duel->paneDestUp);
            c.duel->btnPaneMove->setVisible(true);
            c.duel->btnPaneMove->setY(c.duel->backCardsIns->y() - c.app->scaleVNumber(20));
            c.duel->activePlayer = "Mirabel";
            c.duel->maxPowers = 5;
            c.duel->maxCriatures = 3;
            c.duel->maxObjects = 2;
            c.duel->recountPlayingUnits();
            c.duel->setAcceptClicks(true);
            for (const auto& count : c.duel->playerCardsLeftCnt) count->setVisible(true);
            std::static_pointer_cast<BitmapTextField>(c.duel->turnTimeIconLabel)->setText("42");
            c.duel->setEventText(c.duel->duelText("ITS_XXX_TURN", {"Mirabel"}), -1);
            c.duel->setMenuVisibilty(false);
            c.settle();
            c.draw("duel_running" + suffix);
            c.duel->setMenuVisibilty(true);
            c.duel->setEventText(c.app->getNlsString("VHDuel.ERROR_WRONG_STATE"), 0xFF1B1B);
            c.settle();
            c.draw("duel_running_menu" + suffix);
        }
    }
}

}  // namespace
}  // namespace vh

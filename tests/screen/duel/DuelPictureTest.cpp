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

using test::drawnText;
using test::DuelClient;
using test::meet;
using test::within;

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

// The waiting room's texts of each kind of duel, in both languages: the
// line about the wait and the average time under it stand apart, each
// inside the box; saved to be looked at.
TEST(DuelPicture, TheWaitingRoomsTwoLinesStandApartInTheirBox) {
    test::eachDuelPicture([&](DuelClient& c, const std::string& suffix) {
        struct Step {
            const char* picture;
            std::string info;
            bool ready;
        };
        const Step steps[] = {
            {"duel_waiting_owner_asked", "player_creator=Rival&", true},
            {"duel_waiting_siege", "is_siege=1&siege_mins=12&", false},
            {"duel_waiting_tournament", "matchid=MATCH-0001&", false},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.picture);
            c.apply(standin::answerMessage("duel.getduelinfo", step.info));
            if (step.ready) c.duel->btnReadyClicked();
            c.settle();
            c.draw(step.picture + suffix);
            const Rect first = drawnText(*c.duel->waitingPlayersLabel);
            EXPECT_TRUE(within(first, *c.duel->backReadyIns));
            if (!c.duel->waitingAvrTimeLabel->visible()) continue;
            const Rect second = drawnText(*c.duel->waitingAvrTimeLabel);
            EXPECT_FALSE(meet(first, second));
            EXPECT_TRUE(within(second, *c.duel->backReadyIns));
        }
    });
}

// Decks named at any length in the chooser: each name stays under its own
// deck, clear of its neighbours' and on the stage; saved to be looked at.
TEST(DuelPicture, DeckNamesOfAnyLengthStayUnderTheirOwnDeck) {
    test::eachDuelPicture([&](DuelClient& c, const std::string& suffix) {
        c.seatBoth();
        c.apply(standin::collectionMessage("rune.getdeckconfigs", 3,
                                           {{"41", "Ember wolves of the eastern marches"},
                                            {"42", "Moss"},
                                            {"43", "Lobos de las brasas eternas"}}));
        c.settle();
        c.draw("duel_waiting_decks" + suffix);
        std::vector<Rect> names;
        for (int i = 0; i < 3; ++i) {
            auto name = c.duel->childByName("decks@_deckName." + std::to_string(i));
            ASSERT_TRUE(name);
            names.push_back(drawnText(*name));
            EXPECT_LE(names.back().y + names.back().height, c.app->stageH) << i;
        }
        for (size_t i = 1; i < names.size(); ++i) EXPECT_FALSE(meet(names[i - 1], names[i])) << i;
    });
}

// An attack on the player during the opponent's turn: the turn's line and
// Don't defend under its button stand apart; saved to be looked at.
TEST(DuelPicture, TheTurnLineAndDontDefendStandApart) {
    test::eachDuelPicture([&](DuelClient& c, const std::string& suffix) {
        c.seatBoth();
        c.settle();
        c.showRunning();
        c.duel->activePlayer = "Rival";
        c.duel->setEventText(c.duel->duelText("ITS_XXX_TURN", {"Rival"}), -1);
        VHDuelEx::show(c.duel->btnNoDefender, true);
        VHDuelEx::show(c.duel->btnNoDefenderLabel, true);
        c.settle();
        c.draw("duel_running_defend" + suffix);
        const Rect line = drawnText(*c.duel->eventsLabel);
        const Rect dontDefend = drawnText(*c.duel->btnNoDefenderLabel);
        EXPECT_FALSE(meet(line, dontDefend));
        EXPECT_FALSE(meet(dontDefend, c.duel->btnNoDefender->bounds()));
    });
}

// An opponent of a long nick: it stays over its seat in the left column,
// set smaller and cut before its level; saved to be looked at.
TEST(DuelPicture, ALongNickStaysOverItsSeat) {
    test::eachDuelPicture([&](DuelClient& c, const std::string& suffix) {
        c.apply(standin::answerMessage("duel.getduelinfo", "player_creator=Mirabel&"));
        c.apply(standin::collectionMessage(
            "duel.getduelplayers", 2,
            {test::seatRow("Mirabel", "1", "moss", "moss"),
             test::seatRow("Bartholomew_the_Unyielding_of_the_North", "1", "ember", "ember")}));
        c.settle();
        c.draw("duel_waiting_long_nick" + suffix);
        const auto& name = dynamic_cast<const BitmapTextField&>(*c.duel->playerName[1]);
        const Rect drawn = drawnText(name);
        EXPECT_GE(drawn.x, 0);
        EXPECT_LE(drawn.x + drawn.width, c.duel->vDividerIns->x()) << name.text();
        EXPECT_TRUE(name.text().ends_with("(12)")) << name.text();
    });
}

}  // namespace
}  // namespace vh

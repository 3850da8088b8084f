#include <gtest/gtest.h>

#include <functional>

#include "core/Vorhast.h"
#include "core/cardtypes/CardKinds.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/anim/AnimClock.h"
#include "screen/duel/DuelPictureClient.h"
#include "screens/ScreenTable.h"
#include "screens/duel/VHDuelEx.h"
#include "standin/Scenario.h"

namespace vh {
namespace {

using Device = test::PictureDevice;
using test::kDevices;
using test::kLanguages;

// The client in the world as "Mirabel", now at level 1, who owns the
// running duel against the trainer.
struct TutorClient : test::DuelClient {
    TutorClient(const Device& d, const char* language) : DuelClient(d, language) {
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 1; });
        duel->nick = {"Mirabel", "TRAINERVH2"};
        duel->nickTeam = {"T1", "T2"};
        duel->isObserver = false;
        duel->isDuelOwner = true;
        duel->isRunning = true;
        duel->cleanDecksStuff();
        for (const auto& w : {duel->backReadyIns, duel->btnStart, duel->btnStartLabel,
                              duel->btnKick, duel->btnKickLabel, duel->waitingPlayersLabel}) {
            if (w) w->setVisible(false);
        }
        duel->playerHandCards.assign(2, {});
        duel->playerCards.assign(2, {});
    }
    // A card of the catalogue placed on the table, in design units.
    VHDuelEx::CardView place(const std::string& id, const std::string& code, int seat, bool hand,
                             float x, float y, float size = 0.7f) {
        auto card = makeCardView(services, code);
        card->contructCard(code);
        card->objectId = id;
        card->ownerName = duel->nick[static_cast<size_t>(seat)];
        card->setPosition(app->scaleVNumber(x), app->scaleVNumber(y));
        const float w = app->scaleVNumber(VHCardInstanceEx::cardsW * size);
        card->setWidth(w);
        card->setHeight(w * VHCardInstanceEx::cardsH / VHCardInstanceEx::cardsW);
        duel->addChild(card);
        card->fixFontSizes();
        card->loadCardTexture();
        auto& list = hand ? duel->playerHandCards : duel->playerCards;
        list[static_cast<size_t>(seat)].push_back(card);
        return card;
    }
};

// Runs the pictures of one test at each device size in each language, on a
// fresh client with no step opened yet.
void eachPicture(const std::function<void(TutorClient&, const std::string& suffix)>& shoot) {
    for (const auto& d : kDevices) {
        for (const char* language : kLanguages) {
            const std::string suffix = std::string("_") + d.name + "_" + language + ".png";
            SCOPED_TRACE(suffix);
            TutorClient c(d, language);
            ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
            ASSERT_TRUE(c.duel);
            shoot(c, suffix);
        }
    }
}

// Two guided steps of the first duel at a phone's and a desktop's size in
// both languages, saved to be looked at: the first power pointed at in the
// hand, and the combat's result with its four marks on the two cards'
// values.
TEST(TutorPicture, TheFirstPowerAndTheCombatResultWithTheirMarks) {
    eachPicture([](TutorClient& c, const std::string& suffix) {
        c.place("H1", "POW-SPARKBOLT", 0, true, 40, 270);
        c.place("H2", "CRE-WOLF", 0, true, 120, 270);
        c.place("H3", "CRE-WOLF2", 0, true, 200, 270);
        c.duel->launchTutorialStep("DUELSTARTED4");
        c.settle();
        ASSERT_TRUE(c.duel->childByName("mark1"));
        EXPECT_EQ(c.duel->allowClickOnCards, ";H1");
        c.draw("tutor_duelstarted4" + suffix);

        c.app->unloadScreen("VHTutorialMsg");
        c.duel->removeTutorialMark("mark1");
        for (auto& hand : c.duel->playerHandCards) {
            for (const auto& card : hand) card->removeFromParent();
            hand.clear();
        }
        // The two cards at their combat size, as the combat shows them.
        auto own = c.place("B1", "CRE-WOLF", 0, false, 45, 195, 1.4f);
        auto opp = c.place("B2", "CRE-WOLF2", 1, false, 45, 15, 1.4f);
        c.duel->lastCardAttaking = own;
        c.duel->lastCardDefending = opp;
        VHTutorialMsg::stepsDone["ATTACKING_DEFENDER"] = "1";
        ASSERT_TRUE(c.duel->tutorialPausesCombat());
        c.settle();
        for (const char* mark : {"mark1", "mark11", "mark2", "mark22"}) {
            EXPECT_TRUE(c.duel->childByName(mark)) << mark;
        }
        c.draw("tutor_attacking_defender" + suffix);
    });
}

// Two later guided steps, saved to be looked at: the reminder to end the
// turn with its marks on End Turn and the turn clock, and death mode with
// its mark over the trainer's deck.
TEST(TutorPicture, TheEndTurnReminderAndDeathModeWithTheirMarks) {
    eachPicture([](TutorClient& c, const std::string& suffix) {
        c.duel->activePlayer = "Mirabel";
        c.duel->myCurrentTurn = 2;
        c.duel->atttacksDone = 2;
        for (const auto& w : {c.duel->btnEndTurn, c.duel->btnEndTurnLabel, c.duel->turnTimeIcon,
                              c.duel->turnTimeIconLabel}) {
            if (w) w->setVisible(true);
        }
        c.place("P1", "POW-SPARKBOLT", 0, false, 160, 160)->setIsUsed(true);
        for (const auto& deck : c.duel->realDeck) {
            if (deck) deck->setVisible(true);
        }
        c.duel->tutorialOnCombatEnd();
        c.settle();
        ASSERT_TRUE(c.duel->childByName("mark1"));
        ASSERT_TRUE(c.duel->childByName("mark2"));
        c.draw("tutor_rememberendturn" + suffix);

        c.duel->tutorialStepDone("REMEMBERENDTURN");
        c.duel->launchTutorialStep("DEATHMODE");
        c.settle();
        ASSERT_TRUE(c.duel->childByName("mark1"));
        c.draw("tutor_deathmode" + suffix);
    });
}

}  // namespace
}  // namespace vh

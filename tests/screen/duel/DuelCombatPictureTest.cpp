/*
 * Lays a running duel table by hand, feeds it the server's messages for one fight and two magic
 * events, and draws the screen while their effects are still up. CombatClient does the seating and
 * the cards once per size and language; the test then sends rules through apply and moves time
 * with run. The messages find cards and players by the ids and owner names set here, so both
 * halves have to agree on them.
 */
#include <gtest/gtest.h>

#include "core/cardtypes/CardKinds.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "screen/duel/DuelPictureClient.h"
#include "standin/Scenario.h"

namespace vh {
namespace {

// The duel's picture client in a running duel of "Mirabel" against "Rival"
// with three creatures a side laid by hand.
struct CombatClient : test::DuelClient {
    CombatClient(const test::PictureDevice& d, const char* language) : DuelClient(d, language) {
        apply(standin::answerMessage("duel.getduelinfo", "player_creator=Mirabel&"));
        apply(standin::collectionMessage(
            "duel.getduelplayers", 2,
            {{"0", "Mirabel", "1", "T1", "", "", "", "12", "PRF-WIZARD", "moss", "moss"},
             {"0", "Rival", "1", "T2", "", "", "", "12", "PRF-WARLORD", "ember", "ember"}}));
        duel->isRunning = true;
        duel->isObserver = false;
        duel->cleanDecksStuff();
        for (const auto& w :
             {duel->backReadyIns, duel->btnStart, duel->btnStartLabel, duel->btnKick,
              duel->btnKickLabel, duel->btnRanked, duel->btnRankedLabel}) {
            w->setVisible(false);
        }
        duel->playerMaxLife = {20, 20};
        // Gives each seat an empty list, so that the indexing by seat further down stays in range.
        duel->playerCards.assign(2, {});
        const char* codes[2][3] = {{"CRE-GREYWOLF", "CRE-ASHENWARDEN", "CRE-BRIARARCHER"},
                                   {"CRE-EMBERDRAKE", "CRE-MOSSTROLL", "CRE-MARSHSIREN"}};
        for (int seat = 0; seat < 2; ++seat) {
            for (int i = 0; i < 3; ++i) {
                auto card = makeCardView(app->cardViews(), codes[seat][i]);
                card->contructCard(codes[seat][i]);
                // Mirabel's cards become M0 to M2 and Rival's R0 to R2, the ids used by the
                // messages in the test.
                card->objectId = std::string(seat == 0 ? "M" : "R") + std::to_string(i);
                card->ownerName = seat == 0 ? "Mirabel" : "Rival";
                card->setWidth(duel->cardsW);
                card->setHeight(duel->cardsH);
                card->fixFontSizes();
                card->loadCardTexture();
                // Y grows downwards: on a stage 1000 high Mirabel's row starts at 560 and Rival's
                // at 120.
                const float y = seat == 0 ? app->stageH * 0.56f : app->stageH * 0.12f;
                card->setPosition(app->stageW * (0.3f + 0.16f * static_cast<float>(i)), y);
                duel->addChild(card);
                duel->playerCards[static_cast<size_t>(seat)].push_back(card);
            }
        }
        run(1300);
    }
    // Time moves in whole frames of 33 ms and rounds up: run(500) makes 16 steps, which is 528 ms.
    void run(int ms) {
        for (int t = 0; t < ms; t += 33) {
            clock.advance(33);
            loop.step();
        }
    }
};

// A combat's blows (the attacker and the defender at the combat spot, the
// backdrops, the hit callouts, the sword and the shield) and a magic event's
// bursts over two cards and a deck, at a phone's and a desktop's size in
// both languages; saved to be looked at.
TEST(DuelCombatPicture, TheBlowsOfAFightAndTheBurstsOfAMagicEvent) {
    test::eachDuelPicture<CombatClient>([&](CombatClient& c, const std::string& suffix) {
        c.apply(standin::eventMessage("duel.evt.vorhast.attack",
                                      "duelid=D1&nick=Rival&id=R1&iscritical=1&"
                                      "iscriticalvalue=9&"));
        c.run(500);
        // M1 takes 3 and keeps 2 life; R1 takes 2, is left with 0 and is therefore listed for
        // destruction.
        c.apply(standin::eventMessage(
            "duel.evt.vorhast.combatresult",
            "duelid=D1&nick=Rival&defender=M1&damagedone2defender=3&defendercurrentlife=2&"
            "damagedone2attacker=2&attackercurrentlife=0&runedestroy.0=R1&"));
        // Long enough for the blows to show, short enough that the callout and the sword are still
        // on the table.
        c.run(1450);
        EXPECT_TRUE(c.duel->childByName("hitCallout"));
        EXPECT_TRUE(c.duel->childByName("swordAttack"));
        c.draw("duel_combat_blows" + suffix);
        c.run(4000);

        // The targets share one running index across kinds: cards at 0 and 1, then the player at
        // 2.
        c.apply(standin::eventMessage("duel.evt.magicevent",
                                      "duelid=D1&magiccode=SKILL-O-POISON&unitfrom=R2&"
                                      "unitid.0=M0&unitid.1=M2&avatarid.2=Mirabel&"));
        // Sent with no time in between, so the bursts of both events are up together in one
        // picture.
        c.apply(standin::eventMessage("duel.evt.magicevent",
                                      "duelid=D1&magiccode=SKILL-O-PROMOTEATTACK&"
                                      "from=Rival&unitid.0=R0&unitid.1=R2&"));
        c.run(1200);
        EXPECT_TRUE(c.duel->childByName("effectBurst"));
        c.draw("duel_combat_magic" + suffix);
    });
}

}  // namespace
}  // namespace vh

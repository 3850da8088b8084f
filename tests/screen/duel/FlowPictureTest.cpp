#include <gtest/gtest.h>

#include "core/cardtypes/VHCardInstanceEx.h"
#include "screen/duel/DuelPictureClient.h"

namespace vh {
namespace {

using test::DuelClient;

// Frames for that many ms, the animations running.
void run(DuelClient& c, int ms) {
    for (int t = 0; t < ms; t += 33) {
        c.clock.advance(33);
        c.loop.step();
    }
}

// The card flow at a phone's and a desktop's size in both languages: the
// opponent's creature shown at the centre as it is invoked, then the
// bursts of the table: a card saved to its hand, a card destroyed, a power
// spending a use and a combo; saved to be looked at.
TEST(FlowPicture, AnInvocationAtTheCentreAndTheBurstsOfTheTable) {
    test::eachDuelPicture([&](DuelClient& c, const std::string& suffix) {
        c.seatBoth();
        c.showRunning();
        c.duel->initializedBaseData = true;
        c.settle();
        for (int i = 0; i < 3; ++i) {
            c.duel->processNewCard("Rival", std::nullopt, std::nullopt, false, std::nullopt);
        }
        // Where the opponent's hand layout would put its row.
        for (size_t i = 0; i < c.duel->playerHandCards[1].size(); ++i) {
            auto& card = c.duel->playerHandCards[1][i];
            card->setPosition(c.app->stageW * 0.35f + static_cast<float>(i) * card->width(),
                              c.app->scaleVNumber(2));
        }
        c.settle();
        c.apply(standin::eventMessage(
            "duel.evt.invokerune", "duelid=D1&nick=Rival&definition_code=CRE-ASHENWARDEN&id=V1&"));
        run(c, 800);
        c.draw("duel_flow_invoked" + suffix);
        run(c, 1500);

        const float w = c.duel->cardsW;
        const float h = c.duel->cardsH;
        const auto place = [&](const std::string& code, const std::string& id, float x) {
            auto card = c.duel->processInvokeCard("Mirabel", code, id, false);
            card->setWidth(w);
            card->setHeight(h);
            card->setPosition(x, c.app->stageH / 2 + c.app->scaleVNumber(30));
            card->fixFontSizes();
            return card;
        };
        auto saved = place("CRE-BRIARARCHER", "S1", c.app->scaleVNumber(110));
        saved->skills->emplace_back("SKILL-C-GOTOHANDONDIE", "1");
        place("CRE-BASALTCOLOSSUS", "K1", c.app->scaleVNumber(200));
        place("POW-SPARKBOLT", "P1", c.app->scaleVNumber(290));
        place("OBJ-IRONTOTEM", "O1", c.app->scaleVNumber(380));
        c.settle();
        c.duel->destroyCard("S1", std::nullopt);
        c.duel->destroyCard("K1", std::nullopt);
        c.apply(standin::eventMessage("duel.evt.discountpoweruse", "duelid=D1&id=P1&"));
        c.apply(standin::eventMessage("duel.evt.runeinjectrefresh",
                                      "duelid=D1&id=O1&SKILL-O-MAXUSES=1&combo=1&"));
        run(c, 400);
        c.draw("duel_flow_bursts" + suffix);
    });
}

}  // namespace
}  // namespace vh

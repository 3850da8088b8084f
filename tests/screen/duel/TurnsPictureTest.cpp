#include "core/cardtypes/CardKinds.h"
#include "screen/duel/DuelPictureClient.h"

namespace vh {
namespace {

using test::DuelClient;
using test::seatRow;

// The running table at a phone's and a desktop's size in both languages:
// both life bars, a loss called out over the opponent's deck, a gain over
// the player's, a creature floating a raised attack, and the player's
// seat in death mode; saved to be looked at.
TEST(TurnsPicture, LifeCalloutsFloatersAndDeathModeAtTwoSizes) {
    test::eachDuelPicture([&](DuelClient& c, const std::string& suffix) {
        c.apply(standin::answerMessage("duel.getduelinfo", "player_creator=Mirabel&"));
        c.apply(standin::collectionMessage(
            "duel.getduelplayers", 2,
            {seatRow("Mirabel", "1", "moss", "moss"), seatRow("Rival", "1", "ember", "ember")}));
        c.apply(standin::eventMessage("duel.evt.duelrunning", "duelid=D1&"));
        c.apply(standin::eventMessage("duel.evt.beginplayerturn",
                                      "nick=Mirabel&turn_max_time=45&total_duel_time=88&"));
        for (const char* who : {"Mirabel", "Rival"}) {
            c.apply(
                standin::eventMessage("duel.evt.maxpv", std::string("nick=") + who + "&pv=30&"));
            c.apply(standin::eventMessage("duel.evt.totalrunes",
                                          std::string("nick=") + who + "&count=1&"));
        }
        c.settle();
        c.apply(standin::eventMessage("duel.evt.setpv", "nick=Rival&pv=23&"));
        c.apply(standin::eventMessage("duel.evt.setpv", "nick=Mirabel&pv=34&"));
        c.duel->discountCard(0, "Mirabel", false);
        const std::string code = "CRE-WOLFSHEPHERD";
        auto creature = makeCardView(c.services, code);
        creature->contructCard(code);
        creature->objectId = "77";
        c.duel->addChild(creature);
        c.duel->playerCards[1].push_back(creature);
        c.duel->reorderInmediate = true;
        c.duel->reorderPlayingCards("Rival", nullptr, false, true, true);
        creature->setWidth(c.duel->cardsW);
        creature->setHeight(c.duel->cardsH);
        creature->fixFontSizes();
        creature->loadCardTexture();
        c.duel->showValueTrigger(creature, "SKILL-C-ATTACK", "2");
        c.duel->showValueTrigger(creature, "SKILL-C-DEFENSE", "-1");
        // Half way through the callouts, the death picture fading in.
        for (int i = 0; i < 30; ++i) {
            c.clock.advance(33);
            c.loop.step();
        }
        EXPECT_TRUE(c.duel->childByName("deathIns.0"));
        EXPECT_TRUE(c.duel->childByName("hitCallout"));
        EXPECT_EQ(c.media->pendingImagesEx(), 0) << "a content picture is missing";
        c.draw("turns_life" + suffix);
    });
}

}  // namespace
}  // namespace vh

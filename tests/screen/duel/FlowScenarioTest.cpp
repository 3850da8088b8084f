#include <gmock/gmock.h>

#include "core/cardtypes/VHCardInstanceEx.h"
#include "support/DuelReplay.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {

// The card flow's recording played into the real screen with card views,
// the layouts and the other later steps doing nothing.
class FlowReplay : public DuelReplayRig {
  protected:
    void SetUp() override {
        auto services = std::make_shared<FakeCardServices>();
        services->player = "Hero";
        services->add("POW-EMBER", {{"TYPE", "2"}, {"NAME.en", "Ember"}});
        services->add("OBJ-LANTERN", {{"TYPE", "4"}, {"NAME.en", "Lantern"}});
        services->add("CRE-WOLFSHEPHERD", {{"TYPE", "3"}, {"NAME.en", "Shepherd"}});
        cardViews = services;
        std::string error;
        ASSERT_TRUE(startReplay(VH_SCENARIO_DIR "/duel-flow.txt", &error)) << error;
    }
    static std::vector<std::string> ids(const VHDuelEx::CardList& cards) {
        std::vector<std::string> out;
        for (const auto& c : cards) out.push_back(c ? c->objectId.value_or("-") : "null");
        return out;
    }
};

TEST_F(FlowReplay, TheCardFlowRunsToTheEndWithoutAStallAndLeavesTheCardsWhereTheyWent) {
    auto duel = openDuel();
    ASSERT_TRUE(duel);
    const auto played = playToTheEnd(*duel);
    EXPECT_EQ(duel->resultsOpened, 1);
    EXPECT_TRUE(duel->pendingRules.empty());
    EXPECT_LT(played.longestStallMs, 100);
    ASSERT_EQ(duel->playerCards.size(), 2u);
    // Invoked, then the power and the poisoning creature left.
    EXPECT_EQ(ids(duel->playerCards[0]), (std::vector<std::string>{"R4", "F3"}));
    EXPECT_EQ(ids(duel->playerCards[1]), (std::vector<std::string>{"V2"}));
    EXPECT_FALSE(duel->playerCards[1][0]->isHidden);
    // The own hand went to the board or was discarded; the opponent's
    // creature came back to its hand behind its face-down cards, one of
    // which was then discarded.
    EXPECT_TRUE(duel->playerHandCards[0].empty());
    EXPECT_EQ(ids(duel->playerHandCards[1]), (std::vector<std::string>{"-", "-", "V1"}));
    // Each own draw and each replayed card asked for its values.
    EXPECT_EQ(std::count(server->requestRules().begin(), server->requestRules().end(),
                         "duel.advduel.getruneinfo"),
              4 + 3);
    // Every card on a board lies where the duel's layout puts it.
    for (size_t seat = 0; seat < 2; ++seat) {
        SCOPED_TRACE(seat);
        std::vector<std::pair<float, float>> places;
        for (const auto& c : duel->playerCards[seat]) places.emplace_back(c->x(), c->y());
        duel->reorderInmediate = true;
        duel->reorderPlayingCards(duel->nick[seat], nullptr, false, true, true);
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_FLOAT_EQ(duel->playerCards[seat][i]->x(), places[i].first) << i;
            EXPECT_FLOAT_EQ(duel->playerCards[seat][i]->y(), places[i].second) << i;
        }
    }
}

}  // namespace vh::test

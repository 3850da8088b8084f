// The player's tournament as a model: what each write leaves, and who hears
// of it.
#include "core/player/TournamentState.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vh {
namespace {

// Writes to a tournament model and checks which fields each write leaves, then how the
// subscriptions returned by onChange behave. Leaving drops only the membership and the started
// flag, while clearing drops the details too. A listener is called once per write for as long as
// its Subscription lives, and that object may be dropped during a notification or after the model
// itself is gone.
TEST(TournamentState, LeavingForgetsTheTournamentButKeepsItsDetails) {
    TournamentState t;
    t.enter("M7", true, 12, "3", true, 500);
    t.leave();
    EXPECT_FALSE(t.has());
    EXPECT_FALSE(t->started);
    EXPECT_TRUE(t->isSiege);
    EXPECT_EQ(t->currentRound, "3");
    EXPECT_EQ(t->timeToStart, 12);
    EXPECT_EQ(t->timeStamp, 500);
    t.clear();
    EXPECT_FALSE(t->isSiege);
    EXPECT_FALSE(t->currentRound);
}

TEST(TournamentState, EveryWriteIsHeardOnceByEachListenerStillSubscribed) {
    TournamentState t;
    int first = 0;
    int second = 0;
    auto keep = t.onChange([&] { ++first; });
    {
        auto gone = t.onChange([&] { ++second; });
        t.enter("M1", false, 3, std::nullopt, false, 0);
    }
    t.begin();
    t.reachRound("2");
    t.leave();
    t.clear();
    // Five writes: enter, begin, reachRound, leave and clear. The second listener's scope ended
    // after enter, so it stays at 1.
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 1) << "a subscription gone is never called again";
}

TEST(TournamentState, AListenerThatDropsAnotherOnTheWayKeepsItFromBeingCalled) {
    TournamentState t;
    std::vector<std::string> heard;
    Subscription later;
    auto first = t.onChange([&] {
        heard.push_back("first");
        later.reset();
    });
    later = t.onChange([&] { heard.push_back("later"); });
    t.begin();
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
}

TEST(TournamentState, ASubscriptionMayOutliveItsModel) {
    Subscription kept;
    {
        auto t = std::make_unique<TournamentState>();
        kept = t->onChange([] {});
    }
    // The model's end makes the subscription inactive, so the reset after it has nothing left to
    // unsubscribe from.
    EXPECT_FALSE(kept.active());
    kept.reset();
}

}  // namespace
}  // namespace vh

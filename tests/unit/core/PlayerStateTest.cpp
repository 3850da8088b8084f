// The player's record as a model: its steps leave the rest of the record
// as it was, and each is heard once by the listeners still subscribed.
#include "core/player/PlayerState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vh {
namespace {

// Runs a table of steps, each against a freshly filled record, and checks both what the step
// changes and what it must leave alone. The loop builds a new PlayerState per case, so no case
// sees another's changes. The listener subscribes after the record is filled, so the fill is not
// counted and the step alone must bring the count to one.
TEST(PlayerState, EachStepChangesOnlyItsFieldsAndIsHeardOnce) {
    struct Case {
        const char* name;
        std::function<void(PlayerState&)> step;
        std::function<void(const PlayerRecord&)> expect;
    };
    const Case cases[] = {
        {"skipping the duel list's tutorial",
         [](PlayerState& p) { p.setTutorialSkipped(PlayerState::Tutorial::DuelList, true); },
         [](const PlayerRecord& r) {
             EXPECT_TRUE(r.duelsTutorialSkipped);
             // The fill set these two; a setter that wrote all three flags from one value would
             // pass with `true` but not keep them apart from a later clear.
             EXPECT_TRUE(r.roomsTutorialSkipped && r.duelTutorialSkipped);
         }},
        {"choosing a character", [](PlayerState& p) { p.startCharacterChoice(); },
         [](const PlayerRecord& r) {
             EXPECT_FALSE(r.roomsTutorialSkipped || r.duelsTutorialSkipped ||
                          r.duelTutorialSkipped);
             EXPECT_FALSE(r.globalForbidenSkills);
             EXPECT_EQ(r.globalPlayerGold, 40) << "the rest stays";
         }},
        {"the mission notice seen", [](PlayerState& p) { p.questNoticeShown(); },
         [](const PlayerRecord& r) {
             EXPECT_FALSE(r.globalHasQuestDone);
             EXPECT_TRUE(r.globalHasBeenReseted);
         }},
        {"the reset notice seen", [](PlayerState& p) { p.resetNoticeShown(); },
         [](const PlayerRecord& r) {
             EXPECT_FALSE(r.globalHasBeenReseted);
             EXPECT_TRUE(r.globalHasQuestDone);
         }},
        {"a logout", [](PlayerState& p) { p.logOut(); },
         [](const PlayerRecord& r) {
             EXPECT_FALSE(r.hasActiveAttacks);
             // From "12" and "3" both ranks go to "99999" and their points to 0, while level 5 and
             // the skills value stay.
             EXPECT_EQ(r.globalSeasonTop, "99999");
             EXPECT_EQ(r.globalTotalTop, "99999");
             EXPECT_EQ(r.globalSeasonTopPoints, 0);
             EXPECT_EQ(r.globalTotalTopPoints, 0);
             EXPECT_EQ(r.globalPlayerLevel, 5);
             EXPECT_TRUE(r.globalForbidenSkills);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState player;
        player.apply([](PlayerRecord& r) {
            r.globalPlayerLevel = 5;
            r.globalPlayerGold = 40;
            r.roomsTutorialSkipped = r.duelTutorialSkipped = true;
            // Present though empty, so a case can tell a value dropped (choosing a character) from
            // one kept (a logout).
            r.globalForbidenSkills.emplace();
            r.globalHasQuestDone = r.globalHasBeenReseted = r.hasActiveAttacks = true;
            r.globalSeasonTop = "12";
            r.globalSeasonTopPoints = 40;
            r.globalTotalTop = "3";
            r.globalTotalTopPoints = 9;
        });
        int heard = 0;
        // The subscription has to stay in a local: once it is gone, the listener is no longer
        // called.
        auto listening = player.onChange([&] { ++heard; });
        c.step(player);
        c.expect(player.get());
        EXPECT_EQ(heard, 1);
    }
}

}  // namespace
}  // namespace vh

#include <gmock/gmock.h>

#include <algorithm>

#include "screen/duel/TutorFixture.h"
#include "screens/hub/VHRooms.h"
#include "support/DuelReplay.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;

// The first duel's road on its stand-in scenario, tapped as the player taps
// it: the boxes in order, the cards they let through and the requests that
// follow, from the waiting room to the first power.
class TutorRoad : public DuelReplayRig {
  protected:
    void SetUp() override {
        VHRooms::resetClassWide();
        VHTutorialMsg::flushTutorialStepsDone();
        standInTaps = false;
        recordedScreens = {"VHRooms", "VHDuelResult"};
        std::string error;
        ASSERT_TRUE(startReplay(std::string(VH_SCENARIO_DIR) + "/duel-tutor.txt", &error)) << error;
        app->globalPlayerLevel = 1;
        // The table is tapped as a player taps it, with no window over it.
        app->unloadScreen("VHLogin");
        duel = openTable("T1");
        ASSERT_TRUE(duel);
        playFor(1500);
    }
    std::vector<std::string> boxes() const { return tutorialBoxes(*app); }
    // Frames, with every card picture arrived: there is no content host, and
    // a card shows once its picture came.
    void play(int64_t ms) {
        playFor(ms);
        for (const auto& list : {duel->playerHandCards, duel->playerCards}) {
            for (const auto& seat : list) {
                for (const auto& c : seat) {
                    if (c && !c->isDestroyed) c->setVisible(true);
                }
            }
        }
    }
    VHDuelEx::CardView card(const std::string& id) const { return duel->getCardById(id); }
    bool marked(const std::string& name) const {
        auto mark = duel->childByName(name);
        return mark && mark->visible();
    }
    size_t sent(const std::string& rule) const {
        const auto& rules = server->requestRules();
        return static_cast<size_t>(std::count(rules.begin(), rules.end(), rule));
    }
    void tap(const VHDuelEx::CardView& c, int64_t after = 100) {
        ASSERT_TRUE(c);
        press(c);
        play(after);
    }
    // Continue on the box on top.
    void proceed(int64_t after = 300) {
        std::shared_ptr<DisplayObject> ok;
        for (const auto& child : app->classicScreens().children()) {
            if (auto b = std::dynamic_pointer_cast<VHTutorialMsg>(child))
                ok = b->childByName("btnAddNew");
        }
        press(ok);
        play(after);
    }
    std::shared_ptr<VHDuelEx> duel;
};

TEST_F(TutorRoad, TheGuidedDuelLeadsFromTheWaitingRoomToThePowerItLetsThrough) {
    // The waiting room: the welcome, then Start Duel pointed at.
    EXPECT_TRUE(duel->isDuelOwner);
    EXPECT_EQ(VHTutorialMsg::isStepDone("DUELWELCOME1"), 1);
    EXPECT_THAT(boxes(), ElementsAre("DUELWELCOME2"));
    EXPECT_EQ(duel->activeTutorialStep, "DUELWELCOME2");
    ASSERT_TRUE(duel->childByName("mark1"));
    // Dismissing the trainer does nothing while the step asks for Start.
    duel->btnKickClicked();
    play(200);
    EXPECT_EQ(sent("duel.kick"), 0u);
    // The box leaves Start Duel free to tap, and the tap ends its step.
    press(duel->btnStart);
    EXPECT_THAT(boxes(), ElementsAre());
    EXPECT_FALSE(duel->childByName("mark1"));
    play(1500);
    EXPECT_EQ(sent("duel.advduel.start"), 1u);

    // The duel runs on the player's turn: three boxes moved on by Continue.
    EXPECT_THAT(boxes(), ElementsAre("DUELSTARTED1"));
    EXPECT_TRUE(marked("mark1"));
    for (const char* next : {"DUELSTARTED2", "DUELSTARTED3", "DUELSTARTED4"}) {
        proceed();
        EXPECT_THAT(boxes(), ElementsAre(next));
    }
    // Only the power may be tapped: the wolf beside it is not selected.
    EXPECT_FALSE(duel->acceptClicks2);
    EXPECT_EQ(duel->allowClickOnCards, ";H1");
    tap(card("H2"), 600);
    EXPECT_NE(duel->lastSelectedUnit, card("H2"));
    tap(card("H1"));
    EXPECT_EQ(duel->lastSelectedUnit, card("H1"));
}

}  // namespace
}  // namespace vh::test

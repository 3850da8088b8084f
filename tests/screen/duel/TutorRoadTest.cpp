#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cards/CardDefinition.h"
#include "screen/duel/TutorFixture.h"
#include "screens/hub/VHRooms.h"
#include "support/DuelReplay.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// The first duel's road on its stand-in scenario, tapped as the player taps
// it: the boxes in order, the cards they let through and the requests that
// follow.
class TutorRoad : public DuelReplayRig {
  protected:
    void SetUp() override {
        VHRooms::resetClassWide();
        VHTutorialMsg::flushTutorialStepsDone();
        standInTaps = false;
        recordedScreens = {"VHRooms", "VHDuelResult"};
        // The scenario's cards are the game's own: a card the services do not
        // know is a free creature, and a double tap on it only selects it.
        std::ifstream in(VH_CARD_CONFIG_DIR "/cards3.txt", std::ios::binary);
        std::stringstream catalogue;
        catalogue << in.rdbuf();
        auto services = std::make_shared<FakeCardServices>();
        services->player = "Hero";
        services->cards = parseCardCatalogue(catalogue.str());
        ASSERT_TRUE(services->cards.count("POW-SPARKBOLT"));
        cardViews = services;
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
    void doubleTap(const VHDuelEx::CardView& c, int64_t after = 100) {
        tap(c);
        tap(c, after);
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
    bool onBoard(const std::string& id) const {
        const auto& board = duel->playerCards[0];
        return std::any_of(board.begin(), board.end(),
                           [&](const VHDuelEx::CardView& c) { return c && c->objectId == id; });
    }
    std::shared_ptr<VHDuelEx> duel;
};

TEST_F(TutorRoad, TheGuidedDuelLeadsFromTheWaitingRoomThroughItsFirstTurnsAndCombats) {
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
    doubleTap(card("H1"));
    play(2500);
    EXPECT_EQ(sent("duel.advduel.invokerune"), 1u);
    EXPECT_TRUE(onBoard("H1"));

    // Two seconds after the power, the wolf it pays for.
    EXPECT_THAT(boxes(), ElementsAre("INVOKECRIATURE"));
    EXPECT_EQ(duel->allowClickOnCards, ";H2");
    doubleTap(card("H2"));
    play(2500);
    EXPECT_TRUE(onBoard("H2"));

    // The wolf on the board, then the magnifier, then the zoom closed.
    EXPECT_THAT(boxes(), ElementsAre("INVOKECRIATUREZOOM"));
    EXPECT_TRUE(marked("mark2"));
    EXPECT_FALSE(marked("mark1"));
    tap(card("H2"), 600);
    EXPECT_TRUE(marked("mark1")) << "the mark moves to the magnifier";
    EXPECT_FALSE(marked("mark2"));
    press(duel->btnLupa);
    play(600);
    EXPECT_TRUE(duel->isZoomActive);
    EXPECT_THAT(boxes(), ElementsAre());
    tap(card("H2"), 600);
    EXPECT_FALSE(duel->isZoomActive);
    EXPECT_THAT(boxes(), ElementsAre("TUT_ZOOM_INFO"));
    // End Turn waits for the last step of the lesson.
    duel->btnEndTurnClicked();
    play(200);
    EXPECT_EQ(sent("duel.advduel.endturn"), 0u);
    proceed();
    EXPECT_THAT(boxes(), ElementsAre("ENDTURN1"));
    EXPECT_TRUE(duel->allowClickOnEndTurn);
    duel->btnEndTurnClicked();
    play(1500);
    EXPECT_EQ(sent("duel.advduel.endturn"), 1u);
    // The trainer's turn begins and its wolf comes out before it attacks.
    play(3000);

    // The trainer attacks: the player is told, and chooses the defender.
    EXPECT_THAT(boxes(), ElementsAre("ATTACKINGTOYOU"));
    doubleTap(card("H2"), 1500);
    EXPECT_EQ(sent("duel.advduel.vorhast.defense"), 1u);
    // The first combat with a defender explains the fight, then its result,
    // the pump waiting for each Continue.
    EXPECT_THAT(boxes(), ElementsAre("EXPLAIN_ATTACK_MECH"));
    EXPECT_TRUE(duel->isPumpPaused());
    play(6000);
    EXPECT_THAT(boxes(), ElementsAre("EXPLAIN_ATTACK_MECH"));
    proceed();
    EXPECT_THAT(boxes(), ElementsAre("ATTACKING_DEFENDER"));
    for (const char* mark : {"mark1", "mark2", "mark11", "mark22"}) EXPECT_TRUE(marked(mark));
    proceed(4000);
    EXPECT_THAT(boxes(), Not(Contains("ATTACKING_DEFENDER")));
}

}  // namespace
}  // namespace vh::test

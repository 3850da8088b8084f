#include <gmock/gmock.h>

#include <algorithm>

#include "screen/duel/TutorFixture.h"
#include "screens/hub/VHRooms.h"
#include "support/DuelReplay.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The first duel's road on its stand-in scenario, tapped as the player taps
// it: the boxes in order, the cards they let through and the requests that
// follow.
class TutorRoad : public DuelReplayRig {
  protected:
    void SetUp() override {
        standInTaps = false;
        recordedScreens = {"VHRooms", "VHDuelResult"};
        // The scenario's cards are the game's own: a card the services do not
        // know is a free creature, and a double tap on it only selects it.
        auto services = catalogueCardViews("Hero");
        ASSERT_TRUE(services->cards.count("POW-SPARKBOLT"));
        cardViews = services;
        std::string error;
        ASSERT_TRUE(startReplay(std::string(VH_SCENARIO_DIR) + "/duel-tutor.txt", &error)) << error;
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 1; });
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
        for (int64_t done = 0; done < ms; done += 50) {
            playFor(std::min<int64_t>(50, ms - done));
            watch.look(*duel, clock.nowMs());
        }
        showEveryCard(*duel);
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
    // The parameters of each request of that rule, in order.
    std::vector<std::string> sentWith(const std::string& rule) const {
        std::vector<std::string> out;
        for (const auto& [r, params] : server->requests()) {
            if (r == rule) out.push_back(params);
        }
        return out;
    }
    // A double tap on a card the step does not point at: nothing is
    // selected and no card request leaves.
    void expectRefused(const std::string& id) {
        const auto before = server->requests().size();
        doubleTap(card(id), 600);
        EXPECT_NE(duel->lastSelectedUnit, card(id)) << id;
        const auto& all = server->requests();
        for (size_t i = before; i < all.size(); ++i) {
            EXPECT_EQ(all[i].first.find("duel.advduel."), std::string::npos)
                << id << " sent " << all[i].first;
        }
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
    // The text of the box on top.
    std::string boxText() const {
        std::string text;
        for (const auto& child : app->classicScreens().children()) {
            if (auto b = std::dynamic_pointer_cast<VHTutorialMsg>(child)) text = b->msgText;
        }
        return text;
    }
    // A step that points at one hand card: its box, its mark on that card
    // alone, a tap on another card refused, and the card's double tap
    // bringing it onto the board.
    void invokePointed(const char* step, const std::string& id, const std::string& other) {
        SCOPED_TRACE(step);
        EXPECT_THAT(boxes(), ElementsAre(step));
        EXPECT_EQ(duel->allowClickOnCards, ";" + id);
        auto mark = duel->childByName("mark1");
        ASSERT_TRUE(mark && card(id));
        EXPECT_FLOAT_EQ(mark->bounds(duel.get()).x,
                        card(id)->bounds(duel.get()).x - app->scaleVNumber(5));
        expectRefused(other);
        doubleTap(card(id));
        play(2500);
        EXPECT_TRUE(onBoard(id));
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
    bool onBoard(const std::string& id, size_t seat = 0) const {
        const auto& board = duel->playerCards[seat];
        return std::any_of(board.begin(), board.end(),
                           [&](const VHDuelEx::CardView& c) { return c && c->objectId == id; });
    }
    std::shared_ptr<VHDuelEx> duel;
    StallWatch watch;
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
    invokePointed("INVOKECRIATURE", "H2", "H3");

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
    EXPECT_FALSE(duel->isPumpPaused());
    play(4000);
    EXPECT_FALSE(onBoard("H2")) << "the young wolf fell defending";

    // The second own turn: the power in hand first, then a wolf it pays for.
    // The trainer's attack was the duel's first combat: no word on it.
    EXPECT_EQ(duel->myCurrentTurn, 2);
    EXPECT_THAT(boxes(), ElementsAre("INVOKEPOWER2"));
    EXPECT_TRUE(onBoard("H6") || card("H6")) << "the turn's card is drawn";
    EXPECT_FALSE(duel->acceptClicks2) << "the drawn card leaves the gate closed";
    invokePointed("INVOKEPOWER2", "H4", "H6");
    EXPECT_THAT(sentWith("duel.advduel.invokerune"),
                ElementsAre(HasSubstr("runeid=H1&"), HasSubstr("runeid=H4&")));
    invokePointed("INVOKECREATURE2", "H6", "H3");
    // One power is left unused: a second wolf.
    invokePointed("INVOKECREATURE3", "H3", "H5");
    EXPECT_EQ(sent("duel.advduel.activatepower"), 3u);

    // The attack, on the last fresh wolf of the board.
    EXPECT_THAT(boxes(), ElementsAre("ATTACK1"));
    EXPECT_TRUE(duel->isPaneDown);
    EXPECT_EQ(duel->allowClickOnCards, ";H6");
    ASSERT_TRUE(duel->childByName("mark1"));
    EXPECT_FLOAT_EQ(duel->childByName("mark1")->bounds(duel.get()).x,
                    card("H6")->bounds(duel.get()).x - app->scaleVNumber(5));
    expectRefused("H3");
    doubleTap(card("H6"), 1500);
    EXPECT_THAT(sentWith("duel.advduel.vorhast.attack"), ElementsAre(HasSubstr("runeid=H6")));
    // The second combat with a defender explains its result alone, on the
    // life the trainer's wolf kept from the first: 2 against 1.
    EXPECT_THAT(boxes(), ElementsAre("ATTACKING_DEFENDER"));
    EXPECT_TRUE(duel->isPumpPaused());
    std::string decuted = app->getNlsString("TUT_DUEL_RESULT_DECUTED_YOU");
    for (const char* n : {"2", "1", "1"}) decuted.replace(decuted.find('%'), 2, n);
    EXPECT_THAT(boxText(), EndsWith("\n\n" + decuted));
    proceed(4000);
    EXPECT_FALSE(onBoard("H6"));
    EXPECT_FALSE(onBoard("T1", 1));
    EXPECT_THAT(boxes(), ElementsAre()) << "a wolf is still fresh";

    // The other wolf strikes the trainer, who has nothing left to defend.
    doubleTap(card("H3"), 1500);
    EXPECT_THAT(boxes(), ElementsAre("ATTACKING_NODEFENDER"));
    EXPECT_TRUE(marked("mark1"));
    EXPECT_TRUE(duel->isPumpPaused());
    play(6000);
    EXPECT_THAT(boxes(), ElementsAre("ATTACKING_NODEFENDER"));
    proceed(3000);
    // Every own card is used: the reminder to end the turn.
    EXPECT_THAT(boxes(), ElementsAre("REMEMBERENDTURN"));
    EXPECT_TRUE(marked("mark1"));
    EXPECT_TRUE(marked("mark2"));
    EXPECT_TRUE(duel->acceptClicks2);
    duel->btnEndTurnClicked();
    play(1500);
    EXPECT_EQ(sent("duel.advduel.endturn"), 2u);
    EXPECT_THAT(boxes(), ElementsAre());
    EXPECT_FALSE(duel->childByName("mark2"));

    // The trainer's archer shoots the hero: the ranged lesson, once.
    play(4000);
    EXPECT_THAT(boxes(), ElementsAre("ATTACKRANGECREATURE"));
    EXPECT_TRUE(duel->isPumpPaused());
    EXPECT_THAT(boxText(), Not(HasSubstr("%1")));
    ASSERT_TRUE(duel->childByName("mark1") && card("T2"));
    EXPECT_FLOAT_EQ(duel->childByName("mark1")->bounds(duel.get()).y,
                    card("T2")->bounds(duel.get()).y + app->scaleVNumber(23));
    proceed(4000);
    EXPECT_THAT(boxes(), ElementsAre());

    // The third own turn: the archer, whose invocation explains range.
    EXPECT_EQ(duel->myCurrentTurn, 3);
    doubleTap(card("H7"));
    play(2500);
    EXPECT_TRUE(onBoard("H7"));
    EXPECT_THAT(boxes(), ElementsAre("INVOKEDRANGECREATURE"));
    EXPECT_FALSE(duel->childByName("mark1"));
    EXPECT_FALSE(duel->acceptClicks2);
    proceed();
    EXPECT_TRUE(duel->acceptClicks2);
    // The third combat with a defender: its result once more; the wolf's 2
    // do not get through the archer's 3.
    doubleTap(card("H3"), 1500);
    EXPECT_THAT(boxes(), ElementsAre("ATTACKING_DEFENDER"));
    EXPECT_THAT(boxText(), StartsWith("\n\n"));
    proceed(4000);
    EXPECT_FALSE(onBoard("H3"));
    duel->btnEndTurnClicked();
    play(1500);
    EXPECT_EQ(sent("duel.advduel.endturn"), 3u);

    // The trainer's archer again, the own archer defending: the fourth
    // combat with a defender goes on without a box.
    play(3000);
    doubleTap(card("H7"), 300);
    EXPECT_THAT(
        sentWith("duel.advduel.vorhast.defense"),
        ElementsAre(HasSubstr("runeid=H2"), Not(HasSubstr("runeid")), HasSubstr("runeid=H7")));
    for (int i = 0; i < 20; ++i) {
        play(200);
        EXPECT_THAT(boxes(), Not(Contains("ATTACKING_DEFENDER")));
    }

    // The fourth own turn's draw empties the deck: death mode holds the pump.
    play(2000);
    EXPECT_EQ(duel->myCurrentTurn, 4);
    EXPECT_THAT(boxes(), ElementsAre("DEATHMODE"));
    ASSERT_TRUE(marked("mark1"));
    const Rect deck = duel->realDeck[1]->bounds(duel.get());
    const Rect mark = duel->childByName("mark1")->bounds(duel.get());
    EXPECT_FLOAT_EQ(mark.x, deck.x);
    EXPECT_FLOAT_EQ(mark.y, deck.y);
    play(6000);
    EXPECT_TRUE(duel->isPumpPaused());
    proceed();
    EXPECT_FALSE(duel->isPumpPaused());

    // The shepherd and its effect on the wolves.
    doubleTap(card("H5"));
    play(2500);
    EXPECT_TRUE(onBoard("H5"));
    EXPECT_THAT(boxes(), ElementsAre("INVOKEDEFFECTSCREATURE"));
    EXPECT_FALSE(duel->childByName("mark1"));
    EXPECT_FALSE(duel->acceptClicks2);
    proceed();
    EXPECT_TRUE(duel->acceptClicks2);

    // The trainer gives up: the results.
    duel->btnEndTurnClicked();
    play(3000);
    EXPECT_THAT(boxes(), ElementsAre());
    EXPECT_TRUE(std::find(log->begin(), log->end(), "VHDuelResult.startLoad") != log->end());
    EXPECT_EQ(VHTutorialMsg::isStepDone("EXPLAIN_ATTACK_MECH"), 1);
    EXPECT_EQ(VHTutorialMsg::isStepDone("ATTACKING_DEFENDER"), 3);
    EXPECT_LT(watch.longestMs, 5000) << "the pump waited for nothing";
    // Each creature paid with the board's first unused powers: one for a
    // wolf, both for the archer and the shepherd.
    std::vector<std::string> paid;
    for (const auto& p : sentWith("duel.advduel.activatepower")) {
        paid.push_back(p.substr(p.find("runeid=")));
    }
    EXPECT_THAT(paid, ElementsAre("runeid=H1&", "runeid=H1&", "runeid=H4&", "runeid=H1&",
                                  "runeid=H4&", "runeid=H1&", "runeid=H4&"));
}

}  // namespace
}  // namespace vh::test

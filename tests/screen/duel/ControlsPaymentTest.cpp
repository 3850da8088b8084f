// Paying for cards: the automatic choice of powers, its refusals, the power
// column and the box that counts down as uses are answered.
#include "screen/duel/ControlsFixture.h"

namespace vh::test {
namespace {

// Builds on the shared table with one helper that lays powers on the player's side. The tests pay
// through invokeCardWithPower or by taps, then read back the requests sent, the event text and the
// card's isInvoked flag.
class ControlsPayment : public ControlsTable {
  protected:
    // Numbers are kept as the text a server would write, so that a case can give 99999999999 or
    // 1e10, which an int field could not hold.
    struct Power {
        std::string id;
        std::string energy;
        // Empty leaves the skill off the card. A value counts the further uses after the first, so
        // "2" gives three uses.
        std::string regeneration = "";
        bool infinite = false;
    };
    void powers(const std::vector<Power>& list) {
        // Cards go down in list order; where two powers pay together, their requests are expected
        // in that same order.
        for (const auto& p : list) {
            Skills skills{{"SKILL-P-POWER", p.energy}};
            if (!p.regeneration.empty())
                skills.emplace_back("SKILL-P-REGENERATION", p.regeneration);
            if (p.infinite) skills.emplace_back("SKILL-P-INFINITYPOWER", "1");
            onBoard(p.id, "2", skills);
        }
    }
};

// The mix is judged by the energy it wastes, not by the number of requests. For a cost of 5, A (3)
// and B (2) give exactly 5 and are preferred to C, whose single use would give 6. In the second
// case A twice and B once give 2 + 2 + 1 = 5, where three uses of A would give 6. One use of an
// infinite power covers whatever is asked, 900 included.
TEST_F(ControlsPayment, TheCheapestMixIsSentOneUseAtATime) {
    struct Case {
        const char* name;
        std::vector<Power> board;
        std::string cost;
        std::vector<std::string> sentRequests;
        std::string refusal;
    } cases[] = {
        {"3, 2, 6 for 5: 3 then 2, the first of the fives",
         {{"A", "3"}, {"B", "2"}, {"C", "6"}},
         "5",
         {"duel.advduel.activatepower id=D1&runeid=A&",
          "duel.advduel.activatepower id=D1&runeid=B&"},
         ""},
        {"2 with three uses and 1: two uses of the first, then the second",
         {{"A", "2", "2"}, {"B", "1"}},
         "5",
         {"duel.advduel.activatepower id=D1&runeid=A&",
          "duel.advduel.activatepower id=D1&runeid=A&",
          "duel.advduel.activatepower id=D1&runeid=B&"},
         ""},
        {"infinite and 3: the infinite alone",
         {{"I", "1", "", true}, {"B", "3"}},
         "5",
         {"duel.advduel.activatepower id=D1&runeid=I&"},
         ""},
        {"an infinite power counts as plenty",
         {{"I", "1", "", true}},
         "900",
         {"duel.advduel.activatepower id=D1&runeid=I&"},
         ""},
        {"too little energy", {{"A", "2"}, {"B", "2"}}, "5", {}, "NOT_ENO_ENERGY"},
        {"a free creature: the selection alone",
         {{"A", "3"}},
         "0",
         {"duel.advduel.setselectedrune id=D1&runeid=X&"},
         ""},
        // A server's counts and energies past an int: planned as the
        // largest int, in the memory and requests the cost needs.
        {"a regeneration in the billions: one use pays for 1",
         {{"A", "1", "2147483646"}, {"B", "1"}},
         "1",
         {"duel.advduel.activatepower id=D1&runeid=A&"},
         ""},
        {"a regeneration in the billions: three uses pay for 3",
         {{"B", "5"}, {"A", "1", "99999999999"}},
         "3",
         {"duel.advduel.activatepower id=D1&runeid=A&",
          "duel.advduel.activatepower id=D1&runeid=A&",
          "duel.advduel.activatepower id=D1&runeid=A&"},
         ""},
        {"an energy past the int range pays",
         {{"A", "3000000000"}, {"B", "2"}},
         "5",
         {"duel.advduel.activatepower id=D1&runeid=A&"},
         ""},
        {"an energy of 1e10 pays",
         {{"A", "1e10"}},
         "5",
         {"duel.advduel.activatepower id=D1&runeid=A&"},
         ""},
    };
    for (const auto& c : cases) {
        // The cases share one table; powers left from the case before would help to pay for this
        // one.
        for (auto& seat : duel->playerCards) seat.clear();
        powers(c.board);
        auto creature = inHand("X", "3", {{"SKILL-C-INVPOWER", c.cost}});
        creature->objectId = "X";
        // Reading the requests also empties the list, so what is read after the call is the call's
        // own.
        sent();
        duel->setEventText("", -1);
        // With false the card's invocation cost is paid, here SKILL-C-INVPOWER; true is for
        // activating an object that is already on the board.
        const bool paid = duel->invokeCardWithPower(creature, false);
        EXPECT_EQ(paid, c.refusal.empty()) << c.name;
        EXPECT_EQ(sent(), c.sentRequests) << c.name;
        if (!c.refusal.empty()) {
            EXPECT_EQ(textOf(duel->eventsLabel), nls(c.refusal)) << c.name;
        }
        // A refusal must leave the flag down, or a second try would be turned away silently as
        // already invoked. A free creature is flagged like a paid one.
        EXPECT_EQ(creature->isInvoked, paid) << c.name;
    }
}

TEST_F(ControlsPayment, RefusalsComeBeforeAnyRequest) {
    // Energy 9 covers the cost of 4, so a refusal cannot come from the payment.
    powers({{"A", "9"}});
    struct Case {
        const char* name;
        bool frozen, used, full, invoked;
        std::string text;
    } cases[] = {
        {"frozen and used: the frozen text", true, true, false, false,
         "VHDuel.MSG_OBJECT_FREEZZED"},
        {"used", false, true, false, false, "VHDuel.MSG_OBJECT_ALREADY_USED"},
        {"a full board", false, false, true, false,
         "VHDuel.ADV_DUEL_CANNOT_SPAWN_MORE_UNITS_OFTHIS_TYPE"},
        {"already invoked: silent", false, false, false, true, ""},
    };
    for (const auto& c : cases) {
        auto creature = inHand("X", "3", {{"SKILL-C-INVPOWER", "4"}});
        creature->isFreezed = c.frozen;
        creature->isUsed = c.used;
        creature->isInvoked = c.invoked;
        // A limit of 0 makes the board full without a creature on it.
        duel->maxCriatures = c.full ? 0 : 5;
        // The last case expects no text, and one left by the case before it would look like its
        // own.
        duel->setEventText("", -1);
        sent();
        EXPECT_FALSE(duel->invokeCardWithPower(creature, false)) << c.name;
        EXPECT_TRUE(sent().empty()) << c.name;
        EXPECT_EQ(textOf(duel->eventsLabel), c.text.empty() ? "" : nls(c.text)) << c.name;
    }
}

// No power is on the board, yet the activation goes out with runeid=none in place of a power's id.
// The object is in play already, so isInvoked stays down, where a free creature from the hand has
// it raised.
TEST_F(ControlsPayment, AFreeActivationSpendsNoPower) {
    auto object = onBoard("O", "4", {{"SKILL-O-ACTPOWER", "0"}});
    EXPECT_TRUE(duel->invokeCardWithPower(object, true));
    EXPECT_EQ(sent(), std::vector<std::string>{"duel.advduel.activatepower id=D1&runeid=none&"});
    EXPECT_FALSE(object->isInvoked);
}

TEST_F(ControlsPayment, ASinglePowerStandsBelowTheTitleOfTheColumn) {
    powers({{"A", "3"}});
    duel->setPowerSelectionMode(true, nullptr, 3, false);
    // The card moves to the column over time, so its position is read once it has arrived.
    advance(500);
    auto power = duel->playerCards[0][0];
    EXPECT_TRUE(duel->isPowerSelectionActive);
    // A NaN would fail the next comparison too; this check names the cause.
    EXPECT_FALSE(std::isnan(power->y()));
    EXPECT_FLOAT_EQ(power->y(), duel->selectPowers->y() + duel->selectPowers->height());
    EXPECT_EQ(duel->selectPowersRequiredPValue->text(), "3");
    EXPECT_TRUE(duel->selectPowersRequiredPValue->visible());
    // Switching off passes -1 for the cost. It has to hide the box and lay the board out once,
    // which brings the power back from the column.
    duel->setPowerSelectionMode(false, nullptr, -1, false);
    EXPECT_FALSE(duel->isPowerSelectionActive);
    EXPECT_FALSE(duel->selectPowersRequiredPValue->visible());
    EXPECT_EQ(duel->count("reorderPlayingCards Hero"), 1u);
}

// lastPowerMode remembers that the mode was asked for although no column opened. Going by
// isPowerSelectionActive alone, switching off would find nothing to undo and skip the layout.
TEST_F(ControlsPayment, TheModeWithNoFreePowerShowsNothingYetTheNextOffLaysTheBoardOut) {
    duel->setPowerSelectionMode(true, nullptr, 3, false);
    EXPECT_FALSE(duel->isPowerSelectionActive);
    EXPECT_TRUE(duel->lastPowerMode);
    duel->setPowerSelectionMode(false, nullptr, -1, false);
    EXPECT_EQ(duel->count("reorderPlayingCards Hero"), 1u);
}

// The box starts at 4. A's first answer takes off 3 and leaves 1, its second would give -2 and
// shows 0, and the infinite power's answer finds nothing left to pay.
TEST_F(ControlsPayment, TheBoxCountsDownAsUsesAreAnsweredAndNeverBelowZero) {
    powers({{"A", "3"}, {"I", "1", "", true}});
    duel->setPowerSelectionMode(true, nullptr, 4, false);
    struct Step {
        const char* reply;
        const char* left;
    } steps[] = {{"rc=true&id=A&", "1"}, {"rc=true&id=A&", "0"}, {"rc=true&id=I&", "0"}};
    for (const auto& s : steps) {
        apply(answer("duel.advduel.activatepower", s.reply));
        EXPECT_EQ(duel->selectPowersRequiredPValue->text(), s.left) << s.reply;
    }
    // A refused use reports its error in the event label and leaves the gate open, so the player
    // can tap another power.
    apply(answer("duel.advduel.activatepower", "rc=false&error=ERROR_OBJECT_ALREADY_USED&"));
    EXPECT_TRUE(duel->acceptClicks2);
    EXPECT_EQ(textOf(duel->eventsLabel), nls("VHDuel.MSG_OBJECT_ALREADY_USED"));
}

TEST_F(ControlsPayment, TheMulliganKeepsTheColumnShutAndTheButtonsStill) {
    // With a free power on the board the column would open, so the mulligan is what keeps it shut.
    powers({{"A", "3"}});
    duel->molliganValue = 1;
    duel->showMulliganControls();
    ASSERT_TRUE(duel->isMulliganActive());
    const float before = duel->btnExpandDown->y();
    duel->setPowerSelectionMode(true, nullptr, 3, false);
    advance(600);
    EXPECT_FALSE(duel->isPowerSelectionActive);
    EXPECT_FLOAT_EQ(duel->btnExpandDown->y(), before);
}

// The whole list is compared in order, so an invocation sent ahead of removeselectors fails the
// test even if the prompt does close.
TEST_F(ControlsPayment, APowerInvokedUnderAnOpenPromptDropsTheSelectorsFirst) {
    apply(collection("duel.advduel.getselectors", {{"7", "ANY", "SKILL-O-FREEZERUNE", "", "1"}}));
    ASSERT_TRUE(duel->isSelectorPromptShown());
    sent();
    auto power = inHand("P1", "2", {{"SKILL-P-POWER", "2"}});
    doubleTap(power);
    EXPECT_EQ(rulesSent(),
              (std::vector<std::string>{"duel.advduel.removeselectors", "duel.advduel.getselectors",
                                        "duel.advduel.invokerune"}));
    EXPECT_FALSE(duel->isSelectorPromptShown());
}

// The object is merely named with setselectedrune, and the selector stays up for its answer. For
// the creature that same request is the invocation, so the open selectors have to be dropped
// before it.
TEST_F(ControlsPayment, AZeroCostObjectKeepsThePromptAndAZeroCostCreatureClosesIt) {
    apply(collection("duel.advduel.getselectors", {{"7", "ANY", "SKILL-O-FREEZERUNE", "", "1"}}));
    sent();
    auto object = inHand("O1", "4");
    doubleTap(object);
    EXPECT_EQ(rulesSent(), std::vector<std::string>{"duel.advduel.setselectedrune"});
    EXPECT_TRUE(duel->isSelectorPromptShown());
    // Well past the double-tap window, so that the object's last tap does not pair with the
    // creature's first.
    advance(1000);
    auto creature = inHand("C1", "3");
    doubleTap(creature);
    EXPECT_EQ(rulesSent(),
              (std::vector<std::string>{"duel.advduel.removeselectors", "duel.advduel.getselectors",
                                        "duel.advduel.setselectedrune"}));
    EXPECT_FALSE(duel->isSelectorPromptShown());
}

// A cost past the int range is a cost: a tap opens the power column for
// it, and a double tap pays rather than sending the creature as free.
TEST_F(ControlsPayment, ACostPastTheIntRangeIsNoFreeCard) {
    // The column needs a free power to open at all. An energy of 2 is far below the cost, so the
    // double tap has to end in a refusal.
    powers({{"A", "2"}});
    auto creature = inHand("C1", "3", {{"SKILL-C-INVPOWER", "1e10"}});
    creature->objectId = "C1";
    sent();
    tap(creature);
    EXPECT_TRUE(duel->isPowerSelectionActive);
    advance(1000);
    sent();
    doubleTap(creature);
    // Weighed against the powers (and refused), not sent as a free card.
    EXPECT_EQ(textOf(duel->eventsLabel), nls("NOT_ENO_ENERGY"));
    EXPECT_FALSE(creature->isInvoked);
}

}  // namespace
}  // namespace vh::test

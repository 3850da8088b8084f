/*
 * Hands single packages straight to the duel's processRule, past the queue and its pump, and
 * checks what each server rule does: which steps it reaches, which cards it changes, which
 * requests it sends. The duel records the steps by name, and count() reads that record, so tests
 * that loop over cases on one duel clear it before each case. Where a rule acts later, the test
 * moves the clock and looks shortly before and shortly after the expected moment.
 */
#include "platform/particles/ParticleSystem.h"
#include "screen/duel/DuelFixture.h"

namespace vh::test {

class InlineBranches : public OneDuel {
  protected:
    // The base fixture has to create the duel before it can be seated. Requests and calls are
    // emptied at the end, so a test sees only what its own packages caused.
    void SetUp() override {
        OneDuel::SetUp();
        duel->initializedBaseData = true;
        seat(*duel);
        requests();
        duel->calls.clear();
    }
    // The package as if it had come off the queue now.
    void apply(const std::string& message) { duel->processRule(APIPackage(message)); }
    // Looks only at the duel's direct children. The result shares ownership, so a caller can still
    // ask a system whether it is disposed after the duel has let go of it.
    std::vector<std::shared_ptr<ParticleSystem>> particles() const {
        std::vector<std::shared_ptr<ParticleSystem>> found;
        for (const auto& c : duel->children()) {
            if (auto p = std::dynamic_pointer_cast<ParticleSystem>(c)) found.push_back(p);
        }
        return found;
    }
};

TEST_F(InlineBranches, TheFourthFailedPingInARunningDuelOpensTheResultsAndASuccessResets) {
    struct Case {
        const char* name;
        bool running;
        std::vector<bool> answers;  // rc of each ping answer, in order
        size_t results;
        int errors;
    };
    // While the duel runs, each failure from the fourth on opens the results again, so five
    // failures give two calls. A success sets the count back to zero: three failures, a success
    // and three more end at 3 with nothing opened. Before the duel runs the failures are counted,
    // but open nothing.
    const Case cases[] = {
        {"three failures", true, {false, false, false}, 0, 3},
        {"four failures", true, {false, false, false, false}, 1, 4},
        {"five failures", true, {false, false, false, false, false}, 2, 5},
        {"a success between", true, {false, false, false, true, false, false, false}, 0, 3},
        {"before the duel runs", false, {false, false, false, false, false}, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        duel->calls.clear();
        // All cases share one duel, so a count left from the case before would bring the fourth
        // failure too early.
        duel->pingErrors = 0;
        duel->isRunning = c.running;
        for (bool ok : c.answers) apply(answer("duel.ping", ok ? "rc=true&" : "rc=false&"));
        EXPECT_EQ(duel->count("loadDuelResults"), c.results);
        EXPECT_EQ(duel->pingErrors, c.errors);
    }
}

TEST_F(InlineBranches, ALifeChangeWithADelayComesTwoSecondsLater) {
    apply(event("duel.evt.setpv", "nick=Hero&pv=9&delay=1&"));
    EXPECT_EQ(duel->count("processSetPlayerPv 9"), 0u);
    // The looks at 1900 and 2100 ms enclose the two seconds. Without the delay parameter the
    // change is made within apply, before the clock moves.
    advance(1900);
    EXPECT_EQ(duel->count("processSetPlayerPv 9"), 0u);
    advance(200);
    EXPECT_EQ(duel->count("processSetPlayerPv 9"), 1u);
    apply(event("duel.evt.setpv", "nick=Hero&pv=4&"));
    EXPECT_EQ(duel->count("processSetPlayerPv 4"), 1u);
}

TEST_F(InlineBranches, TurnTimeHalfIsCutToAWholeNumber) {
    apply(event("duel.evt.vorhast.updateturntime", "time=45&"));
    EXPECT_EQ(duel->currentTurnTime, 45);
    // Half of 45 is 22.5; the fraction is dropped, where rounding up would give 23.
    EXPECT_EQ(duel->currentTurnTimeHalf, 22);
}

TEST_F(InlineBranches, AOneRowDeckListBuildsNothingAndTheOwnInformationOnlyMarksTheDeck) {
    apply(collection("rune.getdeckconfigs", {{"7", "Main"}}));
    EXPECT_TRUE(requests().empty());
    // The id is kept as the last active deck, but no deck list and no checkDeck child may appear
    // from it.
    apply(answer("player.getplayerinfo", "rc=true&nick=Hero&default_vh_bag_deck_config_id=7&"));
    EXPECT_EQ(duel->lastActiveDeck, "7");
    for (const auto& c : duel->children())
        EXPECT_FALSE(c->name().starts_with("decks")) << c->name();
    EXPECT_EQ(duel->childByName("checkDeck"), nullptr);
}

TEST_F(InlineBranches, ThawingStopsAtTheFirstMissingIndex) {
    auto c1 = boardCard(*duel, "C1");
    auto c2 = boardCard(*duel, "C2");
    auto c3 = boardCard(*duel, "C3");
    auto theirs = boardCard(*duel, "C1", 1);
    for (const auto& c : {c1, c2, c3, theirs}) c->isFreezed = true;
    // The indices are read upwards from 0. Index 0 thaws C1, index 1 is absent and ends the
    // reading, so C3 under index 2 stays frozen. The other C1 lies in seat 1 and shows that the
    // nick limits the rule to one player's board.
    apply(event("duel.evt.unfreezerunes", "nick=Hero&unfreeze.0=C1&unfreeze.2=C3&"));
    EXPECT_FALSE(c1->isFreezed);
    EXPECT_TRUE(c2->isFreezed);
    EXPECT_TRUE(c3->isFreezed);
    EXPECT_TRUE(theirs->isFreezed);
    // Without any index nothing thaws.
    apply(event("duel.evt.unfreezerunes", "nick=Hero&"));
    EXPECT_TRUE(c2->isFreezed);
}

TEST_F(InlineBranches, ANewTurnOfPowersThawsAllButTheNamedAndFreesEveryCard) {
    auto kept = boardCard(*duel, "K1");
    auto thawed = boardCard(*duel, "T1");
    kept->isFreezed = thawed->isFreezed = true;
    kept->isUsed = thawed->isUsed = true;
    // Here the list names the cards that stay frozen, the reverse of unfreezerunes. It has no say
    // over isUsed, which is cleared for K1 as well.
    apply(event("duel.evt.activaterunes", "nick=Hero&freezed.0=K1&"));
    EXPECT_TRUE(kept->isFreezed);
    EXPECT_FALSE(thawed->isFreezed);
    EXPECT_FALSE(kept->isUsed);
    EXPECT_FALSE(thawed->isUsed);
}

TEST_F(InlineBranches, ParticlesLeaveThreePointThreeSecondsAfterTheirWait) {
    struct Case {
        const char* rule;
        int waitMs;
    };
    for (const auto& c : {Case{"duel.evt.handfull", 2000}, Case{"duel.evt.playerisdeath", 2500}}) {
        SCOPED_TRACE(c.rule);
        apply(event(c.rule, "nick=Rival&"));
        auto made = particles();
        ASSERT_EQ(made.size(), 1u);
        // For a wait of 2000 ms the end lies at 5300, so the system must still be there at 5200
        // and gone at 5400. The next case relies on that, as it expects exactly one system again.
        advance(c.waitMs + 3200);
        EXPECT_EQ(particles().size(), 1u);
        advance(200);
        EXPECT_TRUE(particles().empty());
        EXPECT_TRUE(made[0]->disposed());
    }
}

TEST_F(InlineBranches, TheEndOfADuelWaitsItsDelayAndOnlyForThisDuel) {
    struct Case {
        const char* rule;
        const char* params;
        int delayMs;
        size_t results;
    };
    // A death without a duel id opens nothing even after its delay, while a surrender needs no id
    // and no delay.
    const Case cases[] = {
        {"duel.evt.end.dead", "duelid=D1&", 3500, 1},
        {"duel.evt.playerisdeath", "duelid=D1&nick=Rival&", 4000, 1},
        {"duel.evt.end.dead", "", 3500, 0},
        {"duel.evt.end.surrender", "", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        duel->calls.clear();
        apply(event(c.rule, c.params));
        if (c.delayMs > 0) {
            // For 3500 ms this looks at 3400 and then at 3600. A case without delay has no earlier
            // moment to check.
            advance(c.delayMs - 100);
            EXPECT_EQ(duel->count("loadDuelResults"), 0u);
        }
        advance(200);
        EXPECT_EQ(duel->count("loadDuelResults"), c.results);
    }
}

TEST_F(InlineBranches, ReplayedHandCountsAreNumbersWithinAHand) {
    struct Case {
        const char* count;
        size_t cards;
    };
    // Fractions are cut, so 2.9 gives two cards. Negative counts, words and empty text give none,
    // and a number too big for 32 bits ends at the limit of 60.
    const Case cases[] = {{"3", 3},    {"2.9", 2}, {"-4", 0},
                          {"many", 0}, {"", 0},    {"99999999999", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        duel->calls.clear();
        apply(collection("duel.advduel.getplayingavatars",
                         {{"Rival", "", "", "", "", "", "", "", c.count, "20", "18"}}));
        EXPECT_EQ(duel->count("processNewCard"), c.cards);
    }
    // However many rows name a seat, its hand holds at most one hand's worth.
    duel->calls.clear();
    // Added up without the limit, a hundred rows of 60 would make 6000 cards.
    apply(collection("duel.advduel.getplayingavatars",
                     std::vector<std::vector<std::string>>(
                         100, {"Rival", "", "", "", "", "", "", "", "60", "20", "18"})));
    EXPECT_EQ(duel->count("processNewCard"), 60u);
    // A row too short to hold a count is a row without cards.
    duel->calls.clear();
    apply(collection("duel.advduel.getplayingavatars", {{"Rival"}}));
    EXPECT_EQ(duel->count("processNewCard"), 0u);
    // The short row still counts as a player: its life is set up although it deals no cards.
    EXPECT_EQ(duel->count("processInitPlayerPv"), 1u);
}

TEST_F(InlineBranches, TheBoardReplayEndsTheSetupAndResumesThePump) {
    duel->initializedBaseData = false;
    // The pump is paused as it would be during a setup, so the test can tell that the replay
    // itself starts it again.
    duel->setTimerRulesState(false);
    apply(collection("duel.advduel.getplayingrunes", {{"Rival", "C5", "CRE-WOLF"}}));
    EXPECT_TRUE(duel->initializedBaseData);
    EXPECT_FALSE(duel->isPumpPaused());
    // The replay brings only the card's id and code; its values are asked for separately, by the
    // id C5.
    EXPECT_EQ(requests().back(), "exec,duel.advduel.getruneinfo,SID,NONE,\"runeid=C5&id=D1\"");
}

TEST_F(InlineBranches, ADestroyingMagicEventPausesThePumpUntilItsBallIsBack) {
    apply(event("duel.evt.magicevent", "magiccode=SKILL-O-RECALL&"));
    EXPECT_TRUE(duel->isPumpPaused());
    // No ball flies yet: nothing would resume it, so the guard does.
    advance(40);
    EXPECT_FALSE(duel->isPumpPaused());
}

}  // namespace vh::test

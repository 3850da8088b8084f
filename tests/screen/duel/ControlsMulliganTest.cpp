// The mulligan: marking hand cards, Ready, the answer that sends them to the
// deck while the pump waits, and the ends of the offer.
#include "screen/duel/ControlsFixture.h"

namespace vh::test {
namespace {

class ControlsMulligan : public ControlsTable {
  protected:
    // markForDiscard takes no card, it works on the one the tap has chosen, so the tap has to come
    // first.
    void mark(const VHDuelEx::CardView& card) {
        tap(card, 1000);
        duel->markForDiscard();
    }
};

TEST_F(ControlsMulligan, TwoMulligansAreAllowedAndTheSecondRemovesTheControls) {
    // The value is the number of mulligans allowed. After the first success 1 of 2 is done and the
    // controls return, after the second they are removed.
    duel->molliganValue = 2;
    duel->showMulliganControls();
    ASSERT_TRUE(duel->isMulliganVisible());
    auto a = inHand("A", "3");
    mark(a);
    EXPECT_TRUE(a->isSelected);
    EXPECT_EQ(textOf(duel->txtMark4Discard), nls("M_NODISCARD"));
    duel->backMulliganReadyClicked();
    EXPECT_EQ(sent(), std::vector<std::string>{"duel.advduel.discardcards id=D1&runeids=A,&"});
    // The controls are hidden while the answer is pending, which keeps a second request from being
    // sent.
    EXPECT_FALSE(duel->isMulliganVisible());
    apply(answer("duel.advduel.discardcards", "rc=true&ids=A&"));
    EXPECT_EQ(duel->molligansDone, 1);
    EXPECT_TRUE(duel->isMulliganVisible());
    EXPECT_TRUE(duel->backMulliganReady->visible());
    EXPECT_FALSE(duel->txtMark4Discard->visible());
    // Gives the discarded card time to finish its flight before the next one is marked.
    advance(2000);
    auto b = inHand("B", "3");
    mark(b);
    duel->backMulliganReadyClicked();
    apply(answer("duel.advduel.discardcards", "rc=true&ids=B&"));
    EXPECT_EQ(duel->molligansDone, 2);
    EXPECT_FALSE(duel->isMulliganActive());
    EXPECT_FALSE(duel->childByName("mulligan@11"));
}

TEST_F(ControlsMulligan, AFirstTurnEndedByTheClockOffersItAgainInTheSecondOwnTurnOnly) {
    const auto turnOf = [this](const std::string& who) {
        apply(event("duel.evt.beginplayerturn",
                    "duelid=D1&nick=" + who + "&turn_max_time=30&total_duel_time=9&"));
    };
    apply(collection("duel.advduel.getplayerskillsvalues", {{"0", "SKILL-A-MULLIGAN", "1"}}));
    // Makes the first event a change of turn to Hero.
    duel->activePlayer = "Rival";
    turnOf("Hero");
    EXPECT_TRUE(duel->isMulliganVisible());
    // The clock runs out: the opponent's turn ends the offer, no End Turn
    // was answered.
    turnOf("Rival");
    EXPECT_FALSE(duel->isMulliganActive());
    // The offer was closed for this turn only. This flag still being down is what lets it return
    // in the second own turn.
    EXPECT_FALSE(duel->stopShowingMulligan);
    turnOf("Hero");
    EXPECT_TRUE(duel->isMulliganVisible());
    EXPECT_TRUE(duel->backMulliganReady->visible());
    turnOf("Rival");
    turnOf("Hero");
    EXPECT_FALSE(duel->isMulliganActive()) << "never from the third own turn";
}

TEST_F(ControlsMulligan, ReadyWithNoMarkEndsTheOfferWithoutARequest) {
    duel->molliganValue = 1;
    duel->showMulliganControls();
    inHand("A", "3");
    duel->backMulliganReadyClicked();
    // With nothing marked there is no answer to wait for, so the offer closes at once and is not
    // counted as a mulligan.
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(duel->isMulliganActive());
    EXPECT_EQ(duel->molligansDone, 0);
}

TEST_F(ControlsMulligan, ThreeMarksGoInOneRequestAndThePumpWaitsForTheirFlight) {
    duel->molliganValue = 1;
    duel->showMulliganControls();
    std::vector<VHDuelEx::CardView> cards = {inHand("A", "3"), inHand("B", "3"), inHand("C", "3")};
    for (const auto& c : cards) mark(c);
    duel->backMulliganReadyClicked();
    EXPECT_EQ(sent(), std::vector<std::string>{"duel.advduel.discardcards id=D1&runeids=A,B,C,&"});
    apply(answer("duel.advduel.discardcards", "rc=true&ids=A,B,C&"));
    // The cards leave the hand as soon as the answer is applied, while the pump waits for their
    // flight, which ends between 1000 and 2000 ms later.
    EXPECT_TRUE(duel->playerHandCards[0].empty());
    EXPECT_TRUE(duel->isPumpPaused());
    advance(1000);
    EXPECT_TRUE(duel->isPumpPaused());
    advance(1000);
    EXPECT_FALSE(duel->isPumpPaused());
    EXPECT_FALSE(duel->isMulliganActive());
}

TEST_F(ControlsMulligan, ASuccessNamingNoCardOnScreenResumesThePumpAtOnce) {
    duel->molliganValue = 2;
    duel->showMulliganControls();
    // No card matches the id, so there is no flight whose end could wake the pump. It must run on
    // by itself, and the mulligan still counts.
    apply(answer("duel.advduel.discardcards", "rc=true&ids=GONE,&"));
    EXPECT_FALSE(duel->isPumpPaused());
    EXPECT_EQ(duel->molligansDone, 1);
}

TEST_F(ControlsMulligan, AnOfferWhileTheAnswerIsPendingBuildsNoSecondSet) {
    duel->molliganValue = 2;
    duel->showMulliganControls();
    mark(inHand("A", "3"));
    duel->backMulliganReadyClicked();
    const auto ready = duel->txtMulliganReady;
    duel->showMulliganControls();
    // The same pointer means that the existing controls were kept and not built anew.
    EXPECT_EQ(duel->txtMulliganReady, ready);
    int backings = 0;
    // Each match adds 1, so a second backing left behind would show as 2.
    for (const auto& c : duel->children()) backings += c->name() == "mulligan@11";
    EXPECT_EQ(backings, 1);
}

TEST_F(ControlsMulligan, AFailedAnswerOrAnAnsweredEndTurnEndsItAndClearsTheCrosses) {
    duel->molliganValue = 2;
    duel->showMulliganControls();
    auto a = inHand("A", "3");
    mark(a);
    // A refusal ends the offer for this turn although none of the two mulligans was used.
    apply(answer("duel.advduel.discardcards", "rc=false&"));
    EXPECT_FALSE(duel->isMulliganActive());
    EXPECT_FALSE(a->isSelected);
    // A turn that ended by the clock leaves the offer open for the next one.
    duel->showMulliganControls();
    EXPECT_TRUE(duel->isMulliganActive());
    // Unlike a turn that runs out, an answered End Turn is final: the next call to show the
    // controls does nothing.
    apply(answer("duel.advduel.endturn", "rc=true&"));
    duel->showMulliganControls();
    EXPECT_FALSE(duel->isMulliganActive());
}

TEST_F(ControlsMulligan, AnAutomaticPaymentEndsTheMulligan) {
    duel->molliganValue = 1;
    duel->showMulliganControls();
    // With an invocation power of 0 the card can be invoked without any power cards being set up.
    auto a = inHand("A", "3", {{"SKILL-C-INVPOWER", "0"}});
    mark(a);
    // Playing a card gives up the mulligan, and the mark on the card has to go along with the
    // controls.
    duel->invokeCardWithPower(a, false);
    EXPECT_FALSE(duel->isMulliganActive());
    EXPECT_FALSE(a->isSelected);
}

}  // namespace
}  // namespace vh::test

/*
 * Feeds server packets and direct calls to a duel screen and checks what the player sees of life
 * and card values: the bars and their labels, the called-out changes and the floating numbers.
 * Packets go in through apply, and time passes only where a test calls advance, so short-lived
 * effects can be counted while up and again once gone. TurnsLife seats both players and starts the
 * duel before each test, and TurnsFloaters builds on it. Tests on TurnsTable open and seat the
 * table themselves, because they need an observer or a duel that is not yet running.
 */
#include "screen/duel/TurnsFixture.h"

namespace vh::test {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A running table whose two life bars are built.
class TurnsLife : public TurnsTable {
  protected:
    void SetUp() override {
        open(1024, 640);
        // These two belong to the class, not to one screen, so values left by an earlier test
        // would otherwise leak into this one.
        DuelScreen::myMaxLife = DuelScreen::finalLife = 0;
        seatBoth();
        run();
        // Both logs start empty after the set-up, so the exact lists and counts below hold only
        // what a test itself caused.
        turns->calls.clear();
        audio->clearEffects();
    }
    void maxpv(const std::string& who, const std::string& pv) {
        apply(event("duel.evt.maxpv", "nick=" + who + "&pv=" + pv + "&"));
    }
    void setpv(const std::string& who, const std::string& pv, bool delayed = false) {
        apply(event("duel.evt.setpv",
                    "nick=" + who + "&pv=" + pv + "&" + (delayed ? "delay=1&" : "")));
    }
    float fillShare(int seat) const {
        const auto i = static_cast<size_t>(seat);
        return duel->playerLifeBar[i]->width() / duel->playerLifeBarMark[i]->width();
    }
};

TEST_F(TurnsLife, TheBarShowsLifeOfMaximumAndItsFillByTheWholePercentage) {
    maxpv("Hero", "20");
    EXPECT_EQ(DuelScreen::myMaxLife, 20);
    // The maximum also sets the current life, hence a full 20/20 before any setpv arrives.
    EXPECT_EQ(DuelScreen::finalLife, 20);
    EXPECT_EQ(textOf(duel->playerLifeText[0]), "20/20");
    EXPECT_EQ(duel->playerState[0]->parent(), nullptr) << "the bar takes the ready label's place";
    struct Case {
        std::string max, life, label;
        float share;
    };
    // The label shows life and maximum as sent, while the fill is the percentage cut to a whole
    // number: 1 of 3 is 33.3, so 0.33 of the frame. A negative life or a maximum of 0 gives an
    // empty bar, and 25 of 20 runs past the frame to 1.25.
    const Case cases[] = {
        {"20", "-3", "-3/20", 0},
        {"20", "10", "10/20", 0.5f},
        {"3", "1", "1/3", 0.33f},
        {"20", "25", "25/20", 1.25f},
        {"0", "5", "5/0", 0},
        // Far past the maximum: the fill stops at a hundred frames, and the
        // next life draws as before.
        {"20", "1e307", "1e+307/20", 100},
        {"20", "10", "10/20", 0.5f},
    };
    const float frame = duel->playerLifeBarMark[0]->width();
    for (const auto& c : cases) {
        // The maximum is written straight into the screen because a second maxpv for a seat is
        // ignored. This also leaves myMaxLife at the 20 of the first packet, as checked after the
        // loop.
        duel->playerMaxLife[0] = std::stod(c.max);
        setpv("Hero", c.life);
        EXPECT_EQ(textOf(duel->playerLifeText[0]), c.label) << c.life;
        // The expected width is cut to whole pixels, and one pixel of rounding is allowed.
        EXPECT_NEAR(duel->playerLifeBar[0]->width(), std::trunc(c.share * frame), 1) << c.life;
    }
    EXPECT_EQ(DuelScreen::finalLife, 10);
    EXPECT_EQ(DuelScreen::myMaxLife, 20);
}

TEST_F(TurnsLife, ASecondMaximumChangesNothingAndPiecesLieJustAboveTheUpperDeck) {
    maxpv("Rival", "30");
    maxpv("Rival", "50");
    EXPECT_EQ(textOf(duel->playerLifeText[1]), "30/30");
    EXPECT_EQ(DuelScreen::myMaxLife, 0) << "the opponent's maximum is not the player's";
    maxpv("Hero", "20");
    const int deck = duel->childIndex(duel->deck[1].get());
    // The seat built later lies under the one built first.
    EXPECT_EQ(duel->childIndex(duel->playerLifeBackAll[0].get()), deck + 1);
    // One seat's pieces span five places, here deck + 1 to deck + 5, which is why the other seat's
    // begin at deck + 6.
    EXPECT_EQ(duel->childIndex(duel->playerLifeImg[0].get()), deck + 5);
    EXPECT_EQ(duel->childIndex(duel->playerLifeBackAll[1].get()), deck + 6);
}

// The steps are 20 to 13, a loss of 7; 13 to 13, nothing; and 13 to 17, a gain of 4.
TEST_F(TurnsLife, ChangesAreCalledOutByTheirSizeAndTheSameValueCallsOutNothing) {
    maxpv("Hero", "20");
    setpv("Hero", "13");
    setpv("Hero", "13");
    setpv("Hero", "17");
    EXPECT_THAT(turns->calls, ElementsAre("lose Hero 7", "gain Hero 4"));
    EXPECT_EQ(named("hitCallout"), 2u);
    // Both numbers are still up here, and the lookup by name yields the one of the first change.
    EXPECT_EQ(textOf(duel->childByName("hitNumber")), "-7");
    EXPECT_TRUE(played("skillUp"));
    advance(3200);
    EXPECT_EQ(named("hitCallout"), 0u);
    EXPECT_EQ(named("hitNumber"), 0u);
}

TEST_F(TurnsLife, ADelayedChangeComesTwoSecondsLaterWhileLaterPacketsRun) {
    maxpv("Hero", "20");
    maxpv("Rival", "20");
    setpv("Hero", "15", true);
    setpv("Rival", "12");
    EXPECT_EQ(textOf(duel->playerLifeText[0]), "20/20");
    EXPECT_EQ(textOf(duel->playerLifeText[1]), "12/20");
    // The two advances stop at 1900 and 2100 ms, on either side of the two-second delay.
    advance(1900);
    EXPECT_EQ(textOf(duel->playerLifeText[0]), "20/20");
    advance(200);
    EXPECT_EQ(textOf(duel->playerLifeText[0]), "15/20");
    EXPECT_THAT(turns->calls, Contains("lose Hero 5"));
}

TEST_F(TurnsTable, AnObserversReplaySetsBothBarsWithoutCalloutsOrThePlayersNumbers) {
    open(1024, 640);
    // 9 and 8 occur nowhere as a life or maximum in the rows below, so any write to the player's
    // own numbers would show.
    DuelScreen::myMaxLife = 9;
    DuelScreen::finalLife = 8;
    seatBoth(true);
    turns->calls.clear();
    std::vector<std::string> low(11, ""), high(11, "");
    // In a row, entry 0 is the nick, 9 the maximum and 10 the current life.
    low[0] = "Watched", low[8] = "0", low[9] = "20", low[10] = "14";
    high[0] = "Rival", high[8] = "0", high[9] = "25", high[10] = "25";
    apply(collection("duel.advduel.getplayingavatars", {low, high}));
    EXPECT_EQ(textOf(duel->playerLifeText[0]), "14/20");
    EXPECT_EQ(textOf(duel->playerLifeText[1]), "25/25");
    EXPECT_THAT(turns->calls, IsEmpty());
    EXPECT_EQ(DuelScreen::myMaxLife, 9);
    EXPECT_EQ(DuelScreen::finalLife, 8);
}

// run() is deliberately not called: the maximum is still taken, but the setpv to 3 is dropped, not
// kept for later.
TEST_F(TurnsTable, ALifeChangeBeforeTheDuelRunsIsLost) {
    open(1024, 640);
    seatBoth();
    apply(event("duel.evt.maxpv", "nick=Hero&pv=20&"));
    apply(event("duel.evt.setpv", "nick=Hero&pv=3&"));
    EXPECT_EQ(textOf(duel->playerLifeText[0]), "20/20");
    EXPECT_EQ(DuelScreen::finalLife, 20);
}

// ----- value floaters -----

class TurnsFloaters : public TurnsLife {
  protected:
    // Changes the value in the card's own list without telling the screen, so only a later check
    // can notice it. A code the card does not have changes nothing.
    void setSkill(const VHDuelEx::CardView& c, const std::string& code, const std::string& v) {
        for (auto& [name, value] : *c->skills) {
            if (name == code) value = v;
        }
    }
    // Null when no floater is up, which is how the tests assert that nothing floated.
    std::shared_ptr<BitmapTextField> floater() const {
        return std::dynamic_pointer_cast<BitmapTextField>(duel->childByName("valueFloater"));
    }
};

TEST_F(TurnsFloaters, EachWatchedChangeFloatsItsSignInItsColour) {
    cardServices->add(
        "OBJ-COST", {{"TYPE", "4"}, {"SKILLCODE[0]", "SKILL-O-ACTPOWER"}, {"SKILLVALUE[0]", "1"}});
    struct Case {
        const char* code;
        const char* stat;
        const char* from;
        const char* to;
        const char* text;
        uint32_t colour;
    };
    // The colours swap for SKILL-O-ACTPOWER: a rise there has the colour of an attack's fall, and
    // the reverse.
    const Case cases[] = {
        {"CRE-A", "SKILL-C-ATTACK", "3", "5", "+2", 0x00EA00},
        {"CRE-A", "SKILL-C-ATTACK", "5", "3", "-2", 0xEB635E},
        {"OBJ-COST", "SKILL-O-ACTPOWER", "1", "2", "+1", 0xEB635E},
        {"OBJ-COST", "SKILL-O-ACTPOWER", "2", "1", "-1", 0x00EA00},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto view = onBoard(0, c.code, "v" + std::to_string(n++));
        view->setVisible(true);
        view->setPosition(400, 400);
        setSkill(view, c.stat, c.from);
        // Stores the starting value to compare with. Without it the first check would only store,
        // and nothing would float.
        duel->initializeValueTrigger(view);
        setSkill(view, c.stat, c.to);
        EXPECT_TRUE(duel->checkValueTrigger(view)) << c.text;
        auto f = floater();
        ASSERT_TRUE(f) << c.text;
        EXPECT_EQ(f->text(), c.text);
        EXPECT_EQ(f->color(), c.colour) << c.text;
        EXPECT_FLOAT_EQ(f->y(), 400 - app->scaleVNumber(10));
        // The floater has to be gone before the next round, as floater() searches by name and
        // could return the old one.
        advance(1600);
        EXPECT_FALSE(floater()) << "risen and gone";
    }
}

TEST_F(TurnsFloaters, NoDefenceChangesSilentlyAndAHiddenCardStoresWithoutFloating) {
    auto view = onBoard(0, "CRE-A", "c0");
    view->setVisible(true);
    duel->initializeValueTrigger(view);
    // The check still reports a change when defence drops below zero, but no number appears.
    setSkill(view, "SKILL-C-DEFENSE", "-1");
    EXPECT_TRUE(duel->checkValueTrigger(view));
    EXPECT_FALSE(floater());

    view->setVisible(false);
    setSkill(view, "SKILL-C-ATTACK", "9");
    EXPECT_TRUE(duel->checkValueTrigger(view));
    EXPECT_FALSE(floater());
    view->setVisible(true);
    EXPECT_FALSE(duel->checkValueTrigger(view)) << "stored: never floated later";

    // First seen by the sweep: stored, not floated.
    auto fresh = onBoard(1, "CRE-A", "c1");
    EXPECT_FALSE(duel->checkValueTrigger(fresh));
}

TEST_F(TurnsFloaters, TheSweepPlaysOnceAndRestsDuringACombatOrAfterTheRules) {
    auto a = onBoard(0, "CRE-A", "a");
    auto b = inHand(1, "CRE-A", "b");
    for (const auto& c : {a, b}) {
        c->setVisible(true);
        duel->initializeValueTrigger(c);
        setSkill(c, "SKILL-C-ATTACK", "4");
    }
    // The two blocked sweeps must leave the changes pending; had they stored the new values, the
    // third sweep would find nothing to float.
    duel->lastCardAttaking = a;
    duel->timeTurnTimeActions();
    EXPECT_FALSE(played("wooshDefend"));
    duel->lastCardAttaking = nullptr;
    duel->doProcessRules = false;
    duel->timeTurnTimeActions();
    EXPECT_FALSE(played("wooshDefend"));
    duel->doProcessRules = true;
    duel->timeTurnTimeActions();
    // Two cards changed, one on a board and one in the other seat's hand: two floaters, but a
    // single sound for the whole sweep.
    EXPECT_EQ(soundCount("wooshDefend"), 1u);
    EXPECT_EQ(named("valueFloater"), 2u);
}

TEST_F(TurnsFloaters, TheServersRefreshesAreFloatedByTheNextSweep) {
    auto view = onBoard(1, "CRE-A", "c0");
    view->setVisible(true);
    duel->initializeValueTrigger(view);
    apply(event("duel.evt.runeinjectrefresh", "id=c0&SKILL-C-ATTACK=5&SKILL-C-DEFENSE=0&"));
    EXPECT_FALSE(floater()) << "floated by the clock's sweep, not the refresh";
    duel->timeTurnTimeActions();
    auto f = floater();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->text(), "+2");
    EXPECT_EQ(f->color(), 0x00EA00u);
    advance(1600);
    // The defence falling below nothing floats nothing and whooshes.
    audio->clearEffects();
    // Attack repeats the 5 already stored, so only the defence, from 0 to -1, is new to the sweep.
    apply(event("duel.evt.runeinjectrefresh", "id=c0&SKILL-C-ATTACK=5&SKILL-C-DEFENSE=-1&"));
    duel->timeTurnTimeActions();
    EXPECT_FALSE(floater());
    EXPECT_EQ(soundCount("wooshDefend"), 1u);
}

TEST_F(TurnsFloaters, TheSmallestCardSizeShiftsTheFloaterLeft) {
    auto view = onBoard(0, "CRE-A", "c");
    view->setPosition(300, 300);
    float x[2] = {};
    const float full = std::trunc(app->scaleVNumber(95));
    // The second size is 0.55 of the full card width, small enough to bring in the shift.
    const float sizes[2] = {full, std::floor(full) * 0.55f};
    for (int i = 0; i < 2; ++i) {
        duel->cardsW = sizes[i];
        // Called directly, so no stored value or change is needed for the number to appear.
        duel->showValueTrigger(view, "SKILL-C-ATTACK", "2");
        auto f = floater();
        ASSERT_TRUE(f);
        x[i] = f->x();
        // Removed at once so that the next round's lookup finds its own floater.
        f->removeFromParent();
    }
    EXPECT_LT(x[1], x[0]);
}

TEST_F(TurnsFloaters, AnAvoidedEffectBurstsOverItsCardOnly) {
    // The runeid is matched against the cards on the table; an id that none of them has draws
    // nothing.
    apply(event("duel.evt.effectavoided", "runeid=nobody&"));
    EXPECT_EQ(named("effectAvoid"), 0u);
    onBoard(1, "CRE-A", "c0");
    apply(event("duel.evt.effectavoided", "runeid=c0&"));
    EXPECT_EQ(named("effectAvoid"), 1u);
    advance(1300);
    EXPECT_EQ(named("effectAvoid"), 0u);
}

}  // namespace vh::test

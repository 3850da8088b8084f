/*
 * Checks the training camp from its smallest parts up to whole exchanges with the server: the
 * row's states, the reading of numbers, the placing of the list, then the panel's offers,
 * learning, promotion and reallocation. Most tests open the screen, deliver a list reply so that
 * the first row is chosen, answer the request this causes, and compare the panel, the points and
 * the next requests. sent() is called between steps to empty the record of requests, so that a
 * later check sees just what its own step sent. The last groups deliver answers late, twice or to
 * another list, since the screen must match each to the action it belongs to.
 */
#include <limits>

#include "SkillsFixture.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/SkillRequests.h"
#include "screens/progress/SkillLists.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using P = VHSkills::Panel;

// ----- the row

class SkillRow : public Skills {
  protected:
    std::shared_ptr<VHSkillSlot> make() {
        auto slot = VHSkillSlot::create(*app);
        slot->setSkill("SKILL-A-PV", "Health");
        return slot;
    }
    // Counts the children that bear the sphere's name, adding one for each match. A state call
    // that added its sphere without removing the one before would give 2.
    static int spheres(const VHSkillSlot& s) {
        int n = 0;
        for (const auto& c : s.children()) n += c->name() == "stateBack";
        return n;
    }
};

// Each state call replaces the sphere and hides the value; the last one
// wins, and a value shows only after the last state call.
TEST_F(SkillRow, TheLastCallDecidesStateAndValue) {
    // Calls are written as words and run in order: a colour or "simple" picks a method, and
    // "value:" passes on the text after its six characters, so "value:12" sets "12".
    struct Case {
        const char* what;
        std::vector<std::string> calls;
        std::string sphere;
        bool learned;
        bool valueShown;
        int value;
    };
    // A state call hides the value but does not clear it: after "value:12" and "green" the row
    // still holds 12 with nothing shown. Text that is no number counts as 0 and is shown all the
    // same.
    const Case cases[] = {
        {"new", {}, "ext/skills_sphere2_purple.png", false, false, 0},
        {"forbidden", {"red"}, "ext/skills_sphere2_red.png", false, false, 0},
        {"forbidden, then learned", {"red", "green"}, "ext/skills_sphere2.png", true, false, 0},
        {"a value, then green", {"value:12", "green"}, "ext/skills_sphere2.png", true, false, 12},
        {"green, then a value",
         {"value:12", "green", "value:13"},
         "ext/skills_sphere2.png",
         true,
         true,
         13},
        {"a fraction", {"green", "value:7.9"}, "ext/skills_sphere2.png", true, true, 7},
        {"no number", {"green", "value:lots"}, "ext/skills_sphere2.png", true, true, 0},
        {"simple view keeps state and value",
         {"green", "value:5", "simple"},
         "ext/skills_sphere2.png",
         true,
         false,
         5},
        {"green twice", {"green", "green"}, "ext/skills_sphere2.png", true, false, 0},
        {"back to purple", {"green", "purple"}, "ext/skills_sphere2_purple.png", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto slot = make();
        for (const std::string& call : c.calls) {
            if (call == "red") slot->setForbiden();
            if (call == "green") slot->setStateGreen();
            if (call == "purple") slot->setStatePurple();
            if (call == "simple") slot->setSimpleView();
            if (call.rfind("value:", 0) == 0) slot->setSkillValue(call.substr(6));
        }
        EXPECT_EQ(slot->stateName(), c.sphere);
        EXPECT_EQ(spheres(*slot), 1);
        // Being learned follows the sphere: true after green, false again after purple, and
        // untouched by the simple view.
        EXPECT_EQ(slot->isLearned, c.learned);
        EXPECT_EQ(slot->valueShown(), c.valueShown);
        EXPECT_EQ(slot->currentValue, c.value);
        // The sphere lies between the banner and the labels.
        EXPECT_EQ(slot->childIndex(slot->stateBack.get()),
                  slot->childIndex(slot->slotBack.get()) + 1);
    }
    // The label keeps the text as it was given, while the number held beside it is the whole part,
    // 7.
    auto slot = make();
    slot->setStateGreen();
    slot->setSkillValue("7.9");
    EXPECT_EQ(slot->skillValue->text(), "7.9");
}

TEST(SkillValues, ReadAsWholeNumbersAndCountsOnlyAsPlainOnes) {
    struct Case {
        std::string text;
        int whole;
        std::optional<int> count;
    };
    // The whole value takes the number at the start of the text and cuts it towards zero, so "7.9"
    // gives 7, "-3.5" gives -3 and "4x" gives 4; too large a number stops at the largest int. A
    // count is stricter and exists just for plain digits that fit an int: "99999999999" is all
    // digits and still has none.
    const Case cases[] = {
        {"0", 0, 0},
        {"12", 12, 12},
        {"7.9", 7, std::nullopt},
        {"-3.5", -3, std::nullopt},
        {"-1", -1, std::nullopt},
        {"", 0, std::nullopt},
        {"abc", 0, std::nullopt},
        {"4x", 4, std::nullopt},
        {"1e99", std::numeric_limits<int>::max(), std::nullopt},
        {"99999999999", std::numeric_limits<int>::max(), std::nullopt},
        {"nan", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(skills::wholeValueOf(c.text), c.whole) << c.text;
        EXPECT_EQ(skills::countOf(c.text), c.count) << c.text;
    }
    // A reply that lacks the parameter altogether gives no count either, so callers need no
    // separate test for it.
    EXPECT_EQ(skills::countOf(std::nullopt), std::nullopt);
}

TEST(LearnSkillRequest, SendsOnlyAPlainCode) {
    // The code is put into the parameter string as it is, so one holding "&" could add a parameter
    // of its own. Such a code, an empty one or one with a space yields no parameters at all.
    EXPECT_EQ(parts::learnSkillParams("SKILL-A-PV"), "code=SKILL-A-PV");
    EXPECT_EQ(parts::learnSkillParams("SKILL-A-PV&x=1"), std::nullopt);
    EXPECT_EQ(parts::learnSkillParams(""), std::nullopt);
    EXPECT_EQ(parts::learnSkillParams("SKILL A"), std::nullopt);
}

// ----- lists and layout

TEST(SkillListPlace, ClampsBetweenTheTopAndTheLowestPosition) {
    struct Case {
        const char* what;
        size_t rows;
        float stageH;
        float cameraY;
        float placed;
        bool up;
        bool down;
    };
    // Rows lie 36.5 apart, so 11 rows take 401.5; on a stage 375 high the lowest position is
    // -(401.5 - 375 + 30) = -56.5. On a stage 480 high the same sum gives 48.5, which is past the
    // top position of 30: the list fits, is placed at 30 and gets neither button.
    const Case cases[] = {
        {"Avatar at the top", 11, 375, 30, 30, false, true},
        {"Avatar above the top", 11, 375, 200, 30, false, true},
        {"Avatar scrolled", 11, 375, -20, -20, true, true},
        {"Avatar at its lowest", 11, 375, -56.5f, -56.5f, true, false},
        {"Avatar past its lowest", 11, 375, -500, -56.5f, true, false},
        {"Avatar fits a tall stage", 11, 480, -40, 30, false, false},
        {"Object far down", 46, 375, -1000, -1000, true, true},
        {"Object at its lowest", 46, 375, -5000, -(46 * 36.5f - 375 + 30), true, false},
    };
    for (const Case& c : cases) {
        // Up and down are decided from the position after clamping, so an offset far past an end
        // gives the same buttons as one exactly at that end.
        const auto place = skills::placeList(c.rows, 35, 1, c.stageH, c.cameraY);
        EXPECT_FLOAT_EQ(place.cameraY, c.placed) << c.what;
        EXPECT_EQ(place.up, c.up) << c.what;
        EXPECT_EQ(place.down, c.down) << c.what;
    }
}

TEST_F(Skills, OpensOnTheAvatarListAndAsksForItsValues) {
    ASSERT_TRUE(open());
    // The name is followed by a space even when the request has no parameters, so the space
    // belongs to the expected text.
    EXPECT_THAT(sent(), ElementsAre("skill.getplayerskillsvalues "));
    EXPECT_EQ(screen->skills.size(), 11u);
    EXPECT_FALSE(screen->isSimpleMode);
    EXPECT_EQ(screen->panel(), P::Loading);
    EXPECT_EQ(label("txtTimeIcon"), "Loading...");
    EXPECT_EQ(label("selectedSkillName"), "Skill Name");
    EXPECT_EQ(label("txtSkillPoints"), "Learn Points: 10");
    // The forbidden skills are known from the player before the server answers, so this row is red
    // at once while the others start purple.
    EXPECT_EQ(row("SKILL-A-MULLIGAN")->stateName(), "ext/skills_sphere2_red.png");
    EXPECT_EQ(row("SKILL-A-PV")->stateName(), "ext/skills_sphere2_purple.png");
    EXPECT_FLOAT_EQ(screen->skillW, 175);
    EXPECT_FLOAT_EQ(screen->skillH, 35);
    // Placed at once: 30 to the first row, 36.5 between rows.
    EXPECT_FLOAT_EQ(screen->skills[0]->y(), 30);
    // The eleventh row starts at 395, below the stage's height of 375, which is why the down
    // button is shown as soon as the screen opens.
    EXPECT_FLOAT_EQ(screen->skills[10]->y(), 30 + 10 * 36.5f);
    EXPECT_FLOAT_EQ(screen->skills[3]->x(), 10);
    EXPECT_FALSE(shown("scrollerDownL"));
    EXPECT_TRUE(shown("scrollerDownR"));
    // A second start changes nothing more.
    const size_t children = screen->numChildren();
    screen->startLoad();
    EXPECT_EQ(screen->numChildren(), children);
}

TEST_F(Skills, ListButtonsBuildTheirListAndAskForItAgain) {
    struct Case {
        const char* button;
        size_t rows;
        bool simple;
        std::string request;
        std::string firstCode;
    };
    // The Avatar button comes twice in a row on purpose: pressing the button of the list already
    // shown builds it anew and asks again. The two other lists are simple ones, as their rows have
    // no value to show.
    const Case cases[] = {
        {"btnPower", 14, true, "player.getskillwisdom type=POWER", "SKILL-P-IMMUNITY"},
        {"btnObject", 46, true, "player.getskillwisdom type=OBJECT", "SKILL-O-IMMUNITY"},
        {"btnAvatar", 11, false, "skill.getplayerskillsvalues ", "SKILL-A-PV"},
        {"btnAvatar", 11, false, "skill.getplayerskillsvalues ", "SKILL-A-PV"},
    };
    open();
    sent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        press(c.button);
        // One request for a press: the first row is not asked about until the list's reply tells
        // whether it is learned.
        EXPECT_THAT(sent(), ElementsAre(c.request));
        EXPECT_EQ(screen->skills.size(), c.rows);
        EXPECT_EQ(screen->isSimpleMode, c.simple);
        EXPECT_EQ(screen->skills.front()->skillCode, c.firstCode);
        EXPECT_EQ(screen->panel(), P::Loading);
    }
}

TEST_F(Skills, ListRepliesMarkTheirRowsAndChooseTheFirst) {
    open();
    sent();
    // A forbidden row the server lists as learned turns green; a code of no
    // row shown is ignored; a row short of columns is skipped.
    rows("skill.getplayerskillsvalues",
         {"77,SKILL-A-PV,4", "78,SKILL-A-MULLIGAN,2", "79,SKILL-P-LIFE,1", "80"});
    EXPECT_EQ(row("SKILL-A-PV")->stateName(), "ext/skills_sphere2.png");
    EXPECT_EQ(row("SKILL-A-PV")->skillId, "77");
    EXPECT_EQ(row("SKILL-A-PV")->currentValue, 4);
    EXPECT_TRUE(row("SKILL-A-PV")->valueShown());
    EXPECT_EQ(row("SKILL-A-MULLIGAN")->stateName(), "ext/skills_sphere2.png");
    EXPECT_EQ(row("SKILL-A-ADDRUNESTART")->stateName(), "ext/skills_sphere2_purple.png");
    // A learned Avatar row is asked about by the id from its reply row, here 77, whereas a row not
    // learned is asked about by its code.
    EXPECT_THAT(sent(), ElementsAre("skill.getplayerskillinfo id=77"));
    EXPECT_EQ(label("selectedSkillName"), app->getNlsString("SKILL-A-PV_mname"));
    EXPECT_EQ(label("selectedSkillDesc"), app->getNlsString("SKILL-A-PV_mdesc"));

    press("btnPower");
    sent();
    // This reply gives codes without ids or values, so a row can be marked as learned but gets no
    // number. The second code belongs to the Avatar list and finds no row here.
    rows("player.getskillwisdom", {"SKILL-P-IMMUNITY", "SKILL-A-PV"});
    EXPECT_EQ(row("SKILL-P-IMMUNITY")->stateName(), "ext/skills_sphere2.png");
    EXPECT_FALSE(row("SKILL-P-IMMUNITY")->valueShown());
    // A learned Power row shows only its name and description.
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(screen->panel(), P::Empty);
    // The row was not in the reply, so it is not learned and its cost is asked for.
    choose("SKILL-P-POWERARISE");
    EXPECT_THAT(sent(), ElementsAre("player.learnskillcost code=SKILL-P-POWERARISE"));
    EXPECT_EQ(screen->panel(), P::Loading);
}

TEST_F(Skills, AFailedListReplyStillChoosesTheFirstRow) {
    open();
    sent();
    // With no row marked as learned, the first one is treated as still to be learned, so its cost
    // is requested. Without this choice the panel would stay at Loading after a failed list.
    answer("skill.getplayerskillsvalues", "rc=false&error=X");
    EXPECT_THAT(sent(), ElementsAre("player.learnskillcost code=SKILL-A-PV"));
}

TEST_F(Skills, UpAndDownMoveTheListBetweenItsEnds) {
    open();
    // A press moves the list by 100, so from 30 it would reach -70 and is stopped at the lowest
    // position, -56.5. The way back would end at 43.5 and is stopped at 30.
    press("scrollerDownR");
    advance(300);
    EXPECT_FLOAT_EQ(screen->cameraYActive, -56.5f);
    EXPECT_FLOAT_EQ(screen->skills[0]->y(), -56.5f);
    EXPECT_TRUE(shown("scrollerDownL"));
    EXPECT_FALSE(shown("scrollerDownR"));
    press("scrollerDownL");
    advance(300);
    EXPECT_FLOAT_EQ(screen->cameraYActive, 30);
    EXPECT_FALSE(shown("scrollerDownL"));
    EXPECT_TRUE(shown("scrollerDownR"));
    // Far down the Object list, the shorter Avatar list keeps the offset,
    // clamped to its own lowest position.
    press("btnObject");
    for (int i = 0; i < 5; ++i) press("scrollerDownR");
    // Five presses of 100 from 30 give -470, which the 46 rows of this list allow, as their lowest
    // position is -1334.
    EXPECT_FLOAT_EQ(screen->cameraYActive, -470);
    press("btnAvatar");
    EXPECT_FLOAT_EQ(screen->cameraYActive, -56.5f);
    EXPECT_FLOAT_EQ(screen->skills[0]->y(), -56.5f);
}

TEST_F(Skills, AListThatFitsShowsNoScrollButtonWhateverWasScrolled) {
    open();
    // -40 lies between -56.5 and 30, so on this stage the offset is kept. The same offset is used
    // again below, where the height of the stage is the one thing that differs.
    screen->cameraYActive = -40;
    screen->reorderActiveSkills();
    EXPECT_FLOAT_EQ(screen->cameraYActive, -40);
    // On a taller stage of the same width the Avatar list fits.
    start(500, 480);
    open();
    screen->cameraYActive = -40;
    screen->reorderActiveSkills();
    // The offset is put back to the top as well; otherwise a list that fits would stay shifted
    // with no button to bring it back.
    EXPECT_FLOAT_EQ(screen->cameraYActive, 30);
    EXPECT_FALSE(shown("scrollerDownL"));
    EXPECT_FALSE(shown("scrollerDownR"));
}

// A release within 15 pixels of its press is a tap on the row pressed; 16
// and more scroll the list by the distance and choose nothing.
TEST_F(Skills, AShortMoveIsATapAndALongerOneADrag) {
    struct Case {
        float moved;
        bool chooses;
        float cameraY;
    };
    // Both sides of the limit are tried in both directions. A drag of 16 upwards takes the list
    // from 30 to 14; one of 16 downwards ends at 30, since the list can't go below its top
    // position.
    const Case cases[] = {{15, true, 30}, {-15, true, 30}, {-16, false, 14}, {16, false, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        open();
        sent();
        auto target = row("SKILL-A-MAXPOWERSPAWN");
        // localToGlobal applies the row's scale itself, so the width, which already includes it,
        // is divided by the scale first. Otherwise the press would miss the middle of the row.
        const Point from = target->localToGlobal({target->width() / 2 / target->scaleX(), 10});
        dragFinger(from, {from.x, from.y + c.moved}, 3);
        runFrames(1);
        EXPECT_FLOAT_EQ(screen->cameraYActive, c.cameraY);
        if (c.chooses) {
            EXPECT_THAT(sent(), ElementsAre("player.learnskillcost code=SKILL-A-MAXPOWERSPAWN"));
            // The row chosen last is held by a weak pointer, so it is locked before it is
            // compared.
            EXPECT_EQ(screen->lastSlotZoomed.lock(), target);
        } else {
            EXPECT_THAT(sent(), IsEmpty());
        }
        app->transitionTo("VHSkills", "VHRooms");
    }
}

TEST_F(Skills, AChosenRowGrowsAboutItsCentreAndTheOneBeforeShrinksBack) {
    open();
    sent();
    choose("SKILL-A-ADDRUNEBAG");
    advance(600);
    auto grown = row("SKILL-A-ADDRUNEBAG");
    // A chosen row grows by a tenth: 175 by 35 becomes 192.5 by 38.5.
    EXPECT_NEAR(grown->width(), 192.5f, 0.01f);
    EXPECT_NEAR(grown->height(), 38.5f, 0.01f);
    // Half of the added size goes to each side, 8.75 in width and 1.75 in height, and the row also
    // moves 10 to the right. So x goes from 10 to 11.25, and y of the third row from 103 to
    // 101.25.
    EXPECT_NEAR(grown->x(), 10 - 8.75f + 10, 0.01f);
    EXPECT_NEAR(grown->y(), 30 + 2 * 36.5f - 1.75f, 0.01f);
    EXPECT_THAT(sent(), ElementsAre("player.learnskillcost code=SKILL-A-ADDRUNEBAG"));
    // The same row again changes nothing and sends nothing.
    choose("SKILL-A-ADDRUNEBAG");
    EXPECT_THAT(sent(), IsEmpty());
    choose("SKILL-A-PV");
    advance(600);
    EXPECT_NEAR(grown->width(), 175, 0.01f);
    EXPECT_NEAR(grown->x(), 10, 0.01f);
}

// ----- the panel's offers

TEST_F(Skills, TheLearnCostDecidesTheOffer) {
    struct Case {
        const char* what;
        std::string reply;
        P panel;
        std::string reqLevel;
    };
    // An offer needs both a reply that is not refused and a cost that is a plain count. The
    // refused case carries a good cost of 3 to show that the refusal decides, and 2.5 is turned
    // down, not cut to 2.
    const Case cases[] = {
        {"a cost", "rc=true&cost=3&level=2", P::LearnOffer, "Requiered Level: 2"},
        {"-1", "rc=true&cost=-1&level=2", P::NotAllowed,
         "This skill is not allowed for your Profession"},
        {"refused", "rc=false&cost=3&level=2", P::NotAllowed,
         "This skill is not allowed for your Profession"},
        {"no number", "rc=true&cost=three&level=2", P::NotAllowed,
         "This skill is not allowed for your Profession"},
        {"negative", "rc=true&cost=-5&level=2", P::NotAllowed,
         "This skill is not allowed for your Profession"},
        {"a fraction", "rc=true&cost=2.5&level=2", P::NotAllowed,
         "This skill is not allowed for your Profession"},
        {"none", "rc=true&level=2", P::NotAllowed, "This skill is not allowed for your Profession"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        // An empty list marks nothing as learned, so the first row is chosen and its cost
        // requested, which the next answer belongs to.
        rows("skill.getplayerskillsvalues", {});
        answer("player.learnskillcost", c.reply);
        EXPECT_EQ(screen->panel(), c.panel);
        EXPECT_EQ(label("txtLearnReqLevel"), c.reqLevel);
        EXPECT_EQ(shown("btnLearnSkill"), c.panel == P::LearnOffer);
        // The same label carries the required level or the sentence that the skill is not allowed,
        // so it is visible in both cases.
        EXPECT_EQ(shown("txtLearnReqLevel"), true);
        EXPECT_FALSE(shown("btnIncrease1"));
        EXPECT_FALSE(shown("timeIcon"));
        if (c.panel == P::LearnOffer) {
            EXPECT_EQ(label("txtLearnCost"), "Learning Cost: 3");
        }
        // Empties the record, which still holds the list and cost requests; the count below is
        // then that of the Learn call alone. The handler is called directly because the button is
        // hidden when there is no offer.
        sent();
        // Learn sends nothing without an offer.
        screen->btnLearnSkillClicked();
        EXPECT_EQ(sent().size(), c.panel == P::LearnOffer ? 1u : 0u);
        app->transitionTo("VHSkills", "VHRooms");
    }
}

TEST_F(Skills, TheInformationReplyOffersPromotionUnlessAtTheMaximum) {
    struct Case {
        const char* what;
        std::string reply;
        P panel;
    };
    // Unlike a learn cost, this reply fills the panel even when it is refused. A cost that is no
    // plain count leads to the panel of a skill at its maximum, though the value of 4 is below 10,
    // since no price could be put on the steps.
    const Case cases[] = {
        {"below the maximum", "rc=true&costxp=4&max=10&value=4", P::PromotionOffer},
        {"at the maximum", "rc=true&costxp=4&max=10&value=10", P::AtMaximum},
        {"refused, filled as it comes", "rc=false&costxp=4&max=10&value=4", P::PromotionOffer},
        {"a cost that is no number", "rc=true&costxp=x&max=10&value=4", P::AtMaximum},
        {"a negative cost", "rc=true&costxp=-4&max=10&value=4", P::AtMaximum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openWithHealth();
        answer("skill.getplayerskillinfo", c.reply);
        EXPECT_EQ(screen->panel(), c.panel);
        // The panel alone can't tell which value to expect: three cases end at AtMaximum, but one
        // of them has the value 10 and the bad costs keep 4.
        EXPECT_EQ(label("txtCurrentValue"),
                  "Current Value: " +
                      std::string(c.panel == P::AtMaximum && std::string(c.what) == "at the maximum"
                                      ? "10"
                                      : "4"));
        EXPECT_EQ(label("txtIncreaseMax"), "Maximum Allowed: 10");
        if (c.panel == P::PromotionOffer) {
            // The reply prices a single step; the larger offer is five times that, so 4 becomes
            // 20.
            EXPECT_EQ(label("txtIncrease1"), "+1 (-4 L.Points)");
            EXPECT_EQ(label("txtIncrease5"), "+5 (-20 L.Points)");
            EXPECT_EQ(screen->lastSelectedCost, 4);
        }
        EXPECT_EQ(shown("btnIncrease5"), c.panel == P::PromotionOffer);
        EXPECT_FALSE(shown("btnLearnSkill"));
        app->transitionTo("VHSkills", "VHRooms");
    }
}

// ----- learning

TEST_F(Skills, LearningAnAvatarSkillSpendsItsCostAndOffersPromotion) {
    open();
    rows("skill.getplayerskillsvalues", {});
    answer("player.learnskillcost", "rc=true&cost=3&level=1");
    sent();
    press("btnLearnSkill");
    EXPECT_THAT(sent(), ElementsAre("player.learnskill code=SKILL-A-PV"));
    EXPECT_EQ(label("txtTimeIcon"), "Learning...");
    answer("player.learnskill", "rc=true&skillid=501");
    // The points, the learned mark and the id change when the answer comes, 10 less 3 leaving 7.
    // The sphere and the shown value follow after the ball has arrived.
    EXPECT_EQ(label("txtSkillPoints"), "Learn Points: 7");
    EXPECT_EQ(app->globalPlayerLearnPoints, 7);
    EXPECT_TRUE(row("SKILL-A-PV")->isLearned);
    EXPECT_EQ(row("SKILL-A-PV")->skillId, "501");
    // The id is the one just received; without it the row could not be asked about for its
    // promotion offer.
    EXPECT_THAT(sent(), ElementsAre("skill.getplayerskillinfo id=501"));
    // The ball is a child of the screen while it flies and must be gone afterwards, as must its
    // burst, or each learn would leave objects behind.
    EXPECT_TRUE(screen->childByName("SKILL-A-PV:0"));
    letBallArrive();
    EXPECT_FALSE(screen->childByName("SKILL-A-PV:0"));
    EXPECT_FALSE(screen->childByName("burst"));
    EXPECT_EQ(row("SKILL-A-PV")->stateName(), "ext/skills_sphere2.png");
    EXPECT_EQ(row("SKILL-A-PV")->skillValue->text(), "0");
    EXPECT_TRUE(row("SKILL-A-PV")->valueShown());
    EXPECT_THAT(audio->effects(), ::testing::Contains("ballMove"));
    EXPECT_THAT(audio->effects(), ::testing::Contains("skillUp"));
    // The new skill starts at 0 of 10, so the panel can go straight from learning to promotion.
    answer("skill.getplayerskillinfo", "rc=true&costxp=2&max=10&value=0");
    EXPECT_EQ(screen->panel(), P::PromotionOffer);
}

TEST_F(Skills, LearningAPowerSkillLeavesThePanelEmpty) {
    open();
    press("btnPower");
    rows("player.getskillwisdom", {});
    answer("player.learnskillcost", "rc=true&cost=2&level=1");
    sent();
    press("btnLearnSkill");
    EXPECT_THAT(sent(), ElementsAre("player.learnskill code=SKILL-P-IMMUNITY"));
    answer("player.learnskill", "rc=true&skillid=9");
    EXPECT_EQ(screen->panel(), P::Empty);
    // A skill of this list has no value to raise, so no information is requested after it is
    // learned and the row turns green without a number.
    EXPECT_THAT(sent(), IsEmpty());
    letBallArrive();
    EXPECT_EQ(row("SKILL-P-IMMUNITY")->stateName(), "ext/skills_sphere2.png");
    EXPECT_FALSE(row("SKILL-P-IMMUNITY")->valueShown());
    EXPECT_EQ(label("txtSkillPoints"), "Learn Points: 8");
}

TEST_F(Skills, ARefusedLearnSaysWhyAndLeavesThePanelEmpty) {
    struct Case {
        const char* what;
        std::string reply;
        std::string message;
    };
    // The error code is looked up as a text under the prefix "VHSkills."; where there is none, the
    // key itself is shown, even when the code is empty. Required skills are split at "$$", empty
    // parts are dropped and the codes are turned into names: "$$SKILL-A-PV$$$$" becomes just
    // 'Health'.
    const Case cases[] = {
        {"points", "error=ERROR_NOT_ENOUGTH_OBJECTS", "Not enough Learn Points"},
        {"level", "error=ERROR_NOT_ENOUGTH_LEVEL", "Not enough Level to learn this Skill"},
        {"two needed, a trailing mark",
         "error=ERROR_NOT_ENOUGHT_DEPENDENCES&required=SKILL-A-PV$$SKILL-A-MULLIGAN$$",
         "You must learn first 'Health, Mulligan' before learning this skill"},
        {"empty parts", "error=ERROR_NOT_ENOUGHT_DEPENDENCES&required=$$SKILL-A-PV$$$$",
         "You must learn first 'Health' before learning this skill"},
        {"a code without text", "error=ERROR_WHATEVER", "VHSkills.ERROR_WHATEVER"},
        {"no code", "", "VHSkills."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        rows("skill.getplayerskillsvalues", {});
        answer("player.learnskillcost", "rc=true&cost=3&level=1");
        press("btnLearnSkill");
        refuse("player.learnskill", c.reply);
        EXPECT_EQ(infoText(), inDialog(c.message));
        // The offer is not put back after a refusal, so the player has to choose a row again to
        // get one.
        EXPECT_EQ(screen->panel(), P::Empty);
        EXPECT_EQ(app->globalPlayerLearnPoints, 10);
        press("VHDialogInfo");
        app->transitionTo("VHSkills", "VHRooms");
    }
}

// ----- promotion

TEST_F(Skills, PromotionSpendsTheStepsCostAndRaisesTheValueOnArrival) {
    struct Case {
        const char* button;
        std::string request;
        int points;
        int value;
    };
    // The request carries the whole price of the step, not the number of steps: 5 times 4 is 20.
    // With 20 points that leaves exactly 0, which is still enough to promote.
    const Case cases[] = {
        {"btnIncrease1", "skill.promoteplayerskill id=77&xp=4", 16, 5},
        {"btnIncrease5", "skill.promoteplayerskill id=77&xp=20", 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Set again for each case, because the one before has spent some of the points.
        app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLearnPoints = 20; });
        openWithHealth();
        answer("skill.getplayerskillinfo", "rc=true&costxp=4&max=10&value=4");
        press(c.button);
        EXPECT_THAT(sent(), ElementsAre(c.request));
        answer("skill.promoteplayerskill", "rc=true");
        EXPECT_THAT(sent(), ElementsAre("skill.getplayerskillinfo id=77"));
        EXPECT_EQ(label("txtSkillPoints"), "Learn Points: " + std::to_string(c.points));
        // Points are taken on the answer, but the value stays at 4 until the ball reaches the row;
        // only then does it become 5 or 9.
        EXPECT_EQ(row("SKILL-A-PV")->currentValue, 4);
        letBallArrive();
        EXPECT_EQ(row("SKILL-A-PV")->currentValue, c.value);
        EXPECT_EQ(row("SKILL-A-PV")->skillValue->text(), std::to_string(c.value));
        answer("skill.getplayerskillinfo",
               "rc=true&costxp=4&max=10&value=" + std::to_string(c.value));
        app->transitionTo("VHSkills", "VHRooms");
    }
}

TEST_F(Skills, ARefusedPromotionSaysWhyAndAsksForTheOfferAgain) {
    openWithHealth();
    answer("skill.getplayerskillinfo", "rc=true&costxp=4&max=10&value=4");
    press("btnIncrease1");
    sent();
    refuse("skill.promoteplayerskill", "error=ERROR_MAXIMUM_REACHED");
    EXPECT_EQ(infoText(), inDialog("Maximum skill value reached"));
    // The panel gave up its offer when the promotion was sent, so it is requested anew after a
    // refusal too, and the player can go on from there.
    EXPECT_THAT(sent(), ElementsAre("skill.getplayerskillinfo id=77"));
    EXPECT_EQ(app->globalPlayerLearnPoints, 10);
    press("VHDialogInfo");
    answer("skill.getplayerskillinfo", "rc=true&costxp=4&max=10&value=4");
    EXPECT_EQ(screen->panel(), P::PromotionOffer);
}

// ----- reallocation

TEST_F(Skills, ReallocationAsksWithTheGoldCostAndStartsAfresh) {
    open();
    sent();
    press("btnReset");
    EXPECT_THAT(sent(), ElementsAre("player.resetplayercost "));
    answer("player.resetplayercost", "rc=true&cost=250");
    std::string question = app->getNlsString("MSG_RESET_PLAYER_ASK");
    // The text from the language file has a place for the cost, filled here the same way as the
    // dialog is expected to fill it.
    parts::replaceFirst(question, "%1", "250");
    auto dialog = std::dynamic_pointer_cast<Container>(find("VHDialogOption"));
    ASSERT_TRUE(dialog);
    // The question is one of several children of the dialog, so its labels are searched for the
    // text instead of relying on a position.
    bool asked = false;
    for (const auto& c : dialog->children()) {
        if (auto l = std::dynamic_pointer_cast<KitLabel>(c))
            asked |= l->text() == inDialog(question);
    }
    EXPECT_TRUE(asked);
    press("btnCancel");
    // Cancelling sends nothing, and it must also free the action, as the second press of the reset
    // button below is expected to work.
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(find("VHDialogOption"));
    // Again, and OK.
    press("btnReset");
    answer("player.resetplayercost", "rc=true&cost=250");
    sent();
    press("btnSubmit");
    EXPECT_THAT(sent(), ElementsAre("player.resetplayer "));
    EXPECT_EQ(waitText(), "Reseting Player skills...");
    // Holding the old screen keeps it alive after it is replaced, so that it can still be asked
    // whether it was unloaded.
    auto old = screen;
    answer("player.resetplayer", "rc=true&learn_points=31");
    EXPECT_FALSE(waitText());
    EXPECT_TRUE(old->isUnloaded);
    screen = classic<VHSkills>("VHSkills");
    ASSERT_TRUE(screen);
    EXPECT_NE(screen, old);
    // The new total is the one the server names, not a sum worked out from the skills given back.
    EXPECT_EQ(label("txtSkillPoints"), "Learn Points: 31");
    EXPECT_THAT(sent(), ElementsAre("skill.getplayerskillsvalues "));
}

TEST_F(Skills, ARefusedReallocationChangesNothing) {
    open();
    press("btnReset");
    answer("player.resetplayercost", "rc=true&cost=250");
    press("btnSubmit");
    refuse("player.resetplayer", "error=ERROR_NOT_ENOUGTH_GOLD");
    EXPECT_FALSE(waitText());
    EXPECT_EQ(infoText(), inDialog("Not enough Gold Coins"));
    // The very same screen must still be open, since a new one would lose the chosen list and row.
    EXPECT_EQ(classic<VHSkills>("VHSkills"), screen);
    EXPECT_EQ(app->globalPlayerLearnPoints, 10);
}

// ----- answers that come late, twice or to another list

TEST_F(Skills, OnlyTheNewestChoicesCostCounts) {
    open();
    rows("skill.getplayerskillsvalues", {});
    // Two cost requests are now open, one for the first row and one for this. The replies don't
    // name a row, so the screen has to tell by their order that the first to arrive is out of date
    // and keep waiting for the second.
    choose("SKILL-A-ADDRUNEBAG");
    // The first row's answer comes after the second row's.
    answer("player.learnskillcost", "rc=true&cost=3&level=1");
    EXPECT_EQ(screen->panel(), P::Loading);
    answer("player.learnskillcost", "rc=true&cost=9&level=4");
    EXPECT_EQ(label("txtLearnCost"), "Learning Cost: 9");
    // An answer about a row of the list left is not shown on the new one.
    press("btnPower");
    answer("player.learnskillcost", "rc=true&cost=1&level=1");
    EXPECT_EQ(screen->panel(), P::Loading);
}

TEST_F(Skills, AnActionSendsOnceTillItsAnswer) {
    open();
    rows("skill.getplayerskillsvalues", {});
    answer("player.learnskillcost", "rc=true&cost=3&level=1");
    sent();
    // The handlers are called directly, so it is their own check that stops the repeats and not a
    // hidden button. A pending learn holds back a reset as well, as all actions share one pending
    // state.
    screen->btnLearnSkillClicked();
    screen->btnLearnSkillClicked();
    screen->btnResetClicked();
    EXPECT_THAT(sent(), ElementsAre("player.learnskill code=SKILL-A-PV"));
    answer("player.learnskill", "rc=true&skillid=5");
    EXPECT_EQ(app->globalPlayerLearnPoints, 7);
    answer("skill.getplayerskillinfo", "rc=true&costxp=2&max=10&value=0");
    sent();
    // The step of five is held back by the step of one before it, so a single price of 2 is sent
    // and the points go from 7 to 5.
    screen->plus1Clicked();
    screen->plus5Clicked();
    screen->plus1Clicked();
    EXPECT_THAT(sent(), ElementsAre("skill.promoteplayerskill id=5&xp=2"));
    answer("skill.promoteplayerskill", "rc=true");
    EXPECT_EQ(app->globalPlayerLearnPoints, 5);
    sent();
    screen->btnResetClicked();
    screen->btnResetClicked();
    EXPECT_THAT(sent(), ElementsAre("player.resetplayercost "));
    answer("player.resetplayercost", "rc=true&cost=250");
    // A second cost over the open question is not acted on.
    answer("player.resetplayercost", "rc=true&cost=250");
    press("btnSubmit");
    EXPECT_THAT(sent(), ElementsAre("player.resetplayer "));
    EXPECT_FALSE(find("VHDialogOption"));
    // With the reallocation itself under way, another cost reply must not bring the question up
    // again, or it could be confirmed twice.
    answer("player.resetplayercost", "rc=true&cost=250");
    EXPECT_FALSE(find("VHDialogOption"));
}

TEST_F(Skills, AnAnswerSpendsTheCostOfItsTapOnItsOwnRow) {
    open();
    rows("skill.getplayerskillsvalues", {});
    answer("player.learnskillcost", "rc=true&cost=3&level=1");
    press("btnLearnSkill");
    // Another row chosen and offered dearer before the answer.
    choose("SKILL-A-ADDRUNEBAG");
    // The panel now offers 9, but the learn under way was tapped at 3. Spending the panel's cost
    // would leave 1 point instead of 7 and mark the wrong row, so the cost and the row are kept
    // with the action.
    answer("player.learnskillcost", "rc=true&cost=9&level=1");
    sent();
    answer("player.learnskill", "rc=true&skillid=501");
    EXPECT_EQ(app->globalPlayerLearnPoints, 7);
    EXPECT_EQ(row("SKILL-A-PV")->skillId, "501");
    EXPECT_TRUE(row("SKILL-A-PV")->isLearned);
    EXPECT_FALSE(row("SKILL-A-ADDRUNEBAG")->isLearned);
    // The panel stays the new row's.
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(label("txtLearnCost"), "Learning Cost: 9");
    letBallArrive();
    EXPECT_EQ(row("SKILL-A-PV")->stateName(), "ext/skills_sphere2.png");
    EXPECT_EQ(row("SKILL-A-ADDRUNEBAG")->stateName(), "ext/skills_sphere2_purple.png");
}

TEST_F(Skills, AnAnswerAfterTheListChangedChangesNoRowButThePoints) {
    open();
    rows("skill.getplayerskillsvalues", {});
    answer("player.learnskillcost", "rc=true&cost=3&level=1");
    press("btnLearnSkill");
    // Building the new list removes the row the learn was sent for while its answer is still to
    // come.
    press("btnPower");
    sent();
    answer("player.learnskill", "rc=true&skillid=501");
    // The server has taken the cost whichever list is shown, so the points are still brought up to
    // date; without a row there is no ball to fly.
    EXPECT_EQ(app->globalPlayerLearnPoints, 7);
    EXPECT_FALSE(screen->childByName("SKILL-A-PV:0"));
    // The Avatar list's answer arrives on the Power list: nothing is
    // marked or chosen.
    rows("skill.getplayerskillsvalues", {"1,SKILL-A-PV,3"});
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(screen->panel(), P::Loading);
    // The list's own reply is still accepted after the stray one and leads to the choice of its
    // first row.
    rows("player.getskillwisdom", {});
    EXPECT_THAT(sent(), ElementsAre("player.learnskillcost code=SKILL-P-IMMUNITY"));
}

TEST_F(Skills, AnActionUnansweredGivesUpAndCanBeTriedAgain) {
    open();
    rows("skill.getplayerskillsvalues", {});
    answer("player.learnskillcost", "rc=true&cost=3&level=1");
    press("btnLearnSkill");
    sent();
    // Waits past the time the screen allows for an answer. The pending mark has to be cleared
    // then, or learning, promotion and reallocation would all stay blocked.
    advance(31000);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_FALSE(screen->actionPending());
    press("VHDialogInfo");
    connectWorld("W2");
    sent();
    // This row was already the chosen one, and choosing it twice normally sends nothing. After the
    // action is given up it must ask for the cost again, as there is no other offer to return to.
    choose("SKILL-A-PV");
    EXPECT_THAT(sent(), ElementsAre("player.learnskillcost code=SKILL-A-PV"));
}

// ----- the tutorial and the way out

TEST_F(Skills, TheTrainingCampMessageShowsOnceAtLevelTwoOnly) {
    struct Case {
        int level;
        bool skipped;
        bool shown;
    };
    const Case cases[] = {{1, false, false}, {2, false, true}, {3, false, false}, {2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The record of steps shown outlives a screen. Without clearing it, the last case would
        // show no message merely because the second had shown it, and the skipped tutorial would
        // not be tested.
        VHTutorialMsg::forgetStepsShown();
        app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = c.level; });
        app->player().apply([&](vh::PlayerRecord& r) { r.roomsTutorialSkipped = c.skipped; });
        open();
        auto box = classic<VHTutorialMsg>("VHTutorialMsg");
        EXPECT_EQ(bool(box), c.shown);
        if (box) {
            EXPECT_FALSE(box->showSkip);
            EXPECT_TRUE(box->showOk);
            // x is the box's left edge, so half of its width is added to compare its middle with
            // that of the stage.
            EXPECT_NEAR(box->x() + box->getMsgW() / 2, app->stageW / 2, 0.5f);
            EXPECT_FLOAT_EQ(box->y(), 15);
            box->btnSubmitClicked();
            EXPECT_FALSE(classic<VHTutorialMsg>("VHTutorialMsg"));
            // Not again on the next visit.
            app->transitionTo("VHSkills", "VHRooms");
            // The level is still 2 and the tutorial not skipped, so it is the remembered step
            // alone that keeps the message away.
            open();
            EXPECT_FALSE(classic<VHTutorialMsg>("VHTutorialMsg"));
        }
        app->transitionTo("VHSkills", "VHRooms");
    }
}

TEST_F(Skills, BackReturnsToTheHub) {
    open();
    // Emptied so that the hub's startLoad found below comes from this press and not from the
    // fixture's way to the screen.
    log->clear();
    press("btnExit");
    EXPECT_TRUE(screen->isUnloaded);
    EXPECT_TRUE(classic<ScreenBase>("VHRooms"));
    EXPECT_THAT(*log, ::testing::Contains("VHRooms.startLoad"));
}

// Many frames of a list moving and a ball flying hold no more objects than
// the first frames did.
TEST_F(Skills, MemoryStaysFlatOverManyFramesAndLists) {
    open();
    rows("skill.getplayerskillsvalues", {"77,SKILL-A-PV,4"});
    // The first two rounds set the measure, as they may still create things that are kept for
    // later use; the four after them must not go beyond it.
    Extremes first{false};
    Extremes later{false};
    for (int round = 0; round < 6; ++round) {
        press("btnObject");
        press("scrollerDownR");
        press("btnAvatar");
        rows("skill.getplayerskillsvalues", {"77,SKILL-A-PV,4"});
        // Sends the ball off directly, so no skill has to be learned and no points run out over
        // the rounds.
        screen->showMagicEvent("SKILL-A-PV", 1);
        // Counts are taken on each of the 90 frames, so a rise in the middle of a flight is seen
        // as well as what is left at its end.
        for (int f = 0; f < 90; ++f) {
            runFrames(1);
            (round < 2 ? first : later).see(heldCounts());
        }
    }
    expectNoMore(later, first, "rounds");
}

}  // namespace
}  // namespace vh::test

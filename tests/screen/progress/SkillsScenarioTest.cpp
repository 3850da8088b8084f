/*
 * Plays whole visits to the training camp, with the replies to the screen's requests read from the
 * blocks of skills.txt instead of written out in the test. A test acts on the screen, then calls
 * serve() to pass the waiting requests to the replies and the bytes that come back to the client.
 * Without that call between two actions, the second one would meet a panel still waiting for its
 * answer. The tests share the state the scenario builds up, so a refusal and a later success of
 * the same action depend on their order.
 */
#include "../hub/ScenarioReplies.h"
#include "SkillsFixture.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using P = VHSkills::Panel;

// The training camp's scenario as the stand-in plays it: every request the
// screen writes is answered by its blocks.
class SkillsScenario : public Skills {
  protected:
    void SetUp() override {
        Skills::SetUp();
        replies.load("skills.txt");
        replies.character = "Moss";
    }
    // Answers in rounds because a reply can make the screen ask again, as a list reply leads to a
    // request about its first row. Ends at the first round with nothing sent; the limit of six
    // keeps a screen that goes on asking from hanging the test.
    void serve() {
        for (int round = 0; round < 6; ++round) {
            const auto lines = sentRequests();
            if (lines.empty()) return;
            for (const auto& line : lines) {
                replies.answer(line, [&](const std::string& bytes) { serverSends(bytes); });
            }
            runFrames(3);
        }
    }
    // The first serve() brings the cost, without which there is no Learn button to press; the
    // second brings the verdict on the learn itself.
    void learn(const std::string& code) {
        choose(code);
        serve();
        press("btnLearnSkill");
        serve();
    }
    ScenarioReplies replies;
};

TEST_F(SkillsScenario, ListsCostsAndOffersOfEveryKind) {
    open();
    serve();
    // The fixture has this row forbidden, yet the list reply names it as learned, and the reply
    // wins.
    EXPECT_EQ(row("SKILL-A-MULLIGAN")->stateName(), "ext/skills_sphere2.png");
    EXPECT_EQ(row("SKILL-A-ADDRUNESTART")->currentValue, 10);
    EXPECT_EQ(screen->panel(), P::PromotionOffer);
    struct Case {
        const char* code;
        P panel;
    };
    const Case cases[] = {
        {"SKILL-A-ADDRUNESTART", P::AtMaximum},   {"SKILL-A-ADDRUNEBAG", P::NotAllowed},
        {"SKILL-A-MAXPOWERSPAWN", P::NotAllowed}, {"SKILL-A-MULLIGAN", P::PromotionOffer},
        {"SKILL-A-MINPOWERS", P::LearnOffer},
    };
    for (const Case& c : cases) {
        choose(c.code);
        serve();
        EXPECT_EQ(screen->panel(), c.panel) << c.code;
    }
    press("btnObject");
    serve();
    EXPECT_EQ(row("SKILL-O-NODIZZ")->stateName(), "ext/skills_sphere2.png");
    EXPECT_EQ(screen->panel(), P::NotAllowed);
    press("btnPower");
    serve();
    EXPECT_EQ(row("SKILL-P-LIFE")->stateName(), "ext/skills_sphere2.png");
    EXPECT_EQ(screen->panel(), P::Empty);
}

TEST_F(SkillsScenario, EveryRefusalAndThenALearn) {
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLearnPoints = 12; });
    open();
    serve();
    // Down to the lowest position, where the last rows show.
    press("scrollerDownR");
    advance(300);
    struct Case {
        const char* code;
        std::string key;
    };
    const Case cases[] = {
        {"SKILL-A-MINPOWERS", ""},
        {"SKILL-A-MAN-MANUFACTUREBASICS", "VHSkills.ERROR_NOT_ENOUGTH_LEVEL"},
        {"SKILL-A-SIEGE-BASECAMP", "VHSkills.ERROR_NOT_ENOUGTH_OBJECTS"},
        {"SKILL-A-SIEGE-DECREASETIME", "VHSkills.ERROR_OBJECT_ALREADY_EXISTS"},
    };
    // An empty key marks the refusal whose text is built from the names of the missing skills, so
    // it can't be looked up as it stands.
    for (const Case& c : cases) {
        learn(c.code);
        if (c.key.empty()) {
            EXPECT_EQ(
                infoText(),
                inDialog("You must learn first 'Health, Mulligan' before learning this skill"));
        } else {
            EXPECT_EQ(infoText(), inDialog(app->getNlsString(c.key))) << c.code;
        }
        press("VHDialogInfo");
    }
    // The refusals before this spent nothing: the 12 points set at the start less a cost of 3
    // leave 9.
    learn("SKILL-A-MAXCRIATURESPAWN");
    EXPECT_EQ(app->globalPlayerLearnPoints, 9);
    EXPECT_EQ(row("SKILL-A-MAXCRIATURESPAWN")->skillId, "S-NEW");
    advance(2500);
    serve();
    EXPECT_EQ(screen->panel(), P::PromotionOffer);
}

TEST_F(SkillsScenario, PromotionRefusalsAndTheReallocation) {
    open();
    serve();
    press("btnIncrease5");
    serve();
    EXPECT_EQ(infoText(), inDialog("Not enough Learn Points"));
    press("VHDialogInfo");
    press("btnIncrease1");
    serve();
    EXPECT_EQ(app->globalPlayerLearnPoints, 8);
    // The same two presses are made twice: the first reallocation is refused for gold, the second
    // is granted and sets the points to 30.
    press("btnReset");
    serve();
    press("btnSubmit");
    serve();
    EXPECT_EQ(infoText(), inDialog("Not enough Gold Coins"));
    press("VHDialogInfo");
    press("btnReset");
    serve();
    press("btnSubmit");
    serve();
    EXPECT_EQ(app->globalPlayerLearnPoints, 30);
    // A granted reallocation replaces the screen, so the pointer held so far is to the old one and
    // has to be fetched again before a label is read.
    screen = classic<VHSkills>("VHSkills");
    ASSERT_TRUE(screen);
    EXPECT_EQ(label("txtSkillPoints"), "Learn Points: 30");
}

}  // namespace
}  // namespace vh::test

#include <filesystem>

#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the Train
// button the hub's Home building reveals; the training camp's panel,
// its third row (Leadership), Learn and +1.
constexpr DesignBox kTrain{70, 207, 45, 45};
constexpr DesignBox kPanel{200, 10, 285, 320};
constexpr DesignBox kThirdRow{10, 103, 175, 35};
constexpr DesignBox kLearn{320, 251, 45, 45};
constexpr DesignBox kPlusOne{375, 256, 45, 45};

class SkillsFlow : public AccountScreens {};

// From the hub's Train: the training camp lists Wren's skills, Leadership
// chosen is offered for one learn point, Learn reaches the stand-in, and
// the promotion offer that follows sends +1.
TEST_F(SkillsFlow, TrainASkillLearnedThenRaisedByOne) {
    auto& standin = startStandin({.scenario = scenario("demo.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    openFromHome(client, kTrain, "Train");
    EXPECT_TRUE(standin.waitForJournal("exec,skill.getplayerskillsvalues,"));
    EXPECT_TRUE(standin.waitForJournal("exec,skill.getplayerskillinfo,DEMO1,NONE,\"id=77\""));
    EXPECT_TRUE(waitForStill(client, kPanel));
    step("skills");
    clickDesign(client, centreX(kThirdRow), centreY(kThirdRow));
    EXPECT_TRUE(standin.waitForJournal(
        "exec,player.learnskillcost,DEMO1,NONE,\"code=SKILL-A-ADDRUNEBAG\""));
    EXPECT_TRUE(waitForStill(client, kPanel));
    step("learn offer");
    clickDesign(client, centreX(kLearn), centreY(kLearn));
    EXPECT_TRUE(
        standin.waitForJournal("exec,player.learnskill,DEMO1,NONE,\"code=SKILL-A-ADDRUNEBAG\""));
    EXPECT_TRUE(
        standin.waitForJournal("exec,skill.getplayerskillinfo,DEMO1,NONE,\"id=S-LEARNED\""));
    EXPECT_TRUE(waitForStill(client, kPanel));
    step("promotion offer");
    std::filesystem::create_directories(VH_E2E_ARTIFACTS);
    shot().savePng(std::filesystem::path(VH_E2E_ARTIFACTS) / "skills_learned.png");
    clickDesign(client, centreX(kPlusOne), centreY(kPlusOne));
    EXPECT_TRUE(
        standin.waitForJournal("exec,skill.promoteplayerskill,DEMO1,NONE,\"id=S-LEARNED&xp=1\""));
}

}  // namespace
}  // namespace vh::e2e

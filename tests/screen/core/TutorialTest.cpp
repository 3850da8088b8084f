#include "CoreScreenFixture.h"
#include "core/tutorial/VHTutorialMsg.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;

class Tutorial : public CoreScreens {
  protected:
    void SetUp() override {
        CoreScreens::SetUp();
        rooms = std::static_pointer_cast<RecordingScreen>(app->transitionTo("VHLogin", "VHRooms"));
        log->clear();
        seamLog->clear();
    }
    // The opening order every opener follows.
    std::shared_ptr<VHTutorialMsg> step(const std::string& code, const std::string& text,
                                        bool ok = true, bool skip = true, int w = 300,
                                        int h = 120) {
        auto t = std::static_pointer_cast<VHTutorialMsg>(
            app->transitionTo(std::nullopt, "VHTutorialMsg"));
        t->msgW = w;
        t->msgH = h;
        t->msgText = text;
        t->showOk = ok;
        t->showSkip = skip;
        t->owner = rooms;
        t->setStepCode(code);
        t->showTutorial();
        t->setPosition(static_cast<float>((app->stageW - t->getMsgW()) / 2),
                       static_cast<float>((app->stageH - t->getMsgH()) / 2));
        return t;
    }
    std::shared_ptr<RecordingScreen> rooms;
};

TEST_F(Tutorial, StepCountsAreWholeCodesAndFlushForgetsThem) {
    EXPECT_EQ(VHTutorialMsg::isStepDone("WELCOME"), 0);
    step("WELCOME", "a");
    app->unloadScreen("VHTutorialMsg");
    step("WELCOME", "a");
    step("WELCOME2", "b");
    EXPECT_EQ(VHTutorialMsg::isStepDone("WELCOME"), 2);
    EXPECT_EQ(VHTutorialMsg::isStepDone("WELCOME2"), 1);
    EXPECT_EQ(VHTutorialMsg::isStepDone("welcome"), 0);
    VHTutorialMsg::flushTutorialStepsDone();
    EXPECT_EQ(VHTutorialMsg::isStepDone("WELCOME"), 0);
}

TEST_F(Tutorial, ContinueClosesFirstSoTheOpenerCanChainTheNextStep) {
    rooms->onStepDone = [this](RecordingScreen&, const std::string& code) {
        EXPECT_FALSE(app->getPreviousVHScreen("VHTutorialMsg")) << "already gone";
        if (code == "WELCOME") step("WELCOME2", "next");
    };
    step("WELCOME", "first");
    press("btnAddNew");
    EXPECT_THAT(*log, ElementsAre("VHRooms.tutorialStepDone(WELCOME)"));
    auto names = classicNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "VHTutorialMsg"), 1);
    EXPECT_EQ(classic<VHTutorialMsg>("VHTutorialMsg")->stepCode, "WELCOME2");
}

TEST_F(Tutorial, WithoutControlsOnlyTheOpenerOrASwitchEndsIt) {
    auto t = step("HAND_FULL", "text", false, false);
    for (auto name : {"btnAddNew", "txtAddNew", "muteMusicButton", "muteMusicLabel"}) {
        EXPECT_FALSE(t->childByName(name)->visible()) << name;
    }
    for (auto name : {"box", "face", "msgLabel"}) EXPECT_TRUE(t->childByName(name)->visible());
    app->transitionTo("VHRooms", "VHPlayers");
    EXPECT_FALSE(app->getPreviousVHScreen("VHTutorialMsg"));
    EXPECT_EQ(count("VHRooms.tutorialStepDone(HAND_FULL)"), 0u);
}

TEST_F(Tutorial, DecliningTheSkipQuestionLeavesTheOverlayUnticked) {
    auto t = step("WELCOME", "text");
    press("muteMusicButton");
    EXPECT_TRUE(t->isMusicChecked);
    ASSERT_TRUE(app->getPreviousVHScreen("VHDialogOption"));
    EXPECT_TRUE(t->childByName("backDisableDialogOption")) << "the check box is covered";
    press("btnCancel");
    EXPECT_FALSE(t->isMusicChecked);
    EXPECT_TRUE(app->getPreviousVHScreen("VHTutorialMsg"));
    EXPECT_TRUE(log->empty()) << "the opener hears nothing";
    // Toggle, Cancel, and the untick that follows each play the press sound.
    EXPECT_EQ(sounds("btnLPressed"), 3u);
}

TEST_F(Tutorial, ConfirmingTheSkipTellsTheOpenerOnce) {
    step("WELCOME", "text");
    press("muteMusicButton");
    press("btnSubmit");
    EXPECT_THAT(*log, ElementsAre("VHRooms.tutorialSkipped"));
    EXPECT_FALSE(app->getPreviousVHScreen("VHTutorialMsg")) << "the opener's base took it away";
}

TEST_F(Tutorial, AGpuOpenerHearsContinueAndSkipAsAClassicOneDoes) {
    auto duel = openEx("VHDuelEx");
    auto open = [&](const std::string& code) {
        auto t = step(code, "text");

        t->owner = duel;
        return t;
    };
    log->clear();
    open("DUELWELCOME1");
    press("btnAddNew");
    open("DUELWELCOME2");
    press("muteMusicButton");
    press("btnSubmit");
    EXPECT_THAT(*log,
                ElementsAre("VHDuelEx.tutorialStepDone(DUELWELCOME1)", "VHDuelEx.tutorialSkipped"));
    EXPECT_FALSE(app->getPreviousVHScreen("VHTutorialMsg"));
}

TEST_F(Tutorial, ControlsSitOnTheLowerOfBoxAndText) {
    double s = app->rescaleRatio;
    auto shortText = step("A", "short", true, true, 300, 120);
    EXPECT_NEAR(shortText->childByName("btnAddNew")->y(), (140 - 46) * s, 1e-3);
    EXPECT_NEAR(shortText->getMsgW(), 320 * s, 1e-4);
    EXPECT_NEAR(shortText->getMsgH(), 140 * s, 1e-4);
    app->unloadScreen("VHTutorialMsg");

    std::string tall(600, 'x');
    auto t = step("B", tall, true, true, 300, 40);
    // The height the overlay's text needs, as a label of its format lays it out.
    auto probe = kit->label(app->littleCenterFormat);
    probe->setWordWrap(true);
    probe->setBoxSize(250, 0);
    probe->setText(tall);
    float textH = probe->textHeight();
    ASSERT_GT(25 + textH, 60.0f);
    for (auto name : {"btnAddNew", "muteMusicButton"}) {
        EXPECT_NEAR(t->childByName(name)->y(), (25 + textH - 46) * s, 1e-3) << name;
    }
}

}  // namespace
}  // namespace vh::test

#include "CoreScreenFixture.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "platform/classic/Bitmap.h"
#include "platform/classic/SimpleButton.h"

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
    // Whether the Skip check box shows that picture when up, hovered and
    // pressed alike.
    ::testing::AssertionResult checkBoxShows(std::string_view picture) {
        auto box = std::dynamic_pointer_cast<SimpleButton>(find("muteMusicButton"));
        if (!box) return ::testing::AssertionFailure() << "no check box";
        auto wanted = kit->pictureData(picture);
        for (const auto& look : {box->upState(), box->overState(), box->downState()}) {
            auto b = std::dynamic_pointer_cast<Bitmap>(look);
            if (!b || b->bitmapData() != wanted) {
                return ::testing::AssertionFailure() << "a look is not " << picture;
            }
        }
        return ::testing::AssertionSuccess();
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
    VHTutorialMsg::forgetStepsShown();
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

TEST_F(Tutorial, ContinueOnOneBoxTakesEveryBoxAwayAndCompletesOnlyItsOwn) {
    step("DEATHMODE", "under");
    step("HAND_FULL", "over");
    press("btnAddNew");
    EXPECT_THAT(*log, ElementsAre("VHRooms.tutorialStepDone(HAND_FULL)"));
    EXPECT_FALSE(app->getPreviousVHScreen("VHTutorialMsg"));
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
    EXPECT_TRUE(checkBoxShows("CheckBoxDisabled"));
    press("muteMusicButton");
    EXPECT_TRUE(t->isMusicChecked);
    EXPECT_TRUE(checkBoxShows("CheckBoxEnabled")) << "ticked while the question is open";
    ASSERT_TRUE(app->getPreviousVHScreen("VHDialogOption"));
    EXPECT_TRUE(t->childByName("backDisableDialogOption")) << "the check box is covered";
    press("btnCancel");
    EXPECT_FALSE(t->isMusicChecked);
    EXPECT_TRUE(checkBoxShows("CheckBoxDisabled"));
    EXPECT_TRUE(app->getPreviousVHScreen("VHTutorialMsg"));
    EXPECT_TRUE(log->empty()) << "the opener hears nothing";
    // Toggle, Cancel, and the untick that follows each play the press sound.
    EXPECT_EQ(sounds("btnLPressed"), 3u);
    // Nothing is left over the overlay's controls.
    press("btnAddNew");
    EXPECT_THAT(*log, ElementsAre("VHRooms.tutorialStepDone(WELCOME)"));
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

TEST_F(Tutorial, PartsSitWhereTheBoxPutsThem) {
    const double s = app->rescaleRatio;
    ASSERT_GT(s, 1.5) << "a part scaled twice, or not at all, only shows away from 1";
    auto t = step("A", "Tap the shop to buy cards.", true, true, 300, 120);
    auto label = [&](const char* name) {
        return std::static_pointer_cast<KitLabel>(t->childByName(name));
    };
    const float skipW = label("muteMusicLabel")->textWidth();
    ASSERT_GT(skipW, 0);
    const float row = 140 - 46;
    struct Part {
        const char* name;
        float x, y, w, h;
    };
    const Part parts[] = {
        {"box", 0, 0, 320, 140},
        {"msgLabel", 35, 25, 250, -1},
        {"btnAddNew", 130, row, 60, 30},
        {"txtAddNew", 130, row + 7, 60, 30},
        {"muteMusicButton", 245, row, 30, 30},
        {"muteMusicLabel", 245 + 30 - 6.5f, row + 5, skipW, -1},
        {"face", 132.5f, -3, 55, 30},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.name);
        auto o = t->childByName(p.name);
        ASSERT_TRUE(o);
        EXPECT_NEAR(o->x(), p.x * s, 1e-3);
        EXPECT_NEAR(o->y(), p.y * s, 1e-3);
        EXPECT_NEAR(o->width(), p.w * s, 1e-3);
        if (p.h >= 0) {
            EXPECT_NEAR(o->height(), p.h * s, 1e-3);
        }
    }
    // The text's label is as tall as its text, as it lays it out.
    auto text = label("msgLabel");
    EXPECT_NEAR(text->height(), text->textHeight() * text->scaleY(), 1e-3);
}

TEST_F(Tutorial, ControlsSitOnTheLowerOfBoxAndText) {
    double s = app->rescaleRatio;
    auto shortText = step("A", "short", true, true, 300, 120);
    EXPECT_NEAR(shortText->childByName("btnAddNew")->y(), (140 - 46) * s, 1e-3);
    EXPECT_NEAR(shortText->getMsgW(), 320 * s, 1e-4);
    EXPECT_NEAR(shortText->getMsgH(), 140 * s, 1e-4);
    app->unloadScreen("VHTutorialMsg");

    // A text far taller than its box pushes the controls below its last
    // line, just clear of it.
    std::string tall(600, 'x');
    auto t = step("B", tall, true, true, 300, 40);
    auto text = t->childByName("msgLabel");
    const float textBottom = text->y() + text->height();
    ASSERT_GT(textBottom, 60 * s);
    for (auto name : {"btnAddNew", "muteMusicButton"}) {
        const float top = t->childByName(name)->y();
        EXPECT_GT(top, textBottom) << name;
        EXPECT_LT(top, textBottom + 10 * s) << name;
    }
    // The box grows under them.
    auto box = t->childByName("box");
    for (auto name : {"btnAddNew", "muteMusicButton"}) {
        auto control = t->childByName(name);
        EXPECT_GE(box->y() + box->height(), control->y() + control->height()) << name;
    }
}

}  // namespace
}  // namespace vh::test

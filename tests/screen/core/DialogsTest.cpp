/*
 * Drives the stock dialogs, the queued message box, the tutorial overlay and the loading indicator
 * as a player and an owning screen would. A dialog is opened through its owner, found again by
 * name in the classic layer, then measured or tapped. Its answer arrives as a callback line in the
 * owner's log. Sizes are written in design units and multiplied by the client's ratio, so tests
 * that start another client must fetch the owner and the ratio again.
 */
#include "CoreScreenFixture.h"
#include "core/VHDialogInfo.h"
#include "core/VHDialogMessage.h"
#include "core/VHDialogOption.h"
#include "core/VHDialogWait.h"
#include "core/VHLoading.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "locale/VHLocale.h"
#include "platform/classic/Bitmap.h"

#include <functional>
#include <stdexcept>
#include <tuple>

namespace vh::test {
namespace {

using ::testing::ElementsAre;

// The numeric values appear in the failure traces: 0 for information, 1 for confirm, 2 for wait.
enum class Kind { Info, Option, Wait };

class Dialogs : public CoreScreens {
  protected:
    // Opening the owner writes to the logs, so both are cleared afterwards and a test sees just
    // what its dialogs cause.
    void SetUp() override {
        CoreScreens::SetUp();
        rooms = app->transitionTo("VHLogin", "VHRooms");
        log->clear();
        seamLog->clear();
    }
    // Opens a dialog through its owner and returns it from the classic layer, even when the owner
    // is a GPU screen. Without an owner it uses rooms. Only information can be given no text at
    // all; the other two kinds get an empty string instead.
    std::shared_ptr<VHStockDialog> show(Kind k, const std::optional<std::string>& text,
                                        ScreenBase* owner = nullptr) {
        if (!owner) owner = rooms.get();
        switch (k) {
            case Kind::Info:
                owner->showDialogInfo(text);
                return classic<VHStockDialog>("VHDialogInfo");
            case Kind::Option:
                owner->showDialogOption(text.value_or(""));
                return classic<VHStockDialog>("VHDialogOption");
            case Kind::Wait:
                owner->showDialogWait(text.value_or(""), true);
                return classic<VHStockDialog>("VHDialogWait");
        }
        return nullptr;
    }
    // A tutorial step opened over the hub as its openers open it.
    std::shared_ptr<VHTutorialMsg> tutorialStep() {
        auto t = std::static_pointer_cast<VHTutorialMsg>(
            app->transitionTo(std::nullopt, "VHTutorialMsg"));
        t->msgW = 300;
        t->msgH = 120;
        t->msgText = "Tap the shop.";
        t->owner = rooms;
        t->setStepCode("WELCOME");
        // Comes last, once the size, text, owner and step code are in place.
        t->showTutorial();
        return t;
    }
    // Pixels per design unit. Read from the application on each call, since startAt can bring a
    // client with another ratio.
    double s() const { return app->rescaleRatio; }
    std::shared_ptr<ScreenBase> rooms;
};

// A carriage return with its line feed counts as one break, and a break at the end stays. Dropping
// exactly one means that two leading breaks leave one.
TEST_F(Dialogs, OneLeadingLineBreakIsDropped) {
    const std::pair<const char*, const char*> cases[] = {
        {"\n\nTwo breaks", "\nTwo breaks"},
        {"\nOne break", "One break"},
        {"\r\nOne break", "One break"},
        {"No break\n", "No break\n"},
        {"", ""},
    };
    for (Kind k : {Kind::Info, Kind::Option, Kind::Wait}) {
        for (auto [in, out] : cases) {
            auto d = show(k, std::string(in));
            ASSERT_TRUE(d);
            EXPECT_EQ(d->msgLabel->text(), out) << static_cast<int>(k) << " " << in;
        }
    }
}

TEST_F(Dialogs, BoxFollowsTheTextAndTheWindowIsCentred) {
    const std::string oneLine = "Saved.";
    // Without spaces the text can wrap only inside the run of letters.
    const std::string severalLines(100, 'x');
    // Expected layout of one dialog in design units; the checks scale it to pixels.
    struct Case {
        Kind kind;
        std::string text;
        float labelW;
        float extra;
        float labelTop;
        bool minimum;
        float labelLeft;
        // How far the icon's centre sits above the box's, and its size.
        float iconRaise;
        float iconW, iconH;
    };
    // The extra height is what the box adds to its text. Information has 15 above and 15 below, 30
    // in all; confirm has 15 above and 55 below, 70 in all, which makes room for the buttons.
    const Case cases[] = {
        {Kind::Info, oneLine, 220, 30, 15, false, 90, 2, 40, 40},
        {Kind::Info, severalLines, 220, 30, 15, false, 90, 2, 40, 40},
        {Kind::Option, oneLine, 230, 70, 15, false, 85, 20, 40, 40},
        {Kind::Option, severalLines, 230, 70, 15, false, 85, 20, 40, 40},
        // A one-line wait message gets the least height of 70, text lower.
        {Kind::Wait, oneLine, 230, 30, 22, true, 80, 2, 35, 45},
        {Kind::Wait, severalLines, 230, 30, 15, false, 80, 2, 35, 45},
    };
    ASSERT_GT(s(), 1.5) << "a part scaled twice, or not at all, only shows away from 1";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " " << c.text.size());
        auto d = show(c.kind, c.text);
        ASSERT_TRUE(d);
        // Measured in design units with the label's own width, so the expected box follows the
        // font instead of a fixed number.
        float textH = kit->calculateTextFieldH(c.text, c.labelW, 14);
        if (c.text == severalLines) {
            ASSERT_GT(textH, 2 * kit->calculateTextFieldH(oneLine, c.labelW, 14))
                << "the long text wraps over three lines or more";
        }
        // A wait text 20 high would need 20 + 30 = 50 and gets 70 instead; one 60 high gets 90.
        float boxH = c.minimum ? 70 : textH + c.extra;
        if (c.kind == Kind::Wait) {
            // Checks the table against the real font: if the text heights change so that a row no
            // longer falls on its side of 70, the test stops here rather than failing on
            // positions.
            ASSERT_EQ(c.minimum, textH + c.extra < 70);
        }
        EXPECT_FLOAT_EQ(d->boxDesignHeight(), boxH);
        auto box = d->childByName("box");
        EXPECT_NEAR(box->height(), boxH * s(), 1e-3);
        EXPECT_NEAR(box->width(), 360 * s(), 1e-3);
        EXPECT_NEAR(d->msgLabel->x(), c.labelLeft * s(), 1e-3);
        EXPECT_NEAR(d->msgLabel->y(), c.labelTop * s(), 1e-3);
        EXPECT_NEAR(d->msgLabel->width(), c.labelW * s(), 1e-3);
        EXPECT_NEAR(d->msgLabel->height(), textH * s(), 1e-3);
        auto icon = d->childByName("icon");
        EXPECT_NEAR(icon->x(), 40 * s(), 1e-3);
        // Centres are compared because the icons differ in height. In a box 100 high, the
        // information icon's centre is at 50 - 2 = 48, so its top is at 28; confirm raises its
        // centre to 30, clear of the buttons.
        EXPECT_NEAR(icon->y() + icon->height() / 2, (boxH / 2 - c.iconRaise) * s(), 1e-3);
        EXPECT_NEAR(icon->width(), c.iconW * s(), 1e-3);
        EXPECT_NEAR(icon->height(), c.iconH * s(), 1e-3);
        // The window is centred by its box, so the scaled box size has to be taken off the stage
        // before halving.
        EXPECT_NEAR(d->x(), (app->stageW - 360 * s()) / 2, 1e-3);
        EXPECT_NEAR(d->y(), (app->stageH - boxH * s()) / 2, 1e-3);
        if (c.kind == Kind::Option) {
            // Cancel left of OK, both resting 2 units above the box's bottom.
            for (auto [b, left, size] :
                 {std::tuple{"btnCancel", 142.5f, 43.0f}, std::tuple{"btnSubmit", 216.5f, 45.0f}}) {
                auto btn = d->childByName(b);
                EXPECT_NEAR(btn->x(), left * s(), 1e-3) << b;
                EXPECT_NEAR(btn->width(), size * s(), 1e-3) << b;
                EXPECT_NEAR(btn->height(), size * s(), 1e-3) << b;
                // The buttons differ in size, 43 and 45, so their bottoms are compared and not
                // their tops.
                EXPECT_NEAR(btn->y() + btn->height(), (boxH - 2) * s(), 1e-3) << b;
            }
        }
    }
}

TEST_F(Dialogs, InformationWithoutTextShowsTheUnknownMessageAndStillCallsBack) {
    auto d = show(Kind::Info, std::nullopt);
    EXPECT_EQ(d->msgLabel->text(), VHLocale::getNlsString("UNKNOW_MSG"));
    // Guards against a lookup that hands back the key itself when the text is missing, which would
    // satisfy the line above.
    EXPECT_NE(d->msgLabel->text(), "UNKNOW_MSG");
    press(d->childByName("box"));
    EXPECT_THAT(*log, ElementsAre("VHRooms.dialogClosed"));
    EXPECT_EQ(sounds("btnLPressed"), 1u);
    EXPECT_FALSE(app->getPreviousVHScreen("VHDialogInfo"));
    EXPECT_FALSE(rooms->childByName("backDisableDialog")) << "the dimming layer goes with it";
}

TEST_F(Dialogs, ASecondInformationDialogReplacesTheFirstAndOneTapClosesIt) {
    show(Kind::Info, "first");
    auto second = show(Kind::Info, "second");
    auto names = classicNames();
    // The first dialog has to leave the layer, or one tap would still leave a window open.
    EXPECT_EQ(std::count(names.begin(), names.end(), "VHDialogInfo"), 1);
    press("VHDialogInfo");
    // A single line: the replaced dialog does not report to its owner, only the one that was
    // tapped.
    EXPECT_THAT(*log, ElementsAre("VHRooms.dialogClosed"));
}

TEST_F(Dialogs, TapOnTheDimmingLayerDoesNotCloseTheInformationDialog) {
    show(Kind::Info, "stay");
    tapAt({5, 5});  // a corner: only the dimming layer is there
    EXPECT_TRUE(app->getPreviousVHScreen("VHDialogInfo"));
    EXPECT_TRUE(log->empty());
}

TEST_F(Dialogs, ConfirmReportsTheChoiceAfterItHasLeftTheLayer) {
    for (auto [button, line] : {std::pair{"btnSubmit", "VHRooms.dialogOptionClosed(true)"},
                                std::pair{"btnCancel", "VHRooms.dialogOptionClosed(false)"}}) {
        // The second round must not see the answer logged by the first.
        log->clear();
        show(Kind::Option, "Sure?");
        press(button);
        EXPECT_THAT(*log, ElementsAre(line));
        EXPECT_FALSE(app->getPreviousVHScreen("VHDialogOption"));
    }
    // Taps elsewhere on the box choose nothing.
    show(Kind::Option, "Sure?");
    log->clear();
    press(classic<VHScreen>("VHDialogOption")->childByName("box"));
    EXPECT_TRUE(log->empty());
}

TEST_F(Dialogs, WaitDialogHasNoControlsAndIsClosedByItsOpener) {
    auto d = show(Kind::Wait, "Loading");
    // The wait dialog does not react to taps, so its opener has to close it or it stays.
    press(d->childByName("box"));
    EXPECT_TRUE(app->getPreviousVHScreen("VHDialogWait"));
    rooms->closeDialogWait();
    EXPECT_FALSE(app->getPreviousVHScreen("VHDialogWait"));
    EXPECT_FALSE(rooms->childByName("backDisableDialogWait"));
    EXPECT_TRUE(log->empty());
}

TEST_F(Dialogs, MessageBoxShowsTheQueueInOrderThenCloses) {
    // The queue belongs to the class, so messages can be added before any box exists, and adding
    // them does not open one.
    for (auto m : {"one", "two", "three"}) VHDialogMessage::addMessage(m);
    auto box = classic<VHDialogMessage>("VHDialogMessage");
    ASSERT_FALSE(box);
    box = std::static_pointer_cast<VHDialogMessage>(
        app->transitionTo(std::nullopt, "VHDialogMessage"));
    box->owner = rooms;
    // Opening leaves the label blank; the first message is taken when showTextValue is called.
    EXPECT_EQ(box->msgLabel->text(), "");
    box->showTextValue();
    std::vector<std::string> shown{box->msgLabel->text()};
    // Two presses bring up the second and third messages. The press after the loop finds the queue
    // empty, so it closes the box and reports to the owner.
    for (int i = 0; i < 2; ++i) {
        press("btnSubmit");
        shown.push_back(box->msgLabel->text());
    }
    EXPECT_THAT(shown, ElementsAre("one", "two", "three"));
    EXPECT_TRUE(log->empty());
    press("btnSubmit");
    EXPECT_THAT(*log, ElementsAre("VHRooms.dialogClosed"));
    EXPECT_FALSE(app->getPreviousVHScreen("VHDialogMessage"));
    // The queue outlives the box and the client, so leftovers would show up in later tests.
    EXPECT_TRUE(VHDialogMessage::msgQueue->empty());
}

TEST_F(Dialogs, MessageBoxHangsFromTheTopEdgeAtEveryScale) {
    // A large stage too: a margin taken in pixels from a width in design
    // units would leave no room for the text there.
    for (auto [w, h] : {std::pair{1024.0f, 768.0f}, std::pair{7000.0f, 5250.0f}}) {
        SCOPED_TRACE(w);
        startAt(w, h);
        ASSERT_GT(s(), 1.5);
        auto box = std::static_pointer_cast<VHDialogMessage>(
            app->transitionTo(std::nullopt, "VHDialogMessage"));
        auto back = box->childByName("backmeswsage");
        EXPECT_NEAR(back->width(), 320 * s(), 1e-3);
        EXPECT_NEAR(back->height(), 150 * s(), 1e-3);
        EXPECT_NEAR(box->x(), (app->stageW - 320 * s()) / 2, 1e-3);
        // The box starts 10 units above the stage, so 140 of its 150 units show.
        EXPECT_NEAR(box->y(), -10 * s(), 1e-3);
        auto label = box->msgLabel;
        // A label 320 - 25 = 295 wide, centred at 160, leaves 12.5 units free on each side of the
        // box.
        EXPECT_NEAR(label->width(), (320 - 25) * s(), 1e-3);
        EXPECT_NEAR(label->height(), 110 * s(), 1e-3);
        EXPECT_NEAR(label->x() + label->width() / 2, 160 * s(), 1e-3);
        EXPECT_NEAR(label->y(), 15 * s(), 1e-3);
        EXPECT_EQ(label->color(), 0xFFFFFFu);
        auto ok = box->childByName("btnSubmit");
        EXPECT_NEAR(ok->width(), 45 * s(), 1e-3);
        EXPECT_NEAR(ok->x() + ok->width() / 2, 160 * s(), 1e-3);
        // The button's bottom is at 148, 2 units above the bottom of the 150 high picture.
        EXPECT_NEAR(ok->y() + ok->height(), 148 * s(), 1e-3);
    }
}

TEST_F(Dialogs, EveryOpeningPlaysThePopUpSoundOnce) {
    auto shop = openEx("VHShopEx");
    // The second owner lives in the GPU layer; both are reached through their common base, so the
    // same calls serve for each.
    for (ScreenBase* owner : {rooms.get(), static_cast<ScreenBase*>(shop.get())}) {
        for (Kind k : {Kind::Info, Kind::Option, Kind::Wait}) {
            SCOPED_TRACE(owner->name() + " " + std::to_string(static_cast<int>(k)));
            // Cleared for every opening, so a dialog that replaces one left by the first owner
            // must also play exactly one sound.
            audio->clearEffects();
            ASSERT_TRUE(show(k, "text", owner));
            EXPECT_THAT(audio->effects(), ElementsAre("popUp"));
        }
    }
    audio->clearEffects();
    tutorialStep();
    EXPECT_THAT(audio->effects(), ElementsAre("popUp")) << "the tutorial overlay";
}

TEST_F(Dialogs, TapsOnTheControlsGoNoFurther) {
    // Every tap that reaches a window passes its classic layer on its way up
    // unless something stops it.
    int reached = 0;
    struct Case {
        const char* what;
        // A function and not a ready object, because the window must be opened after the round has
        // started its own client.
        std::function<std::shared_ptr<DisplayObject>()> open;
        int reaches;
    };
    auto child = [](const std::shared_ptr<DisplayObject>& w, const char* name) {
        return std::static_pointer_cast<Container>(w)->childByName(name);
    };
    const Case cases[] = {
        {"information box", [&] { return show(Kind::Info, "tap")->childByName("box"); }, 0},
        {"confirm OK", [&] { return show(Kind::Option, "sure?")->childByName("btnSubmit"); }, 0},
        {"confirm Cancel", [&] { return show(Kind::Option, "sure?")->childByName("btnCancel"); },
         0},
        {"message box OK",
         [&] {
             VHDialogMessage::addMessage("one");
             return child(app->transitionTo(std::nullopt, "VHDialogMessage"), "btnSubmit");
         },
         0},
        {"tutorial Continue", [&] { return tutorialStep()->childByName("btnAddNew"); }, 0},
        {"tutorial Skip", [&] { return tutorialStep()->childByName("muteMusicButton"); }, 0},
        // The wait dialog has no controls: a tap on it is nobody's.
        {"wait box", [&] { return show(Kind::Wait, "busy")->childByName("box"); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAt(1024, 768);
        // The earlier rooms belonged to the previous client. The lambdas in the table read this
        // member when called, so replacing it is enough.
        rooms = app->transitionTo("VHLogin", "VHRooms");
        reached = 0;
        // Stands in for whatever listens on the layer: a tap that was not stopped on its way up is
        // counted here.
        app->classicScreens().addListener(EventType::Click, [&](Event&) { ++reached; });
        auto target = c.open();
        ASSERT_TRUE(target);
        press(target);
        EXPECT_EQ(reached, c.reaches);
    }
}

TEST_F(Dialogs, AnOwnerFailingInItsCallbackDoesNotStopTheWindowClosing) {
    // Makes the owner throw from its callback, for the information dialog and later for the
    // message box.
    std::static_pointer_cast<RecordingScreen>(rooms)->onDialogClosed = [](RecordingScreen&) {
        throw std::runtime_error("owner failed");
    };
    auto info = show(Kind::Info, "tap");
    press("VHDialogInfo");
    // The callback failed while the dialog was closing, yet the dialog still has to be unloaded
    // and emptied.
    EXPECT_TRUE(info->isUnloaded);
    EXPECT_EQ(info->numChildren(), 0);

    // An opener that runs the message box itself hears no failure of its own
    // callback either.
    auto box = std::static_pointer_cast<VHDialogMessage>(
        app->transitionTo(std::nullopt, "VHDialogMessage"));
    box->owner = rooms;
    // The queue is empty, so this closes the box at once and calls the owner inside this very
    // call, where an escaping exception would reach the opener.
    EXPECT_NO_THROW(box->showTextValue());
    EXPECT_TRUE(box->isUnloaded);
    // One callback from each window: throwing does not undo the call or bring about a second one.
    EXPECT_EQ(count("VHRooms.dialogClosed"), 2u);
}

TEST_F(Dialogs, LoadingIndicatorTurnsAboutItsCentreAndClosesAfterThreeSeconds) {
    auto loading =
        std::static_pointer_cast<VHLoading>(app->transitionTo(std::nullopt, "VHLoading"));
    auto spinner = loading->childByName("loadingImage");
    // Steps of 37 ms do not line up with the 25 ms ticks, so the spinner is caught at uneven
    // angles.
    for (int step = 0; step < 5; ++step) {
        advance(37);
        // The bounding box grows and shrinks as the picture turns, but its centre stays put if the
        // turn is about the picture's own centre.
        Rect b = spinner->boundsInParent();
        EXPECT_NEAR(b.x + b.width / 2, app->stageW / 2, 0.01);
        EXPECT_NEAR(b.y + b.height / 2, app->stageH / 2, 0.01);
    }
    // Five steps made 185 ms, so this adds 2815 to reach exactly 3000. That is 120 ticks, and the
    // closing test needs more than 3000.
    advance(3000 - 5 * 37);
    EXPECT_TRUE(app->getPreviousVHScreen("VHLoading")) << "3000 ms is not yet more than 3000";
    advance(40);  // the frame that runs the tick due at 3025 ms
    EXPECT_FALSE(app->getPreviousVHScreen("VHLoading"));
    EXPECT_TRUE(loading->isUnloaded);
    EXPECT_FLOAT_EQ(loading->angle(), 6) << "121 ticks of 6 degrees: two turns and one tick";
}

TEST_F(Dialogs, LowQualityUsesTheLighterBoxes) {
    BuildSettings phone;
    // With this flag off, the stage height decides the quality: 480 is low here and 600 is not.
    phone.isFash = false;
    for (auto [h, low] : {std::pair{480.0f, true}, std::pair{600.0f, false}}) {
        startAt(800, h, phone);
        rooms = app->transitionTo("VHLogin", "VHRooms");
        ASSERT_EQ(app->useLowQuality, low);
        auto d = show(Kind::Info, "x");
        auto box = std::dynamic_pointer_cast<Container>(d->childByName("box"));
        ASSERT_TRUE(box);
        for (std::string part : {"Top", "Middle", "Bottom"}) {
            // Builds the picture's name from the slice and the quality, such as
            // dialogBackBigTopLow for the top slice on the small stage.
            auto shown = kit->pictureData("dialogBackBig" + part + (low ? "Low" : ""));
            ASSERT_GT(shown->width(), 0) << "the packaged picture was read";
            auto drawn = std::dynamic_pointer_cast<Bitmap>(box->childByName("box" + part));
            ASSERT_TRUE(drawn) << part;
            // Compares the objects and not their bytes: the kit shares one set of pixels among the
            // users of a picture, so being the same object identifies which picture was drawn.
            EXPECT_EQ(drawn->bitmapData(), shown) << part;
        }
    }
}

}  // namespace
}  // namespace vh::test

/*
 * Exercises what the screen base classes do for a screen: lay a dimming layer over it while a
 * dialog is open, take that layer off again, unload, and answer the tutorial hooks. The last tests
 * turn to the kit and check how long pictures keep shared pixels and textures. The fixture starts
 * a client with recording screens and cleared logs; a test then opens screens, drives dialogs
 * through their owners and reads the display tree, the call log or the GPU backend. Objects are
 * often held in local pointers so that their state can still be read after a screen has dropped
 * them.
 */
#include "CoreScreenFixture.h"
#include "core/DialogOpening.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "platform/classic/Bitmap.h"
#include "platform/gpu/GpuImage.h"

#include <algorithm>

namespace vh::test {
namespace {

using ::testing::ElementsAre;

class BaseScreens : public CoreScreens {
  protected:
    // A screen's content: a plain picture of that size on the screen's layer.
    std::shared_ptr<DisplayObject> block(float w, float h, bool gpu = false) {
        // Both variants show the same picture, so a test that passes gpu changes the kind of
        // object and not its look.
        auto b = gpu ? kit->gpuImage("backOpaque") : kit->picture("backOpaque");
        b->setWidth(w);
        b->setHeight(h);
        return b;
    }
    // A screen with content of that width at its origin.
    std::shared_ptr<RecordingScreen> screenOfWidth(std::string_view name, float w) {
        // The name must be one the fixture registered as a recording screen; open gives null for
        // others and the next line would dereference it.
        auto s = open(name);
        s->addChild(block(w, 50));
        return s;
    }
    double s() const { return app->rescaleRatio; }
};

TEST_F(BaseScreens, ConfirmDimmerOfAPopUpIsTwiceTheStageOfAFullScreenOverhangsIt) {
    // Content as wide as the stage makes the screen count as full. Its layer then overhangs 50
    // design units on each side: at a ratio of 2 it starts at -100 and is stageW + 200 wide.
    auto full = screenOfWidth("VHRooms", static_cast<float>(app->stageW));
    full->showDialogOption("q");
    auto dim = full->childByName("backDisableDialogOption");
    ASSERT_TRUE(dim);
    EXPECT_NEAR(dim->x(), -50 * s(), 1e-3);
    EXPECT_NEAR(dim->y(), -50 * s(), 1e-3);
    EXPECT_NEAR(dim->width(), app->stageW + 100 * s(), 1e-3);
    EXPECT_NEAR(dim->height(), app->stageH + 100 * s(), 1e-3);
    EXPECT_EQ(full->childAt(full->numChildren() - 1), dim) << "laid over the screen's controls";

    // Content narrower than the stage makes this a pop-up, whose origin need not be the stage's
    // corner. On a stage 1000 wide the layer runs from -500 to 1500 in the pop-up's coordinates,
    // so it covers the stage while the origin lies within 500 of the left edge.
    auto popUp = screenOfWidth("VHPJView", 300);
    popUp->showDialogOption("q");
    dim = popUp->childByName("backDisableDialogOption");
    EXPECT_NEAR(dim->x(), -app->stageW / 2, 1e-3);
    EXPECT_NEAR(dim->y(), -app->stageH / 2, 1e-3);
    EXPECT_NEAR(dim->width(), 2 * app->stageW, 1e-3);
    EXPECT_NEAR(dim->height(), 2 * app->stageH, 1e-3);
}

TEST_F(BaseScreens, ClassicScreenKeepsItsConfirmDimmerGpuScreenMakesAFreshOne) {
    auto popUp = screenOfWidth("VHPJView", 300);
    popUp->showDialogOption("first");
    // Keeping the pointer past the close lets the second opening be compared with this very
    // object.
    auto firstDim = popUp->childByName("backDisableDialogOption");
    EXPECT_TRUE(std::dynamic_pointer_cast<Bitmap>(firstDim))
        << "a classic screen dims with a picture";
    press("btnCancel");
    EXPECT_FALSE(popUp->childByName("backDisableDialogOption"));
    // Now as wide as the stage: the kept layer keeps its first size.
    popUp->addChild(block(static_cast<float>(app->stageW), 5));
    popUp->showDialogOption("second");
    EXPECT_EQ(popUp->childByName("backDisableDialogOption"), firstDim);
    // The layer was taken off the screen in between, so being attached again is not enough: it
    // must also show.
    EXPECT_TRUE(firstDim->visible());
    // Measured afresh, the widened screen would count as full and get stageW + 100 * s(). Twice
    // the stage proves that the first measurement was kept.
    EXPECT_NEAR(firstDim->width(), 2 * app->stageW, 1e-3);

    auto shop = openEx("VHShopEx");
    shop->showDialogOption("first");
    auto gpuDim = shop->childByName("backDisableDialogOption");
    ASSERT_TRUE(gpuDim);
    auto gpuPicture = std::dynamic_pointer_cast<GpuImage>(gpuDim);
    ASSERT_TRUE(gpuPicture) << "a GPU screen dims with a GPU image";
    EXPECT_TRUE(gpuPicture->texture()->valid()) << "made in the GPU layer's context";
    press("btnSubmit");
    // A disposed layer cannot be put back, which is why the GPU screen needs a new one for its
    // next dialog.
    EXPECT_TRUE(gpuDim->disposed());
    shop->showDialogOption("second");
    // gpuDim still owns the old layer here, so a new object cannot reuse its address and the
    // inequality is meaningful.
    EXPECT_NE(shop->childByName("backDisableDialogOption"), gpuDim);
}

TEST_F(BaseScreens, InformationDimmerFollowsShowBacks) {
    auto chat = open("VHRooms");
    // Set before the dialog opens, because the opening is what lays the layer.
    chat->showBacks = false;
    log->clear();
    chat->showDialogInfo("no dim");
    EXPECT_FALSE(chat->childByName("backDisableDialog"));
    // The dialog itself does not depend on the layer: without one it still opens, closes on a tap
    // and reports to its owner.
    press("VHDialogInfo");
    EXPECT_THAT(*log, ElementsAre("VHRooms.dialogClosed"));

    // This screen's showBacks is left as it was built, which shows that dimming is the default
    // here.
    auto shop = openEx("VHShopEx");
    shop->showDialogInfo("dimmed");
    EXPECT_TRUE(shop->childByName("backDisableDialog"));
}

TEST_F(BaseScreens, WaitDialogWithoutDimmingLeavesTheControlsFree) {
    auto rooms = open("VHRooms");
    auto control = block(50, 50);
    control->setName("control");
    rooms->addChild(control);
    rooms->showDialogWait("busy", false);
    // The last child is the topmost one, so finding the control there means nothing was laid over
    // it.
    EXPECT_EQ(rooms->childAt(rooms->numChildren() - 1), control);
    rooms->closeDialogWait();
    EXPECT_FALSE(app->getPreviousVHScreen("VHDialogWait"));
    // Closing has no layer to remove in this case and must not take the screen's own topmost child
    // instead.
    EXPECT_EQ(rooms->childByName("control"), control);
}

// Dialogs of a kind are shared by the whole classic layer, and a loaded screen can close one that
// another screen opened. After unLoad a screen has lost its application, so the same calls must do
// nothing.
TEST_F(BaseScreens, UnloadedScreenLeavesTheLayerAloneWhenClosingDialogs) {
    auto rooms = open("VHRooms");
    auto news = open("VHNews");
    rooms->showDialogWait("busy", true);
    rooms->showDialogOption("sure?");
    news->unLoad();
    news->closeDialogWait();
    news->closeDialogOption();
    EXPECT_TRUE(app->getPreviousVHScreen("VHDialogWait"));
    EXPECT_TRUE(app->getPreviousVHScreen("VHDialogOption"));
    // The screen that is still loaded closes the dialog by call. That is no choice by the user, so
    // no false answer may be reported, unlike a press on btnCancel.
    rooms->closeDialogOption();
    EXPECT_FALSE(app->getPreviousVHScreen("VHDialogOption"));
    EXPECT_TRUE(log->empty() || std::find(log->begin(), log->end(),
                                          "VHRooms.dialogOptionClosed(false)") == log->end())
        << "closeDialogOption tells nobody";
}

TEST_F(BaseScreens, UnloadEmptiesTheScreenAndForgetsTheApplication) {
    auto rooms = open("VHRooms");
    rooms->addChild(block(5, 5));
    auto shop = openEx("VHShopEx");
    // Held here as well as by the screen, so its disposed state can be read once the screen has
    // dropped its children.
    auto part = block(5, 5, true);
    shop->addChild(part);
    rooms->unLoad();
    shop->unLoad();
    EXPECT_EQ(rooms->numChildren(), 0);
    EXPECT_TRUE(rooms->isUnloaded);
    EXPECT_EQ(rooms->parentVorhast, nullptr);
    EXPECT_TRUE(part->disposed()) << "a GPU screen disposes its children";
    EXPECT_EQ(rooms->parent().get(), &app->classicScreens()) << "taking it out is the switcher's";
}

TEST_F(BaseScreens, AnOwnerWhoseDialogIsTakenAwayIsUndimmedWithoutACallback) {
    // A's dialog goes without closing: another screen opens one of the same
    // kind, or takes every dialog of that kind away by name. A hears nothing
    // of it, but its dimming layer goes too, and its controls work again.
    enum class Way { Replaced, TakenAway };
    // One way for an owner to lose its dialog; each case runs once with a classic owner and once
    // with a GPU one.
    struct Case {
        const char* name;
        dialogs::Kind kind;
        Way way;
    };
    // Information has no TakenAway row. The branch below would send such a row to closeDialogWait,
    // which is for the wait dialog, so a new row of that sort needs its own branch.
    const Case cases[] = {
        {"information replaced", dialogs::Kind::Info, Way::Replaced},
        {"confirm replaced", dialogs::Kind::Option, Way::Replaced},
        {"wait replaced", dialogs::Kind::Wait, Way::Replaced},
        {"confirm taken by closeDialogOption", dialogs::Kind::Option, Way::TakenAway},
        {"wait taken by closeDialogWait", dialogs::Kind::Wait, Way::TakenAway},
    };
    // Generic because the owners are of two unrelated recording types, one for each layer, that
    // offer the same three calls.
    auto show = [](auto& screen, dialogs::Kind kind) {
        switch (kind) {
            case dialogs::Kind::Info:
                return screen.showDialogInfo("text");
            case dialogs::Kind::Option:
                return screen.showDialogOption("text");
            case dialogs::Kind::Wait:
                return screen.showDialogWait("text", true);
        }
    };
    // Indexed by the numeric value of dialogs::Kind, so the order must stay information, confirm,
    // wait.
    const char* dimmers[] = {"backDisableDialog", "backDisableDialogOption",
                             "backDisableDialogWait"};
    for (bool gpuOwner : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (gpuOwner ? ", GPU owner" : ", classic owner"));
            // A new client for each of the ten rounds keeps dialogs and layers of one round out of
            // the next.
            startAt(1024, 768);
            const char* dimmer = dimmers[static_cast<int>(c.kind)];
            auto control = block(50, 50, gpuOwner);
            control->setName("control");
            std::shared_ptr<Container> owner;
            if (gpuOwner) {
                auto shop = openEx("VHShopEx");
                shop->addChild(control);
                show(*shop, c.kind);
                owner = shop;
            } else {
                auto rooms = open("VHRooms");
                rooms->addChild(control);
                show(*rooms, c.kind);
                owner = rooms;
            }
            auto ownDimmer = owner->childByName(dimmer);
            ASSERT_TRUE(ownDimmer);
            // Opened before the log is cleared, so that its own loading lines do not mix with what
            // the dialogs report.
            auto other = open("VHNews");
            log->clear();
            if (c.way == Way::Replaced) {
                show(*other, c.kind);
                // The other screen's dialog is closed as usual.
                if (c.kind == dialogs::Kind::Info) press("VHDialogInfo");
                if (c.kind == dialogs::Kind::Option) press("btnCancel");
                if (c.kind == dialogs::Kind::Wait) other->closeDialogWait();
            } else if (c.kind == dialogs::Kind::Option) {
                other->closeDialogOption();
            } else {
                other->closeDialogWait();
            }
            EXPECT_FALSE(app->getPreviousVHScreen(dialogs::nameOf(c.kind)));
            EXPECT_FALSE(owner->childByName(dimmer));
            // A classic owner keeps its layer for the next dialog, so there the layer must come
            // off undisposed.
            EXPECT_EQ(ownDimmer->disposed(), gpuOwner) << "a GPU screen's layer is thrown away";
            // The other screen may log its own callbacks when its dialog closes, so the log need
            // not be empty. Matching the name with its dot picks out the owner's lines.
            EXPECT_TRUE(std::none_of(log->begin(), log->end(), [&](const std::string& l) {
                return l.starts_with(owner->name() + ".");
            })) << "the owner hears no callback";
            log->clear();
            // The control was added before the dialog opened, so a layer left behind would lie
            // above it.
            press("control");
        }
    }
}

TEST_F(BaseScreens, TutorialHooksOfTheBases) {
    auto shop = openEx("VHShopEx");
    shop->launchTutorialStep("WELCOME_SHOP");
    // Launching a step notes its code on the screen but opens no overlay by itself, as the next
    // check shows.
    EXPECT_EQ(shop->activeTutorialStep, "WELCOME_SHOP");
    EXPECT_FALSE(shop->isTutorialScreenVisible());
    auto overlay = app->transitionTo(std::nullopt, "VHTutorialMsg");
    EXPECT_TRUE(shop->isTutorialScreenVisible());
    // A hidden overlay is still in the layer, so the hook has to look at visibility and not just
    // at presence.
    overlay->setVisible(false);
    EXPECT_FALSE(shop->isTutorialScreenVisible());
    // Skipping removes the overlay even though it is hidden at this point.
    shop->tutorialSkipped();
    EXPECT_FALSE(app->getPreviousVHScreen("VHTutorialMsg"));
}

// One texture per picture while any GPU image shows it; once none does, the
// next image makes it again rather than showing a freed one.
TEST_F(BaseScreens, GpuImagesOfAPictureShareItsTextureWhileOneShowsIt) {
    // Gives null for an object that is not a GPU image, so a wrong kind fails the first assertion
    // instead of crashing.
    auto texture = [&](const std::shared_ptr<DisplayObject>& o) {
        auto image = std::dynamic_pointer_cast<GpuImage>(o);
        return image ? image->texture() : nullptr;
    };
    auto first = kit->gpuImage("backOpaque");
    // Copied at once, because the backend remembers just the last upload and later images
    // overwrite it.
    const std::vector<uint8_t> uploaded = gpu->backend().lastPixels.rgba;
    auto second = kit->gpuImage("backOpaque");
    ASSERT_TRUE(texture(first) && texture(first)->valid());
    EXPECT_EQ(texture(first), texture(second));
    // The paneUp upload comes after the copy above, so the pixels compared at the end must come
    // from a second upload of backOpaque.
    EXPECT_NE(texture(first), texture(kit->gpuImage("paneUp")));
    // A weak pointer watches the texture without keeping it alive; a shared one here would defeat
    // the expiry check.
    std::weak_ptr<Texture> shared = texture(first);
    first.reset();
    second.reset();
    EXPECT_TRUE(shared.expired());
    // The kit kept no pixels of a picture only the GPU showed: it reads
    // them again, the same, and a classic picture of it shows them too.
    auto again = kit->gpuImage("backOpaque");
    ASSERT_TRUE(texture(again));
    EXPECT_TRUE(texture(again)->valid());
    // Two empty buffers would compare equal, so this keeps the next comparison from passing
    // without any pixels.
    EXPECT_FALSE(uploaded.empty());
    EXPECT_TRUE(gpu->backend().lastPixels.rgba == uploaded);
    EXPECT_TRUE(kit->pictureData("backOpaque")->bytes() == uploaded);
}

// A classic picture's pixels are shared by every picture showing them and
// let go with the last one (a screen left keeps none through the next);
// the next picture reads them again, the same.
TEST_F(BaseScreens, ClassicPicturesShareTheirPixelsWhileOneShowsThem) {
    auto first = std::dynamic_pointer_cast<Bitmap>(kit->picture("backOpaque"));
    auto second = std::dynamic_pointer_cast<Bitmap>(kit->picture("backOpaque"));
    ASSERT_TRUE(first && second);
    // Unreadable pictures have empty data, and sharing that would prove nothing.
    ASSERT_FALSE(first->bitmapData()->empty());
    EXPECT_EQ(first->bitmapData(), second->bitmapData());
    EXPECT_EQ(kit->pictureData("backOpaque"), first->bitmapData());
    // A copy, not a reference: the buffer it comes from is freed once both pictures are gone.
    const std::vector<uint8_t> bytes = first->bitmapData()->bytes();
    std::weak_ptr<const BitmapData> shared = first->bitmapData();
    first.reset();
    EXPECT_FALSE(shared.expired()) << "the second picture still shows them";
    second.reset();
    EXPECT_TRUE(shared.expired());
    auto again = std::dynamic_pointer_cast<Bitmap>(kit->picture("backOpaque"));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->bitmapData()->bytes() == bytes);
    // Even for an unknown name the kit returns an object rather than null, so a caller may ask for
    // its size or bytes directly.
    EXPECT_TRUE(kit->pictureData("missingPictureName")->empty()) << "an unreadable one is empty";
}

// A GPU image made while no context exists draws nothing, yet lays out as
// its picture does.
TEST_F(BaseScreens, AGpuImageWithoutAContextIsEmptyButSizedAsItsPicture) {
    // As when no client gives the kit a context.
    kit->setTextureSource({});
    auto image = std::dynamic_pointer_cast<GpuImage>(kit->gpuImage("backOpaque"));
    // The texture object must exist although it is not valid, because it still carries the size
    // that layout needs.
    ASSERT_TRUE(image && image->texture());
    EXPECT_FALSE(image->texture()->valid());
    const auto pixels = kit->pictureData("backOpaque");
    // With an unreadable picture the size checks below would compare zero with zero.
    ASSERT_GT(pixels->width(), 0);
    EXPECT_EQ(image->texture()->width(), pixels->width());
    EXPECT_EQ(image->texture()->height(), pixels->height());
    const auto picture = kit->picture("backOpaque");
    EXPECT_FLOAT_EQ(image->width(), picture->width());
    EXPECT_FLOAT_EQ(image->height(), picture->height());
}

}  // namespace
}  // namespace vh::test

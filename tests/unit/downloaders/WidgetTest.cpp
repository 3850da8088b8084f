/*
 * Checks how picture widgets behave from creation until their picture arrives. A widget shows a
 * placeholder and counts as pending unless its picture is stored, in which case it takes it during
 * the call; settle() lets the loads end and the widgets swap their contents. VHImageEx and
 * VHButtonEx work with GPU textures and one pending count, VHBitmap with bitmap data and another.
 * Many tests set a size before settle() to see whether it outlives the swap.
 */
#include "downloaders/widgets/VHBitmap.h"
#include "downloaders/widgets/VHButtonEx.h"
#include "downloaders/widgets/VHImageEx.h"
#include "platform/classic/SimpleButton.h"
#include "platform/display/Container.h"
#include "unit/downloaders/MediaFixture.h"

namespace vh::test {
namespace {

// Keeps plain pointers in the order of the calls, for comparing identities only; it does not keep
// the images alive.
struct Listener : IVHImageExListener {
    std::vector<VHImageEx*> heard;
    void imageExLoaded(VHImageEx& image) override { heard.push_back(&image); }
};

struct Widgets : MediaFixture {
    std::vector<std::pair<bool, int>> reports;
    Widgets() {
        // The reporter is set on the media the fixture made. A test that replaces media gets no
        // reports unless it sets one again.
        media->setPendingReporter([this](bool gpu, int n) { reports.emplace_back(gpu, n); });
    }
};

TEST_F(Widgets, AStoredPictureIsShownAndAnnouncedDuringConstruction) {
    http->setBody(url("ext/s.png"), png(2, 2));
    media->textures().fetchTexture("ext/s.png", receiver());
    settle();
    auto listener = std::make_shared<Listener>();
    // The listener is called before create() returns, so it gets a reference to an image that the
    // caller does not hold yet.
    auto image = VHImageEx::create(media, "ext/s.png", listener);
    EXPECT_EQ(image->texture(), media->textures().getCachedTexture("ext/s.png"));
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0], image.get());
    EXPECT_EQ(media->pendingImagesEx(), 0);
}

TEST_F(Widgets, TwoImagesOfOnePictureWaitForOneLoadAndKeepTheirRectangles) {
    http->setBody(url("ext/u.png"), png(8, 8));
    auto listener = std::make_shared<Listener>();
    auto a = VHImageEx::create(media, "ext/u.png", listener);
    auto b = VHImageEx::create(media, "ext/u.png");
    EXPECT_EQ(a->texture(), media->gpuPlaceholder());
    // The size is set while the placeholder is showing. The 8 x 8 texture must not reset it on
    // arrival.
    a->setWidth(100);
    a->setHeight(50);
    // The count goes by widgets, not by loads: two are waiting, though only one request is made.
    EXPECT_EQ(media->pendingImagesEx(), 2);
    settle();
    EXPECT_EQ(requestsOf("ext/u.png"), 1);
    EXPECT_EQ(a->texture(), b->texture());
    EXPECT_EQ(a->texture()->width(), 8);
    EXPECT_FLOAT_EQ(a->width(), 100);
    EXPECT_FLOAT_EQ(a->height(), 50);
    // Only a was given a listener, so b's arrival is not heard.
    EXPECT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(media->pendingImagesEx(), 0);
    EXPECT_EQ(reports.back(), std::make_pair(true, 0));
}

TEST_F(Widgets, APictureNeverFoundLeavesThePlaceholderAndTheCountRaised) {
    auto image = VHImageEx::create(media, "ext/never.png");
    settle();
    EXPECT_EQ(image->texture(), media->gpuPlaceholder());
    // A failed load does not lower the count; the image goes on counting as waiting behind its
    // placeholder.
    EXPECT_EQ(media->pendingImagesEx(), 1);
}

TEST_F(Widgets, ALatePictureReachesAWidgetOffTheDisplayButNeverADestroyedOne) {
    http->setBody(url("ext/late.png"), png(2, 2));
    auto parent = std::make_shared<Container>();
    auto kept = VHImageEx::create(media, "ext/late.png");
    parent->addChild(kept);
    auto gone = VHImageEx::create(media, "ext/late.png");
    auto gonePicture = VHBitmap::create(media, "ext/late.png");
    // Being on display is not what keeps a widget waiting: kept is still owned here, so it gets
    // its picture.
    parent->removeChild(kept);
    std::weak_ptr<VHImageEx> watch = gone;
    gone.reset();
    gonePicture.reset();
    // The running load must hold its waiters weakly, or the image would stay alive until the
    // arrival.
    EXPECT_TRUE(watch.expired());
    // Widgets that are gone no longer count as waiting.
    EXPECT_EQ(media->pendingImagesEx(), 1);
    EXPECT_EQ(media->pendingImages(), 0);
    settle();
    EXPECT_NE(kept->texture(), media->gpuPlaceholder());
    EXPECT_EQ(media->pendingImagesEx(), 0);
    EXPECT_EQ(media->textures().timesUsed("ext/late.png"), -1) << "only served waiters count";
}

TEST_F(Widgets, AButtonWaitingForItsPicturesKeepsItsSizeInWholePixels) {
    http->setBody(url("ext/b.png"), png(20, 10, 1));
    http->setBody(url("ext/b_mo.png"), png(20, 10, 2));
    auto button = SimpleButton::create(nullptr, nullptr, nullptr);
    auto up = VHBitmap::create(media, "ext/b.png", button);
    // The "D" sends this picture to the button's down state. The one above, without a letter, goes
    // to the up state.
    auto down = VHBitmap::create(media, "ext/b_mo.png", button, "D");
    button->setUpState(up);
    button->setDownState(down);
    // Fractions are cut, not rounded: 40.7 becomes 40 and 20.2 becomes 20. The 20 x 10 picture
    // then fills that size instead of bringing its own.
    button->setWidth(40.7f);
    button->setHeight(20.2f);
    EXPECT_EQ(media->pendingImages(), 2);
    settle();
    EXPECT_EQ(media->pendingImages(), 0);
    auto data = media->pictures().getCachedImage("ext/b.png");
    auto shows = [](const std::shared_ptr<DisplayObject>& o) {
        return std::dynamic_pointer_cast<Bitmap>(o)->bitmapData();
    };
    EXPECT_EQ(shows(button->upState()), data);
    // The over state was never set, yet it shows the up picture after the arrival, and the hit
    // state is the very same object as the up state.
    EXPECT_EQ(shows(button->overState()), data);
    EXPECT_EQ(button->hitState(), button->upState());
    EXPECT_EQ(shows(button->downState()), media->pictures().getCachedImage("ext/b_mo.png"));
    EXPECT_FLOAT_EQ(button->width(), 40);
    EXPECT_FLOAT_EQ(button->height(), 20);
}

TEST_F(Widgets, AButtonWhosePictureIsStoredKeepsItsSize) {
    http->setBody(url("ext/b.png"), png(20, 10, 1));
    // An empty caller is allowed: the picture is loaded and stored with nobody to tell.
    media->pictures().fetchImage("ext/b.png", std::weak_ptr<IVHCardLoaderCaller>());
    settle();
    ASSERT_TRUE(media->pictures().getCachedImage("ext/b.png"));
    auto button = SimpleButton::create(nullptr, nullptr, nullptr);
    // At 40 x 40 this 4 x 4 state is scaled by 10. If that scale were kept for the 20 x 10
    // picture, the button would grow to 200 x 100, so the size has to be set again after the swap.
    button->setUpState(std::make_shared<Bitmap>(std::make_shared<BitmapData>(4, 4)));
    button->setWidth(40);
    button->setHeight(40);
    // The picture is stored, so it is in the button as soon as create() returns, without settle().
    auto up = VHBitmap::create(media, "ext/b.png", button);
    EXPECT_EQ(std::dynamic_pointer_cast<Bitmap>(button->upState())->bitmapData(),
              media->pictures().getCachedImage("ext/b.png"));
    EXPECT_FLOAT_EQ(button->width(), 40);
    EXPECT_FLOAT_EQ(button->height(), 40);
}

TEST_F(Widgets, APictureWithoutTargetKeepsTheSizeItWasGiven) {
    http->setBody(url("ext/c.png"), png(30, 30));
    auto picture = VHBitmap::create(media, "ext/c.png");
    EXPECT_EQ(picture->bitmapData(), media->classicPlaceholder());
    // The width is cut to whole pixels, 12.9 to 12. The smoothing set below must survive the swap
    // as well.
    picture->setWidth(12.9f);
    picture->setHeight(6);
    picture->setSmoothing(true);
    settle();
    EXPECT_EQ(picture->bitmapData(), media->pictures().getCachedImage("ext/c.png"));
    EXPECT_FLOAT_EQ(picture->width(), 12);
    EXPECT_FLOAT_EQ(picture->height(), 6);
    EXPECT_TRUE(picture->smoothing());
}

TEST_F(Widgets, WithoutPackagedFilesAnArrivedPictureIsShownNotScaledAway) {
    host->files = false;
    files = std::make_shared<MemoryFileStore>();
    // The media is made again after files are switched off and the store is emptied, so that it
    // starts with no packaged placeholder.
    media = makeMedia();
    http->setBody(url("ext/c.png"), png(30, 20));
    auto picture = VHBitmap::create(media, "ext/c.png");
    ASSERT_EQ(picture->width(), 0) << "the placeholder is empty";
    // No scale can turn a width of 0 into 12, so these sizes cannot take hold, and the picture
    // arrives at its own 30 x 20.
    picture->setWidth(12);
    picture->setHeight(6);
    settle();
    EXPECT_EQ(picture->bitmapData(), media->pictures().getCachedImage("ext/c.png"));
    EXPECT_FLOAT_EQ(picture->width(), 30);
    EXPECT_FLOAT_EQ(picture->height(), 20);
}

TEST_F(Widgets, UpdateTextureCountsOnlyPicturesItWaitsFor) {
    http->setBody(url("ext/filter_pow.png"), png(2, 2, 1));
    http->setBody(url("ext/filter_cre.png"), png(2, 2, 2));
    auto button = VHButtonEx::create(media, "ext/filter_pow.png");
    settle();
    EXPECT_EQ(media->pendingImagesEx(), 0);
    auto pow = media->textures().getCachedTexture("ext/filter_pow.png");
    EXPECT_EQ(button->texture(), pow);

    button->updateTexture("ext/filter_cre.png");
    EXPECT_EQ(media->pendingImagesEx(), 1);
    // Asked again before the first arrives: only the last asked shows.
    media->flushTextures();
    http->setBody(url("ext/filter_obj.png"), png(2, 2, 3));
    button->updateTexture("ext/filter_obj.png");
    // The button was already waiting, so asking for another picture moves its wait and does not
    // add a second.
    EXPECT_EQ(media->pendingImagesEx(), 1);
    settle();
    EXPECT_EQ(media->pendingImagesEx(), 0);
    EXPECT_EQ(button->texture(), media->textures().getCachedTexture("ext/filter_obj.png"));

    // A stored picture changes the looks and nothing else.
    const auto before = reports.size();
    // This picture was replaced before it arrived, but its load still ended and stored it. It can
    // therefore be shown at once, with no wait and no report.
    button->updateTexture("ext/filter_cre.png");
    EXPECT_EQ(button->texture(), media->textures().getCachedTexture("ext/filter_cre.png"));
    EXPECT_EQ(reports.size(), before);
}

TEST_F(Widgets, TheGpuPlaceholderIsMadeAgainInANewContext) {
    auto first = VHImageEx::create(media, "ext/none.png");
    // Holding the old placeholder keeps its address in use, so the later inequality proves that a
    // new one was made.
    auto old = media->gpuPlaceholder();
    EXPECT_EQ(first->texture(), old);
    media->flushTextures();
    EXPECT_TRUE(old->valid()) << "no flush frees the placeholder";
    // The rebuilt context, not the flush before it, is what makes the next widget get a new
    // placeholder.
    rebuildContext();
    auto next = VHImageEx::create(media, "ext/none2.png");
    EXPECT_NE(next->texture(), old);
    EXPECT_TRUE(next->texture()->valid());
}

}  // namespace
}  // namespace vh::test

// The album's thumbnails: the picture they ask for, grey until owned, and
// what a late picture does.
#include <gtest/gtest.h>

#include "CardScreensFixture.h"
#include "platform/display/ColorMatrix.h"
#include "platform/gpu/GpuImage.h"
#include "screens/common/VHCardThumbEx.h"

namespace vh::test {
namespace {

// Starts the client in SetUp, unlike the panel's tests, and empties the request list, so that
// request 0 is the first one a test causes.
class CardThumb : public CardScreensFixture {
  protected:
    void SetUp() override {
        CardScreensFixture::SetUp();
        start();
        album = open("VHAlbumEx");
        cards->requests.clear();
    }
    // Not on the stage yet. The picture is asked for when the thumbnail is added to the album.
    std::shared_ptr<VHCardThumbEx> thumb(const std::string& code) {
        auto t = std::make_shared<VHCardThumbEx>(code, *app);
        t->setName("tt_" + code);
        return t;
    }
    // Drawn greyed and darker: saturation -1, brightness -0.35.
    static bool grey(const VHCardThumbEx& t) {
        // Also false while there is no picture at all, so EXPECT_FALSE(grey) alone doesn't prove
        // that a coloured one is shown.
        if (!t.image || !t.image->colorMatrix()) return false;
        EXPECT_EQ(t.image->colorMatrix()->values(),
                  ColorMatrix().adjustSaturation(-1).adjustBrightness(-0.35f).values());
        return true;
    }
    std::shared_ptr<RecordingOwner> album;
};

TEST_F(CardThumb, PictureNames) {
    cards->add("PNG", {{"TYPE", "3"}, {"IMGNAME", "card-unknown.png"}});
    cards->add("TWO", {{"TYPE", "3"}, {"IMGNAME", "card-clp-a.jpg.jpg"}});
    cards->add("PATH", {{"TYPE", "3"}, {"IMGNAME", "../secret.jpg"}});
    cards->add("URL", {{"TYPE", "3"}, {"IMGNAME", "http://elsewhere.example/x.jpg"}});
    // The thumbnail's _t goes before the first .jpg, so card-clp-a.jpg.jpg becomes
    // card-clp-a_t.jpg.jpg. A name without .jpg stays as it is, a path or an address asks for
    // nothing, and an unknown code asks for card-unknown.png.
    struct Case {
        const char* code;
        std::vector<std::string> asked;
    } cases[] = {{"CRE", {"card-clp-cre_t.jpg"}},
                 {"PNG", {"card-unknown.png"}},
                 {"TWO", {"card-clp-a_t.jpg.jpg"}},
                 {"PATH", {}},
                 {"URL", {}},
                 {"MISSING", {"card-unknown.png"}}};
    for (const auto& c : cases) {
        cards->requests.clear();
        album->addChild(thumb(c.code));
        EXPECT_EQ(cards->requestedNames(), c.asked) << c.code;
    }
}

TEST_F(CardThumb, OwnedShowsGreyThenColour) {
    auto t = thumb("CRE");
    album->addChild(t);
    ASSERT_EQ(cards->requests.size(), 1u);
    cards->deliver();
    ASSERT_TRUE(t->image);
    EXPECT_TRUE(grey(*t));
    // 19 x 26 units at scale 2.
    EXPECT_EQ(rectText(t->image->bounds()), "0, 0, 38, 52");
    EXPECT_FALSE(t->image->touchable());
    EXPECT_FALSE(t->touchable());
    // Marks the card as owned: the same picture is asked for a second time and replaces the grey
    // one, so there is still one child.
    t->loadTexture();
    ASSERT_EQ(cards->requests.size(), 2u);
    cards->deliver();
    EXPECT_FALSE(grey(*t));
    EXPECT_EQ(t->numChildren(), 1);
    // A second loadTexture and a second time on the stage ask nothing.
    t->loadTexture();
    t->removeFromParent();
    album->addChild(t);
    EXPECT_EQ(cards->requests.size(), 2u);
}

TEST_F(CardThumb, OwnedBeforeTheGreyPictureArrivesEndsInColour) {
    auto t = thumb("CRE");
    album->addChild(t);
    t->loadTexture();
    ASSERT_EQ(cards->requests.size(), 2u);
    // The grey request is answered after the card became owned. Its picture must not bring the
    // grey back, whatever arrives second.
    cards->deliver(0);
    EXPECT_FALSE(grey(*t));
    cards->deliver(1);
    EXPECT_FALSE(grey(*t));
    EXPECT_EQ(t->numChildren(), 1);
}

TEST_F(CardThumb, AnotherDefinitionIsShownAsANewThumbnailShowsIt) {
    cards->add("PNG", {{"TYPE", "3"}, {"IMGNAME", "card-unknown.png"}});
    auto t = thumb("CRE");
    album->addChild(t);
    t->loadTexture();
    // Answers the first request only. The second stays open on purpose, to arrive after the
    // definition has changed.
    cards->deliver(0);
    ASSERT_TRUE(t->image);
    t->showDefinition("PNG", nullptr);
    EXPECT_EQ(t->definitionCode, "PNG");
    EXPECT_FALSE(t->image);
    EXPECT_EQ(t->numChildren(), 0);
    EXPECT_TRUE(t->isUnknown);
    EXPECT_FALSE(t->isInited);
    EXPECT_EQ(
        cards->requestedNames(),
        (std::vector<std::string>{"card-clp-cre_t.jpg", "card-clp-cre_t.jpg", "card-unknown.png"}));
    // The earlier definition's picture, late: not drawn.
    cards->deliver(1);
    EXPECT_FALSE(t->image);
    // The new definition starts grey again, although loadTexture had been called for the earlier
    // one.
    cards->deliver(2);
    EXPECT_TRUE(grey(*t));
    // Off the stage it asks when it is added, once.
    t->removeFromParent();
    t->showDefinition("CRE", nullptr);
    // Still three: a change off the stage asks for nothing until the thumbnail is added, which
    // makes the fourth.
    EXPECT_EQ(cards->requests.size(), 3u);
    album->addChild(t);
    EXPECT_EQ(cards->requestedNames().back(), "card-clp-cre_t.jpg");
    EXPECT_EQ(cards->requests.size(), 4u);
}

TEST_F(CardThumb, ReaddedWithoutAPictureAsksAgain) {
    auto t = thumb("CRE");
    album->addChild(t);
    // Removed before any picture came, so adding it again repeats the request. With a picture in
    // place it would not.
    t->removeFromParent();
    album->addChild(t);
    EXPECT_EQ(cards->requests.size(), 2u);
}

TEST_F(CardThumb, PictureAfterDisposalChangesNothing) {
    auto t = thumb("CRE");
    album->addChild(t);
    // Disposed, but the local pointer keeps the object alive, so the late delivery still finds it
    // and has to be ignored.
    t->removeFromParent(true);
    cards->deliver();
    EXPECT_FALSE(t->image);
    EXPECT_EQ(t->numChildren(), 0);
}

}  // namespace
}  // namespace vh::test

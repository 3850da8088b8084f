/*
 * Checks the shop's text, ownership, picture and layout rules as plain functions, then the touch
 * scrolling under its carousel. The rules are tested with tables of inputs and results and need no
 * client. The scroller is driven by hand: touches give it positions along one axis, and time
 * passes only when a test steps it, at 30 frames a second. Its content moves to negative x as it
 * scrolls forward.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gpu/GpuItemList.h"
#include "screens/trading/ShopRules.h"

namespace vh::test {
namespace {

// The name turns only the first "<br>" into a line break, the description only the first two
// "<coma>" into commas, and each leaves the other's mark alone. descriptionOf takes what stands
// between the first "@" and the next, and gives an empty text if there is none.
TEST(ShopRules, TextsOfTheListRows) {
    struct Case {
        std::string in;
        std::string name;
        std::string description;
    };
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"a<br>b<br>c", "a\nb<br>c", "a<br>b<br>c"},
        {"x<coma>y<coma>z<coma>w", "x<coma>y<coma>z<coma>w", "x,y,z<coma>w"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shop::itemName(c.in), c.name) << c.in;
        EXPECT_EQ(shop::itemDescription(c.in), c.description) << c.in;
    }
    EXPECT_EQ(shop::descriptionOf("P1@first@second"), "first");
    EXPECT_EQ(shop::descriptionOf("P1@"), "");
    EXPECT_EQ(shop::descriptionOf("P1"), "");
}

// Whole entries are compared, so neither "B12" nor "XB3" makes a shorter code owned. Empty entries
// do no harm, and an empty code is not owned.
TEST(ShopRules, OwnedMeansAnEntryOfTheList) {
    struct Case {
        const char* owned;
        const char* code;
        bool is;
    };
    const Case cases[] = {
        {"DEFAULT,B12", "B1", false},
        {"DEFAULT,B12", "B12", true},
        {"B1", "B1", true},
        {"B1,", "B1", true},
        {"", "B1", false},
        {"B1", "", false},
        {"DEFAULT,,B3", "B3", true},
        {"XB3", "B3", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shop::isOwned(c.owned, c.code), c.is) << c.owned << " / " << c.code;
    }
}

TEST(ShopRules, RecordsAndPictures) {
    EXPECT_EQ(shop::recordField("P1,p.png,s.png,10,,,", 0), "P1");
    EXPECT_EQ(shop::recordField("P1,p.png,s.png,10,,,", 2), "s.png");
    // A field past the end of the record is an empty text, not an error.
    EXPECT_EQ(shop::recordField("P1", 3), "");
    EXPECT_EQ(shop::contentPicture("ext/", "p.png"), "ext/p.png");
    EXPECT_EQ(shop::contentPicture("ext/boards/", "B1", "_item.jpg"), "ext/boards/B1_item.jpg");
    // An empty name, "..", and names with a slash, a backslash or a colon give no path at all.
    for (const char* bad : {"", "..", "a/b.png", "..\\x", "c:x"}) {
        EXPECT_FALSE(shop::contentPicture("ext/", bad)) << bad;
    }
}

// Three cards in a first row, the rest in a second, each row centred: a
// sixth stands right of the fifth.
TEST(ShopRules, DealPlacesForOneToSixCards) {
    const float w = 95, h = 122, stageW = 500;
    const auto six = shop::dealPlaces(6, w, h, stageW, 1);
    ASSERT_EQ(six.size(), 6u);
    // The middle card of row one is centred on 250, and the first stands one card and a gap of 10
    // to its left: 97.5, cut to 97. Row two starts half a card and half a gap further right, at
    // 149.5, cut to 149.
    const float x0 = 250 - 47.5f - 95 - 10;
    const float expectX[] = {std::trunc(x0), std::trunc(x0) + 105, std::trunc(x0) + 210,
                             std::trunc(std::trunc(x0) + 47.5f + 5)};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(six[i].x, expectX[i]) << i;
    EXPECT_FLOAT_EQ(six[4].x, six[3].x + 105);
    EXPECT_FLOAT_EQ(six[5].x, six[4].x + 105);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(six[i].y, 10);
    // The second row lies one card height and one gap below the first: 10 + 122 + 10.
    for (int i = 3; i < 6; ++i) EXPECT_FLOAT_EQ(six[i].y, 142);
    // Row one is centred, and so are the two cards of a five-card row.
    EXPECT_NEAR((six[0].x + six[2].x + w) / 2, 250, 1);
    EXPECT_NEAR((six[3].x + six[4].x + w) / 2, 250, 1);
    // A card's place depends on its index, not on the count: a single card stands at x 97, not in
    // the middle.
    for (size_t n = 1; n <= 6; ++n) {
        const auto places = shop::dealPlaces(n, w, h, stageW, 1);
        ASSERT_EQ(places.size(), n);
        for (size_t i = 0; i < n; ++i) EXPECT_FLOAT_EQ(places[i].x, six[i].x) << n << "/" << i;
    }
}

class Carousel : public ::testing::Test {
  protected:
    void SetUp() override {
        content = std::make_shared<Container>();
        // 1000 pixels of content in a view of 100 leave a range of 900, so x runs from 0 to -900.
        scroller.setContent(content, 1000);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scroller.advanceTime(1.0 / 30);
    }
    std::shared_ptr<Container> content;
    TouchScroller scroller;
};

// A touch under 10 pixels along the axis does not scroll.
TEST_F(Carousel, HoldsUntilTenPixels) {
    scroller.touchBegan(500);
    scroller.touchMoved(509);
    step();
    scroller.touchEnded();
    step(40);
    EXPECT_FLOAT_EQ(content->x(), 0);
    scroller.touchBegan(500);
    // The move that reaches ten pixels only starts the scroll. Movement counts from there, so 490
    // to 470 gives -20, not -30.
    scroller.touchMoved(490);
    step();
    scroller.touchMoved(470);
    EXPECT_FLOAT_EQ(content->x(), -20);
}

// Past an end the content follows at half the movement and springs back.
TEST_F(Carousel, EndsAreElastic) {
    scroller.touchBegan(100);
    // This move starts the scroll at 120; the next 40 pixels pull past the start and count half,
    // 20.
    scroller.touchMoved(120);
    scroller.touchMoved(160);
    EXPECT_FLOAT_EQ(content->x(), 20);
    EXPECT_FLOAT_EQ(scroller.percent(), 0);
    step(2);
    scroller.touchEnded();
    step(30);
    EXPECT_FLOAT_EQ(content->x(), 0);
}

// A fling carries on with the release speed and stops inside the range.
TEST_F(Carousel, AFlingStopsInRange) {
    scroller.touchBegan(900);
    scroller.touchMoved(880);
    // Seven moves, from 860 down to 380, with a frame before each. Counted from 880 the content is
    // at -500 on release, which leaves the fling 400 pixels before the end.
    for (int x = 860; x > 300; x -= 80) {
        step();
        scroller.touchMoved(static_cast<float>(x));
    }
    const float released = content->x();
    scroller.touchEnded();
    step(60);
    EXPECT_LT(content->x(), released);
    EXPECT_GE(content->x(), -900);
    EXPECT_LE(scroller.percent(), 1);
    EXPECT_FALSE(scroller.isMoving());
}

// Positions set from outside arrive in 0.2 s; 0 % is the start, 100 % the
// width less the 100-pixel view; narrow content has no range and 0 %.
TEST_F(Carousel, SetPositionsAndNarrowContent) {
    scroller.setPercent(1, true);
    // Seven frames are 0.23 s, one more than the 0.2 s the move takes.
    step(7);
    EXPECT_FLOAT_EQ(content->x(), -900);
    EXPECT_FLOAT_EQ(scroller.percent(), 1);
    scroller.setPercent(0, false);
    EXPECT_FLOAT_EQ(content->x(), 0);
    scroller.setPercent(0.5f, true);
    step(1);
    EXPECT_GT(content->x(), -450) << "eased, not there at once";
    step(6);
    EXPECT_FLOAT_EQ(scroller.percent(), 0.5f);
    scroller.setPercent(7, false);
    EXPECT_FLOAT_EQ(scroller.percent(), 1) << "clamped";
    // Content no wider than the view has no range to divide by, so the percentage has to stay 0,
    // and a drag has to end where it began.
    for (float width : {0.f, 60.f, 100.f}) {
        scroller.setContentWidth(width);
        scroller.setPercent(0.5f, false);
        EXPECT_FLOAT_EQ(scroller.percent(), 0) << width;
        EXPECT_FLOAT_EQ(content->x(), 0) << width;
        scroller.touchBegan(100);
        scroller.touchMoved(150);
        scroller.touchMoved(190);
        scroller.touchEnded();
        step(30);
        EXPECT_FLOAT_EQ(content->x(), 0) << width;
    }
}

// Cells stand each at the right edge of the one before.
TEST(CarouselList, CellsStandSideBySide) {
    auto list = GpuItemList::create();
    // The empty containers have no size of their own to go by; the width given here sets the next
    // cell's x, and the range is 375 less the view of 100.
    for (int i = 0; i < 3; ++i) list->addItem(std::make_shared<Container>(), 125);
    EXPECT_FLOAT_EQ(list->items()[2]->x(), 250);
    EXPECT_FLOAT_EQ(list->contentWidth(), 375);
    EXPECT_FLOAT_EQ(list->scroller()->range(), 275);
}

}  // namespace
}  // namespace vh::test

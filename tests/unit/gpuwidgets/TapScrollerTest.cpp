// The tap scroller driven by a finger through the pointer router, frame by
// frame on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/tapscroller/TapScroller.h"
#include "platform/display/Stage.h"
#include "platform/input/PointerRouter.h"
#include "support/HeadlessFixture.h"

namespace vh::test {
namespace {

// The panel stands at (50, 50) on the stage; a finger at panel point (x, y)
// is at stage point (50 + x, 50 + y).
constexpr float kLeft = 50, kTop = 50;

// Sends a finger's events through the router to a TapScroller and reads where the content stands.
// The content sits in the scroller, the scroller in an owner and the owner on the stage the router
// was given, so a press travels the whole tree. A move shifts the content at once, while glide,
// spring and the fading of the bar advance by frames, so the tests must run frames between events
// to see them. Tests that loop over a table clear the stage and take a new owner before building
// the next panel.
class TapScrollerTest : public HeadlessFixture {
  protected:
    void make(float contentH, float startY, float panelH = 100, float contentW = 200) {
        content = std::make_shared<Sprite>();
        // With no height or width the content is left without any shape, which is how the tests
        // get content of size zero.
        if (contentH > 0 && contentW > 0) content->fillRect({0, 0, contentW, contentH}, 0x336699);
        // A negative start means the content is already scrolled: at -150 the panel's top edge
        // shows what lies 150 units down.
        content->setY(startY);
        scroller = TapScroller::create(content, 200, panelH, anim);
        scroller->useHorizontal = false;
        scroller->setPosition(kLeft, kTop);
        owner->addChild(scroller);
        stage->addChild(owner);
        router.setClassicStage(stage);
    }
    void finger(PointerInput::Kind kind, float x, float y) {
        router.handle({kind, 1, {kLeft + x, kTop + y}});
    }
    void down(float x, float y) { finger(PointerInput::Kind::Down, x, y); }
    void moveTo(float x, float y) { finger(PointerInput::Kind::Move, x, y); }
    void up(float x, float y) { finger(PointerInput::Kind::Up, x, y); }
    // A finger pressed near the top and drawn down 20 units a frame, four
    // frames, still held.
    void dragDownBy20AFrame() {
        down(100, 10);
        for (float y = 30; y <= 90; y += 20) {
            // The move comes before its frame, so each frame sees 20 units of movement; the speed
            // of a later glide is taken from the last of them.
            moveTo(100, y);
            frames(1);
        }
    }
    // The content's position after each of n frames.
    std::vector<float> frames(int n) {
        std::vector<float> ys;
        for (int i = 0; i < n; ++i) {
            runFrames(1);
            ys.push_back(content->y());
        }
        return ys;
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 300);
    std::shared_ptr<Container> owner = std::make_shared<Container>();
    std::shared_ptr<Sprite> content;
    std::shared_ptr<TapScroller> scroller;
    PointerRouter router;
};

// Only vertical distance counts, and it must be more than 10. Once it is, the whole distance
// applies and not just the excess: -150 + 10.5 is -139.5. A move 60 sideways and 8 down therefore
// leaves the content where it was.
TEST_F(TapScrollerTest, TheContentMovesOnlyOnceTheMovePassesTheThreshold) {
    struct Case {
        const char* name;
        float dx, dy, y;
    } cases[] = {{"exactly ten", 0, 10, -150},
                 {"just past", 0, 10.5f, -139.5f},
                 {"just past upwards", 0, -10.5f, -160.5f},
                 {"sideways", 60, 0, -150},
                 {"sideways and a little down", 60, 8, -150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->removeChildren();
        // The old owner still holds the panel of the previous row, so a new one is needed and not
        // just an empty stage.
        owner = std::make_shared<Container>();
        make(400, -150);
        down(100, 50);
        moveTo(100 + c.dx, 50 + c.dy);
        EXPECT_FLOAT_EQ(content->y(), c.y);
        EXPECT_FLOAT_EQ(content->x(), 0) << "horizontal scrolling is off";
        up(100 + c.dx, 50 + c.dy);
    }
}

// A pull of 100 past the end moves the content by the square root, 10. After the release each
// frame keeps four fifths of the offset, 10 to 8 to 6.4, until the step after 1.07, which would
// leave about 0.86, goes straight to 0.
TEST_F(TapScrollerTest, PastAnEndTheContentFollowsTheSquareRootAndSpringsBack) {
    struct Case {
        const char* name;
        float contentH, dy, pulled;
    } cases[] = {{"long content past its start", 400, 100, 10},
                 {"short content pulled down", 50, 100, 10},
                 {"short content pulled up", 50, -100, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->removeChildren();
        owner = std::make_shared<Container>();
        make(c.contentH, 0, 150);
        // The start is chosen so that the finger stays inside the panel of height 150: from 20
        // down to 120, or from 130 up to 30. Outside it the content would not follow.
        const float from = c.dy > 0 ? 20 : 130;
        down(100, from);
        moveTo(100, from + c.dy);
        EXPECT_FLOAT_EQ(content->y(), c.pulled);
        frames(1);
        up(100, from + c.dy);
        std::vector<float> back = frames(12);
        const float sign = c.pulled > 0 ? 1 : -1;
        const float expected[] = {8,         6.4f,       5.12f,      4.096f,     3.2768f, 2.62144f,
                                  2.097152f, 1.6777216f, 1.3421773f, 1.0737418f, 0,       0};
        for (size_t i = 0; i < back.size(); ++i) {
            EXPECT_NEAR(back[i], sign * expected[i], 1e-4) << "frame " << i + 1;
        }
    }
}

TEST_F(TapScrollerTest, AReleaseGlidesAtTheLastFramesMovementUntilAPressStopsIt) {
    make(2000, -1000);
    dragDownBy20AFrame();
    // Four moves of 20 from -1000; the glide figures below are counted from here.
    ASSERT_FLOAT_EQ(content->y(), -920);
    up(100, 90);
    std::vector<float> glide = frames(61);
    EXPECT_NEAR(glide[0], -900, 1e-3);
    EXPECT_NEAR(glide[1], -881, 1e-3);
    // The steps shrink by 0.95 a frame, 20, then 19, and so on, so n frames cover 400 x (1 -
    // 0.95^n). The 59th step is still about 1.02; the next would be about 0.97 and is no longer
    // taken.
    EXPECT_NEAR(glide[58], -920 + 400 * (1 - std::pow(0.95, 59)), 0.01) << "about 381 units";
    EXPECT_FLOAT_EQ(glide[59], glide[58]) << "59 frames of glide";
    EXPECT_GT(scroller->scrollBarV()->alpha(), 0.5f);

    // Again, and a press in the middle of the glide stops it at once.
    dragDownBy20AFrame();
    up(100, 90);
    frames(5);
    const float at = content->y();
    down(100, 50);
    // The finger is still down during these frames, so the glide has ended and not merely paused
    // until the release.
    EXPECT_EQ(frames(3), std::vector<float>(3, at));
    up(100, 50);
    EXPECT_EQ(frames(2), std::vector<float>(2, at)) << "a still finger gives no glide";
    EXPECT_FLOAT_EQ(scroller->blobsOnScroller(), 0);
}

TEST_F(TapScrollerTest, AContentAboveThePanelSlidesDownToShowItsEnd) {
    // Content of 600 in a panel of 200 may go no higher than -400, so it starts 200 too far up.
    // The gap goes 200, 160, 128; after 24 frames about 0.94 is left, and the 25th frame closes
    // it.
    make(600, -600, 200);
    std::vector<float> ys = frames(26);
    EXPECT_FLOAT_EQ(ys[0], -560);
    EXPECT_FLOAT_EQ(ys[1], -528);
    EXPECT_LT(ys[23], -400);
    EXPECT_FLOAT_EQ(ys[24], -400) << "the gap closes by a fifth a frame, then snaps";
    EXPECT_FLOAT_EQ(ys[25], -400);
    EXPECT_TRUE(scroller->scrollBarV()->shapes().empty()) << "nothing drawn before a press";
    EXPECT_FLOAT_EQ(scroller->scrollBarV()->alpha(), 0);
}

TEST_F(TapScrollerTest, AFingerOutsideThePanelFreezesTheContentAndLiftsAnywhere) {
    make(400, -150);
    down(100, 50);
    moveTo(100, 80);
    EXPECT_FLOAT_EQ(content->y(), -120);
    moveTo(100, 160);  // below the panel
    EXPECT_FLOAT_EQ(content->y(), -120);
    moveTo(100, 90);  // back inside
    // The offset is still counted from the press at 50: -150 + (90 - 50) is -110. Nothing of the
    // way travelled outside the panel is added.
    EXPECT_FLOAT_EQ(content->y(), -110);
    moveTo(100, 200);
    up(100, 200);  // lifted outside: the stage ends the gesture
    frames(3);
    moveTo(100, 20);  // hovering over the panel afterwards moves nothing
    EXPECT_FLOAT_EQ(content->y(), -110);
    down(100, 50);
    moveTo(100, 70);
    EXPECT_FLOAT_EQ(content->y(), -90) << "a new gesture starts from where it rests";
    up(100, 70);
}

TEST_F(TapScrollerTest, ATapOnAControlInsideReachesItButNotTheOwner) {
    make(400, 0);
    auto control = std::make_shared<Sprite>();
    control->fillRect({0, 0, 60, 30}, 0xFFFFFF);
    // With the content at 0 the control covers panel points 20 to 80 across and 10 to 40 down, so
    // the tap at (40, 20) lands on it.
    control->setPosition(20, 10);
    content->addChild(control);
    int clicks = 0, controlPresses = 0, ownerPresses = 0;
    control->addListener(EventType::Click, [&](Event&) { ++clicks; });
    control->addListener(EventType::PointerPress, [&](Event&) { ++controlPresses; });
    owner->addListener(EventType::PointerPress, [&](Event&) { ++ownerPresses; });
    down(40, 20);
    up(40, 20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(controlPresses, 1);
    // The press reaches the control but goes no further up than the scroller, so whatever holds
    // the panel does not react to taps meant for its content.
    EXPECT_EQ(ownerPresses, 0);
}

TEST_F(TapScrollerTest, DraggingFromOutsideHoldsTheContentAndShowsTheBar) {
    make(2000, -1000);
    dragDownBy20AFrame();
    up(100, 90);
    frames(15);  // gliding; the bar has faded in
    scroller->setDragging(true);
    const float at = content->y();
    // Set to a middle value so that the rise can be measured: four frames of 0.1 each lead to 0.9.
    scroller->scrollBarV()->setAlpha(0.5f);
    EXPECT_EQ(frames(4), std::vector<float>(4, at));
    EXPECT_FLOAT_EQ(scroller->scrollBarV()->alpha(), 0.9f);
    // The bar stands as far down the panel as the content is scrolled through its own height:
    // content near -705 of 2000 puts it at about 35 of 100.
    EXPECT_NEAR(scroller->scrollBarV()->y(), 100 * (-at / 2000), 1e-3);
    // A press and release end the drag begun by setDragging, after which the bar loses 0.1 a
    // frame.
    down(100, 50);
    up(100, 50);
    scroller->scrollBarV()->setAlpha(1);
    frames(3);
    EXPECT_FLOAT_EQ(scroller->scrollBarV()->alpha(), 0.7f) << "fading once the gesture ended";
}

// Bar size and position are ratios of panel and content heights, so each of the two is set to zero
// in turn, then both. An infinite or NaN result would show in the checks for finite values.
TEST_F(TapScrollerTest, BarsStayInsideThePanelAndNothingDividesByZero) {
    struct Case {
        const char* name;
        float contentH, panelH;
    } cases[] = {{"short content", 50, 100},
                 {"no content", 0, 100},
                 {"no panel", 400, 0},
                 {"neither", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->removeChildren();
        owner = std::make_shared<Container>();
        make(c.contentH, 0, c.panelH);
        down(100, 0);
        moveTo(100, 60);
        frames(2);
        up(100, 60);
        frames(3);
        // A panel of no height catches no press, so draws no bar.
        for (const FilledShape& bar : scroller->scrollBarV()->shapes()) {
            EXPECT_TRUE(std::isfinite(bar.rect.height));
            EXPECT_LE(bar.rect.height, c.panelH);
        }
        EXPECT_EQ(scroller->scrollBarV()->shapes().size(), c.panelH > 0 ? 1u : 0u);
        EXPECT_TRUE(std::isfinite(scroller->scrollBarV()->y()));
        EXPECT_GE(scroller->scrollBarV()->y(), 0);
        EXPECT_TRUE(std::isfinite(content->y()));
        // A pull of 60 gives at most about 7.7 units, which the spring takes back in some ten
        // frames, so 30 are ample.
        frames(30);
        EXPECT_FLOAT_EQ(content->y(), 0);
    }
}

TEST_F(TapScrollerTest, ADroppedPanelLeavesNoListenerOnTheStage) {
    struct Case {
        const char* name;
        bool pressed, released;
    } cases[] = {{"never touched", false, false},
                 {"pressed and let go", true, true},
                 {"dropped while held", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->removeChildren();
        owner = std::make_shared<Container>();
        make(400, -150);
        if (c.pressed) down(100, 50);
        if (c.released) up(100, 50);
        // The owner's child list and the fixture's pointer both hold the scroller, so both must
        // let go before it can be destroyed. In the last row this happens with no release, so the
        // gesture never gets its usual end.
        owner->removeChildren();
        scroller.reset();
        for (EventType t :
             {EventType::PointerPress, EventType::PointerMove, EventType::PointerRelease}) {
            EXPECT_FALSE(stage->hasListener(t)) << static_cast<int>(t);
        }
    }
}

}  // namespace
}  // namespace vh::test

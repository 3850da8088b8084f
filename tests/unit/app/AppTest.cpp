/*
 * Drives App frame by frame on a virtual clock, a headless window and queued events, so timing is
 * exact and no real time has to pass. Some tests call run() and let a frame limit or a quit event
 * end it; others call loop().step() to look at the state between single frames. Both ways go
 * through the same loop, which reads events, runs the draw or scene callback and presents to the
 * window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/window/HeadlessEvents.h"

namespace vh {
namespace {

// The app on headless parts: a virtual clock the sleeper moves.
struct HeadlessApp {
    // The raw pointers are taken before the parts are moved into App, since the unique_ptrs are
    // empty afterwards.
    explicit HeadlessApp(AppOptions options) {
        auto c = std::make_unique<VirtualClock>();
        clock = c.get();
        auto w = std::make_unique<HeadlessWindow>(WindowOptions{});
        window = w.get();
        // The sleeper works on the clock object itself. Moving the unique_ptr later does not move
        // that object, so both still share one time.
        auto s = std::make_unique<VirtualSleeper>(*c);
        app =
            std::make_unique<App>(options, App::Platform{std::move(c), std::move(s), std::move(w)});
        // The event source is built on the app's own events, so it can only be made and attached
        // once the app exists.
        events = std::make_shared<HeadlessEvents>(app->events());
        app->setEventSource(events);
    }
    // clock and window belong to app, so these pointers are good only as long as it lives.
    VirtualClock* clock;
    HeadlessWindow* window;
    std::unique_ptr<App> app;
    std::shared_ptr<HeadlessEvents> events;
};

TEST(App, DrawsOneClearedFramePerFrameUpToTheLimit) {
    AppOptions options;
    options.frameLimit = 10;
    HeadlessApp h(options);
    EXPECT_EQ(h.app->run(), 0);
    EXPECT_EQ(h.window->clears(), 10);
    EXPECT_EQ(h.window->presents(), 10);
    // Frames are 33.3 ms apart. The tenth starts at 300, so 333 shows that the wait after the last
    // frame is counted too.
    EXPECT_EQ(h.clock->nowMs(), 333);
}

TEST(App, WindowCloseEndsTheLoopAfterThatFrame) {
    HeadlessApp h(AppOptions{});
    h.app->loop().setDraw([&] {
        if (h.clock->nowMs() >= 100) {
            h.events->push(HeadlessEvents::Kind::Quit);
        }
    });
    EXPECT_EQ(h.app->run(), 0);
    // The quit is pushed while the fourth frame draws, so the fifth is the one that meets it, and
    // that frame is still counted.
    EXPECT_EQ(h.app->loop().frameCount(), 5);  // frames at 0, 33, 66, 100 (quit queued), 133
}

TEST(App, BothAnimationClocksRunOnTheLoop) {
    AppOptions options;
    // A wait of 1.0 seconds is 30 intervals of 33.3 ms, and frame 31 is the first to start at 1000
    // ms. With 30 frames the last would start at 967.
    options.frameLimit = 31;
    HeadlessApp h(options);
    int done = 0;
    h.app->gpuClock().wait(1.0, [&] { ++done; });
    h.app->classicClock().wait(1.0, [&] { ++done; });
    h.app->run();
    EXPECT_EQ(done, 2);
}

TEST(App, ExitStepsRunOnceInOrderAfterTheLastFrame) {
    AppOptions options;
    options.frameLimit = 3;
    HeadlessApp h(options);
    std::vector<std::string> seen;
    h.app->loop().setDraw([&] { seen.push_back("frame"); });
    h.app->beforeExit([&] { seen.push_back("first"); });
    // One failing step does not keep the next from running.
    h.app->beforeExit([] { throw std::runtime_error("keyring gone"); });
    h.app->beforeExit([&] { seen.push_back("second"); });
    EXPECT_EQ(h.app->run(), 0);
    // The throwing step adds nothing to the list, and run() still returns 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"frame", "frame", "frame", "first", "second"}));
}

// A renderer that says whether it drew as the test tells it.
struct ScriptedRenderer : Renderer {
    void renderFrame(GpuLayer*, Stage*) override {}
    bool drewLastFrame() const override { return drew; }
    void invalidate() override { ++invalidations; }
    bool drew = true;
    int invalidations = 0;
};

TEST(App, PresentsOnlyFramesTheRendererDrewAndAnExposedWindowHasItDrawAnew) {
    HeadlessApp h(AppOptions{});
    ScriptedRenderer renderer;
    int scenes = 0;
    h.app->setScene([&] { ++scenes; }, &renderer);
    h.app->loop().step();
    EXPECT_EQ(h.window->presents(), 1);
    renderer.drew = false;
    h.app->loop().step();
    h.app->loop().step();
    EXPECT_EQ(scenes, 3) << "the scene runs every frame";
    // The count stays at 1 through both undrawn frames although the scene ran in each, because
    // presenting depends on drewLastFrame().
    EXPECT_EQ(h.window->presents(), 1) << "an unchanged frame is not presented";
    EXPECT_EQ(renderer.invalidations, 0);
    h.events->push(HeadlessEvents::Kind::Expose);
    h.app->loop().step();
    EXPECT_EQ(renderer.invalidations, 1);
    // Without its renderer the scene's frames are all presented.
    h.app->setScene([&] { ++scenes; });
    h.app->loop().step();
    // The exposed frame was not presented either, as drew was still false. The two presents are
    // the very first frame and this last one.
    EXPECT_EQ(h.window->presents(), 2);
}

TEST(App, FirstFrameStepsRunOnceInOrderAfterTheFirstFramePresented) {
    HeadlessApp h(AppOptions{});
    ScriptedRenderer renderer;
    std::vector<std::string> seen;
    h.app->setScene([&] { seen.push_back("frame"); }, &renderer);
    h.app->afterFirstFrame([&] { seen.push_back("first"); });
    h.app->afterFirstFrame([] { throw std::runtime_error("no sound device"); });
    h.app->afterFirstFrame([&] { seen.push_back("second"); });
    // A frame the renderer did not draw shows nothing yet.
    renderer.drew = false;
    h.app->loop().step();
    renderer.drew = true;
    h.app->loop().step();
    h.app->loop().step();
    EXPECT_EQ(h.window->presents(), 2);
    // One given once the first frame is out runs at once.
    h.app->afterFirstFrame([&] { seen.push_back("late"); });
    EXPECT_EQ(seen,
              (std::vector<std::string>{"frame", "frame", "first", "second", "frame", "late"}));
}

}  // namespace
}  // namespace vh

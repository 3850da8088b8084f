#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/AppOptions.h"
#include "platform/anim/AnimClock.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/EventSource.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Sleeper.h"
#include "platform/window/AppEvents.h"
#include "platform/window/Window.h"

namespace vh {

// The running client: the window, the frame loop and the two animation
// clocks. The platform pieces are given to it, so tests can build it on the
// headless ones; later code adds the application object on top.
class App {
  public:
    struct Platform {
        std::unique_ptr<Clock> clock;
        std::unique_ptr<Sleeper> sleeper;
        std::unique_ptr<Window> window;
    };

    App(const AppOptions& options, Platform platform);
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs frames until quit or the frame limit, then the exit steps;
    // returns the exit status.
    int run();
    // A step run once the last frame is done, before run() returns, in the
    // order given: what the platform still does in the background (a
    // password being written or forgotten) finishes here rather than being
    // cancelled when the client goes.
    void beforeExit(std::function<void()> step) { exitSteps_.push_back(std::move(step)); }
    // A step run once, in the order given, right after the first frame is
    // presented: what the first picture does not need (the sound, the
    // connections) is set up then rather than keeping the window empty.
    // Given after that frame, it runs at once.
    void afterFirstFrame(std::function<void()> step);
    void quit() { loop_.requestQuit(); }
    // Installs the window system's events (made with events() as handlers).
    void setEventSource(std::shared_ptr<EventSource> source);
    // The handlers the event source reports to.
    AppEvents events();

    FrameLoop& loop() { return loop_; }
    const AppOptions& options() const { return options_; }
    const Clock& clock() const { return *platform_.clock; }
    // What each frame draws before it is presented; the window is cleared to
    // black without one. With the renderer that draws it, a frame the
    // renderer found unchanged is not presented, and a window that lost its
    // picture has the renderer draw anew.
    void setScene(std::function<void()> drawScene, Renderer* renderer = nullptr) {
        scene_ = std::move(drawScene);
        renderer_ = scene_ ? renderer : nullptr;
    }
    // The GPU layer's clock, which the screen switcher purges.
    AnimClock& gpuClock() { return *gpuClock_; }
    const std::shared_ptr<AnimClock>& gpuClockPtr() const { return gpuClock_; }
    // The classic layer's clock.
    AnimClock& classicClock() { return *classicClock_; }

  private:
    void drawFrame();

    AppOptions options_;
    Platform platform_;
    FrameLoop loop_;
    std::shared_ptr<AnimClock> gpuClock_ = std::make_shared<AnimClock>();
    std::shared_ptr<AnimClock> classicClock_ = std::make_shared<AnimClock>();
    std::shared_ptr<EventSource> events_;
    std::function<void()> scene_;
    std::vector<std::function<void()>> exitSteps_;
    std::vector<std::function<void()>> firstFrameSteps_;
    bool presentedOnce_ = false;
    Renderer* renderer_ = nullptr;
};

}  // namespace vh

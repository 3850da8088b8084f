/*
 * Runs the client's frames: the constructor gives the loop both clocks and drawFrame(), and run()
 * goes through the exit steps once the loop returns. Handlers from events() capture `this`, so the
 * App must outlive their use. First-frame steps wait until a picture is presented.
 */
#include "app/App.h"

#include <utility>

#include "platform/runtime/Guarded.h"

namespace vh {

App::App(const AppOptions& options, Platform platform)
    : options_(options),
      platform_(std::move(platform)),
      loop_(*platform_.clock, *platform_.sleeper) {
    loop_.addClock(gpuClock_);
    loop_.addClock(classicClock_);
    loop_.setDraw([this] { drawFrame(); });
}

AppEvents App::events() {
    AppEvents handlers;
    handlers.onQuit = [this] { quit(); };
    handlers.onExpose = [this] {
        if (renderer_) renderer_->invalidate();
    };
    return handlers;
}

void App::setEventSource(std::shared_ptr<EventSource> source) {
    events_ = std::move(source);
    loop_.setEventSource(events_);
}

void App::afterFirstFrame(std::function<void()> step) {
    if (!step) return;
    if (presentedOnce_) {
        runGuarded(step);
    } else {
        firstFrameSteps_.push_back(std::move(step));
    }
}

int App::run() {
    loop_.run(options_.frameLimit);
    for (auto& step : exitSteps_) {
        if (step) runGuarded(step);
    }
    return 0;
}

void App::drawFrame() {
    if (scene_) {
        scene_();
        // The window still shows the last picture; presenting it again
        // would only make the driver copy it.
        if (renderer_ && !renderer_->drewLastFrame()) return;
    } else {
        platform_.window->clear(0.0f, 0.0f, 0.0f);
    }
    platform_.window->present();
    if (presentedOnce_) return;
    // Set before the steps run, so a step that itself calls afterFirstFrame() has the new one run
    // at once; queued, it would sit in a list not read again.
    presentedOnce_ = true;
    for (auto& step : std::exchange(firstFrameSteps_, {})) runGuarded(step);
}

}  // namespace vh

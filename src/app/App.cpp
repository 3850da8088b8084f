#include "app/App.h"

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
    return handlers;
}

void App::setEventSource(std::shared_ptr<EventSource> source) {
    events_ = std::move(source);
    loop_.setEventSource(events_);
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
    } else {
        platform_.window->clear(0.0f, 0.0f, 0.0f);
    }
    platform_.window->present();
}

}  // namespace vh

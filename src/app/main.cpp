#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Sleeper.h"
#include "platform/window/GlWindow.h"
#include "platform/window/SdlEvents.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    vh::AppOptionsResult parsed = vh::parseAppOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "vorhast: %s\n", parsed.error.c_str());
        return 2;
    }
    const vh::AppOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(vh::appUsage().c_str(), stdout);
        return 0;
    }

    vh::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    std::string error;
    std::unique_ptr<vh::GlWindow> window = vh::GlWindow::open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "vorhast: %s\n", error.c_str());
        return 1;
    }

    vh::App app(options, {std::make_unique<vh::SystemClock>(),
                          std::make_unique<vh::ThreadSleeper>(), std::move(window)});
    app.setEventSource(std::make_shared<vh::SdlEvents>(app.events()));
    return app.run();
}

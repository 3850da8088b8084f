#pragma once

#include <SDL.h>

#include "platform/system/SystemServices.h"

namespace vh {

// The device through SDL. The frame loop hands every SDL event to
// handleEvent(); focus and foreground changes become activate and
// deactivate (once per change), and the window's close asks to quit.
class SdlSystem final : public SystemServices {
  public:
    // The window is not owned; it may be set later and must outlive its use.
    explicit SdlSystem(SDL_Window* window = nullptr) : window_(window) {}
    void setWindow(SDL_Window* window) { window_ = window; }

    // True when the event was about focus, foreground or quitting.
    bool handleEvent(const SDL_Event& event);

    void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
    void clearHandlers() override { handlers_ = {}; }
    bool active() const override { return active_; }
    std::vector<std::string> preferredLocales() const override;
    bool openUrl(const std::string& url) override;
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    Size screenSize() const override;
    Size windowSize() const override;
    bool setWindowSize(Size size) override;
    bool setFullscreen() override;

  private:
    void changeActive(bool active);

    SDL_Window* window_;
    Handlers handlers_;
    bool active_ = true;
    bool quit_ = false;
};

}  // namespace vh

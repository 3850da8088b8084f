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

    std::vector<std::string> preferredLocales() const override;
    bool openUrl(const std::string& url) override;
    Size screenSize() const override;
    Size windowSize() const override;
    bool setWindowSize(Size size) override;
    bool setFullscreen() override;

  private:
    SDL_Window* window_;
};

}  // namespace vh

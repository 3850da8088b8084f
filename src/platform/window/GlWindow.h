#pragma once

#include <memory>
#include <string>

#include "platform/window/Window.h"

namespace vh {

// A real SDL window with an OpenGL ES 3.0 context. Works with a display
// server and with SDL_VIDEODRIVER=offscreen (Mesa through EGL, no X server);
// without a display it opens only when that driver was asked for.
class GlWindow final : public Window {
  public:
    // Opens the window, or returns null and says why in error.
    static std::unique_ptr<GlWindow> open(const WindowOptions& options, std::string& error);
    ~GlWindow() override;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    int width() const override;
    int height() const override;
    void clear(float r, float g, float b) override;
    void present() override;

  private:
    struct Handles;
    explicit GlWindow(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};

}  // namespace vh

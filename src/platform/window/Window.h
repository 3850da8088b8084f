#pragma once

#include <string>

namespace vh {

struct WindowOptions {
    std::string title = "Vorhast";
    int width = 1000;
    int height = 750;
    bool fullscreen = false;
};

// The window the client draws into, with its GL context current on the
// loop's thread. Closing is destruction.
class Window {
  public:
    virtual ~Window() = default;
    // Size of the drawable area in pixels (in full screen, the screen's).
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Fills the drawable area with one opaque colour (components 0 to 1).
    virtual void clear(float r, float g, float b) = 0;
    // Shows what was drawn since the last present.
    virtual void present() = 0;
};

// Stands in for a window in tests: remembers the options and counts frames.
class HeadlessWindow final : public Window {
  public:
    explicit HeadlessWindow(const WindowOptions& options)
        : width_(options.width), height_(options.height) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    void clear(float, float, float) override { ++clears_; }
    void present() override { ++presents_; }
    int presents() const { return presents_; }
    int clears() const { return clears_; }

  private:
    int width_;
    int height_;
    int clears_ = 0;
    int presents_ = 0;
};

}  // namespace vh

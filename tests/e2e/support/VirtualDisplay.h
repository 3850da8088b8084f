#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/support/ChildProcess.h"

namespace vh::e2e {

// A colour read from the screen.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// What the screen showed at one moment, as the display's frame buffer held it.
class Screenshot {
  public:
    Screenshot() = default;
    Screenshot(int width, int height, std::vector<Rgb> pixels);
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    Rgb at(int x, int y) const;
    bool savePng(const std::filesystem::path& path) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

// A window's place on the screen.
struct WindowBox {
    uint64_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// An X server of its own (Xvfb) on a free display number, with no window
// manager; its frame buffer is a file the test reads for screenshots, and
// input comes through xdotool as a person's would.
class VirtualDisplay {
  public:
    explicit VirtualDisplay(const std::filesystem::path& workDir, int width = 1280,
                            int height = 1024);
    ~VirtualDisplay();

    bool ok() const { return !name_.empty(); }
    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }
    pid_t pid() const { return server_ ? server_->pid() : -1; }

    Screenshot screenshot() const;
    // Waits until the window shows more than one colour: a picture drawn.
    bool waitForPicture(const WindowBox& window, std::chrono::milliseconds timeout) const;

    // The first window the process has mapped, or nothing after `timeout`.
    std::optional<WindowBox> waitForWindow(pid_t pid, std::chrono::milliseconds timeout) const;
    // Asks a window to close, as its close button would (WM_DELETE_WINDOW).
    bool closeWindow(uint64_t window) const;

    // Where the pointer is, from the window's top left corner.
    std::optional<std::pair<int, int>> pointerIn(const WindowBox& window) const;

    // Real input through xdotool, at a place in the window.
    bool click(const WindowBox& window, int x, int y) const;
    // Two clicks `gapMs` apart in one xdotool run, so a loaded machine does
    // not stretch the gap between them.
    bool doubleClick(const WindowBox& window, int x, int y, int gapMs = 120) const;
    // Presses at one place, moves in `steps` even steps to another and
    // releases there, as a finger drags.
    bool drag(const WindowBox& window, std::pair<int, int> from, std::pair<int, int> to,
              int steps = 8) const;
    bool type(const std::string& text) const;
    // A key by its X name: "Return", "Tab", "BackSpace".
    bool key(const std::string& name) const;

  private:
    bool xdotool(std::vector<std::string> args) const;

    std::filesystem::path fbDir_;
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

}  // namespace vh::e2e

/*
 * Turns the stored resolution choice into a window plan, carries it out through the system
 * services, and reports the size the client can count on.
 */
#include "core/stage/InstallerWindow.h"

namespace vh {

namespace {

constexpr InstallerWindow::Size kDefault{800, 600};
constexpr InstallerWindow::Size kSmallest{640, 480};

}  // namespace

InstallerWindow::Plan InstallerWindow::plan(const std::optional<std::string>& resol, Size screen) {
    if (resol == "full") return {screen, true};
    Size size = kDefault;
    if (resol == "640") size = kSmallest;
    if (resol == "1024") size = {1024, 768};
    if (screen.height <= 0) return {size, false};
    // A 768 high window still fits a screen 767 high, but not one 766 high.
    auto tooHigh = [&](Size s) { return s.height - 1 > screen.height; };
    if (tooHigh(size)) size = kDefault;
    // Tested again because 800 x 600 may not fit either; 640 x 480 is kept even on a lower screen.
    if (tooHigh(size)) size = kSmallest;
    return {size, false};
}

InstallerWindow::Size InstallerWindow::usableSize(Size window) {
    return {window.width - 5, window.height - 25};
}

InstallerWindow::Size InstallerWindow::apply(SystemServices& system,
                                             const std::optional<std::string>& resol) {
    const Plan p = plan(resol, system.screenSize());
    const bool done = p.fullscreen ? system.setFullscreen() : system.setWindowSize(p.size);
    // Full screen may take effect only when the window system answers;
    // the planned size is what the window will have.
    if (done && p.size.width > 0 && p.size.height > 0) return p.size;
    return system.windowSize();
}

}  // namespace vh

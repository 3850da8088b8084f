/*
 * Records opened addresses and window state in memory instead of acting on a desktop.
 */
#include "platform/system/HeadlessSystem.h"

namespace vh {

bool HeadlessSystem::openUrl(const std::string& url) {
    if (!isBrowsableAddress(url)) return false;
    opened_.push_back(url);
    return true;
}

bool HeadlessSystem::setWindowSize(Size size) {
    // A refused size leaves both window_ and fullscreen_ as they were.
    if (size.width <= 0 || size.height <= 0) return false;
    window_ = size;
    fullscreen_ = false;
    return true;
}

bool HeadlessSystem::setFullscreen() {
    window_ = screen_;
    fullscreen_ = true;
    return true;
}

}  // namespace vh

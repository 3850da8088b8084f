#pragma once

#include <functional>

namespace vh {

// What the window system tells the application as a whole: the user closed
// the window or asked to quit; the application came to the front or went to
// the back (GPU drawing stops while inactive); the window lost what it showed
// (exposed again, resized, restored) and needs a new picture.
struct AppEvents {
    std::function<void()> onQuit;
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
    std::function<void()> onExpose;
};

}  // namespace vh

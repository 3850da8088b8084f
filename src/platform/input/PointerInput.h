#pragma once

#include <cstdint>

#include "platform/display/Point.h"

namespace vh {

// One step of the pointer stream: mouse and touch alike, in window pixels.
struct PointerInput {
    enum class Kind : uint8_t { Down, Move, Up, Cancel };
    Kind kind = Kind::Move;
    // 0 for the mouse, another number per finger.
    int64_t id = 0;
    Point position;
};

// A key press as the stage hears it.
struct KeyInput {
    int32_t keyCode = 0;
    uint16_t mods = 0;
};

}  // namespace vh

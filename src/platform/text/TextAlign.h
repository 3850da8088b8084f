/*
 * Horizontal and vertical text placement as one-byte enums, zero being Left and Top.
 */
#pragma once

#include <cstdint>

namespace vh {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Center, Bottom };

}  // namespace vh

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/TextAlign.h"

namespace vh {

// The look of a stretch of text, every field decided.
struct TextStyle {
    std::string font;
    float size = 12;
    uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    HAlign align = HAlign::Left;

    bool operator==(const TextStyle&) const = default;
};

// A text format of the classic layer: each field that is set overrides the
// style it is applied to; unset fields (a format without a colour of its own)
// leave the field's value in force.
struct TextFormat {
    std::optional<std::string> font;
    std::optional<float> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<HAlign> align;

    void applyTo(TextStyle& style) const {
        if (font) style.font = *font;
        if (size) style.size = *size;
        if (color) style.color = *color;
        if (bold) style.bold = *bold;
        if (italic) style.italic = *italic;
        if (underline) style.underline = *underline;
        if (align) style.align = *align;
    }
};

}  // namespace vh

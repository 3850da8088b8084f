#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vh {

// One glyph of a bitmap font: where it lies in its atlas page and how it is
// placed relative to the pen (all in the font's own pixels).
struct BitmapGlyph {
    char32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

// A bitmap font as its XML glyph description gives it. Every field is valid
// whatever the description held: the reader clamps and fills in.
struct BitmapFont {
    std::string face;
    // The glyph size the font was made for.
    int size = 0;
    int lineHeight = 0;
    // Distance from the top of a line to the baseline.
    int base = 0;
    // Atlas page size, used to turn glyph rectangles into texture coordinates.
    int scaleW = 1, scaleH = 1;
    std::vector<std::string> pages;
    std::unordered_map<char32_t, BitmapGlyph> glyphs;
    std::unordered_map<uint64_t, int> kernings;

    const BitmapGlyph* glyph(char32_t id) const {
        auto it = glyphs.find(id);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    int kerning(char32_t first, char32_t second) const {
        auto it = kernings.find(kernKey(first, second));
        return it == kernings.end() ? 0 : it->second;
    }
    static uint64_t kernKey(char32_t first, char32_t second) {
        return (static_cast<uint64_t>(first) << 32) | second;
    }
};

// Reads a bitmap-font glyph description in its XML form. Missing attributes take
// neutral values, out-of-range ones are clamped, glyphs that cannot be placed
// are dropped; the result is empty only when the text is not XML or has no
// <font> element.
std::optional<BitmapFont> parseBitmapFont(std::string_view xml);

}  // namespace vh

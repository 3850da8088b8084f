#pragma once

#include <string_view>
#include <vector>

#include "platform/text/BitmapFont.h"
#include "platform/text/TextAlign.h"

namespace vh {

struct BitmapTextOptions {
    // The box the text is laid out in; 0 means unbounded on that side (no
    // wrapping, no alignment on that axis).
    float width = 0;
    float height = 0;
    // Size to draw at; 0 draws at the font's own glyph size.
    float fontSize = 0;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool kerning = true;
};

// One glyph quad in box coordinates with its atlas rectangle in texture
// coordinates.
struct PlacedGlyph {
    char32_t id = 0;
    float x = 0, y = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int page = 0;
};

struct BitmapTextLine {
    float x = 0, y = 0, width = 0;
};

struct BitmapTextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<BitmapTextLine> lines;
    // The measured text: the widest line's advance and the lines' total
    // height, placed where the alignment put them.
    float boundsX = 0, boundsY = 0, textWidth = 0, textHeight = 0;
};

// Lays out UTF-8 text with a bitmap font: line breaks at "\n", greedy word
// wrapping at the box width (a word wider than the box is broken between
// letters), kerning, line height and alignment in the box. A letter the font
// lacks is drawn as "?" when the font has it, and skipped otherwise.
BitmapTextLayout layoutBitmapText(const BitmapFont& font, std::string_view text,
                                  const BitmapTextOptions& options);

}  // namespace vh

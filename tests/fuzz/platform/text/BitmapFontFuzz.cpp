// Any font description must give a font whose glyph rectangles lie inside
// the atlas and that lays text out without reading outside it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/BitmapFont.h"
#include "platform/text/BitmapTextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto font = vh::parseBitmapFont(text);
    if (!font) return 0;
    if (font->scaleW < 1 || font->scaleH < 1 || font->pages.empty()) std::abort();
    for (const auto& [id, g] : font->glyphs) {
        if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0) std::abort();
        if (g.x + g.width > font->scaleW || g.y + g.height > font->scaleH) std::abort();
        if (g.page < 0 || static_cast<size_t>(g.page) >= font->pages.size()) std::abort();
    }
    vh::BitmapTextOptions o;
    o.width = 50;
    o.height = 20;
    o.hAlign = vh::HAlign::Center;
    const auto layout = vh::layoutBitmapText(*font, "AV Wa\xC3\xB1o\n\xE2\x88\x9E 12", o);
    for (const auto& p : layout.glyphs)
        if (p.u0 < 0 || p.u1 > 1 || p.v0 < 0 || p.v1 > 1) std::abort();
    return 0;
}

#include "platform/text/BitmapFont.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>

namespace vh {

namespace {

// Limits that keep a hostile description from making us allocate or compute
// absurd amounts; real fonts are far inside them.
constexpr int kMaxDimension = 16384;
constexpr int kMaxPages = 64;
constexpr size_t kMaxGlyphs = 65536;
constexpr size_t kMaxKernings = 262144;
constexpr long kMaxCodePoint = 0x10FFFF;

// An integer attribute, clamped to [lo, hi]; `fallback` when it is missing or
// not a number.
int intAttr(const pugi::xml_node& n, const char* name, int fallback, int lo, int hi) {
    const pugi::xml_attribute a = n.attribute(name);
    const char* text = a.value();
    char* end = nullptr;
    double v = a ? std::strtod(text, &end) : 0;
    if (!a || end == text || v != v) v = fallback;
    if (v <= lo) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(v);
}

// A code point attribute; -1 when missing or not a whole number.
long long codePointAttr(const pugi::xml_node& n, const char* name) {
    const pugi::xml_attribute a = n.attribute(name);
    if (!a) return -1;
    const char* text = a.value();
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > kMaxCodePoint) return -1;
    return v;
}

}  // namespace

std::optional<BitmapFont> parseBitmapFont(std::string_view xml) {
    pugi::xml_document doc;
    const auto res =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!res) return std::nullopt;
    const pugi::xml_node root = doc.child("font");
    if (!root) return std::nullopt;

    BitmapFont f;
    const pugi::xml_node info = root.child("info");
    f.face = info.attribute("face").as_string();
    f.size = std::abs(intAttr(info, "size", 0, -kMaxDimension, kMaxDimension));

    const pugi::xml_node common = root.child("common");
    f.lineHeight = intAttr(common, "lineHeight", 0, 0, kMaxDimension);
    f.base = intAttr(common, "base", 0, 0, kMaxDimension);
    f.scaleW = intAttr(common, "scaleW", 1, 1, kMaxDimension);
    f.scaleH = intAttr(common, "scaleH", 1, 1, kMaxDimension);

    for (const pugi::xml_node page : root.child("pages").children("page")) {
        const int id = intAttr(page, "id", static_cast<int>(f.pages.size()), 0, kMaxPages - 1);
        if (static_cast<size_t>(id) >= f.pages.size()) f.pages.resize(id + 1);
        f.pages[id] = page.attribute("file").as_string();
    }
    if (f.pages.empty()) f.pages.emplace_back();

    for (const pugi::xml_node c : root.child("chars").children("char")) {
        if (f.glyphs.size() >= kMaxGlyphs) break;
        const long long id = codePointAttr(c, "id");
        if (id < 0) continue;
        BitmapGlyph g;
        g.id = static_cast<char32_t>(id);
        g.page = intAttr(c, "page", 0, 0, static_cast<int>(f.pages.size()) - 1);
        // A glyph rectangle is kept inside its atlas page, so texture
        // coordinates always stay in [0, 1].
        g.x = intAttr(c, "x", 0, 0, f.scaleW);
        g.y = intAttr(c, "y", 0, 0, f.scaleH);
        g.width = intAttr(c, "width", 0, 0, f.scaleW - g.x);
        g.height = intAttr(c, "height", 0, 0, f.scaleH - g.y);
        g.xOffset = intAttr(c, "xoffset", 0, -kMaxDimension, kMaxDimension);
        g.yOffset = intAttr(c, "yoffset", 0, -kMaxDimension, kMaxDimension);
        g.xAdvance = intAttr(c, "xadvance", g.width, -kMaxDimension, kMaxDimension);
        f.glyphs[g.id] = g;
    }

    for (const pugi::xml_node k : root.child("kernings").children("kerning")) {
        if (f.kernings.size() >= kMaxKernings) break;
        const long long a = codePointAttr(k, "first");
        const long long b = codePointAttr(k, "second");
        if (a < 0 || b < 0) continue;
        const int amount = intAttr(k, "amount", 0, -kMaxDimension, kMaxDimension);
        if (amount != 0)
            f.kernings[BitmapFont::kernKey(static_cast<char32_t>(a), static_cast<char32_t>(b))] =
                amount;
    }

    // A font without a line height still has to advance between lines.
    if (f.lineHeight == 0) f.lineHeight = f.size;
    if (f.size == 0) f.size = f.lineHeight;
    f.base = std::min(f.base, f.lineHeight);
    return f;
}

}  // namespace vh

/*
 * Lays text out in two passes. The first decodes the text and feeds it to a LineBuilder, which
 * places glyphs along a pen that starts at 0 on each line and decides where lines end. The second
 * knows every line's width and the total height, so it can align the lines in the box and turn the
 * glyphs into quads with texture coordinates. The items in between point into the font's glyph
 * table, but the finished layout holds copies and does not need the font.
 */
#include "platform/text/BitmapTextLayout.h"

#include <algorithm>

#include "platform/text/Utf8.h"

namespace vh {

namespace {

struct Item {
    const BitmapGlyph* glyph;
    float pen;  // pen position before the glyph, kerning applied
};

// A line before alignment: its pens count from the line's own left edge, already scaled.
struct PendingLine {
    std::vector<Item> items;
    float width = 0;  // advance width without trailing blanks
};

// Collects glyphs into cur_ and moves it to lines_ at each break. lastBlank_ is the index in
// cur_.items of the latest blank, or npos when the line has none, and has to be reset whenever
// cur_ is replaced.
class LineBuilder {
  public:
    LineBuilder(const BitmapFont& font, float scale, const BitmapTextOptions& o)
        : font_(font), scale_(scale), opt_(o) {}

    void add(char32_t cp) {
        // From here on the glyph's own id counts, so a letter replaced by "?" is also kerned as
        // "?".
        const BitmapGlyph* g = font_.glyph(cp);
        if (!g) g = font_.glyph(U'?');
        if (!g) return;
        float kern = 0;
        if (opt_.kerning && !cur_.items.empty())
            kern = font_.kerning(cur_.items.back().glyph->id, g->id) * scale_;
        const float advance = g->xAdvance * scale_;
        const bool blank = cp == U' ' || cp == U'\t';
        // A blank never wraps; it may hang over the edge, as it adds nothing to the line's width.
        // An empty line never wraps either, so a glyph wider than the box still gets placed
        // instead of producing empty lines.
        if (!blank && opt_.wordWrap && opt_.width > 0 && !cur_.items.empty() &&
            pen_ + kern + advance > opt_.width) {
            wrap();
            kern = 0;
        }
        cur_.items.push_back({g, pen_ + kern});
        pen_ += kern + advance;
        if (blank) {
            lastBlank_ = cur_.items.size() - 1;
        } else {
            cur_.width = pen_;
        }
    }

    void hardBreak() {
        lines_.push_back(std::move(cur_));
        cur_ = {};
        pen_ = 0;
        lastBlank_ = npos;
    }

    std::vector<PendingLine> finish() {
        // The last line has no break of its own. This also means that empty text yields one empty
        // line, with a full line's height.
        hardBreak();
        return std::move(lines_);
    }

  private:
    static constexpr size_t npos = static_cast<size_t>(-1);

    // Moves the last word to a new line (or, with no blank to break at, only
    // the letter that overflowed).
    void wrap() {
        PendingLine next;
        if (lastBlank_ != npos) {
            // Shift is where the last word begins. With advances of 10 and a width of 45, the "d"
            // of "ab cde" overflows at pen 40: "c" moves from 30 to 0, the pen drops to 10 and
            // "ab" keeps width 20. If the blank is the last item, shift is the whole pen and the
            // new line starts empty.
            const float shift =
                lastBlank_ + 1 < cur_.items.size() ? cur_.items[lastBlank_ + 1].pen : pen_;
            for (size_t k = lastBlank_ + 1; k < cur_.items.size(); ++k) {
                Item it = cur_.items[k];
                it.pen -= shift;
                next.items.push_back(it);
            }
            cur_.items.resize(lastBlank_ + 1);
            // Trailing blanks do not count towards the wrapped line's width.
            float w = 0;
            for (const Item& it : cur_.items)
                if (it.glyph->id != U' ' && it.glyph->id != U'\t')
                    w = it.pen + it.glyph->xAdvance * scale_;
            cur_.width = w;
            pen_ -= shift;
        } else {
            pen_ = 0;
        }
        lines_.push_back(std::move(cur_));
        cur_ = std::move(next);
        cur_.width = pen_;
        lastBlank_ = npos;
    }

    const BitmapFont& font_;
    float scale_;
    const BitmapTextOptions& opt_;
    std::vector<PendingLine> lines_;
    PendingLine cur_;
    float pen_ = 0;
    size_t lastBlank_ = npos;
};

}  // namespace

BitmapTextLayout layoutBitmapText(const BitmapFont& font, std::string_view text,
                                  const BitmapTextOptions& options) {
    // A 12 pixel font drawn at size 24 gets scale 2.
    const float scale = options.fontSize > 0 && font.size > 0 ? options.fontSize / font.size : 1.f;
    LineBuilder builder(font, scale, options);
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = utf8::decode(text, i);
        // Dropped so that "\r\n" makes one break, not two.
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            builder.hardBreak();
            continue;
        }
        builder.add(cp);
    }
    std::vector<PendingLine> lines = builder.finish();

    BitmapTextLayout out;
    const float lineH = font.lineHeight * scale;
    out.textHeight = lineH * static_cast<float>(lines.size());
    float top = 0;
    if (options.height > 0) {
        // Text taller than the box gets a negative top when centred or bottom-aligned: 120 in a
        // box of 100, centred, starts at -10.
        if (options.vAlign == VAlign::Center) top = (options.height - out.textHeight) / 2;
        if (options.vAlign == VAlign::Bottom) top = options.height - out.textHeight;
    }
    out.boundsY = top;
    // Starts at the right edge so that the minimum over the lines finds the leftmost one.
    out.boundsX = lines.empty() ? 0 : options.width;
    const float invW = 1.f / static_cast<float>(font.scaleW);
    const float invH = 1.f / static_cast<float>(font.scaleH);
    for (size_t li = 0; li < lines.size(); ++li) {
        const PendingLine& l = lines[li];
        float left = 0;
        if (options.width > 0) {
            if (options.hAlign == HAlign::Center) left = (options.width - l.width) / 2;
            if (options.hAlign == HAlign::Right) left = options.width - l.width;
        }
        const float y = top + lineH * static_cast<float>(li);
        out.lines.push_back({left, y, l.width});
        out.textWidth = std::max(out.textWidth, l.width);
        out.boundsX = std::min(out.boundsX, left);
        for (const Item& it : l.items) {
            const BitmapGlyph& g = *it.glyph;
            // A glyph without area, such as a usual space, needs no quad; its advance is already
            // in the pens that follow.
            if (g.width == 0 || g.height == 0) continue;
            PlacedGlyph p;
            p.id = g.id;
            p.x = left + it.pen + g.xOffset * scale;
            p.y = y + g.yOffset * scale;
            p.width = g.width * scale;
            p.height = g.height * scale;
            p.u0 = g.x * invW;
            p.v0 = g.y * invH;
            p.u1 = (g.x + g.width) * invW;
            p.v1 = (g.y + g.height) * invH;
            p.page = g.page;
            out.glyphs.push_back(p);
        }
    }
    if (options.width <= 0) out.boundsX = 0;
    return out;
}

}  // namespace vh

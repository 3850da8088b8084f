#include "platform/classic/TextField.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL_keycode.h>

#include "platform/classic/Canvas.h"
#include "platform/classic/TextInputService.h"
#include "platform/classic/TrueTypeFonts.h"
#include "platform/classic/TrueTypeLibrary.h"
#include "platform/text/Utf8.h"

namespace vh {

namespace {

TTF_Font* fontFor(TrueTypeFonts& fonts, const TextStyle& s, float scale) {
    const int px = static_cast<int>(std::lround(s.size * scale));
    return fonts.font(s.font, std::max(1, px), s.bold, s.italic, s.underline);
}

// The library's functions, for a font it opened (so it is there).
const TrueTypeLibrary& ttf() {
    return *TrueTypeLibrary::get();
}

struct Metrics {
    float ascent, lineSkip;
};

Metrics metricsOf(TrueTypeFonts& fonts, const TextStyle& s, float scale) {
    if (TTF_Font* f = fontFor(fonts, s, scale))
        return {ttf().fontAscent(f) / scale, ttf().fontLineSkip(f) / scale};
    return {s.size * 0.8f, s.size * 1.2f};
}

struct Token {
    std::string text;
    size_t style;
    bool blank = false;
    bool lineBreak = false;
    size_t at = 0;
};

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0xA0;
}

}  // namespace

namespace {

// The width of a text in a font already found for its style at that scale.
float widthIn(TrueTypeFonts& fonts, TTF_Font* font, std::string_view text, const TextStyle& style,
              float scale) {
    if (text.empty()) return 0;
    if (const auto w = fonts.widthOf(font, text)) return static_cast<float>(*w) / scale;
    return static_cast<float>(utf8::length(text)) * style.size * 0.6f;
}

}  // namespace

float measureText(TrueTypeFonts& fonts, std::string_view text, const TextStyle& style,
                  float scale) {
    if (text.empty()) return 0;
    return widthIn(fonts, fontFor(fonts, style, scale), text, style, scale);
}

std::vector<TextLine> layoutStyledText(TrueTypeFonts& fonts, const std::vector<StyledRun>& runs,
                                       const TextStyle& base, float wrapWidth, float alignWidth,
                                       float scale) {
    scale = std::clamp(scale, 0.05f, 16.f);
    std::vector<TextStyle> styles;
    std::vector<Token> tokens;
    size_t runStart = 0;
    for (const StyledRun& r : runs) {
        styles.push_back(r.style);
        const size_t si = styles.size() - 1;
        Token cur{"", si};
        auto push = [&] {
            if (!cur.text.empty() || cur.lineBreak) tokens.push_back(cur);
            cur = Token{"", si};
        };
        for (size_t i = 0; i < r.text.size();) {
            const size_t start = i;
            const char32_t c = utf8::decode(r.text, i);
            if (c == U'\n') {
                push();
                cur.lineBreak = true;
                cur.at = runStart + start;
                push();
                continue;
            }
            const bool blank = isBlank(c);
            if (!cur.text.empty() && cur.blank != blank) push();
            if (cur.text.empty()) cur.at = runStart + start;
            cur.blank = blank;
            cur.text.append(r.text, start, i - start);
        }
        push();
        runStart += r.text.size();
    }

    std::vector<TextLine> lines(1);
    float pen = 0;
    bool wrappedLine = false;
    // Without wrapping nothing needs the pen while a piece grows, so a grown
    // piece is measured once when it is complete: measuring it again for each
    // word made a long unwrapped line cost the square of its length.
    bool unmeasured = false;
    auto settle = [&] {
        if (!unmeasured) return;
        unmeasured = false;
        TextPiece& p = lines.back().pieces.back();
        p.width = measureText(fonts, p.text, p.style, scale);
        pen = p.x + p.width;
    };
    auto addPiece = [&](const std::string& text, size_t si, size_t at) {
        TextLine& l = lines.back();
        if (!l.pieces.empty() && l.pieces.back().style == styles[si] &&
            l.pieces.back().start + l.pieces.back().text.size() == at) {
            TextPiece& p = l.pieces.back();
            p.text += text;
            if (wrapWidth > 0) {
                p.width = measureText(fonts, p.text, p.style, scale);
                pen = p.x + p.width;
            } else {
                unmeasured = true;
            }
        } else {
            settle();
            const float w = measureText(fonts, text, styles[si], scale);
            l.pieces.push_back({text, styles[si], pen, w, at});
            pen += w;
        }
    };
    auto newLine = [&](bool wrapped, size_t at) {
        settle();
        lines.emplace_back();
        lines.back().start = at;
        pen = 0;
        wrappedLine = wrapped;
    };
    for (const Token& t : tokens) {
        if (t.lineBreak) {
            newLine(false, t.at + 1);
            continue;
        }
        if (t.blank) {
            // The blanks a line was wrapped at do not start the next one.
            if (!(wrappedLine && lines.back().pieces.empty())) addPiece(t.text, t.style, t.at);
            continue;
        }
        // Only wrapping needs a word's width before it is placed.
        const float w = wrapWidth > 0 ? measureText(fonts, t.text, styles[t.style], scale) : 0.f;
        if (wrapWidth > 0 && pen > 0 && pen + w > wrapWidth) newLine(true, t.at);
        if (wrapWidth > 0 && w > wrapWidth) {
            // A word wider than the line: as many letters as fit on each line.
            std::string part;
            size_t partAt = t.at;
            for (size_t i = 0; i < t.text.size();) {
                const size_t start = i;
                utf8::decode(t.text, i);
                const std::string letter = t.text.substr(start, i - start);
                if (pen + measureText(fonts, part + letter, styles[t.style], scale) > wrapWidth &&
                    (!part.empty() || pen > 0)) {
                    if (!part.empty()) addPiece(part, t.style, partAt);
                    part.clear();
                    partAt = t.at + start;
                    newLine(true, partAt);
                }
                part += letter;
            }
            if (!part.empty()) addPiece(part, t.style, partAt);
            continue;
        }
        addPiece(t.text, t.style, t.at);
    }
    settle();

    float y = 0;
    const Metrics baseM = metricsOf(fonts, base, scale);
    for (TextLine& l : lines) {
        float asc = 0, skip = 0;
        float width = 0;
        for (const TextPiece& p : l.pieces) {
            const Metrics m = metricsOf(fonts, p.style, scale);
            asc = std::max(asc, m.ascent);
            skip = std::max(skip, m.lineSkip);
            // Blanks at the end of a line take no room.
            bool allBlank = true;
            for (char ch : p.text) allBlank = allBlank && (ch == ' ' || ch == '\t');
            if (!allBlank) width = p.x + p.width;
        }
        if (l.pieces.empty()) asc = baseM.ascent, skip = baseM.lineSkip;
        l.y = y, l.ascent = asc, l.height = skip, l.width = width;
        l.end = l.pieces.empty() ? l.start : l.pieces.back().start + l.pieces.back().text.size();
        y += skip;
        const HAlign align = l.pieces.empty() ? base.align : l.pieces.front().style.align;
        float shift = 0;
        if (alignWidth > 0 && align == HAlign::Center) shift = (alignWidth - width) / 2;
        if (alignWidth > 0 && align == HAlign::Right) shift = alignWidth - width;
        for (TextPiece& p : l.pieces) p.x += shift;
        l.left = shift;
    }
    return lines;
}

TextField::TextField(std::shared_ptr<TrueTypeFonts> fonts) : fonts_(std::move(fonts)) {}

void TextField::changed() {
    measured_ = false;
    imageValid_ = false;
    invalidateCache();
}

void TextField::redraw() {
    imageValid_ = false;
    invalidateCache();
}

void TextField::setBoxSize(float w, float h) {
    const float oldW = boxW_;
    boxW_ = std::max(0.f, std::isfinite(w) ? w : 0.f);
    boxH_ = std::max(0.f, std::isfinite(h) ? h : 0.f);
    // The lines depend on the width alone: a label sized to its text's
    // height keeps the layout it was measured with.
    if (boxW_ == oldW) {
        redraw();
    } else {
        changed();
    }
}

void TextField::setDefaultTextFormat(const TextFormat& f) {
    f.applyTo(base_);
    // The layout reads the format (an empty line's height, an input field's
    // text); the picture stays until the text changes, as it always did.
    measured_ = false;
}

void TextField::setTextFormat(const TextFormat& f) {
    f.applyTo(base_);
    for (StyledRun& r : runs_) f.applyTo(r.style);
    changed();
}

void TextField::setTextColor(uint32_t rgb) {
    base_.color = rgb & 0xFFFFFF;
    for (StyledRun& r : runs_) r.style.color = base_.color;
    changed();
}

void TextField::setText(const std::string& text) {
    selAnchor_ = selCaret_ = 0;
    runs_.clear();
    const std::string clean = utf8::sanitize(text);
    if (!clean.empty()) runs_.push_back({clean, base_});
    changed();
}

void TextField::setHtmlText(const std::string& html) {
    selAnchor_ = selCaret_ = 0;
    runs_ = parseHtmlText(html, base_);
    changed();
}

void TextField::setSelectable(bool s) {
    selectable_ = s;
    if (!s) clearSelection();
}

void TextField::setWordWrap(bool w) {
    wordWrap_ = w;
    changed();
}

void TextField::setMultiline(bool m) {
    multiline_ = m;
    changed();
}

std::vector<StyledRun> TextField::shownRuns() const {
    std::vector<StyledRun> runs = drawnRuns();
    if (!multiline_)
        for (StyledRun& r : runs) std::replace(r.text.begin(), r.text.end(), '\n', ' ');
    return runs;
}

const std::vector<TextLine>& TextField::lines() {
    if (!measured_) {
        lines_ = fonts_ ? layoutStyledText(*fonts_, shownRuns(), base_, layoutWidth(), alignWidth())
                        : std::vector<TextLine>{};
        measured_ = true;
    }
    return lines_;
}

float TextField::textWidth() {
    float w = 0;
    for (const TextLine& l : lines()) w = std::max(w, l.width);
    return w;
}

float TextField::textHeight() {
    const auto& ls = lines();
    return ls.empty() ? 0 : ls.back().y + ls.back().height;
}

int TextField::numLines() {
    return static_cast<int>(lines().size());
}

void TextField::draw(Painter& painter, const RenderState& state) {
    if (!fonts_) return;
    const float scale = std::clamp(std::hypot(state.matrix.c, state.matrix.d), 0.05f, 16.f);
    if (!imageValid_ || imageScale_ != scale) {
        // At scale 1 the picture's layout is the one kept for measuring.
        std::vector<TextLine> scaled;
        if (scale != 1)
            scaled =
                layoutStyledText(*fonts_, shownRuns(), base_, layoutWidth(), alignWidth(), scale);
        const std::vector<TextLine>& drawn = scale == 1 ? lines() : scaled;
        // The picture covers the box only as far as the text reaches, so a
        // huge box with a short text costs a short text's memory.
        float right = 0, bottom = 0;
        for (const TextLine& l : drawn) {
            bottom = l.y + l.height - scrollY();
            for (const TextPiece& p : l.pieces) right = std::max(right, p.x + p.width);
        }
        const float usedW = std::min(boxW_, right + 2 * kGutter + 2);
        const float usedH = std::min(boxH_, bottom + 2 * kGutter + 2);
        image_ = BitmapData(static_cast<int>(std::ceil(std::max(0.f, usedW) * scale)),
                            static_cast<int>(std::ceil(std::max(0.f, usedH) * scale)));
        // The picture may have been made smaller than asked (its sides are
        // capped): glyphs are cut at its real edges, never written past them.
        const int w = image_.width(), h = image_.height();
        for (const TextLine& l : drawn) {
            for (const TextPiece& p : l.pieces) {
                TTF_Font* f = fontFor(*fonts_, p.style, scale);
                if (!f || p.text.empty()) continue;
                const SDL_Color col{static_cast<Uint8>(p.style.color >> 16),
                                    static_cast<Uint8>(p.style.color >> 8),
                                    static_cast<Uint8>(p.style.color), 255};
                SDL_Surface* raw = ttf().renderUtf8Blended(f, p.text.c_str(), col);
                if (!raw) continue;
                // The library renders blended text as ARGB words; only another
                // format is converted first.
                SDL_Surface* s = raw;
                if (raw->format->format != SDL_PIXELFORMAT_ARGB8888) {
                    s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                    SDL_FreeSurface(raw);
                    if (!s) continue;
                }
                const float pieceAscent = ttf().fontAscent(f) / scale;
                const int ox = static_cast<int>(std::lround((kGutter + p.x - scrollX()) * scale));
                const int oy = static_cast<int>(
                    std::lround((kGutter + l.y - scrollY() + l.ascent - pieceAscent) * scale));
                // Only the part of the glyphs inside the picture is visited.
                const int x0 = std::max(0, -ox), x1 = std::min(s->w, w - ox);
                const int y0 = std::max(0, -oy), y1 = std::min(s->h, h - oy);
                SDL_LockSurface(s);
                for (int y = y0; y < y1 && x0 < x1; ++y) {
                    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
                    uint8_t* out = image_.pixel(ox + x0, oy + y);
                    for (int x = x0; x < x1; ++x, out += 4) {
                        uint32_t px;
                        std::memcpy(&px, row + x * 4, 4);
                        const uint32_t alpha = px >> 24;
                        if (alpha == 0) continue;
                        const float a = static_cast<float>(alpha) / 255.f;
                        blendPixel(out, static_cast<float>((px >> 16) & 0xFF) / 255.f * a,
                                   static_cast<float>((px >> 8) & 0xFF) / 255.f * a,
                                   static_cast<float>(px & 0xFF) / 255.f * a, a, BlendMode::Normal);
                    }
                }
                SDL_UnlockSurface(s);
                SDL_FreeSurface(s);
            }
        }
        imageScale_ = scale;
        imageValid_ = true;
    }
    drawWithEffects(*this, painter, state, [this, scale](Painter& p, const RenderState& s) {
        drawSelection(p, s);
        if (auto* canvas = dynamic_cast<Canvas*>(&p)) {
            canvas->drawBitmap(image_, {0, 0, image_.width() / scale, image_.height() / scale}, s,
                               false);
        }
        drawOverlay(p, s);
    });
}

std::string TextField::shownText() const {
    std::string out;
    for (const StyledRun& r : drawnRuns()) out += r.text;
    return out;
}

void TextField::applySelection(size_t anchor, size_t caret) {
    const std::string shown = shownText();
    selAnchor_ = utf8::floorBoundary(shown, anchor);
    selCaret_ = utf8::floorBoundary(shown, caret);
    invalidateCache();  // only the highlight changes
}

void TextField::select(size_t anchor, size_t caret, bool keepColumn) {
    if (!keepColumn) goalX_.reset();
    applySelection(anchor, caret);
}

void TextField::clearSelection() {
    if (!hasSelection()) return;
    const size_t at = shownCaret();
    select(at, at);
}

void TextField::selectAllText() {
    if (selectsText()) select(0, shownText().size());
}

std::string TextField::selectedText() {
    // The shown text of a plain field is its text, a break shown as a blank
    // still copied as a break.
    const std::string t = text();
    const size_t from = std::min({shownAnchor(), shownCaret(), t.size()});
    const size_t to = std::min(std::max(shownAnchor(), shownCaret()), t.size());
    return t.substr(from, to - from);
}

void TextField::pressAt(Point local, bool extend) {
    if (!selectsText()) return;
    const size_t at = offsetAt(local);
    select(extend ? shownAnchor() : at, at);
}

void TextField::dragTo(Point local) {
    if (selectsText()) select(shownAnchor(), offsetAt(local));
}

void TextField::selectWordAt(Point local) {
    if (!selectsText()) return;
    const auto [from, to] = utf8::wordBounds(shownText(), offsetAt(local));
    select(from, to);
}

size_t TextField::lineOf(size_t offset) {
    const auto& ls = lines();
    size_t i = 0;
    // The last line starting at or before the offset: a caret at a wrap
    // point stands at the start of the next line.
    while (i + 1 < ls.size() && ls[i + 1].start <= offset) ++i;
    return i;
}

float TextField::xOnLine(const TextLine& line, size_t offset) {
    if (line.pieces.empty() || !fonts_) return line.left;
    if (offset <= line.pieces.front().start) return line.pieces.front().x;
    for (const TextPiece& p : line.pieces) {
        if (offset > p.start + p.text.size()) continue;
        return p.x +
               measureText(*fonts_, std::string_view(p.text).substr(0, offset - p.start), p.style);
    }
    const TextPiece& last = line.pieces.back();
    return last.x + last.width;
}

size_t TextField::lastCaretOnLine(size_t index) {
    const auto& ls = lines();
    const TextLine& l = ls[index];
    // On a wrapped line the end is the next line's start, where a caret
    // would show on the next line; the last place on this one is a letter
    // before it.
    if (index + 1 < ls.size() && ls[index + 1].start == l.end && l.end > l.start) {
        std::string joined;
        for (const TextPiece& p : l.pieces) joined += p.text;
        return l.start + utf8::prevBoundary(joined, l.end - l.start);
    }
    return l.end;
}

size_t TextField::offsetOnLine(size_t index, float x) {
    const TextLine& line = lines()[index];
    size_t best = line.start;
    float bestDist = std::abs(x - xOnLine(line, line.start));
    if (!fonts_) return best;
    const size_t last = lastCaretOnLine(index);
    for (const TextPiece& p : line.pieces) {
        // The letter boundaries a caret may take in this piece.
        std::vector<size_t> ends;
        ends.reserve(p.text.size());
        for (size_t i = 0; i < p.text.size();) {
            utf8::decode(p.text, i);
            if (p.start + i > last) break;
            ends.push_back(i);
        }
        // One font for the whole piece: the halving measures it many times.
        TTF_Font* font = fontFor(*fonts_, p.style, 1);
        auto xAt = [&](size_t i) {
            return p.x + widthIn(*fonts_, font, std::string_view(p.text).substr(0, i), p.style, 1);
        };
        // Places grow along the piece, so the nearest is the first one past x
        // or the one before it; halving finds them without measuring every
        // letter of a long line.
        size_t lo = 0, hi = ends.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (xAt(ends[mid]) > x)
                hi = mid;
            else
                lo = mid + 1;
        }
        for (size_t k = lo > 0 ? lo - 1 : 0; k <= lo && k < ends.size(); ++k) {
            const float d = std::abs(x - xAt(ends[k]));
            if (d < bestDist) bestDist = d, best = p.start + ends[k];
        }
    }
    return best;
}

float TextField::xOfOffset(size_t offset) {
    const auto& ls = lines();
    if (ls.empty()) return 0;
    return xOnLine(ls[lineOf(offset)], offset);
}

size_t TextField::offsetAt(Point local) {
    const auto& ls = lines();
    if (ls.empty()) return 0;
    const float y = local.y - kGutter + scrollY();
    size_t i = 0;
    while (i + 1 < ls.size() && y >= ls[i].y + ls[i].height) ++i;
    return offsetOnLine(i, local.x - kGutter + scrollX());
}

Rect TextField::caretRect(size_t offset) {
    const auto& ls = lines();
    if (ls.empty()) return {kGutter, kGutter, 1, base_.size * 1.2f};
    const TextLine& l = ls[lineOf(offset)];
    return {kGutter + xOnLine(l, offset) - scrollX(), kGutter + l.y - scrollY(), 1, l.height};
}

bool TextField::navigationKey(int32_t key, uint16_t mods, Clipboard* clipboard) {
    if (!selectsText()) return false;
    const bool shift = (mods & KMOD_SHIFT) != 0;
    const bool command = (mods & (KMOD_CTRL | KMOD_GUI)) != 0;
    const std::string shown = shownText();
    const size_t caret = shownCaret(), anchor = shownAnchor();
    const size_t from = std::min(caret, anchor), to = std::max(caret, anchor);
    auto moveTo = [&](size_t at, bool keepColumn = false) {
        select(shift ? anchor : at, at, keepColumn);
    };
    const auto& ls = lines();
    const TextLine* line = ls.empty() ? nullptr : &ls[lineOf(caret)];
    switch (key) {
        case SDLK_LEFT:
            moveTo(from != to && !shift ? from : utf8::prevBoundary(shown, caret));
            return true;
        case SDLK_RIGHT:
            moveTo(from != to && !shift ? to : utf8::nextBoundary(shown, caret));
            return true;
        case SDLK_HOME:
            moveTo(line ? line->start : 0);
            return true;
        case SDLK_END:
            moveTo(line ? lastCaretOnLine(static_cast<size_t>(line - ls.data())) : shown.size());
            return true;
        case SDLK_UP:
        case SDLK_DOWN: {
            const float goal = goalX_ ? *goalX_ : xOfOffset(caret);
            const size_t index = line ? static_cast<size_t>(line - ls.data()) : 0;
            size_t at;
            if (key == SDLK_UP)
                at = index == 0 ? 0 : offsetOnLine(index - 1, goal);
            else
                at = !line || index + 1 >= ls.size() ? shown.size() : offsetOnLine(index + 1, goal);
            moveTo(at, true);
            goalX_ = goal;
            return true;
        }
        default:
            break;
    }
    if (!command) return false;
    if (key == SDLK_a) {
        selectAllText();
        return true;
    }
    if (key == SDLK_c) {
        // A password never leaves its field.
        if (from != to && mayCopy() && clipboard) clipboard->setText(selectedText());
        return true;
    }
    return false;
}

void TextField::drawSelection(Painter& painter, const RenderState& state) {
    if (!showsSelection() || !hasSelection()) return;
    const size_t from = std::min(shownAnchor(), shownCaret());
    const size_t to = std::max(shownAnchor(), shownCaret());
    const auto& ls = lines();
    for (size_t i = 0; i < ls.size(); ++i) {
        const TextLine& l = ls[i];
        const size_t lineEnd = i + 1 < ls.size() ? ls[i + 1].start : l.end;
        if (to <= l.start || from >= std::max(lineEnd, l.start + 1)) continue;
        const float x0 = xOnLine(l, std::max(from, l.start));
        float x1 = xOnLine(l, std::min(to, l.end));
        // A selected line break shows as a little room past the line's end.
        if (to > l.end && i + 1 < ls.size()) x1 += base_.size * 0.3f;
        const float top = kGutter + l.y - scrollY();
        // Cut to the box, as the text is: outside it the highlight would
        // cover its neighbours, where the layer tracks no change of it.
        const float left = std::max(0.f, kGutter + x0 - scrollX());
        const float right = std::min(boxW_, kGutter + x1 - scrollX());
        const float high = std::max(0.f, top);
        const float low = std::min(boxH_, top + l.height);
        if (right <= left || low <= high) continue;
        DrawQuad q = Painter::quadFor({left, high, right - left, low - high}, state);
        q.color = kSelectionColor;
        q.alpha = 0.45f;
        painter.drawQuad(q);
    }
}

}  // namespace vh

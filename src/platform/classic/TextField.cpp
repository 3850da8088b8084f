#include "platform/classic/TextField.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/classic/Canvas.h"
#include "platform/classic/TrueTypeFonts.h"
#include "platform/text/Utf8.h"

namespace vh {

namespace {

TTF_Font* fontFor(TrueTypeFonts& fonts, const TextStyle& s, float scale) {
    const int px = static_cast<int>(std::lround(s.size * scale));
    return fonts.font(s.font, std::max(1, px), s.bold, s.italic, s.underline);
}

struct Metrics {
    float ascent, lineSkip;
};

Metrics metricsOf(TrueTypeFonts& fonts, const TextStyle& s, float scale) {
    if (TTF_Font* f = fontFor(fonts, s, scale))
        return {TTF_FontAscent(f) / scale, TTF_FontLineSkip(f) / scale};
    return {s.size * 0.8f, s.size * 1.2f};
}

struct Token {
    std::string text;
    size_t style;
    bool blank = false;
    bool lineBreak = false;
};

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0xA0;
}

}  // namespace

float measureText(TrueTypeFonts& fonts, const std::string& text, const TextStyle& style,
                  float scale) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_Font* f = fontFor(fonts, style, scale); f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0)
        return static_cast<float>(w) / scale;
    return static_cast<float>(utf8::length(text)) * style.size * 0.6f;
}

std::vector<TextLine> layoutStyledText(TrueTypeFonts& fonts, const std::vector<StyledRun>& runs,
                                       const TextStyle& base, float wrapWidth, float alignWidth,
                                       float scale) {
    scale = std::clamp(scale, 0.05f, 16.f);
    std::vector<TextStyle> styles;
    std::vector<Token> tokens;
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
                push();
                continue;
            }
            const bool blank = isBlank(c);
            if (!cur.text.empty() && cur.blank != blank) push();
            cur.blank = blank;
            cur.text.append(r.text, start, i - start);
        }
        push();
    }

    std::vector<TextLine> lines(1);
    float pen = 0;
    bool wrappedLine = false;
    auto addPiece = [&](const std::string& text, size_t si) {
        TextLine& l = lines.back();
        if (!l.pieces.empty() && l.pieces.back().style == styles[si]) {
            TextPiece& p = l.pieces.back();
            p.text += text;
            p.width = measureText(fonts, p.text, p.style, scale);
            pen = p.x + p.width;
        } else {
            const float w = measureText(fonts, text, styles[si], scale);
            l.pieces.push_back({text, styles[si], pen, w});
            pen += w;
        }
    };
    auto newLine = [&](bool wrapped) {
        lines.emplace_back();
        pen = 0;
        wrappedLine = wrapped;
    };
    for (const Token& t : tokens) {
        if (t.lineBreak) {
            newLine(false);
            continue;
        }
        if (t.blank) {
            // The blanks a line was wrapped at do not start the next one.
            if (!(wrappedLine && lines.back().pieces.empty())) addPiece(t.text, t.style);
            continue;
        }
        const float w = measureText(fonts, t.text, styles[t.style], scale);
        if (wrapWidth > 0 && pen > 0 && pen + w > wrapWidth) newLine(true);
        if (wrapWidth > 0 && w > wrapWidth) {
            // A word wider than the line: as many letters as fit on each line.
            std::string part;
            for (size_t i = 0; i < t.text.size();) {
                const size_t start = i;
                utf8::decode(t.text, i);
                const std::string letter = t.text.substr(start, i - start);
                if (pen + measureText(fonts, part + letter, styles[t.style], scale) > wrapWidth &&
                    (!part.empty() || pen > 0)) {
                    if (!part.empty()) addPiece(part, t.style);
                    part.clear();
                    newLine(true);
                }
                part += letter;
            }
            if (!part.empty()) addPiece(part, t.style);
            continue;
        }
        addPiece(t.text, t.style);
    }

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
        y += skip;
        const HAlign align = l.pieces.empty() ? base.align : l.pieces.front().style.align;
        float shift = 0;
        if (alignWidth > 0 && align == HAlign::Center) shift = (alignWidth - width) / 2;
        if (alignWidth > 0 && align == HAlign::Right) shift = alignWidth - width;
        for (TextPiece& p : l.pieces) p.x += shift;
    }
    return lines;
}

TextField::TextField(std::shared_ptr<TrueTypeFonts> fonts) : fonts_(std::move(fonts)) {}

void TextField::changed() {
    measured_ = false;
    imageValid_ = false;
    invalidateCache();
}

void TextField::setBoxSize(float w, float h) {
    boxW_ = std::max(0.f, std::isfinite(w) ? w : 0.f);
    boxH_ = std::max(0.f, std::isfinite(h) ? h : 0.f);
    changed();
}

void TextField::setDefaultTextFormat(const TextFormat& f) {
    f.applyTo(base_);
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
    runs_.clear();
    const std::string clean = utf8::sanitize(text);
    if (!clean.empty()) runs_.push_back({clean, base_});
    changed();
}

void TextField::setHtmlText(const std::string& html) {
    runs_ = parseHtmlText(html, base_);
    changed();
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
        lines_ = fonts_ ? layoutStyledText(*fonts_, shownRuns(), base_, layoutWidth(),
                                           std::max(0.f, boxW_ - 2 * kGutter))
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
        const auto drawn =
            layoutStyledText(*fonts_, shownRuns(), base_, layoutWidth() > 0 ? layoutWidth() : 0,
                             std::max(0.f, boxW_ - 2 * kGutter), scale);
        // The picture covers the box only as far as the text reaches, so a
        // huge box with a short text costs a short text's memory.
        float right = 0, bottom = 0;
        for (const TextLine& l : drawn) {
            bottom = l.y + l.height;
            for (const TextPiece& p : l.pieces) right = std::max(right, p.x + p.width);
        }
        const float usedW = std::min(boxW_, right + 2 * kGutter + 2);
        const float usedH = std::min(boxH_, bottom + 2 * kGutter + 2);
        const int w = static_cast<int>(std::ceil(std::max(0.f, usedW) * scale));
        const int h = static_cast<int>(std::ceil(std::max(0.f, usedH) * scale));
        image_ = BitmapData(w, h);
        for (const TextLine& l : drawn) {
            for (const TextPiece& p : l.pieces) {
                TTF_Font* f = fontFor(*fonts_, p.style, scale);
                if (!f || p.text.empty()) continue;
                const SDL_Color col{static_cast<Uint8>(p.style.color >> 16),
                                    static_cast<Uint8>(p.style.color >> 8),
                                    static_cast<Uint8>(p.style.color), 255};
                SDL_Surface* raw = TTF_RenderUTF8_Blended(f, p.text.c_str(), col);
                if (!raw) continue;
                SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(raw);
                if (!s) continue;
                const float pieceAscent = TTF_FontAscent(f) / scale;
                const int ox = static_cast<int>(std::lround((kGutter + p.x - scrollX()) * scale));
                const int oy =
                    static_cast<int>(std::lround((kGutter + l.y + l.ascent - pieceAscent) * scale));
                SDL_LockSurface(s);
                for (int y = 0; y < s->h; ++y) {
                    const int ty = oy + y;
                    if (ty < 0 || ty >= h) continue;
                    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
                    for (int x = 0; x < s->w; ++x) {
                        const int tx = ox + x;
                        if (tx < 0 || tx >= w) continue;
                        const uint8_t* px = row + x * 4;
                        const float a = px[3] / 255.f;
                        if (a <= 0) continue;
                        blendPixel(image_.pixel(tx, ty), px[0] / 255.f * a, px[1] / 255.f * a,
                                   px[2] / 255.f * a, a, BlendMode::Normal);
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
        if (auto* canvas = dynamic_cast<Canvas*>(&p)) {
            canvas->drawBitmap(image_, {0, 0, image_.width() / scale, image_.height() / scale}, s,
                               false);
        }
        drawOverlay(p, s);
    });
}

}  // namespace vh

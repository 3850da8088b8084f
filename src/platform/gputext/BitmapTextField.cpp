#include "platform/gputext/BitmapTextField.h"

#include <cmath>
#include <vector>

#include "platform/text/Utf8.h"

namespace vh {

BitmapTextField::BitmapTextField(std::shared_ptr<const FontRegistry> fonts, float width,
                                 float height, std::string text, std::string fontName,
                                 float fontSize, uint32_t color)
    : fonts_(std::move(fonts)),
      text_(utf8::sanitize(text)),
      fontName_(std::move(fontName)),
      fontSize_(std::isfinite(fontSize) && fontSize > 0 ? fontSize : 12),
      color_(color & 0xFFFFFF),
      boxW_(std::max(0.f, width)),
      boxH_(std::max(0.f, height)) {}

void BitmapTextField::setText(std::string t) {
    std::string clean = utf8::sanitize(t);
    // The same text again keeps its layout: counters and labels set on
    // every refresh need not be laid out anew.
    if (clean == text_) return;
    text_ = std::move(clean);
    changed();
}
void BitmapTextField::setFontName(std::string n) {
    fontName_ = std::move(n);
    fontKnown_ = false;
    changed();
}
void BitmapTextField::setFontSize(float s) {
    if (std::isfinite(s) && s > 0) fontSize_ = s;
    fontKnown_ = false;
    changed();
}
void BitmapTextField::setHAlign(HAlign a) {
    hAlign_ = a;
    changed();
}
void BitmapTextField::setVAlign(VAlign a) {
    vAlign_ = a;
    changed();
}
void BitmapTextField::setKerning(bool k) {
    kerning_ = k;
    changed();
}
void BitmapTextField::setWordWrap(bool w) {
    wordWrap_ = w;
    changed();
}
void BitmapTextField::setAutoSizeVertical(bool on) {
    autoSizeV_ = on;
    changed();
}
void BitmapTextField::setBoxSize(float w, float h) {
    boxW_ = std::isfinite(w) ? std::max(0.f, w) : 0;
    boxH_ = std::isfinite(h) ? std::max(0.f, h) : 0;
    changed();
}

const RegisteredFont* BitmapTextField::font() const {
    if (!fonts_) return nullptr;
    if (!fontKnown_ || fontRevision_ != fonts_->revision()) {
        font_ = fonts_->findOrFallback(fontName_, fontSize_);
        fontRevision_ = fonts_->revision();
        fontKnown_ = true;
    }
    return font_;
}

const BitmapTextLayout& BitmapTextField::layout() const {
    return layoutFor(font());
}

const BitmapTextLayout& BitmapTextField::layoutFor(const RegisteredFont* f) const {
    // Compared by address and copied only when it changed: a copy a draw
    // counted the font up and down again for every field of every frame.
    // The font the layout was made with is held, so its address cannot be
    // taken by another font while it is compared.
    const BitmapFont* now = f ? f->font.get() : nullptr;
    if (!layout_ || layoutFont_.get() != now) {
        layoutFont_ = f ? f->font : nullptr;
        if (!now) {
            layout_ = BitmapTextLayout{};
        } else {
            BitmapTextOptions o;
            o.width = boxW_;
            o.height = autoSizeV_ ? 0 : boxH_;
            o.fontSize = fontSize_;
            o.hAlign = hAlign_;
            o.vAlign = autoSizeV_ ? VAlign::Top : vAlign_;
            o.wordWrap = wordWrap_;
            o.kerning = kerning_;
            layout_ = layoutBitmapText(*now, text_, o);
        }
    }
    return *layout_;
}

float BitmapTextField::boxHeight() const {
    return autoSizeV_ ? layout().textHeight : boxH_;
}

Rect BitmapTextField::textBounds() const {
    const auto& l = layout();
    return {l.boundsX, l.boundsY, l.textWidth, l.textHeight};
}

Rect BitmapTextField::localBounds() const {
    return {0, 0, boxW_, boxHeight()};
}

void BitmapTextField::draw(Painter& painter, const RenderState& state) {
    const RegisteredFont* f = font();
    if (!f) return;
    const auto& l = layoutFor(f);
    // Handed over in runs of one atlas page, in order: the painter takes the
    // look of a run once, not once a glyph, and a call a glyph was most of
    // what drawing a text cost. The run's quads are gathered in one list
    // kept for every field's draw (one thread draws, and a painter draws no
    // field): once grown to the longest text, a draw allocates nothing.
    static std::vector<RunQuad> quads;
    QuadRun run;
    run.blend = state.blend;
    run.colorMatrix = state.colorMatrix ? &*state.colorMatrix : nullptr;
    const auto flush = [&] {
        if (!quads.empty()) painter.drawRun(run, quads);
        quads.clear();
    };
    quads.clear();
    const Matrix2D& m = state.matrix;
    for (const PlacedGlyph& g : l.glyphs) {
        if (g.page < 0 || static_cast<size_t>(g.page) >= f->pages.size()) continue;
        const Texture* tex = f->pages[g.page].get();
        if (!tex) continue;  // never draw a glyph as a solid block
        if (tex != run.texture) {
            flush();
            run.texture = tex;
        }
        RunQuad& q = quads.emplace_back();
        q.corners = {m.apply({g.x, g.y}), m.apply({g.x + g.width, g.y}),
                     m.apply({g.x + g.width, g.y + g.height}), m.apply({g.x, g.y + g.height})};
        q.u0 = g.u0, q.v0 = g.v0, q.u1 = g.u1, q.v1 = g.v1;
        q.color = color_;
        q.alpha = state.alpha;
    }
    flush();
}

}  // namespace vh

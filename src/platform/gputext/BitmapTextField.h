#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/text/BitmapTextLayout.h"
#include "platform/text/FontRegistry.h"

namespace vh {

// A GPU-layer text field drawn from a registered bitmap font: a box of a
// given size, the font chosen by name (or the registry's fallback for the
// size), a font size in units, a colour that tints the glyphs, alignment in
// the box, word wrapping and kerning. It can grow vertically to fit its
// text. A font that is missing, or whose atlas was freed, draws nothing and
// stays safe.
class BitmapTextField : public DisplayObject {
  public:
    BitmapTextField(std::shared_ptr<const FontRegistry> fonts, float width, float height,
                    std::string text = {}, std::string fontName = {}, float fontSize = 12,
                    uint32_t color = 0x000000);

    const std::string& text() const { return text_; }
    void setText(std::string t);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string n);
    float fontSize() const { return fontSize_; }
    void setFontSize(float s);
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb) { color_ = rgb & 0xFFFFFF; }
    HAlign hAlign() const { return hAlign_; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return vAlign_; }
    void setVAlign(VAlign a);
    bool kerning() const { return kerning_; }
    void setKerning(bool k);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool w);
    // The box grows or shrinks in height to fit the text.
    bool autoSizeVertical() const { return autoSizeV_; }
    void setAutoSizeVertical(bool on);

    float boxWidth() const { return boxW_; }
    float boxHeight() const;
    void setBoxSize(float w, float h);

    // The measured text in the box's space (empty when no font).
    Rect textBounds() const;
    const BitmapTextLayout& layout() const;

    Rect localBounds() const override;

  protected:
    void draw(Painter& painter, const RenderState& state) override;

  private:
    const RegisteredFont* font() const;
    // The layout for the font already looked up (drawing needs both).
    const BitmapTextLayout& layoutFor(const RegisteredFont* font) const;
    void changed() { layout_.reset(); }

    std::shared_ptr<const FontRegistry> fonts_;
    std::string text_, fontName_;
    float fontSize_;
    uint32_t color_;
    float boxW_, boxH_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    bool kerning_ = true;
    bool wordWrap_ = true;
    bool autoSizeV_ = false;
    // Laid out when first measured or drawn after a change.
    mutable std::optional<BitmapTextLayout> layout_;
    // Held, not only pointed at: a font registered in its place can never
    // take its address and pass for it.
    mutable std::shared_ptr<const BitmapFont> layoutFont_;
    // The font last looked up, good while the registry's revision is the
    // one it was found at: a name looked up at every draw of every field
    // costs a tree walk of string compares.
    mutable const RegisteredFont* font_ = nullptr;
    mutable uint64_t fontRevision_ = 0;
    mutable bool fontKnown_ = false;
};

}  // namespace vh

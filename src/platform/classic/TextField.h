#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/classic/BitmapData.h"
#include "platform/classic/ClassicEffects.h"
#include "platform/display/DisplayObject.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextFormat.h"

namespace vh {

class TrueTypeFonts;

// One piece of a laid-out line: text in one style at a horizontal position.
struct TextPiece {
    std::string text;
    TextStyle style;
    float x = 0, width = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float y = 0, width = 0, height = 0, ascent = 0;
};

// Lays styled runs out at a scale (pixels per unit): hard breaks at "\n",
// greedy word wrapping at wrapWidth (0: none), a word wider than that broken
// between letters, each line aligned in alignWidth by its first piece's
// style. Positions and sizes come back in units.
std::vector<TextLine> layoutStyledText(TrueTypeFonts& fonts, const std::vector<StyledRun>& runs,
                                       const TextStyle& base, float wrapWidth, float alignWidth,
                                       float scale = 1);

// The width of one piece of text in one style, in units.
float measureText(TrueTypeFonts& fonts, const std::string& text, const TextStyle& style,
                  float scale = 1);

// A TrueType text field of the classic layer: a box of a given size in which
// plain or HTML-subset text is drawn in text formats, on one line or several,
// with word wrapping, and measured. The box starts 100 x 100; the text keeps
// a 2-unit gutter inside it. Glyphs are rendered at the size they are shown,
// so a field scaled up stays sharp.
class TextField : public DisplayObject, public ClassicEffects {
  public:
    explicit TextField(std::shared_ptr<TrueTypeFonts> fonts);
    ~TextField() override = default;

    static constexpr float kGutter = 2;

    // The box; setWidth and setHeight of a display object scale instead.
    float boxWidth() const { return boxW_; }
    float boxHeight() const { return boxH_; }
    void setBoxSize(float w, float h);

    // The format of text set afterwards (setText, setHtmlText).
    const TextStyle& defaultFormat() const { return base_; }
    void setDefaultTextFormat(const TextFormat& f);
    // Applies a format to the text already there (and to later text).
    void setTextFormat(const TextFormat& f);
    uint32_t textColor() const { return base_.color; }
    void setTextColor(uint32_t rgb);

    // Plain text, shown as written.
    virtual void setText(const std::string& text);
    std::string text() const { return plainText(runs_); }
    // The HTML subset; anything else in it shows as text.
    virtual void setHtmlText(const std::string& html);
    const std::vector<StyledRun>& runs() const { return runs_; }

    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool w);
    // Whether "\n" starts a new line; a single-line field shows breaks as blanks.
    bool multiline() const { return multiline_; }
    void setMultiline(bool m);
    bool selectable() const { return selectable_; }
    void setSelectable(bool s) { selectable_ = s; }

    // The measured text, in units, without the gutter.
    float textWidth();
    float textHeight();
    int numLines();
    const std::vector<TextLine>& lines();

    Rect localBounds() const override { return {0, 0, boxW_, boxH_}; }

  protected:
    // The runs as drawn (input fields show their own text).
    virtual std::vector<StyledRun> drawnRuns() const { return runs_; }
    // Drawn after the text, in the field's space (input fields draw a caret).
    virtual void drawOverlay(Painter& painter, const RenderState& state) {
        (void)painter;
        (void)state;
    }
    // The horizontal offset of the text, for fields that scroll it.
    virtual float scrollX() const { return 0; }
    void changed();
    std::shared_ptr<TrueTypeFonts> fonts_;
    TextStyle base_;
    std::vector<StyledRun> runs_;

    void draw(Painter& painter, const RenderState& state) override;

  private:
    std::vector<StyledRun> shownRuns() const;
    float layoutWidth() const { return wordWrap_ ? std::max(1.f, boxW_ - 2 * kGutter) : 0; }

    float boxW_ = 100, boxH_ = 100;
    bool wordWrap_ = false;
    bool multiline_ = false;
    bool selectable_ = true;
    // Layout in units at scale 1, for measuring.
    bool measured_ = false;
    std::vector<TextLine> lines_;
    // The rendered text and the scale it was rendered at.
    BitmapData image_;
    float imageScale_ = 0;
    bool imageValid_ = false;
};

}  // namespace vh

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classic/BitmapData.h"
#include "platform/classic/ClassicEffects.h"
#include "platform/display/DisplayObject.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextFormat.h"

namespace vh {

class Clipboard;
class TrueTypeFonts;

// One piece of a laid-out line: text in one style at a horizontal position.
// `start` is the byte offset of the piece in the runs' texts joined.
struct TextPiece {
    std::string text;
    TextStyle style;
    float x = 0, width = 0;
    size_t start = 0;
};

// A line covers the bytes [start, end) of the joined texts; a line break
// that ends it lies just past `end`. `left` is where an empty line's caret
// stands after alignment.
struct TextLine {
    std::vector<TextPiece> pieces;
    float y = 0, width = 0, height = 0, ascent = 0;
    size_t start = 0, end = 0;
    float left = 0;
};

// Lays styled runs out at a scale (pixels per unit): hard breaks at "\n",
// greedy word wrapping at wrapWidth (0: none), a word wider than that broken
// between letters, each line aligned in alignWidth by its first piece's
// style. Positions and sizes come back in units.
std::vector<TextLine> layoutStyledText(TrueTypeFonts& fonts, const std::vector<StyledRun>& runs,
                                       const TextStyle& base, float wrapWidth, float alignWidth,
                                       float scale = 1);

// The width of one piece of text in one style, in units.
float measureText(TrueTypeFonts& fonts, std::string_view text, const TextStyle& style,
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
    // The highlight behind selected text (drawn at partial opacity).
    static constexpr uint32_t kSelectionColor = 0x3390FF;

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
    void setSelectable(bool s);

    // The measured text, in units, without the gutter.
    float textWidth();
    float textHeight();
    int numLines();
    const std::vector<TextLine>& lines();

    Rect localBounds() const override { return {0, 0, boxW_, boxH_}; }

    // Selecting text, in a field marked selectable (an input field always
    // is): the focus manager hands it presses, drags and keys. A press puts
    // the caret (or the anchor, when extending) at the nearest letter, a drag
    // extends from there.
    void pressAt(Point local, bool extend = false);
    void dragTo(Point local);
    void selectWordAt(Point local);
    void selectAllText();
    void clearSelection();
    bool hasSelection() const { return shownAnchor() != shownCaret(); }
    // The text a copy takes: the selected part of the real text.
    virtual std::string selectedText();
    // Arrows, Home, End (Shift extends), Ctrl+A and Ctrl+C; true when the
    // key was one of them.
    bool navigationKey(int32_t key, uint16_t mods, Clipboard* clipboard);

    // Geometry of the shown text, in the field's own space: the byte offset
    // of the letter boundary nearest a point, and the caret at an offset.
    size_t offsetAt(Point local);
    Rect caretRect(size_t shownOffset);

  protected:
    virtual bool selectsText() const { return selectable_; }
    virtual bool mayCopy() const { return true; }
    // The selection as byte offsets of the shown text (the joined runs).
    virtual size_t shownAnchor() const { return selAnchor_; }
    virtual size_t shownCaret() const { return selCaret_; }
    virtual void applySelection(size_t anchor, size_t caret);
    // Whether the selection is drawn now.
    virtual bool showsSelection() const { return selectsText(); }
    std::string shownText() const;
    // Moves the selection; any move but up and down forgets the column they keep.
    void select(size_t anchor, size_t caret, bool keepColumn = false);
    // The horizontal position of an offset on its line, in text units.
    float xOfOffset(size_t shownOffset);
    std::optional<float> goalX_;

    // The runs as drawn (input fields show their own text).
    virtual std::vector<StyledRun> drawnRuns() const { return runs_; }
    // Drawn after the text, in the field's space (input fields draw a caret).
    virtual void drawOverlay(Painter& painter, const RenderState& state) {
        (void)painter;
        (void)state;
    }
    // The horizontal offset of the text, for fields that scroll it.
    virtual float scrollX() const { return 0; }
    virtual float scrollY() const { return 0; }
    void changed();
    // The same text drawn anew (it scrolled), without laying it out again.
    void redraw();
    std::shared_ptr<TrueTypeFonts> fonts_;
    TextStyle base_;
    std::vector<StyledRun> runs_;

    void draw(Painter& painter, const RenderState& state) override;

  private:
    std::vector<StyledRun> shownRuns() const;
    void drawSelection(Painter& painter, const RenderState& state);
    size_t lineOf(size_t shownOffset);
    size_t offsetOnLine(size_t lineIndex, float x);
    size_t lastCaretOnLine(size_t lineIndex);
    float xOnLine(const TextLine& line, size_t shownOffset);
    // The room inside the gutter lines are aligned in, and wrapped at when
    // wrapping is on.
    float alignWidth() const { return std::max(0.f, boxW_ - 2 * kGutter); }
    float layoutWidth() const { return wordWrap_ ? std::max(1.f, alignWidth()) : 0; }

    float boxW_ = 100, boxH_ = 100;
    bool wordWrap_ = false;
    bool multiline_ = false;
    bool selectable_ = true;
    size_t selAnchor_ = 0, selCaret_ = 0;
    // Layout in units at scale 1, for measuring.
    bool measured_ = false;
    std::vector<TextLine> lines_;
    // The rendered text and the scale it was rendered at.
    BitmapData image_;
    float imageScale_ = 0;
    bool imageValid_ = false;
};

}  // namespace vh

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vh {

// The editing state of an input field, without drawing: UTF-8 text, a caret
// that always stands between letters, an optional selection, a maximum
// length in letters, and a password mask for display. Every edit keeps the
// text valid UTF-8 whatever bytes it is given.
class TextInputModel {
  public:
    const std::string& text() const { return text_; }
    // Replaces the text (as code setting a field does): cleaned, cut to the
    // maximum length, caret at the end.
    void setText(std::string_view t);

    // Letters, not bytes. 0 means no limit. Lowering it does not cut the
    // text already there (as with text set from code), only what is typed.
    size_t maxChars() const { return maxChars_; }
    void setMaxChars(size_t n) { maxChars_ = n; }
    bool multiline() const { return multiline_; }
    void setMultiline(bool m) { multiline_ = m; }
    bool password() const { return password_; }
    void setPassword(bool p) { password_ = p; }

    // Caret and selection anchor as byte offsets on letter boundaries.
    size_t caret() const { return caret_; }
    size_t anchor() const { return anchor_; }
    bool hasSelection() const { return caret_ != anchor_; }
    void setCaret(size_t byteOffset, bool extendSelection = false);
    // Both ends at once (each snapped onto a letter boundary).
    void setSelection(size_t anchorOffset, size_t caretOffset);
    void selectAll();
    // Selects the word around a byte offset (see utf8::wordBounds).
    void selectWord(size_t byteOffset);
    size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    // The selected part of the real text; the field decides whether it may
    // leave (a password may not).
    std::string selectedText() const;

    // Typed or pasted text at the caret, replacing the selection. Control
    // characters are dropped; line breaks only survive in a multi-line field
    // (a single-line field turns them into nothing). What does not fit the
    // maximum length is cut, never a part of a letter. True when the text
    // changed.
    bool insert(std::string_view typed);
    // Removes the selection, or the letter before / after the caret.
    bool backspace();
    bool deleteForward();

    void moveLeft(bool extendSelection = false);
    void moveRight(bool extendSelection = false);
    void moveHome(bool extendSelection = false);
    void moveEnd(bool extendSelection = false);

    // What the field shows: the text, or one "*" per letter for a password.
    std::string displayText() const;
    // The caret's byte offset in displayText().
    size_t displayCaret() const;

  private:
    bool eraseSelection();
    size_t lineStart(size_t at) const;
    size_t lineEnd(size_t at) const;

    std::string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    size_t maxChars_ = 0;
    bool multiline_ = false;
    bool password_ = false;
};

}  // namespace vh

/*
 * Edits a UTF-8 string through two byte offsets, caret_ and anchor_, whose gap is the selection.
 * Incoming text passes through clean() as code points, is cut to the limit in that form and only
 * then becomes bytes again, so the cut cannot split a letter. insert, backspace and deleteForward
 * rely on eraseSelection, which leaves both offsets equal; the move methods compute a target
 * offset and hand it to setCaret.
 */
#include "platform/text/TextInputModel.h"

#include <algorithm>

#include "platform/text/Utf8.h"

namespace vh {

namespace {

// Keeps printable letters; line breaks become "\n" where allowed.
std::u32string clean(std::string_view in, bool keepBreaks) {
    std::u32string out;
    const std::u32string cps = utf8::toCodePoints(in);
    for (size_t k = 0; k < cps.size(); ++k) {
        char32_t c = cps[k];
        if (c == U'\r') {
            // Of a "\r\n" pair only the "\n" is kept, so "a\r\nb" holds one break; a lone "\r"
            // becomes "\n" itself.
            if (k + 1 < cps.size() && cps[k + 1] == U'\n') continue;
            c = U'\n';
        }
        if (c == U'\n') {
            if (keepBreaks) out += c;
            continue;
        }
        // Has to come before the control test, which would drop the tab instead of leaving a
        // space.
        if (c == U'\t') c = U' ';
        if (utf8::isControl(c)) continue;
        out += c;
    }
    return out;
}

}  // namespace

void TextInputModel::setText(std::string_view t) {
    std::u32string cps = clean(t, multiline_);
    if (maxChars_ > 0 && cps.size() > maxChars_) cps.resize(maxChars_);
    text_ = utf8::fromCodePoints(cps);
    caret_ = anchor_ = text_.size();
}

void TextInputModel::setCaret(size_t byteOffset, bool extendSelection) {
    const size_t at = utf8::floorBoundary(text_, byteOffset);
    caret_ = at;
    if (!extendSelection) anchor_ = at;
}

void TextInputModel::setSelection(size_t anchorOffset, size_t caretOffset) {
    // The order matters: the first call puts both ends on the anchor, the second moves the caret
    // alone.
    setCaret(anchorOffset);
    setCaret(caretOffset, true);
}

void TextInputModel::selectWord(size_t byteOffset) {
    const auto [from, to] = utf8::wordBounds(text_, byteOffset);
    setSelection(from, to);
}

std::string TextInputModel::selectedText() const {
    return text_.substr(selectionStart(), selectionEnd() - selectionStart());
}

void TextInputModel::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

bool TextInputModel::eraseSelection() {
    if (!hasSelection()) return false;
    const size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    text_.erase(from, to - from);
    caret_ = anchor_ = from;
    return true;
}

bool TextInputModel::insert(std::string_view typed) {
    std::u32string cps = clean(typed, multiline_);
    // Tested before the selection is erased, so input that cleans to nothing leaves the selected
    // text in place.
    if (cps.empty()) return false;
    const bool erased = eraseSelection();
    if (maxChars_ > 0) {
        // Counted after the erase, so replaced letters make room: with a limit of 5, "abcde" with
        // two letters selected leaves room for 2. The text may already exceed a lowered limit,
        // where the plain subtraction would wrap.
        const size_t have = utf8::length(text_);
        const size_t room = have >= maxChars_ ? 0 : maxChars_ - have;
        if (cps.size() > room) cps.resize(room);
    }
    if (cps.empty()) return erased;
    const std::string bytes = utf8::fromCodePoints(cps);
    text_.insert(caret_, bytes);
    caret_ += bytes.size();
    anchor_ = caret_;
    return true;
}

bool TextInputModel::backspace() {
    if (eraseSelection()) return true;
    if (caret_ == 0) return false;
    const size_t from = utf8::prevBoundary(text_, caret_);
    text_.erase(from, caret_ - from);
    caret_ = anchor_ = from;
    return true;
}

bool TextInputModel::deleteForward() {
    if (eraseSelection()) return true;
    if (caret_ >= text_.size()) return false;
    const size_t to = utf8::nextBoundary(text_, caret_);
    text_.erase(caret_, to - caret_);
    anchor_ = caret_;
    return true;
}

void TextInputModel::moveLeft(bool extend) {
    if (hasSelection() && !extend) {
        setCaret(std::min(caret_, anchor_));
        return;
    }
    setCaret(utf8::prevBoundary(text_, caret_), extend);
}

void TextInputModel::moveRight(bool extend) {
    if (hasSelection() && !extend) {
        setCaret(std::max(caret_, anchor_));
        return;
    }
    setCaret(utf8::nextBoundary(text_, caret_), extend);
}

size_t TextInputModel::lineStart(size_t at) const {
    // The search starts before the caret, so a "\n" right at it still ends the current line: in
    // "ab\ncd" offset 2 gives 0 and offset 3 gives 3. Offset 0 returns early because at - 1 would
    // wrap.
    if (!multiline_ || at == 0) return 0;
    const size_t nl = text_.rfind('\n', at - 1);
    return nl == std::string::npos ? 0 : nl + 1;
}

size_t TextInputModel::lineEnd(size_t at) const {
    if (!multiline_) return text_.size();
    const size_t nl = text_.find('\n', at);
    return nl == std::string::npos ? text_.size() : nl;
}

void TextInputModel::moveHome(bool extend) {
    setCaret(lineStart(caret_), extend);
}
void TextInputModel::moveEnd(bool extend) {
    setCaret(lineEnd(caret_), extend);
}

std::string TextInputModel::displayText() const {
    if (!password_) return text_;
    return std::string(utf8::length(text_), '*');
}

size_t TextInputModel::displayCaret() const {
    // Each letter shows as a one-byte "*", so the letter count before the caret is the byte
    // offset: after "é" it is 1, not 2.
    if (!password_) return caret_;
    return utf8::length(std::string_view(text_).substr(0, caret_));
}

}  // namespace vh

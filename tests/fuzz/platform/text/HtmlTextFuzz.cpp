// Any text from the server or a file, shown as HTML or typed into a field,
// must come out as valid UTF-8 with every edit staying on letter boundaries.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzChecks.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextInputModel.h"
#include "platform/text/Utf8.h"

namespace {
using vh::fuzz::startsLetter;
void requireValid(std::string_view s) {
    if (!vh::fuzz::isValidUtf8(s)) std::abort();
}
// Line ends as the HTML reader shows them: CR LF and CR alone become LF.
VH_FUZZ_CHECK std::string lineFeeds(std::string s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto runs = vh::parseHtmlText(text, vh::TextStyle{});
    for (const auto& r : runs) {
        requireValid(r.text);
        if (r.style.size < 1 || r.style.size > 127) std::abort();
    }
    // Escaped text reads back exactly as the valid form of what went in.
    if (vh::plainText(vh::parseHtmlText(vh::escapeHtml(text), vh::TextStyle{})) !=
        lineFeeds(vh::utf8::sanitize(text)))
        std::abort();

    vh::TextInputModel m;
    m.setMaxChars(size % 7 == 0 ? 0 : size % 40);
    m.setPassword(size % 2 == 0);
    m.setMultiline(size % 3 == 0);
    size_t lastSize = 0, shownSize = 0;
    // Each edit is checked against the whole text, so edits are bounded to
    // keep a long input from costing the square of its length; the parser
    // above still reads all of it.
    for (size_t i = 0; i < size && i < 512; ++i) {
        const uint8_t op = data[i] % 12;
        const size_t next = i + 1 < size ? data[i + 1] : 0;
        if (op == 0) m.backspace();
        if (op == 1) m.deleteForward();
        if (op == 2) m.moveLeft(data[i] & 16);
        if (op == 3) m.moveRight(data[i] & 16);
        if (op == 4) m.setCaret(data[i]);
        if (op == 5) m.selectWord(next);
        if (op == 6) m.setSelection(data[i], next);
        if (op == 7) (data[i] & 16) ? m.moveHome(true) : m.moveEnd(true);
        if (op >= 8) m.insert(text.substr(i, 3));
        // Only edits change the text; a move that did would change its size.
        // Checking the whole text after every move took half the run.
        if (op <= 1 || op >= 8 || m.text().size() != lastSize) {
            requireValid(m.text());
            if (m.maxChars() && vh::utf8::length(m.text()) > m.maxChars()) std::abort();
            lastSize = m.text().size();
            // The mask follows the text, not the caret.
            shownSize = m.displayText().size();
        }
        // In valid text the selection is valid when both its ends start a letter.
        if (!startsLetter(m.text(), m.selectionStart()) ||
            !startsLetter(m.text(), m.selectionEnd()))
            std::abort();
        if (m.caret() > m.text().size() || m.anchor() > m.text().size() ||
            m.displayCaret() > shownSize)
            std::abort();
        if (m.selectionEnd() - m.selectionStart() != m.selectedText().size()) std::abort();
        // A word never reaches over a line break.
        const auto [from, to] = vh::utf8::wordBounds(m.text(), next);
        if (from > to || to > m.text().size() ||
            m.text().substr(from, to - from).find('\n') != std::string::npos)
            std::abort();
    }
    return 0;
}

/*
 * Turns a small set of HTML tags into runs of text that each have one style, and offers the way
 * back to plain text and the escaping of text. parseHtmlText() scans the input once, gathers
 * characters in a pending string and hands them to a Builder before each tag or line break, so
 * that they get the style in force where they stood. The Builder keeps a stack of styles, one for
 * each open tag, and joins neighbouring text of equal style. Markup that is not understood is not
 * an error: it stays in the text as written.
 */
#include "platform/text/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/text/Utf8.h"

namespace vh {

namespace {

constexpr float kMinSize = 1;
constexpr float kMaxSize = 127;
// Counted in bytes, so the cut can fall inside a multi-byte character; the face name goes through
// utf8::sanitize after it.
constexpr size_t kMaxFaceLength = 64;

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Decodes the entity that starts at s[i] == '&'; on success appends it and
// moves i past the ';'.
bool decodeEntity(std::string_view s, size_t& i, std::string& out) {
    // Entities are short: look no further than the longest, so a text full
    // of "&" costs no more than its length.
    const size_t found = s.substr(i + 1, 12).find(';');
    // Every failure returns before out and i are touched, so the caller can treat the "&" as an
    // ordinary character.
    if (found == std::string_view::npos) return false;
    const size_t semi = i + 1 + found;
    const std::string_view body = s.substr(i + 1, semi - i - 1);
    if (body.empty()) return false;
    char32_t cp = 0;
    if (body[0] == '#') {
        const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) return false;
        unsigned long v = 0;
        for (char c : digits) {
            const int d = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : (hex && std::isxdigit(static_cast<unsigned char>(c))
                                     ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                     : -1);
            if (d < 0) return false;
            v = v * (hex ? 16 : 10) + static_cast<unsigned long>(d);
            // Checked after each digit, so v cannot overflow however many digits follow. "&#65;"
            // goes through 6 to 65, which is "A".
            if (v > 0x10FFFF) return false;
        }
        // Zero and the surrogate range are not characters that UTF-8 text may carry here; such an
        // entity stays as written.
        if (v == 0 || (v >= 0xD800 && v <= 0xDFFF)) return false;
        cp = static_cast<char32_t>(v);
    } else {
        const std::string name(body);
        // Names are compared as written, so "&LT;" is not decoded.
        if (name == "lt")
            cp = '<';
        else if (name == "gt")
            cp = '>';
        else if (name == "amp")
            cp = '&';
        else if (name == "quot")
            cp = '"';
        else if (name == "apos")
            cp = '\'';
        else if (name == "nbsp")
            cp = 0xA0;
        else
            return false;
    }
    utf8::append(out, cp);
    i = semi + 1;
    return true;
}

// Decodes in a single pass, never looking at its own output again: "&amp;lt;" becomes "&lt;" and
// not "<".
std::string decodeEntities(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '&' && decodeEntity(s, i, out)) continue;
        out += s[i++];
    }
    return out;
}

// A parsed tag. parseTag() lower-cases the tag name and the keys, so attr() has to be asked in
// lower case; values keep their case. When a key is repeated the first one counts. The pointer
// attr() returns is good only as long as the tag.
struct Tag {
    std::string name;
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attrs;

    const std::string* attr(std::string_view key) const {
        for (const auto& [k, v] : attrs)
            if (k == key) return &v;
        return nullptr;
    }
};

// Parses the inside of "<...>"; empty when it is not a well-formed tag.
std::optional<Tag> parseTag(std::string_view in) {
    Tag t;
    size_t i = 0;
    if (i < in.size() && in[i] == '/') t.closing = true, ++i;
    const size_t nameStart = i;
    while (i < in.size() && std::isalpha(static_cast<unsigned char>(in[i]))) ++i;
    if (i == nameStart) return std::nullopt;
    t.name = lower(in.substr(nameStart, i - nameStart));
    while (i < in.size()) {
        if (isSpace(in[i])) {
            ++i;
            continue;
        }
        // A slash at the very end, as in "br/", is accepted. One where a key should begin leaves
        // the key empty, which makes the whole tag malformed, as a stray "=" does.
        if (in[i] == '/' && i + 1 == in.size()) break;
        const size_t keyStart = i;
        while (i < in.size() && !isSpace(in[i]) && in[i] != '=' && in[i] != '/') ++i;
        if (i == keyStart) return std::nullopt;
        std::string key = lower(in.substr(keyStart, i - keyStart));
        while (i < in.size() && isSpace(in[i])) ++i;
        // A key without "=" is kept with an empty value.
        std::string value;
        if (i < in.size() && in[i] == '=') {
            ++i;
            while (i < in.size() && isSpace(in[i])) ++i;
            if (i < in.size() && (in[i] == '"' || in[i] == '\'')) {
                const char q = in[i++];
                const size_t end = in.find(q, i);
                // An unclosed quote makes the whole tag malformed, so it ends up as text.
                if (end == std::string_view::npos) return std::nullopt;
                value = decodeEntities(in.substr(i, end - i));
                i = end + 1;
            } else {
                const size_t vs = i;
                while (i < in.size() && !isSpace(in[i])) ++i;
                value = decodeEntities(in.substr(vs, i - vs));
            }
        }
        t.attrs.emplace_back(std::move(key), std::move(value));
    }
    return t;
}

// Takes exactly six hex digits, bare or after "#" or "0x": "#FF8000" gives 0xFF8000, while a short
// form such as "#F80" is refused and the inherited colour stays.
std::optional<uint32_t> parseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#')
        v.remove_prefix(1);
    else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
        v.remove_prefix(2);
    if (v.size() != 6) return std::nullopt;
    uint32_t c = 0;
    for (char ch : v) {
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        c = c * 16 +
            static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(ch))
                                      ? ch - '0'
                                      : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10);
    }
    return c;
}

// A leading sign makes the size relative to the current one: at 12, "+2" gives 14 and "-3" gives
// 9, while "20" is taken as it is. The result is clamped, so "200" gives 127.
std::optional<float> parseSize(std::string_view v, float current) {
    const std::string s(v);
    const char* p = s.c_str();
    char* end = nullptr;
    const double n = std::strtod(p, &end);
    // The whole value must be a number. NaN is refused here because the clamp below would not
    // bound it.
    if (end == p || *end != '\0' || n != n) return std::nullopt;
    const bool relative = s[0] == '+' || s[0] == '-';
    const double size = relative ? current + n : n;
    return static_cast<float>(
        std::clamp(size, static_cast<double>(kMinSize), static_cast<double>(kMaxSize)));
}

bool knownTag(const std::string& n) {
    return n == "b" || n == "i" || n == "u" || n == "font" || n == "br" || n == "p";
}

// Builds the runs from text, breaks and tags. The bottom of stack_ is the base style and is never
// removed; above it lies one entry per open tag, with the full style inside that tag. openCount_
// holds how many entries each name has there, so open() and close() must change both together.
class Builder {
  public:
    explicit Builder(const TextStyle& base) { stack_.push_back({"", base}); }

    void text(std::string_view s) {
        // Returns before the pending break is looked at: the parser flushes before each tag, often
        // with nothing gathered, and that must not use the break up.
        if (s.empty()) return;
        if (pendingBreak_) {
            pendingBreak_ = false;
            append("\n");
        }
        append(s);
    }
    void lineBreak() {
        // An explicit break takes the place of the one a closed paragraph left pending, so
        // "</p><br>" moves down one line, not two.
        pendingBreak_ = false;
        append("\n");
    }
    void open(const Tag& t) {
        // Starts from a copy of the enclosing style, so nested tags add up and a missing or
        // refused attribute leaves the inherited value.
        TextStyle s = style();
        if (t.name == "b") s.bold = true;
        if (t.name == "i") s.italic = true;
        if (t.name == "u") s.underline = true;
        if (t.name == "font") {
            if (const auto* c = t.attr("color"))
                if (auto col = parseColor(*c)) s.color = *col;
            if (const auto* z = t.attr("size"))
                if (auto sz = parseSize(*z, s.size)) s.size = *sz;
            if (const auto* f = t.attr("face"); f && !f->empty())
                s.font = utf8::sanitize(f->substr(0, kMaxFaceLength));
        }
        if (t.name == "p") {
            // A paragraph starts on a line of its own.
            if (pendingBreak_ ||
                (!runs_.empty() && !runs_.back().text.empty() && runs_.back().text.back() != '\n'))
                lineBreak();
            if (const auto* a = t.attr("align")) {
                // Any other value, "justify" for one, aligns left.
                const std::string al = lower(*a);
                s.align = al == "center"  ? HAlign::Center
                          : al == "right" ? HAlign::Right
                                          : HAlign::Left;
            }
        }
        // Pushed only now, so a break made above for a paragraph still has the style outside it.
        stack_.push_back({t.name, std::move(s)});
        ++openCount_[t.name];
    }
    void close(const std::string& name) {
        // A closing tag with nothing of its name open is dropped at once, so
        // a run of them costs no search through every open tag.
        if (openCount_[name] == 0) return;
        // Searches from the innermost tag outwards and stops before entry 0, the base style.
        for (size_t k = stack_.size(); k-- > 1;) {
            if (stack_[k].first != name) continue;
            // Closing a tag also closes whatever was opened inside it. In "<b><i>x</b>y" the "y"
            // is neither bold nor italic, and a later "</i>" finds its count at 0 and is dropped.
            for (size_t j = k; j < stack_.size(); ++j) --openCount_[stack_[j].first];
            stack_.resize(k);
            // The break after a paragraph is shown only when text follows it.
            if (name == "p") pendingBreak_ = true;
            return;
        }
    }
    std::vector<StyledRun> finish() {
        // Done once the runs are complete, since a character's bytes are appended one at a time by
        // the parser. The runs are moved out, so the builder is used up.
        for (auto& r : runs_) r.text = utf8::sanitize(r.text);
        return std::move(runs_);
    }

  private:
    const TextStyle& style() const { return stack_.back().second; }
    void append(std::string_view s) {
        // Starts a run only when the style differs from the last one, so "a<b></b>c" gives the
        // single run "ac".
        if (runs_.empty() || !(runs_.back().style == style())) runs_.push_back({"", style()});
        runs_.back().text.append(s);
    }

    std::vector<std::pair<std::string, TextStyle>> stack_;
    std::map<std::string, size_t> openCount_;
    std::vector<StyledRun> runs_;
    bool pendingBreak_ = false;
};

}  // namespace

std::vector<StyledRun> parseHtmlText(std::string_view html, const TextStyle& base) {
    Builder b(base);
    std::string pending;
    // Has to run before any call that changes the Builder's style or adds a break; otherwise the
    // gathered text would land after the break or take the wrong style.
    auto flush = [&] {
        b.text(pending);
        pending.clear();
    };
    // Where the next ">" and "<" after a "<" lie, kept between tags so that a
    // text full of "<" is read once, not once per "<".
    size_t nextClose = 0, nextOpen = 0;
    auto after = [&](char ch, size_t from, size_t& cached) {
        // The kept position stays right only because from never goes back between calls: while it
        // is not behind from, it is still the first match. npos is kept too, as a character not
        // found ahead will not turn up later.
        if (cached != std::string_view::npos && cached < from) cached = html.find(ch, from);
        return cached;
    };
    for (size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '\r') {
            flush();
            b.lineBreak();
            // "\r\n" counts as one break.
            i += (i + 1 < html.size() && html[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (c == '\n') {
            flush();
            b.lineBreak();
            ++i;
            continue;
        }
        if (c == '&') {
            if (!decodeEntity(html, i, pending)) pending += html[i++];
            continue;
        }
        if (c == '<') {
            const size_t close = after('>', i + 1, nextClose);
            const size_t open = after('<', i + 1, nextOpen);
            // A tag needs its ">" before the next "<". In "a < b <b>c</b>" the first "<" meets
            // another "<" first and stays text. Inside an attribute value both characters
            // therefore have to be written as entities.
            if (close != std::string_view::npos &&
                (open == std::string_view::npos || open > close)) {
                auto tag = parseTag(html.substr(i + 1, close - i - 1));
                if (tag && knownTag(tag->name)) {
                    flush();
                    if (tag->name == "br") {
                        // "</br>" is swallowed without making a break.
                        if (!tag->closing) b.lineBreak();
                    } else if (tag->closing) {
                        b.close(tag->name);
                    } else {
                        b.open(*tag);
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // Also reached by a "<" that began no known tag. Only that one character is taken, and the
        // rest follows through the loop, so "<x>" shows up whole and entities after it are still
        // decoded.
        pending += html[i++];
    }
    flush();
    return b.finish();
}

// Line breaks are already "\n" characters inside the runs, so joining them is enough.
std::string plainText(const std::vector<StyledRun>& runs) {
    std::string out;
    for (const auto& r : runs) out += r.text;
    return out;
}

// Writes only entities that decodeEntity() knows, so parseHtmlText() shows these five characters
// again instead of reading them as markup. Each input character is handled once, so the "&" of an
// entity just written is not escaped again.
std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace vh

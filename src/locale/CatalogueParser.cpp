/*
 * Turns catalogue text into entries and a list of problems in one pass, line by line. The open key
 * and the languages already seen under it are the only state carried between lines; a key line
 * replaces both. Each problem carries its line number, counted from 1, and parsing goes on after
 * it.
 */
#include "locale/CatalogueParser.h"

namespace vh {

namespace {

bool isKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

bool isLanguageCode(std::string_view code) {
    return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

}  // namespace

bool CatalogueParser::isValidKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        if (!isKeyChar(c)) return false;
    }
    return true;
}

// Scans left to right and consumes escapes in pairs, so a doubled backslash followed by "n" gives
// one backslash and the letter, not a line break. A lone backslash at the end is kept and also
// returns false.
bool CatalogueParser::unescape(std::string_view raw, std::string& out) {
    out.clear();
    out.reserve(raw.size());
    bool clean = true;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < raw.size() && raw[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else if (i + 1 < raw.size() && raw[i + 1] == '\\') {
            out.push_back('\\');
            ++i;
        } else {
            // Keeping an unknown escape as written shows the slip to a
            // player instead of silently eating a character.
            out.push_back('\\');
            clean = false;
        }
    }
    return clean;
}

CatalogueParser::Result CatalogueParser::parse(std::string_view text) {
    Result result;
    // A UTF-8 byte order mark would otherwise stand before the first "[" or "#" and hide it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::string key;  // empty while no valid entry is open
    std::vector<std::string> languagesSeen;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Files with CRLF line ends would otherwise fail the "]" test below and carry the "\r"
        // into their texts.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            if (end == text.size()) break;
            continue;
        }
        // Only the first column counts: an indented "#" line is no comment and gets reported
        // further down, unless its start reads as a language code.
        if (line.front() == '#') continue;

        if (line.front() == '[') {
            languagesSeen.clear();
            // The size test comes first and keeps size() - 2 from wrapping on a lone "[". A blank
            // after the "]" makes the line malformed too.
            if (line.size() < 3 || line.back() != ']' ||
                !isValidKey(line.substr(1, line.size() - 2))) {
                // Closing the entry keeps the texts that follow from landing under the previous
                // key; they are reported instead.
                key.clear();
                result.problems.push_back({lineNo, "malformed key line"});
                continue;
            }
            key = std::string(line.substr(1, line.size() - 2));
            continue;
        }

        // The first colon splits the line, so "en: Time: 5" gives "en" and "Time: 5".
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || !isLanguageCode(line.substr(0, colon))) {
            result.problems.push_back({lineNo, "line is neither a key nor a text"});
            continue;
        }
        if (key.empty()) {
            result.problems.push_back({lineNo, "text outside an entry"});
            continue;
        }
        std::string language(line.substr(0, colon));
        std::string_view raw = line.substr(colon + 1);
        if (!raw.empty() && raw.front() == ' ') raw.remove_prefix(1);

        // A repeated language is reported, yet its entry is still added after the first, so a
        // reader storing in order ends with the later text. Opening the same key again starts a
        // new list, and repeats across the two blocks go unreported.
        for (const auto& seen : languagesSeen) {
            if (seen == language) {
                result.problems.push_back({lineNo, "second text for one language"});
                break;
            }
        }
        languagesSeen.push_back(language);

        Entry entry{key, language, {}, lineNo};
        // The entry is kept even then, with the unknown escape left in its text.
        if (!unescape(raw, entry.text)) {
            result.problems.push_back({lineNo, "unknown escape"});
        }
        result.entries.push_back(std::move(entry));
    }
    return result;
}

}  // namespace vh

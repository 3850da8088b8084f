#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vh {

// Reads the catalogue text format:
//
//   # a comment
//   [KEY]
//   en: English text
//   es: Spanish text
//
// A "[KEY]" line opens an entry; each "<language>: " line under it gives the
// key's text in that language (one blank after the colon, the rest of the
// line as it stands, trailing blanks included). In a text "\n" is a line
// break and "\\" a backslash. Blank lines and lines starting with "#" are
// skipped. The reader never fails: a line it cannot use is skipped and
// reported, so a broken file loses only its broken lines.
class CatalogueParser {
  public:
    struct Entry {
        std::string key;
        std::string language;
        std::string text;
        int line = 0;
    };
    struct Problem {
        int line = 0;
        std::string reason;
    };
    struct Result {
        std::vector<Entry> entries;
        std::vector<Problem> problems;
    };

    static Result parse(std::string_view text);

    // A key is made of letters, digits, "_", "-" and "."; never empty.
    static bool isValidKey(std::string_view key);
    // Turns the "\n" and "\\" escapes into their characters; false when the
    // text held an escape the format does not know (it is kept as written).
    static bool unescape(std::string_view raw, std::string& out);
};

}  // namespace vh

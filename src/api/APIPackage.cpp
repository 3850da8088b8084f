#include "api/APIPackage.h"

#include "utils/TextNumbers.h"

namespace vh {

namespace {

constexpr std::string_view kPieceSeparator = "@@@";

// Calls fn(field) for each comma field of text, left to right; stops early
// when fn returns false.
template <typename Fn>
void forEachField(std::string_view text, char sep, Fn&& fn) {
    size_t start = 0;
    while (true) {
        size_t comma = text.find(sep, start);
        if (comma == std::string_view::npos) {
            fn(text.substr(start));
            return;
        }
        if (!fn(text.substr(start, comma - start))) return;
        start = comma + 1;
    }
}

// The n-th comma field (from 0), if the text has that many.
std::optional<std::string_view> fieldAt(std::string_view text, size_t n) {
    std::optional<std::string_view> found;
    size_t index = 0;
    forEachField(text, ',', [&](std::string_view field) {
        if (index++ == n) {
            found = field;
            return false;
        }
        return true;
    });
    return found;
}

// A copy of text without the first `count` double quotes it holds.
std::string withoutQuotes(std::string_view text, int count) {
    std::string out;
    out.reserve(text.size());
    for (; count > 0; --count) {
        size_t quote = text.find('"');
        if (quote == std::string_view::npos) break;
        out.append(text.substr(0, quote));
        text.remove_prefix(quote + 1);
    }
    out.append(text);
    return out;
}

}  // namespace

APIPackage::APIPackage(std::string_view text) {
    if (text.starts_with("rc") || text.starts_with("exec")) {
        isExec_ = text.starts_with("exec");
        parseAnswer(text);
    } else if (text.starts_with("col")) {
        isCollection_ = true;
        parseCollection(text);
    }
}

void APIPackage::parseAnswer(std::string_view text) {
    if (auto rule = fieldAt(text, 1)) rule_ = std::string(*rule);

    // The parameter text is everything after the fourth comma, so commas
    // inside values survive.
    size_t pos = 0;
    for (int commas = 0; commas < 4; ++commas) {
        size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) return;
        pos = comma + 1;
    }
    forEachField(text.substr(pos), '&', [&](std::string_view piece) {
        size_t eq = piece.find('=');
        if (eq == std::string_view::npos) return true;  // the closing quote, empty pieces
        std::string_view rest = piece.substr(eq + 1);
        std::string key = withoutQuotes(piece.substr(0, eq), 1);
        std::string value = withoutQuotes(rest.substr(0, rest.find('=')), 1);
        if (key == "rc" && value == "true") rc_ = true;
        dictionary_.insert_or_assign(std::move(key), std::move(value));
        return true;
    });
}

void APIPackage::parseCollection(std::string_view text) {
    size_t firstEnd = text.find(kPieceSeparator);
    std::string_view first = text.substr(0, firstEnd);
    if (auto rule = fieldAt(first, 1)) rule_ = std::string(*rule);

    size_t rowStart = 0;  // offset of the first piece that is a row
    auto mark = fieldAt(first, 5);
    if (mark && *mark == "0") {
        totalCollectionCount_ = textToIntTruncated(fieldAt(first, 6).value_or(""));
        if (firstEnd == std::string_view::npos) return;
        rowStart = firstEnd + kPieceSeparator.size();
    }

    // Every piece ended by "@@@" is a row; the text after the last one never is.
    while (true) {
        size_t end = text.find(kPieceSeparator, rowStart);
        if (end == std::string_view::npos) break;
        Row row;
        size_t index = 0;
        forEachField(text.substr(rowStart, end - rowStart), ',', [&](std::string_view field) {
            if (index++ >= 6) row.push_back(withoutQuotes(field, 2));
            return true;
        });
        rows_.push_back(std::move(row));
        rowStart = end + kPieceSeparator.size();
    }
}

std::optional<std::string> APIPackage::getParam(std::string_view key) const {
    auto it = dictionary_.find(key);
    if (it == dictionary_.end()) return std::nullopt;
    return it->second;
}

bool APIPackage::hasParam(std::string_view key) const {
    return dictionary_.find(key) != dictionary_.end();
}

const APIPackage::Row* APIPackage::getRow(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= rows_.size()) return nullptr;
    return &rows_[static_cast<size_t>(i)];
}

}  // namespace vh

#include "api/APIPackage.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "utils/TextNumbers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vh {

namespace {

constexpr std::string_view kPieceSeparator = "@@@";
constexpr size_t kNone = std::string_view::npos;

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

// Walks the positions of the bytes a collection's layout rests on ('@', ','
// and '"') 64 bytes at a time, so the long texts between them cost little
// more than reading them once.
class Structurals {
  public:
    explicit Structurals(std::string_view text, size_t from) : text_(text), block_(from) {}

    // The next such position, or kNone at the end of the text.
    size_t next() {
        while (mask_ == 0) {
            if (block_ >= text_.size()) return kNone;
            base_ = block_;
            mask_ = maskAt(block_);
            block_ += kBlock;
        }
        const size_t found = base_ + static_cast<size_t>(std::countr_zero(mask_));
        mask_ &= mask_ - 1;
        return found;
    }

  private:
    static constexpr size_t kBlock = 64;

    static bool isStructural(char c) { return c == '@' || c == ',' || c == '"'; }

#if defined(__SSE2__)
    static uint64_t mask16(const char* p) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('@')),
                                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8(','))),
                                          _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')));
        return static_cast<uint32_t>(_mm_movemask_epi8(hits));
    }
#endif

    uint64_t maskAt(size_t pos) const {
        const char* p = text_.data() + pos;
#if defined(__SSE2__)
        if (pos + kBlock <= text_.size()) {
            return mask16(p) | mask16(p + 16) << 16 | mask16(p + 32) << 32 | mask16(p + 48) << 48;
        }
#endif
        uint64_t mask = 0;
        const size_t n = std::min(kBlock, text_.size() - pos);
        for (size_t i = 0; i < n; ++i) {
            if (isStructural(p[i])) mask |= uint64_t{1} << i;
        }
        return mask;
    }

    std::string_view text_;
    size_t block_;
    size_t base_ = 0;
    uint64_t mask_ = 0;
};

}  // namespace

APIPackage::APIPackage() {
    static const auto empty = std::make_shared<const Parsed>();
    parsed_ = empty;
}

APIPackage::APIPackage(std::string_view text) : APIPackage(ReplyText(std::string(text))) {}

APIPackage::APIPackage(ReplyText text) {
    auto parsed = std::make_shared<Parsed>();
    parsed->text = std::move(text);
    parsed->parse();
    parsed_ = std::move(parsed);
}

void APIPackage::Parsed::parse() {
    const std::string_view message = text.view();
    if (message.starts_with("rc") || message.starts_with("exec")) {
        isExec = message.starts_with("exec");
        parseAnswer(message);
    } else if (message.starts_with("col")) {
        isCollection = true;
        parseCollection(message);
    }
}

// The field without the double quotes at offsets quote1 and quote2 (kNone
// for none). What remains is a view of the message when it is one piece of
// it; only a quote with text on both sides makes a new text.
std::string_view APIPackage::Parsed::joined(std::string_view field, size_t quote1, size_t quote2) {
    if (quote1 == kNone) return field;
    std::string_view parts[3];
    size_t count = 0;
    auto keep = [&](std::string_view part) {
        if (!part.empty()) parts[count++] = part;
    };
    keep(field.substr(0, quote1));
    if (quote2 == kNone) {
        keep(field.substr(quote1 + 1));
    } else {
        keep(field.substr(quote1 + 1, quote2 - quote1 - 1));
        keep(field.substr(quote2 + 1));
    }
    if (count == 0) return {};
    if (count == 1) return parts[0];
    std::string& text = edited.emplace_back();
    for (size_t i = 0; i < count; ++i) text.append(parts[i]);
    return text;
}

// The field without the first `count` (1 or 2) double quotes it holds.
std::string_view APIPackage::Parsed::withoutQuotes(std::string_view field, int count) {
    const size_t quote1 = field.find('"');
    const size_t quote2 = count > 1 && quote1 != kNone ? field.find('"', quote1 + 1) : kNone;
    return joined(field, quote1, quote2);
}

void APIPackage::Parsed::parseAnswer(std::string_view message) {
    if (auto name = fieldAt(message, 1)) rule = std::string(*name);

    // The parameter text is everything after the fourth comma, so commas
    // inside values survive.
    size_t pos = 0;
    for (int commas = 0; commas < 4; ++commas) {
        size_t comma = message.find(',', pos);
        if (comma == std::string_view::npos) return;
        pos = comma + 1;
    }
    forEachField(message.substr(pos), '&', [&](std::string_view piece) {
        size_t eq = piece.find('=');
        if (eq == std::string_view::npos) return true;  // the closing quote, empty pieces
        std::string_view rest = piece.substr(eq + 1);
        std::string_view key = withoutQuotes(piece.substr(0, eq), 1);
        std::string_view value = withoutQuotes(rest.substr(0, rest.find('=')), 1);
        if (key == "rc" && value == "true") rc = true;
        dictionary.insert_or_assign(key, value);
        return true;
    });
}

void APIPackage::Parsed::parseCollection(std::string_view message) {
    size_t firstEnd = message.find(kPieceSeparator);
    std::string_view first = message.substr(0, firstEnd);
    if (auto name = fieldAt(first, 1)) rule = std::string(*name);

    size_t rowStart = 0;  // offset of the first piece that is a row
    auto mark = fieldAt(first, 5);
    if (mark && *mark == "0") {
        totalCollectionCount = textToIntTruncated(fieldAt(first, 6).value_or(""));
        if (firstEnd == std::string_view::npos) return;
        rowStart = firstEnd + kPieceSeparator.size();
    }

    // One pass over the layout bytes. Every piece ended by "@@@" is a row;
    // the text after the last one never is. Columns are the comma fields
    // from the seventh on, each without its first two double quotes.
    constexpr size_t kFirstColumn = 6;
    const char* const data = message.data();
    const size_t size = message.size();
    // A guess that spares most regrowth; the rows say how many there are.
    columns.reserve(std::min<size_t>(size / 16, 1u << 20));
    std::vector<size_t> rowEnds;  // index into `columns` after each row
    size_t field = 0;             // comma field of the current piece
    size_t fieldStart = rowStart;
    size_t quote1 = kNone;
    size_t quote2 = kNone;
    Structurals scan(message, rowStart);
    size_t skipTo = rowStart;
    for (size_t at = scan.next(); at != kNone; at = scan.next()) {
        const char c = data[at];
        if (c == '"') {
            if (quote1 == kNone) {
                quote1 = at;
            } else if (quote2 == kNone) {
                quote2 = at;
            }
            continue;
        }
        const bool endsPiece =
            c == '@' && at >= skipTo && at + 2 < size && data[at + 1] == '@' && data[at + 2] == '@';
        if (c != ',' && !endsPiece) continue;
        if (field >= kFirstColumn) {
            if (quote1 == fieldStart && quote2 == at - 1) {
                columns.emplace_back(data + fieldStart + 1, at - fieldStart - 2);
            } else if (quote1 == kNone) {
                columns.emplace_back(data + fieldStart, at - fieldStart);
            } else {
                columns.push_back(joined(std::string_view(data + fieldStart, at - fieldStart),
                                         quote1 - fieldStart,
                                         quote2 == kNone ? kNone : quote2 - fieldStart));
            }
        }
        quote1 = quote2 = kNone;
        if (endsPiece) {
            rowEnds.push_back(columns.size());
            field = 0;
            fieldStart = skipTo = at + kPieceSeparator.size();
        } else {
            ++field;
            fieldStart = at + 1;
        }
    }

    rows.reserve(rowEnds.size());
    size_t begin = 0;
    for (size_t end : rowEnds) {
        rows.emplace_back(columns.data() + begin, end - begin);
        begin = end;
    }
}

std::optional<std::string> APIPackage::getParam(std::string_view key) const {
    auto it = parsed_->dictionary.find(key);
    if (it == parsed_->dictionary.end()) return std::nullopt;
    return std::string(it->second);
}

bool APIPackage::hasParam(std::string_view key) const {
    return parsed_->dictionary.find(key) != parsed_->dictionary.end();
}

const APIPackage::Row* APIPackage::getRow(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= parsed_->rows.size()) return nullptr;
    return &parsed_->rows[static_cast<size_t>(i)];
}

}  // namespace vh

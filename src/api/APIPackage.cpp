#include "api/APIPackage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "utils/TextNumbers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VH_RUNTIME_AVX2 1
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

// The layout bytes of a collection in blocks of 64: a mask of the bytes
// that end a field (',' and '@') and one of the double quotes, so the long
// texts between them cost little more than reading them once, and quotes
// are counted rather than visited one by one.
struct LayoutMasks {
    uint64_t ends = 0;
    uint64_t quotes = 0;
    uint64_t ats = 0;  // the '@' among the ends
};

constexpr size_t kBlock = 64;

// The masks of the (at most 64) bytes at `pos`, a byte at a time: for the
// end of the text, and where no vector registers are known.
inline LayoutMasks layoutByBytes(std::string_view text, size_t pos) {
    const char* p = text.data() + pos;
    LayoutMasks masks;
    const size_t n = std::min(kBlock, text.size() - pos);
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == '@' || p[i] == ',') masks.ends |= uint64_t{1} << i;
        if (p[i] == '@') masks.ats |= uint64_t{1} << i;
        if (p[i] == '"') masks.quotes |= uint64_t{1} << i;
    }
    return masks;
}

// Masks are made for a few whole blocks at a time, by the widest vectors
// the processor has, so the walk over them stays apart from that choice.
constexpr size_t kBlocksAtOnce = 8;
using MaskMaker = void (*)(const char* p, size_t blocks, LayoutMasks* out);

#if defined(__SSE2__)
inline void addMasks16(const char* p, int shift, LayoutMasks& masks) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i ats = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('@'));
    const __m128i ends = _mm_or_si128(ats, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')));
    const __m128i quotes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
    masks.ends |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(ends))} << shift;
    masks.quotes |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(quotes))} << shift;
    masks.ats |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(ats))} << shift;
}

void masksBySse2(const char* p, size_t blocks, LayoutMasks* out) {
    for (size_t k = 0; k < blocks; ++k, p += kBlock) {
        LayoutMasks masks;
        addMasks16(p, 0, masks);
        addMasks16(p + 16, 16, masks);
        addMasks16(p + 32, 32, masks);
        addMasks16(p + 48, 48, masks);
        out[k] = masks;
    }
}
#else
void masksByBytes(const char* p, size_t blocks, LayoutMasks* out) {
    for (size_t k = 0; k < blocks; ++k) out[k] = layoutByBytes({p + k * kBlock, kBlock}, 0);
}
#endif

#if defined(VH_RUNTIME_AVX2)
[[gnu::target("avx2")]] inline uint64_t masks32(__m256i bytes, char a, char b) {
    const __m256i hits = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(a)),
                                         _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(b)));
    return static_cast<uint32_t>(_mm256_movemask_epi8(hits));
}

[[gnu::target("avx2")]] void masksByAvx2(const char* p, size_t blocks, LayoutMasks* out) {
    for (size_t k = 0; k < blocks; ++k, p += kBlock) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        out[k].ends = masks32(low, '@', ',') | masks32(high, '@', ',') << 32;
        out[k].quotes = masks32(low, '"', '"') | masks32(high, '"', '"') << 32;
        out[k].ats = masks32(low, '@', '@') | masks32(high, '@', '@') << 32;
    }
}
#endif

MaskMaker bestMaskMaker() {
#if defined(VH_RUNTIME_AVX2)
    if (__builtin_cpu_supports("avx2")) return masksByAvx2;
#endif
#if defined(__SSE2__)
    return masksBySse2;
#else
    return masksByBytes;
#endif
}

// The bits below bit n (n at most 63).
inline uint64_t bitsBelow(unsigned n) {
    return (uint64_t{1} << n) - 1;
}

// The number of set bits, told apart only up to 3: a field's quotes matter
// only as none, two, or any other count. Without branches, as a field's
// count is as often 0 as 2, and a full count is a library call on the
// baseline instruction set.
inline size_t bitsUpTo3(uint64_t bits) {
    const uint64_t second = bits & (bits - 1);
    const uint64_t third = second & (second - 1);
    return size_t{bits != 0} + size_t{second != 0} + size_t{third != 0};
}

}  // namespace

void APIPackage::Parsed::FreeViews::operator()(std::string_view* views) const {
    ::operator delete(views);
}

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

    // One pass over the bytes that end fields. Every piece ended by "@@@"
    // is a row; the text after the last one never is. Columns are the
    // comma fields from the seventh on, each without its first two double
    // quotes; a field is most often bare or wholly quoted, which needs no
    // more than the count of its quotes and its two end bytes. The fields
    // before the columns are only counted: their quotes are forgotten at
    // once at the end of the last of them.
    constexpr size_t kFirstColumn = 6;
    const char* const data = message.data();
    const size_t size = message.size();
    const size_t allBytes = size - rowStart;
    size_t field = 0;  // comma field of the current piece
    size_t fieldStart = rowStart;
    size_t fieldQuotes = 0;  // quotes of the current field in earlier blocks, up to 3
    size_t skipTo = rowStart;
    // Rows are spans of `columns`, so they are made once it stops moving.
    std::vector<size_t> rowEnds;  // index into `columns` after each row
    // Columns are written through a cursor into room made for them, left
    // unset until then; room for the ends of a run of blocks is made once
    // per run, rather than checked for each column. No more than one entry
    // per byte (and a run) is ever asked for.
    constexpr size_t kRunBytes = kBlock * kBlocksAtOnce;
    std::string_view* out = nullptr;
    std::string_view* room = nullptr;
    auto columnCount = [&] { return static_cast<size_t>(out - columns.get()); };
    // What is done once, or seldom, is kept out of the loop, so that more
    // of its state stays in registers.
    auto makeRoom = [&](size_t wanted) __attribute__((noinline)) {
        const size_t count = columnCount();
        const size_t length = std::max(count + kRunBytes, std::min(allBytes + kRunBytes, wanted));
        decltype(columns) more(
            static_cast<std::string_view*>(::operator new(length * sizeof(std::string_view))));
        if (count > 0) std::memcpy(more.get(), columns.get(), count * sizeof(std::string_view));
        columns = std::move(more);
        out = columns.get() + count;
        room = columns.get() + length;
    };
    // Rows of one collection are much alike, so the first one (`rowBytes`
    // long, its columns in place) tells how many rows and columns the rest
    // hold; making room for them spares the copies of regrowth.
    bool sized = false;
    auto reserveLike = [&](size_t rowBytes) __attribute__((noinline)) {
        sized = true;
        const size_t likelyRows = allBytes / rowBytes + allBytes / rowBytes / 8 + 1;
        rowEnds.reserve(likelyRows);
        makeRoom(columnCount() * likelyRows + kRunBytes);
    };
    static const MaskMaker makeMasks = bestMaskMaker();
    LayoutMasks made[kBlocksAtOnce];
    for (size_t run = rowStart; run < size; run += kRunBytes) {
        if (static_cast<size_t>(room - out) < kRunBytes) {
            makeRoom(2 * static_cast<size_t>(room - columns.get()));
        }
        const size_t whole = std::min(kBlocksAtOnce, (size - run) / kBlock);
        makeMasks(data + run, whole, made);
        size_t blocks = whole;
        if (whole < kBlocksAtOnce && run + whole * kBlock < size) {
            made[blocks++] = layoutByBytes(message, run + whole * kBlock);
        }
        for (size_t k = 0; k < blocks; ++k) {
            const size_t base = run + k * kBlock;
            uint64_t ends = made[k].ends;
            uint64_t quotes = made[k].quotes;
            while (ends != 0) {
                const auto bit = static_cast<unsigned>(std::countr_zero(ends));
                ends &= ends - 1;
                const size_t at = base + bit;
                const bool endsPiece = data[at] == '@';
                if (endsPiece &&
                    (at < skipTo || at + 2 >= size || data[at + 1] != '@' || data[at + 2] != '@')) {
                    continue;
                }
                if (field >= kFirstColumn - 1) {
                    const uint64_t before = bitsBelow(bit);
                    if (field >= kFirstColumn) {
                        const size_t inField = fieldQuotes + bitsUpTo3(quotes & before);
                        const std::string_view text(data + fieldStart, at - fieldStart);
                        // Two quotes make the field at least two long.
                        if (inField == 0) {
                            std::construct_at(out++, text);
                        } else if (inField == 2 && text.front() == '"' && text.back() == '"') {
                            std::construct_at(out++, text.data() + 1, text.size() - 2);
                        } else {
                            std::construct_at(out++, withoutQuotes(text, 2));
                        }
                    }
                    quotes &= ~before;
                    fieldQuotes = 0;
                }
                if (endsPiece) {
                    if (!sized) reserveLike(at + kPieceSeparator.size() - rowStart);
                    rowEnds.push_back(columnCount());
                    field = 0;
                    fieldStart = skipTo = at + kPieceSeparator.size();
                    // The other two '@' of the separator end nothing, and the
                    // quotes before them belong to no column.
                    ends &= ~(uint64_t{3} << bit << 1);
                    quotes &= ~bitsBelow(bit);
                    fieldQuotes = 0;
                    // The fields before the columns are only counted: when
                    // this block holds their ends, all commas, and the end
                    // of the field after them, they are passed at once.
                    uint64_t after = ends;
                    for (size_t passed = 0; passed + 1 < kFirstColumn; ++passed) after &= after - 1;
                    if (after != 0 && ((ends ^ after) & made[k].ats) == 0) {
                        ends = after;
                        field = kFirstColumn - 1;
                    }
                } else {
                    ++field;
                    fieldStart = at + 1;
                }
            }
            if (quotes != 0) fieldQuotes = std::min<size_t>(3, fieldQuotes + bitsUpTo3(quotes));
        }
    }

    rows.reserve(rowEnds.size());
    size_t rowBegin = 0;  // index into `columns` of the current row's first
    for (size_t end : rowEnds) {
        rows.emplace_back(columns.get() + rowBegin, end - rowBegin);
        rowBegin = end;
    }
}

size_t APIPackage::likelyLength(std::string_view start) {
    constexpr size_t kRead = 64u * 1024u;
    constexpr size_t kRowsToTell = 4;
    if (!start.starts_with("col")) return 0;
    start = start.substr(0, kRead);
    const size_t headerEnd = start.find(kPieceSeparator);
    if (headerEnd == kNone) return 0;
    const std::string_view header = start.substr(0, headerEnd);
    if (fieldAt(header, 5) != "0") return 0;
    const int32_t total = textToIntTruncated(fieldAt(header, 6).value_or(""));
    if (total <= 0) return 0;
    const size_t rowStart = headerEnd + kPieceSeparator.size();
    size_t rows = 0;
    size_t rowsEnd = rowStart;
    for (size_t at = start.find(kPieceSeparator, rowStart); at != kNone;
         at = start.find(kPieceSeparator, rowsEnd)) {
        ++rows;
        rowsEnd = at + kPieceSeparator.size();
    }
    if (rows < kRowsToTell) return 0;
    const size_t rowBytes = (rowsEnd - rowStart) / rows;
    // An eighth more, as later rows may be a little longer.
    return rowStart + static_cast<size_t>(total) * (rowBytes + rowBytes / 8);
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

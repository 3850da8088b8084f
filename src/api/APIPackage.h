#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/ReplyText.h"

namespace vh {

// One message from a game server, parsed once from its text into a read-only
// record. Three wire forms exist: an answer ("rc..."), an event pushed by the
// server ("exec...") and a collection of rows ("col..."). Parsing never fails:
// text of no known form gives an empty package, and a missing field leaves
// its value at the default, so every reader tests what it needs.
//
// The text is kept once and parameters and columns are views into it; the
// parsed record is shared by every copy and never changes, so a copy costs
// a reference and every view stays valid as long as any copy lives.
class APIPackage {
  public:
    // A row's column texts, in order.
    using Row = std::span<const std::string_view>;
    using Dictionary = std::map<std::string_view, std::string_view, std::less<>>;

    APIPackage();
    // Keeps its own copy of the text.
    explicit APIPackage(std::string_view text);
    // Shares the received text without copying it.
    explicit APIPackage(ReplyText text);

    // How long a message that begins with `start` is likely to be once it
    // is whole, or 0 when its start does not tell: a collection states how
    // many rows it holds, and its first rows how long one is. Only a guess
    // for sizing a buffer; the first 64 KB are read at most.
    static size_t likelyLength(std::string_view start);

    // True when an answer or event carries the pair rc=true.
    bool rc() const { return parsed_->rc; }
    // The rule name; absent when the message has no second comma field.
    const std::optional<std::string>& rule() const { return parsed_->rule; }
    bool isCollection() const { return parsed_->isCollection; }
    bool isExec() const { return parsed_->isExec; }
    // The total a collection header states; -1 without a header.
    int32_t totalCollectionCount() const { return parsed_->totalCollectionCount; }

    // A parameter's value; absent when the message has no such parameter,
    // which is not the same as an empty value. Always absent on a collection.
    std::optional<std::string> getParam(std::string_view key) const;
    // Whether the parameter is there at all (cheaper than getParam).
    bool hasParam(std::string_view key) const;
    const Dictionary& getDictionary() const { return parsed_->dictionary; }

    // Number of rows; 0 when the package is not a collection.
    int getRowCnt() const { return static_cast<int>(parsed_->rows.size()); }
    // Row i from 0, or null past the last row and on other forms. The
    // row and its texts live as long as any copy of the package.
    const Row* getRow(int i) const;
    // Every row, for a reader of thousands that walks them in order.
    std::span<const Row> rows() const { return parsed_->rows; }

  private:
    struct Parsed {
        Parsed() = default;
        // Rows point into `columns` and views into `edited`: never copied.
        Parsed(const Parsed&) = delete;
        Parsed& operator=(const Parsed&) = delete;

        ReplyText text;
        // Texts that lost a double quote from their middle, so no view of
        // the message can show them; rare, and never moved once made.
        std::deque<std::string> edited;
        bool rc = false;
        std::optional<std::string> rule;
        bool isCollection = false;
        bool isExec = false;
        int32_t totalCollectionCount = -1;
        // Frees room for views that were never all set.
        struct FreeViews {
            void operator()(std::string_view* views) const;
        };
        // Every row's columns, row after row; set only as far as rows reach.
        std::unique_ptr<std::string_view[], FreeViews> columns;
        std::vector<Row> rows;  // spans of `columns`
        Dictionary dictionary;

        void parse();
        void parseAnswer(std::string_view text);
        void parseCollection(std::string_view text);
        std::string_view withoutQuotes(std::string_view field, int count);
        std::string_view joined(std::string_view field, size_t quote1, size_t quote2);
    };

    std::shared_ptr<const Parsed> parsed_;
};

}  // namespace vh

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vh {

// One message from a game server, parsed once from its text into a read-only
// record. Three wire forms exist: an answer ("rc..."), an event pushed by the
// server ("exec...") and a collection of rows ("col..."). Parsing never fails:
// text of no known form gives an empty package, and a missing field leaves
// its value at the default, so every reader tests what it needs.
class APIPackage {
  public:
    using Row = std::vector<std::string>;
    using Dictionary = std::map<std::string, std::string, std::less<>>;

    APIPackage() = default;
    explicit APIPackage(std::string_view text);

    // True when an answer or event carries the pair rc=true.
    bool rc() const { return rc_; }
    // The rule name; absent when the message has no second comma field.
    const std::optional<std::string>& rule() const { return rule_; }
    bool isCollection() const { return isCollection_; }
    bool isExec() const { return isExec_; }
    // The total a collection header states; -1 without a header.
    int32_t totalCollectionCount() const { return totalCollectionCount_; }

    // A parameter's value; absent when the message has no such parameter,
    // which is not the same as an empty value. Always absent on a collection.
    std::optional<std::string> getParam(std::string_view key) const;
    // Whether the parameter is there at all (cheaper than getParam).
    bool hasParam(std::string_view key) const;
    const Dictionary& getDictionary() const { return dictionary_; }

    // Number of rows; 0 when the package is not a collection.
    int getRowCnt() const { return static_cast<int>(rows_.size()); }
    // Row i from 0, or null past the last row and on other forms. The
    // pointer lives as long as the package.
    const Row* getRow(int i) const;

  private:
    void parseAnswer(std::string_view text);
    void parseCollection(std::string_view text);

    bool rc_ = false;
    std::optional<std::string> rule_;
    bool isCollection_ = false;
    bool isExec_ = false;
    int32_t totalCollectionCount_ = -1;
    std::vector<Row> rows_;
    Dictionary dictionary_;
};

}  // namespace vh

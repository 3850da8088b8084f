#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "screens/common/PagedLists.h"

namespace vh::social {

// Rows of a paged list in arrival order, no two with the same key (column
// `keyColumn`); merging stays linear in the rows however long the list
// gets.
class KeyedRows {
  public:
    explicit KeyedRows(size_t keyColumn) : keyColumn_(keyColumn) {}
    // Appends the rows whose key is not yet listed; a row without the key
    // column is left out.
    void merge(const std::vector<std::vector<std::string>>& rows);
    void clear();
    size_t size() const { return rows_.size(); }
    const std::vector<std::string>& at(size_t i) const { return rows_.at(i); }
    std::vector<std::string>& at(size_t i) { return rows_.at(i); }
    // The row of that key; null when none.
    const std::vector<std::string>* find(std::string_view key) const;

  private:
    size_t keyColumn_;
    std::vector<std::vector<std::string>> rows_;
    std::unordered_map<std::string, size_t> keys_;
};

// A column the server left out reads empty.
const std::string& columnOf(const std::vector<std::string>& row, size_t index);

// The pages of a list, as every list of the screens pages.
using parts::ListPage;
using parts::listPageAt;

// The choice of the friend picker: several nicks, each followed by a comma,
// in the order chosen; or one nick alone.
bool isChosen(std::string_view chosen, std::string_view nick, bool unique);
std::string choose(std::string chosen, const std::string& nick, bool unique);
std::string unchoose(std::string_view chosen, std::string_view nick, bool unique);

// The nicks of a comma list, empty pieces left out.
std::vector<std::string> nicksOf(std::string_view list);

}  // namespace vh::social

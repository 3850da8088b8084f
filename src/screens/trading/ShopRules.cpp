/*
 * Turns the shop's reply data into what its screens show, and works out where a pack's cards are
 * dealt. A section is looked up in one constant table, by enum value or by code. itemsOf walks a
 * list reply, breaks each name through itemName and joins some columns into a record that
 * recordField can split again. No function keeps state between calls, so they can run in any
 * order.
 */
#include "screens/trading/ShopRules.h"

#include <cmath>

#include "platform/storage/FileNames.h"

namespace vh::shop {

namespace {

constexpr SectionRules kSections[] = {
    {Section::Packs, "PACKS", "PACKS", "shop.getpacks", "shop.buypack", "pack_code="},
    {Section::Boards, "BOARDS", "BOARDS", "shop.getboards", "shop.buyboard", "board_code="},
    {Section::CardBacks, "BACKCARDS", "BACKCARDS", "shop.getcardbacks", "shop.buycardback",
     "backcard_code="},
};

// Rows may be shorter than the column asked for; a column that is absent reads as empty text.
std::string_view column(const APIPackage::Row& row, size_t i) {
    return i < row.size() ? row[i] : std::string_view();
}

}  // namespace

const SectionRules& rulesOf(Section section) {
    for (const SectionRules& r : kSections) {
        if (r.section == section) return r;
    }
    // A value outside the table gets the packs entry, so the reference always points at a real
    // one.
    return kSections[0];
}

const SectionRules* rulesOf(std::string_view code) {
    for (const SectionRules& r : kSections) {
        if (code == r.code) return &r;
    }
    return nullptr;
}

std::string replacedFirst(std::string text, std::string_view mark, std::string_view by, int times) {
    if (mark.empty()) return text;
    size_t at = 0;
    for (int i = 0; i < times; ++i) {
        at = text.find(mark, at);
        if (at == std::string::npos) break;
        text.replace(at, mark.size(), by);
        // The search resumes behind the inserted text, so a `by` that contains `mark` is not
        // replaced again.
        at += by.size();
    }
    return text;
}

std::string itemName(std::string_view column) {
    return replacedFirst(std::string(column), "<br>", "\n");
}

std::string itemDescription(std::string_view column) {
    return replacedFirst(std::string(column), "<coma>", ",", 2);
}

std::string descriptionOf(std::string_view record) {
    const size_t first = record.find('@');
    if (first == std::string_view::npos) return {};
    std::string_view rest = record.substr(first + 1);
    return std::string(rest.substr(0, rest.find('@')));
}

bool isOwned(std::string_view owned, std::string_view code) {
    // An empty list still yields one empty entry below, which an empty code would match.
    if (code.empty()) return false;
    size_t at = 0;
    while (at <= owned.size()) {
        // Without a further comma the entry runs to the end, and `at` then passes the size and
        // ends the loop. "B12,B1" is compared as 0 to 3, then 4 to 6.
        const size_t comma = std::min(owned.find(',', at), owned.size());
        if (owned.substr(at, comma - at) == code) return true;
        at = comma + 1;
    }
    return false;
}

std::string recordField(std::string_view record, size_t index) {
    size_t at = 0;
    for (size_t i = 0; i < index; ++i) {
        at = record.find(',', at);
        if (at == std::string_view::npos) return {};
        ++at;
    }
    // For the last field the second find gives npos; the count is then too large and substr clips
    // it to the end.
    return std::string(record.substr(at, record.find(',', at) - at));
}

std::vector<Item> itemsOf(const APIPackage& reply) {
    std::vector<Item> items;
    for (int i = 0; i < reply.getRowCnt(); ++i) {
        const APIPackage::Row* row = reply.getRow(i);
        if (!row || column(*row, 0).empty()) continue;
        Item item;
        item.code = std::string(column(*row, 0));
        item.name = itemName(column(*row, 1));
        item.description = std::string(column(*row, 2));
        item.picture = std::string(column(*row, 3));
        item.seal = std::string(column(*row, 4));
        item.price = std::string(column(*row, 5));
        // Absent columns still add their comma, so positions hold: the price, column 5, is field 3
        // of the record, "100" in "P1,a.png,b.png,100,,,".
        constexpr size_t kRecordColumns[] = {0, 3, 4, 5, 6, 7, 8};
        for (size_t c : kRecordColumns) {
            if (c != 0) item.record += ',';
            item.record += column(*row, c);
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<std::string> contentPicture(std::string_view folder, std::string_view name,
                                          std::string_view suffix) {
    const std::string file = std::string(name) + std::string(suffix);
    // The name is tested by itself as well, since with a suffix the joined file name is not empty.
    if (name.empty() || !FileNames::isPlainName(file)) return std::nullopt;
    return std::string(folder) + file;
}

std::vector<Point> dealPlaces(size_t count, float w, float h, float stageW, float scale) {
    std::vector<Point> places;
    const float gap = 10 * scale;
    // For w 100, stageW 480 and scale 1 the first row starts at 240 - 50 - 100 - 10 = 80, then 190
    // and 300; the second starts at 80 + 50 + 5 = 135, then 245.
    const float x0 = std::trunc(stageW / 2 - w / 2 - w - gap);
    float x = x0;
    for (size_t i = 0; i < count; ++i) {
        if (i < 3) {
            x = i == 0 ? x0 : std::trunc(x + w + gap);
            places.push_back({x, std::trunc(10 * scale)});
        } else {
            x = i == 3 ? std::trunc(x0 + w / 2 + gap / 2) : std::trunc(x + w + gap);
            places.push_back({x, std::trunc(h + 20 * scale)});
        }
    }
    return places;
}

}  // namespace vh::shop

#include "screens/collection/DeckRows.h"

#include <cmath>

#include "utils/RequestText.h"

namespace vh::deck {

namespace {

constexpr float kSmallCard = 0.9f;
constexpr float kFirstActiveX = 15;
constexpr float kActiveGap = 5;
constexpr float kActiveRightFree = 20.5f;
constexpr float kReserveGap = 3.7f;

int truncated(float v) {
    return static_cast<int>(std::trunc(v));
}

}  // namespace

Kind kindOfType(int type) {
    if (type == 2) return Kind::Power;
    if (type == 4) return Kind::Object;
    return Kind::Creature;
}

int deckCardW(float scale) {
    return truncated(95 * kSmallCard * scale);
}

int deckCardH(float scale) {
    return truncated(122 * kSmallCard * scale);
}

std::vector<int> activePlaces(float stageW, float scale, int cardW, size_t allCards, size_t n) {
    std::vector<int> out;
    if (n == 0) return out;
    out.reserve(n);
    int step = 0;
    if (static_cast<float>(allCards) * static_cast<float>(cardW) <
        stageW - static_cast<float>(cardW) / 2) {
        step = truncated(static_cast<float>(cardW) + kActiveGap * scale);
    } else if (n > 1) {
        step = truncated((stageW - static_cast<float>(cardW) - kActiveRightFree * scale) /
                         static_cast<float>(n - 1));
    }
    int x = truncated(kFirstActiveX * scale);
    for (size_t i = 0; i < n; ++i, x += step) out.push_back(x);
    return out;
}

ReservePage reservePage(float stageW, float scale, int cardW) {
    ReservePage page;
    const int gap = truncated(kReserveGap * scale);
    page.step = cardW + gap;
    if (page.step <= 0) return page;
    page.perRow = static_cast<int>(std::floor(stageW / static_cast<float>(page.step)));
    page.firstX = truncated((stageW - static_cast<float>(page.perRow * page.step)) / 2);
    return page;
}

std::string moveParams(std::string_view bag, const std::vector<std::string>& ids) {
    std::string out = "bag=";
    out.append(bag).append("&");
    for (size_t n = 0; n < ids.size(); ++n) {
        out.append("id.").append(std::to_string(n)).append("=").append(ids[n]).append("&");
    }
    return out;
}

std::string zoomMoveParams(std::string_view id, std::string_view bag) {
    std::string out = "id.0=";
    out.append(id).append("&bag=").append(bag);
    return out;
}

std::string albumParams(std::string_view id) {
    std::string out = "cardid=";
    out.append(id);
    return out;
}

std::vector<std::string> skillCodes(std::string_view chunk) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= chunk.size()) {
        size_t end = chunk.find(',', start);
        if (end == std::string_view::npos) end = chunk.size();
        if (end > start) out.emplace_back(chunk.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string skillCostParams(const std::vector<std::string>& codes) {
    std::string out;
    for (size_t n = 0; n < codes.size(); ++n) {
        out.append("&code.").append(std::to_string(n)).append("=").append(codes[n]);
    }
    out.append("&onlyunknown=1");
    return out;
}

bool isDeckToken(std::string_view value) {
    return isPlainToken(value) && withoutRequestSeparators(value) == value;
}

}  // namespace vh::deck

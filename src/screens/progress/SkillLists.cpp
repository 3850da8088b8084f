/*
 * Holds the fixed skill code tables, the scroll arithmetic for a list of rows and the readers for
 * numbers and names that arrive as text. The spans from codesOf point into constant tables and
 * stay valid for the whole run. placeList keeps nothing between calls: the caller passes in the
 * wanted position and takes back the corrected one. Of the two number readers, countOf refuses any
 * text that is not entirely a count, while wholeValueOf takes what it can and falls back to 0.
 */
#include "screens/progress/SkillLists.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace vh::skills {

namespace {

// The size is part of the type: an entry added without raising it does not compile, and one
// removed without lowering it leaves an empty code at the end.
constexpr std::array<std::string_view, 11> kAvatar = {
    "SKILL-A-PV",
    "SKILL-A-ADDRUNESTART",
    "SKILL-A-ADDRUNEBAG",
    "SKILL-A-MAXPOWERSPAWN",
    "SKILL-A-MAXCRIATURESPAWN",
    "SKILL-A-MAXOBJECTSPAWN",
    "SKILL-A-MULLIGAN",
    "SKILL-A-MINPOWERS",
    "SKILL-A-MAN-MANUFACTUREBASICS",
    "SKILL-A-SIEGE-BASECAMP",
    "SKILL-A-SIEGE-DECREASETIME",
};

constexpr std::array<std::string_view, 14> kPower = {
    "SKILL-P-IMMUNITY",
    "SKILL-P-ONINV-RECALLPOW",
    "SKILL-P-POWERARISE",
    "SKILL-P-INFINITYPOWER",
    "SKILL-P-POWERNOCOUNT",
    "SKILL-P-RECALL",
    "SKILL-P-REGENERATION",
    "SKILL-P-AUTOSPAWN",
    "SKILL-P-FASTSPAWN",
    "SKILL-P-LIFE",
    "SKILL-P-PAIN",
    "SKILL-P-GOTOHANDONDIE",
    "SKILL-P-GOTORESERVEONDIE",
    "SKILL-P-HIDDEN",
};

constexpr std::array<std::string_view, 46> kObject = {
    "SKILL-O-IMMUNITY",
    "SKILL-O-ONINV-RECALLPOW",
    "SKILL-O-DECREASEATTACK",
    "SKILL-O-DECREASEDEFENSE",
    "SKILL-O-INCREASEATTACK",
    "SKILL-O-INCREASEDEFENSE",
    "SKILL-O-CREATUREDESTR",
    "SKILL-O-OBJECTDESTR",
    "SKILL-O-POWERDESTR",
    "SKILL-O-RUNEDESTR",
    "SKILL-O-FREEZECRIATURE",
    "SKILL-O-FREEZEOBJECT",
    "SKILL-O-FREEZEPOWER",
    "SKILL-O-FREEZERUNE",
    "SKILL-O-PETRIFYCARD",
    "SKILL-O-LIVESOURCEAVATAR",
    "SKILL-O-LIVESOURCECRIATURE",
    "SKILL-O-POISONAVATAR",
    "SKILL-O-POISONCRIATURE",
    "SKILL-O-PROMOTEATTACK",
    "SKILL-O-PROMOTEDEFENSE",
    "SKILL-O-RANGELIVESOURCE-CRE",
    "SKILL-O-RECALL",
    "SKILL-O-REDUCEPOWERPOWER",
    "SKILL-O-TEMPORAL-DEFENSIVE",
    "SKILL-O-TEMPORAL-MA",
    "SKILL-O-TEMPORAL-MD",
    "SKILL-O-TEMPORAL-CRIATUREIMMUNITY",
    "SKILL-O-TEMPORAL-OBJECTIMMUNITY",
    "SKILL-O-TEMPORAL-POWERIMMUNITY",
    "SKILL-O-TEMPORAL-RUNEIMMUNITY",
    "SKILL-O-TEMPORAL-SACRIFICE",
    "SKILL-O-STOLECARD",
    "SKILL-O-AUTOSPAWN",
    "SKILL-O-SENTTORESERVE",
    "SKILL-O-SENTTOHAND",
    "SKILL-O-GOTORESERVEONDIE",
    "SKILL-O-GOTOHANDONDIE",
    "SKILL-O-REMOVEINMUNITY",
    "SKILL-O-REMOVERANGE",
    "SKILL-O-UNFREEZECARD",
    "SKILL-O-FASTSPAWN",
    "SKILL-O-STUNCARD",
    "SKILL-O-HIDDEN",
    "SKILL-O-NODIZZ",
    "SKILL-O-AUTOACTIVATE",
};

constexpr float kTop = 30;
constexpr float kGap = 1.5f;

}  // namespace

std::span<const std::string_view> codesOf(SkillList list) {
    switch (list) {
        case SkillList::Power:
            return kPower;
        case SkillList::Object:
            return kObject;
        case SkillList::Avatar:
            break;
    }
    return kAvatar;
}

ListPlace placeList(size_t rows, float rowH, float unit, float stageH, float cameraY) {
    const float top = kTop * unit;
    // A position that is not finite starts the list at the top, since NaN would pass through the
    // comparisons below.
    ListPlace place{std::isfinite(cameraY) ? std::min(cameraY, top) : top};
    const float n = static_cast<float>(rows);
    const float total = n * rowH + n * kGap * unit;
    // A list that leaves more than one row's height free is pinned to the top with both buttons
    // off.
    if (total < stageH - rowH) {
        place.cameraY = top;
        return place;
    }
    // With 20 rows of 40, a unit of 1 and a stage of 300, the total is 830 and the lowest position
    // -560; the rows then end at 270, 30 above the stage's end.
    const float lowest = -(total - stageH + top);
    place.cameraY = std::max(place.cameraY, lowest);
    // Exact comparison of floats works here because min and max return one of their arguments
    // unchanged.
    place.up = place.cameraY != top;
    place.down = place.cameraY != lowest;
    return place;
}

std::optional<int> countOf(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, value);
    // from_chars stops at the first character it cannot use, so "12a" and "1.5" fail on `at !=
    // end`; a number too large for int comes back as an error.
    if (error != std::errc() || at != end || value < 0) return std::nullopt;
    return value;
}

int wholeValueOf(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // from_chars does not skip a leading plus, so "+3.7" is stripped first and then gives 3.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || at == text.data() || !std::isfinite(value)) return 0;
    constexpr double kMost = std::numeric_limits<int>::max();
    constexpr double kLeast = std::numeric_limits<int>::min();
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined.
    return static_cast<int>(std::trunc(std::clamp(value, kLeast, kMost)));
}

std::string requiredNames(std::string_view required,
                          const std::function<std::string(std::string_view code)>& nameOf) {
    std::string names;
    while (true) {
        const size_t cut = required.find("$$");
        // For "A$$B$$" the parts are "A", "B" and an empty rest. When no separator is left, `cut`
        // is npos and substr takes everything that remains, so a last code without a separator is
        // kept too.
        const std::string_view code = required.substr(0, cut);
        if (!code.empty()) {
            if (!names.empty()) names.append(", ");
            names.append(nameOf(code));
        }
        if (cut == std::string_view::npos) break;
        required.remove_prefix(cut + 2);
    }
    return names;
}

}  // namespace vh::skills

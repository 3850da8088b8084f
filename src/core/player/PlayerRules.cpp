/*
 * Pure rules that turn a player's level, text or code into a range, room, verdict or picture name.
 * They keep no state beyond two constant tables, so calls may come in any order. Levels fall
 * through ascending bands, the email and nick checks build on one test for clean text, and both
 * picture lookups share one search with a fallback.
 */
#include "core/player/PlayerRules.h"

#include <array>
#include <limits>
#include <utility>

#include "platform/text/Utf8.h"

namespace vh::player {

// Each test relies on those above it having returned, so the bands must stay in ascending order.
// Level 7 falls past three tests to the fourth and gives 3 to 12.
LevelRange desiredLevelRange(int level) {
    if (level <= 1) return {1, 2};
    if (level == 2) return {1, 3};
    if (level <= 5) return {2, 7};
    if (level <= 10) return {level - 4, level + 5};
    if (level <= 20) return {level - 7, level + 7};
    if (level <= 30) return {level - 10, level + 10};
    if (level <= 49) return {level - 15, level + 15};
    if (level <= 200) return {40, 200};
    // A level read from the server is clamped to an int, so the top of the
    // range stops there rather than wrapping round to a negative level.
    constexpr int kTop = std::numeric_limits<int>::max();
    // The test subtracts from the top because adding 15 to the level first could already overflow.
    return {level - 15, level > kTop - 15 ? kTop : level + 15};
}

std::string_view mainRoomFor(int level) {
    if (level <= 10) return "CRM-ZVK-VH-MAIN";
    if (level <= 25) return "CRM-ZVK-VH-MAIN-1";
    if (level <= 50) return "CRM-ZVK-VH-MAIN-2";
    if (level <= 100) return "CRM-ZVK-VH-MAIN-3";
    return "CRM-ZVK-VH-CENTER";
}

bool isCleanText(std::string_view text) {
    // A malformed sequence is the one thing sanitising changes.
    if (utf8::sanitize(text) != text) return false;
    // decode moves i past the character it read, so the loop has no step of its own.
    for (size_t i = 0; i < text.size();) {
        if (utf8::isControl(utf8::decode(text, i))) return false;
    }
    return true;
}

bool isValidEmail(std::string_view text) {
    return isCleanText(text) && text.find('@') != std::string_view::npos &&
           text.find('.') != std::string_view::npos;
}

bool isValidPassword(std::string_view text) {
    return text.find(' ') == std::string_view::npos;
}

std::string filterNickName(std::string_view nick, std::string_view trainerText) {
    if (!isCleanText(nick)) return {};
    // A nick shorter than five bytes just compares unequal. Case counts: "TRAIN07" is replaced,
    // "Train07" stays.
    if (nick.substr(0, 5) == "TRAIN") return std::string(trainerText);
    return std::string(nick);
}

namespace {

using Picture = std::pair<std::string_view, std::string_view>;

// The size must match the rows: a spare one would be an empty pair that an empty code matches.
constexpr std::array<Picture, 9> kProfessions{{
    {"PRF-WARLORD", "warlordImage"},
    {"PRF-WIZARD", "wizardImage"},
    {"PRF-ALCHEMIST", "alchemistImage"},
    {"PRF-APOTHECARY", "apothecaryImage"},
    {"PRF-CONJURER", "conjurerImage"},
    {"PRF-EVILLORD", "evillordImage"},
    {"PRF-RUNEMASTER", "runemasterImage"},
    {"PRF-SORCERER", "sorcererImage"},
    {"PRF-IA", "iaImage"},
}};

constexpr std::array<Picture, 4> kRoles{{
    {"5", "role5"},
    {"8", "role8"},
    {"16", "role16"},
    {"32", "role32"},
}};

template <size_t N>
std::string_view pictureOf(const std::array<Picture, N>& table, std::optional<std::string_view> key,
                           std::string_view otherwise) {
    if (key) {
        for (const auto& [k, picture] : table) {
            if (k == *key) return picture;
        }
    }
    return otherwise;
}

}  // namespace

std::string_view professionPicture(std::optional<std::string_view> code) {
    return pictureOf(kProfessions, code, "sorcererImage");
}

// Roles are compared as text, so "016" finds no row and gives "role8", not "role16".
std::string_view kingdomRolePicture(std::optional<std::string_view> role) {
    return pictureOf(kRoles, role, "role8");
}

}  // namespace vh::player

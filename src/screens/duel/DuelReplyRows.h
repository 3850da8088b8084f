#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "api/APIPackage.h"

// What the duel's rows of replies, registered by area in each area's file,
// share with one another and with the dispatch.
namespace vh::duelrows {

// A parameter's value; empty when the package lacks it.
inline std::string text(const APIPackage& p, std::string_view key) {
    return p.getParam(key).value_or("");
}

// Magic that takes a card off the table, whose ball pauses the pump.
inline bool isDestroyingMagic(const std::optional<std::string>& code) {
    static constexpr std::array<std::string_view, 5> kDestroying = {
        "SKILL-O-CREATUREDESTR", "SKILL-O-OBJECTDESTR", "SKILL-O-POWERDESTR", "SKILL-O-RUNEDESTR",
        "SKILL-O-RECALL"};
    return code && std::find(kDestroying.begin(), kDestroying.end(), *code) != kDestroying.end();
}

}  // namespace vh::duelrows

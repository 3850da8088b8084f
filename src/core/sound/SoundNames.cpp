/*
 * Maps the names callers use for sound effects to the sounds that are played, and those to
 * packaged files. One constant table feeds everything: a lookup scans it for a call name, and two
 * lists derived from it on first use give the call names and the distinct sounds. A caller goes
 * from call name to sound first, and only then from sound to file.
 */
#include "core/sound/SoundNames.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace vh {

namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// Call name, then the sound it plays.
constexpr std::array<Pair, 52> kCalls{{
    {"btnLPressed", "btnLPressed"},
    {"btnPressed", "btnPressed"},
    {"btnSuperPressed", "btnSuperPressed"},
    {"popUp", "popUp"},
    {"popUp2", "popUp2"},
    {"whos1", "whos1"},
    {"whisper", "whisper"},
    {"end_turn", "endTurn"},
    {"invocation1", "invocation1"},
    {"invocation2", "invocation2"},
    {"invocation3", "newHandUnit"},
    {"newHandUnit", "newHandUnit"},
    {"challenge", "challenge"},
    {"buyCards", "buyCards"},
    {"coins", "coins"},
    {"ballMove", "ballMove"},
    {"skillUp", "skillUp"},
    {"levelUp", "levelUp"},
    {"powerActivated", "powerActivated"},
    {"duelShow", "duelShow"},
    {"join", "join"},
    {"attackEffect1", "whos1"},
    {"attackEffect2", "btnSuperPressed"},
    {"defendEffect1", "wooshDefend"},
    {"defendEffect2", "wooshDefend"},
    {"magicEffect1", "magicEffect1"},
    {"magicEffect2", "magicEffect2"},
    {"magicEffect3", "magicEffect3"},
    {"magicEffect4", "magicEffect4"},
    {"magicEffect5", "magicEffect5"},
    {"damage1", "damage1"},
    {"damage2", "damage2"},
    {"damage3", "damage3"},
    {"wooshDefend", "wooshDefend"},
    {"destruction1", "destruction1"},
    {"destruction2", "destruction2"},
    {"whoosCombat1", "whoosCombat1"},
    {"whoosCombat2", "whoosCombat2"},
    {"dish1", "dish1"},
    {"dish2", "dish2"},
    {"dish3", "dish3"},
    {"failEvent", "failEvent"},
    {"critical", "critical"},
    {"criticalDouble", "criticalDouble"},
    {"criticalDouble2", "criticalDouble2"},
    {"thunder", "thunder"},
    {"matchJoin", "matchJoin"},
    {"matchDuel", "matchDuel"},
    {"openPack", "openPack"},
    {"fushIn", "fushIn"},
    {"fushOut", "fushOut"},
    {"clock1", "clock1"},
}};

// Built once and kept for the whole run, so the spans handed out stay valid; the views point at
// string literals.
const std::vector<std::string_view>& names() {
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> v;
        for (const auto& [call, sound] : kCalls) v.push_back(call);
        return v;
    }();
    return all;
}

const std::vector<std::string_view>& sounds() {
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> v;
        for (const auto& [call, sound] : kCalls) {
            // Keeps the first appearance of each sound in table order. "wooshDefend" is played by
            // three call names but listed once, so the 52 calls give 47 sounds.
            if (std::find(v.begin(), v.end(), sound) == v.end()) v.push_back(sound);
        }
        return v;
    }();
    return all;
}

}  // namespace

// The match is exact and on call names only: "end_turn" gives "endTurn", while "endTurn" itself
// gives none.
std::optional<std::string_view> embeddedSoundFor(std::string_view callName) {
    for (const auto& [call, sound] : kCalls) {
        if (call == callName) return sound;
    }
    return std::nullopt;
}

std::span<const std::string_view> soundCallNames() {
    return names();
}

std::span<const std::string_view> embeddedSounds() {
    return sounds();
}

// Takes a sound, not a call name, and does not check it: "invocation3" must first become
// "newHandUnit" to give "sounds/newHandUnit.wav".
std::string packagedSoundFile(std::string_view sound) {
    return "sounds/" + std::string(sound) + ".wav";
}

}  // namespace vh

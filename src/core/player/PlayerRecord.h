#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vh {

// The player's record as the client knows it, a part of the application
// object. One aggregate, so that a client kept for more than one session
// can set all of it back at once (`PlayerRecord{}`) rather than field by
// field, where a field added later would be missed. Texts that start as
// none are optional.
struct PlayerRecord {
    std::string globalPlayerProfession;
    int globalPlayerLevel = 0;
    int globalPlayerGold = 0;
    int globalPlayerLearnPoints = 0;
    int globalAlchemyPoints = 0;
    std::string globalBoard;
    std::string globalCardBack;
    std::string globalPlayerBoards;
    std::string globalPlayerCardBacks;
    std::optional<std::string> globalKingdomId;
    std::optional<std::string> globalKingdomName;
    int globalKingdomRole = 0;
    // When the last revive countdown arrived (the clock's ms), and its
    // seconds; 0 seconds: alive.
    std::optional<int64_t> deathRefresed;
    int deathSecondToRevive = 0;
    // Skill code to "1"; none until the server sent the list.
    std::optional<std::map<std::string, std::string>> globalForbidenSkills;
    std::string globalSeasonTop = "99999";
    int globalSeasonTopPoints = 0;
    std::string globalTotalTop = "99999";
    int globalTotalTopPoints = 0;
    bool globalHasQuestDone = false;
    bool globalHasBeenReseted = false;
    // Skips of the hub's, the duel list's and the duel's tutorials; the
    // character list clears them, so they follow the character chosen.
    bool roomsTutorialSkipped = false;
    bool duelsTutorialSkipped = false;
    bool duelTutorialSkipped = false;
    std::string globalLastRoom;
    bool hasActiveAttacks = false;
    bool hasActiveAttacksOthers = false;
};

}  // namespace vh

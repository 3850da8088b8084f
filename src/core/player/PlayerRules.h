#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vh::player {

// The opponent levels a player may meet, as the duel requests send them.
struct LevelRange {
    int min = 0;
    int max = 0;
};

// The range by the player's level. A level of 0 or below (no player
// information yet) is taken as a first-level player's.
LevelRange desiredLevelRange(int level);

// The main city room of the player's level band; a level of 0 or below
// belongs to the first band.
std::string_view mainRoomFor(int level);

// Whether text is valid UTF-8 without control characters: what may be shown
// or checked as a nick or an address at all.
bool isCleanText(std::string_view text);

// The login form's checks: an address holds "@" and "." anywhere; a password
// holds no blank.
bool isValidEmail(std::string_view text);
bool isValidPassword(std::string_view text);

// Trainer characters show under one name: any nick whose first five letters
// are "TRAIN". Text that is not clean is refused: it gives the empty text.
std::string filterNickName(std::string_view nick, std::string_view trainerText);

// The packaged picture of a profession code; any other code, and none, is
// the sorcerer's.
std::string_view professionPicture(std::optional<std::string_view> code);
// The packaged picture of a kingdom role ("5", "8", "16", "32" as text); any
// other text, and none, is the role 8 picture.
std::string_view kingdomRolePicture(std::optional<std::string_view> role);

}  // namespace vh::player

#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vh {

// The sound effect a call name plays: several names share one sound (an
// attack swish is the "whos1" sound), so screens keep the names they know.
// None for a name the game has no sound for.
std::optional<std::string_view> embeddedSoundFor(std::string_view callName);

// Every call name, and every sound the names play (each once).
std::span<const std::string_view> soundCallNames();
std::span<const std::string_view> embeddedSounds();

// Where the packaged file of a sound is ("sounds/<sound>.wav").
std::string packagedSoundFile(std::string_view sound);

}  // namespace vh

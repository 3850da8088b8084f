#pragma once

#include <optional>
#include <string>

#include "core/VHScreenEx.h"

namespace vh {

// What the core relies on of the duel screen "VHDuelEx" when it moves the
// player into a tournament duel. The duel module's screen derives from it.
class DuelScreen : public VHScreenEx {
  public:
    using VHScreenEx::VHScreenEx;

    // Leaves the duel without any feedback: surrender, cancel, and leave as
    // player and as observer, waiting for no answer.
    virtual void abortSilently();

    // The server's id of the duel shown; every opener gives it before the
    // duel starts, since its start asks for the duel by it.
    std::optional<std::string> duelId;
    // While false the duel drops every package it is given.
    bool doProcessRules = true;
    // The duel was entered from a tournament round: its ways out lead back
    // to the bracket. Client-wide.
    static inline bool comesFromMatch = false;
};

}  // namespace vh

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/ClassWide.h"
#include "core/NeighbourOpeners.h"
#include "core/VHScreenEx.h"

namespace vh {

// What the core relies on of the duel screen "VHDuelEx" when it moves the
// player into a tournament duel. The duel module's screen derives from it.
class DuelScreen : public VHScreenEx, public SheetOpener {
  public:
    using VHScreenEx::VHScreenEx;

    // Leaves the duel without any feedback: surrender, cancel, and leave as
    // player and as observer, waiting for no answer.
    virtual void abortSilently();
    // The result screen's OK: the duel leaves for where the player came
    // from; `reachedLevel2` when the duel just took the player to level 2.
    virtual void resultsClosed(bool reachedLevel2) { (void)reachedLevel2; }
    // What the result screen reads of the duel it lies over.
    virtual bool watching() const { return false; }
    virtual std::optional<std::string> tournamentMatch() const { return std::nullopt; }
    // The character sheet opened over the duel has closed.
    void playerInfoClosed() override {}

    // The server's id of the duel shown; every opener gives it before the
    // duel starts, since its start asks for the duel by it.
    std::optional<std::string> duelId;
    // While false the duel drops every package it is given.
    bool doProcessRules = true;
    // The duel was entered from a tournament round: its ways out lead back
    // to the bracket. Client-wide.
    static inline ClassWide<bool> comesFromMatch{false};
    // The local player's maximum and last life in the last duel, for the
    // result screen laid over it.
    static inline ClassWide<int> myMaxLife{0};
    static inline ClassWide<int> finalLife{0};
    // The campaign opponent's display name and the quest of the step fought;
    // none outside a campaign duel.
    static inline ClassWide<std::optional<std::string>> campaignHero{};
    static inline ClassWide<std::optional<std::string>> campaignHeroQuest{};
};

// The duel result screen as the duel reaches it by name: told the duel it
// lies over, which it calls back, and asked for that duel's results.
class DuelResults {
  public:
    virtual ~DuelResults() = default;
    virtual void fetchResults(const std::weak_ptr<DuelScreen>& parentDuel,
                              const std::string& duelId) = 0;
};

}  // namespace vh

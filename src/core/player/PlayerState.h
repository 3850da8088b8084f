#pragma once

#include <functional>

#include "core/player/ChangeSignal.h"
#include "core/player/PlayerRecord.h"

namespace vh {

// The player's record with its one writer. What the server says of the
// player (gold, level, kingdom, ranks, forbidden skills...) is applied by
// the client's global replies alone; the screens only take the steps the
// player takes on this client (a tutorial skipped, a notice seen, a
// logout). Every change is heard once through onChange, after the whole of
// it, so a bar never shows half an answer.
class PlayerState {
  public:
    const PlayerRecord& get() const { return record_; }
    const PlayerRecord* operator->() const { return &record_; }

    // The server's values; the global replies' writer.
    void apply(const std::function<void(PlayerRecord&)>& change) {
        change(record_);
        changed_.notify();
    }
    // All of it at once, as a new client or session starts from.
    void replace(PlayerRecord record) {
        record_ = std::move(record);
        changed_.notify();
    }

    enum class Tutorial { Hub, DuelList, Duel };
    void setTutorialSkipped(Tutorial which, bool skipped) {
        bool& flag = which == Tutorial::Hub        ? record_.roomsTutorialSkipped
                     : which == Tutorial::DuelList ? record_.duelsTutorialSkipped
                                                   : record_.duelTutorialSkipped;
        flag = skipped;
        changed_.notify();
    }
    // A character is being chosen: its tutorials and forbidden skills are
    // not known yet.
    void startCharacterChoice() {
        record_.roomsTutorialSkipped = false;
        record_.duelsTutorialSkipped = false;
        record_.duelTutorialSkipped = false;
        forgetForbiddenSkills();
    }
    void forgetForbiddenSkills() {
        record_.globalForbidenSkills.reset();
        changed_.notify();
    }
    // The notices shown once: a mission completed, the character reset.
    void questNoticeShown() {
        record_.globalHasQuestDone = false;
        changed_.notify();
    }
    void resetNoticeShown() {
        record_.globalHasBeenReseted = false;
        changed_.notify();
    }
    // The player left: no attacks and no ranks until the next login says.
    void logOut() {
        record_.hasActiveAttacks = false;
        record_.globalTotalTop = PlayerRecord{}.globalTotalTop;
        record_.globalSeasonTop = PlayerRecord{}.globalSeasonTop;
        record_.globalTotalTopPoints = 0;
        record_.globalSeasonTopPoints = 0;
        changed_.notify();
    }

    Subscription onChange(std::function<void()> listener) {
        return changed_.subscribe(std::move(listener));
    }

  private:
    PlayerRecord record_;
    ChangeSignal changed_;
};

}  // namespace vh

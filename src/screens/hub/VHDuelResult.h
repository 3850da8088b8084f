#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/DuelScreen.h"
#include "core/VHScreen.h"
#include "platform/runtime/Timer.h"

namespace vh {

class KitLabel;

// The summary laid over a finished duel for a player who sat in it: the
// outcome, the XP and gold won, and the level reached or the XP still
// needed. It also reports a won campaign step, takes the player out of a
// lost tournament and tells the bracket what to say; OK leaves the duel.
class VHDuelResult : public VHScreen, public DuelResults {
  public:
    explicit VHDuelResult(Vorhast* app) : VHScreen(app) { replies.listen(); }

    void startAnim() override;
    void fetchResults(const std::string& duelId);
    // The duel's way in: the duel it lies over, then its results.
    void fetchResults(const std::weak_ptr<DuelScreen>& duel, const std::string& duelId) override;
    // OK: leaves the duel, or, while the results are unanswered, once they
    // come (at most `kResultsWaitMs` later), so what they report is not
    // lost with the duel.
    void btnSubmitClicked();

    static constexpr int64_t kResultsWaitMs = 10000;

    // The duel screen under the result; held weakly, it may go first.
    std::weak_ptr<DuelScreen> parentDuel;
    int previousLevel = 0;
    bool followTutorial = false;
    std::string xp4NextLevel = "0";

  private:
    void build();
    void resultsArrived(const APIPackage& p);
    void levelArrived();
    void setLabel(const char* name, const std::string& text);
    void reportQuest(const std::string& quest);
    void leave();

    bool resultsAnswered_ = false;
    // OK came before the results: the box leaves once they are in.
    std::unique_ptr<Timer> leaveWait_;
};

}  // namespace vh

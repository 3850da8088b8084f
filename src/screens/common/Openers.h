#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/AnswerLedger.h"

namespace vh {

class ScreenBase;
class Vorhast;

// How a screen opens a screen of another subsystem: by one typed opener,
// declared here and defined beside the opened screen, which opens it by its
// registered name and gives it what it needs. The opened screen is handed
// out as the common base (null when the client cannot build it); a result
// comes back through a callback that never runs once its opener is gone.
// The screens of modules not yet built have theirs in core/NeighbourOpeners.h.

// ----- characters

// The options window over `opener`; `onClosed` when it closes.
std::shared_ptr<ScreenBase> openConfig(Vorhast& app, ScreenBase& opener,
                                       std::function<void()> onClosed);

// ----- hub

// The hub in place of `from`.
std::shared_ptr<ScreenBase> openHub(Vorhast& app, std::optional<std::string_view> from);
// Whether the next entry into the hub reopens the duel list: the list asks
// for it when it opens a duel, and a duel that ends in a dialog takes it
// back.
void reopenDuelsOnNextHub(bool reopen);

// The open-duel list over `opener`, limited to one tournament's duels
// (none: the open ones); `onClosed` when it closes.
struct DuelsOpening {
    std::optional<std::string> tournament;
};
std::shared_ptr<ScreenBase> openDuels(Vorhast& app, ScreenBase& opener, DuelsOpening opening,
                                      std::function<void()> onClosed);

// A tournament's bracket in place of `from`, given its match before it
// starts. Null, and nothing left, when the client cannot build it.
bool canOpenBracket(const Vorhast& app);
std::shared_ptr<ScreenBase> openBracket(Vorhast& app, std::optional<std::string_view> from,
                                        const std::string& matchId);
// What the bracket says when it opens next: the round was won or lost.
void announceRoundToBracket(bool won);

// A duel for a challenge of that nick, created as the open-duel list
// creates one (trainers allowed for a trainer, no broadcast); its answer
// goes by `tag`.
void createChallengeDuel(Vorhast& app, const std::string& nick, RequestTag tag);
// Leaves the hub for the duel screen on a duel the chat created or joined;
// the hub's next entry shows the chat again.
void openDuelFromChat(Vorhast& app, const std::string& duelId);

// ----- social

// The news over `opener` (the hub, dimmed); `onClosed` when the player
// closes it.
class NewsPopUp {
  public:
    virtual ~NewsPopUp() = default;
    virtual void whenClosed(std::function<void()> onClosed) = 0;
};
std::shared_ptr<ScreenBase> openNews(Vorhast& app, ScreenBase& opener,
                                     std::function<void()> onClosed);

// ----- progress

// The prizes of one tournament, or of one season of the player or the
// kingdom ranking, over `opener`, which is hidden with the whole classic
// layer meanwhile; `onClosed` when they close.
struct PrizesOf {
    enum class Mode { Match, PlayerSeason, KingdomSeason };
    Mode mode = Mode::Match;
    // The tournament's id, or the season's number.
    std::string id;
};
std::shared_ptr<ScreenBase> openPrizes(Vorhast& app, ScreenBase& opener, PrizesOf prizes,
                                       std::function<void()> onClosed);

// ----- cards

// One card enlarged over everything by its definition code; the opener
// keeps the replies. Null when the client cannot build the zoom.
std::shared_ptr<ScreenBase> openCardZoom(Vorhast& app, const std::string& definitionCode);

}  // namespace vh

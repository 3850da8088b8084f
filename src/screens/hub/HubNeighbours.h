#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/ScreenBase.h"

namespace vh {

// A pop-up the hub lays over itself: once it has built itself it is given
// the hub, which it calls back (subWindowClosed) when it closes. The
// screens the hub opens derive from it; one that does not simply opens
// without the link.
class HubPopUp {
  public:
    virtual ~HubPopUp() = default;
    virtual void linkHub(const std::weak_ptr<ScreenBase>& hub) = 0;
};

// The character sheet as the hub opens it: a pop-up asked for one
// character's information once it is linked.
class CharacterSheet : public HubPopUp {
  public:
    virtual void fetchInfo(const std::string& nick) = 0;
};

// The client-wide settings of the screens the hub opens, which the hub
// writes before (or right after) opening them and the screens read when
// they build. They live here until those screens exist, so the hub's
// openers already set them as the screens will expect.
// The friend picker as the duel creation dialog borrows it: told to let
// several friends be ticked, linked to the dialog once built, and giving its
// choice back (each ticked nick followed by a comma) when it closes.
struct FriendPickerSettings {
    static inline bool selectionMode = false;
    static inline bool uniqueSelectionMode = false;
    static inline std::string selectedIds;
};
class FriendPickerOwner {
  public:
    virtual ~FriendPickerOwner() = default;
    virtual void friendsClosed() = 0;
};
class FriendPicker {
  public:
    virtual ~FriendPicker() = default;
    virtual void linkPickerOwner(const std::weak_ptr<ScreenBase>& owner) = 0;
};
// What the duel result tells the tournament bracket to say when it opens
// next: the round was won or lost.
struct BracketSettings {
    static inline bool showWinMsg = false;
    static inline bool showLooseMsg = false;
};
// The prizes pop-up as the tournament list and the bracket open it: told
// the match whose prizes it shows and the opener it gives the listener back
// to when it closes.
class PrizesPopUp {
  public:
    virtual ~PrizesPopUp() = default;
    virtual void showMatchPrizes(const std::string& matchId,
                                 const std::weak_ptr<ScreenBase>& opener) = 0;
};
// The chat balloon as the screens that open it reach it: told to turn to
// its pending-messages and pending-duels looks when the chat panel reports
// them.
class ChatBalloon {
  public:
    virtual ~ChatBalloon() = default;
    virtual void setNotifyMsgs(bool notify) = 0;
};
struct ProductionSettings {
    // The rows say that the construction has no kingdom.
    static inline bool showNoClan = false;
    // The one construction the list is limited to; none: all of them.
    static inline std::optional<std::string> consFilter;
};
struct MarketSettings {
    static inline bool onlyForMe = false;
    // None: the market picks its level range on entry.
    static inline std::optional<std::string> minLevelFilter;
    static inline std::optional<std::string> maxLevelFilter;
};
struct AlbumSettings {
    // When the album last asked for the gold of its sales (ms since start);
    // far enough in the past, the next entry asks at once.
    static constexpr int64_t kLongAgo = -240000;
    static inline int64_t lastPendingGoldCheck = kLongAgo;
};
struct ManualSettings {
    // The slide the manual opens at; none: the first.
    static inline std::optional<int> preferedIndex;
};

}  // namespace vh

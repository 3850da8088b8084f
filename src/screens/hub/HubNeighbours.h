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
struct DuelListSettings {
    // The tournament whose duels the list shows; none: every open duel.
    static inline std::optional<std::string> tournamentIdFilter;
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
    static inline int64_t lastPendingGoldCheck = -240000;
};
struct ManualSettings {
    // The slide the manual opens at; none: the first.
    static inline std::optional<int> preferedIndex;
};

}  // namespace vh

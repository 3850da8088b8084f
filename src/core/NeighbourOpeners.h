#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ClassWide.h"

namespace vh {

class ScreenBase;
class Vorhast;

// The screens of modules not yet in the client, as the screens that open
// them reach them. Each opener opens its screen by name when the client can
// build it and otherwise opens nothing (null); what it tells the screen it
// keeps class-wide, where the screen reads it when it builds. No caller
// writes these fields: they are the openers'.

// A pop-up given, once built, the screen that opened it, which it calls
// back (subWindowClosed) when it closes.
class HubPopUp {
  public:
    virtual ~HubPopUp() = default;
    virtual void linkHub(const std::weak_ptr<ScreenBase>& hub) = 0;
};

// The character sheet: a pop-up asked for one character's information once
// it is linked to its opener, whose kind (by its screen name) decides what
// the sheet passes on to it and how it calls it back.
class CharacterSheet : public HubPopUp {
  public:
    virtual void fetchInfo(const std::string& nick) = 0;
};
// An opener of the sheet told when it closes (the chat panel, the rankings,
// the own kingdom, the friends list); the hub and the bracket are told as
// any pop-up's host, the duel as the duel.
class SheetOpener {
  public:
    virtual ~SheetOpener() = default;
    virtual void playerInfoClosed() = 0;
};
std::shared_ptr<ScreenBase> openCharacterSheet(Vorhast& app, ScreenBase& opener,
                                               const std::string& nick);

// The friend picker: several friends may be ticked, or one only; its choice
// (each ticked nick followed by a comma) comes back when it closes.
class FriendPicker {
  public:
    virtual ~FriendPicker() = default;
    virtual void whenChosen(std::function<void(const std::string& chosen)> onClosed) = 0;
};
struct FriendPicking {
    bool selection = false;
    bool unique = false;
};
struct FriendPickerSeam {
    static inline ClassWide<bool> selectionMode{false};
    static inline ClassWide<bool> uniqueSelectionMode{false};
    // The choice as it stands: emptied when the picker opens and by its
    // Close, kept by OK until the next opening.
    static inline ClassWide<std::string> selectedIds{std::string()};
};
// False when no picker opened, so nothing will come back.
bool openFriendPicker(Vorhast& app, ScreenBase& opener, FriendPicking picking,
                      std::function<void(const std::string& chosen)> onClosed);

// The chat balloon, which may open in its pending-messages and
// pending-duels looks.
class ChatBalloon {
  public:
    virtual ~ChatBalloon() = default;
    virtual void setNotifyMsgs(bool notify) = 0;
};
std::shared_ptr<ScreenBase> openChatBalloon(Vorhast& app, bool notifyMsgs);

// The construction list: its rows may say that the construction has no
// kingdom, and it may be limited to one construction (none: all of them).
struct ProductionSeam {
    static inline ClassWide<bool> showNoClan{false};
    static inline ClassWide<std::optional<std::string>> consFilter{};
};
struct ProductionOpening {
    bool showNoClan = false;
    std::optional<std::string> construction;
};
std::shared_ptr<ScreenBase> openProduction(Vorhast& app, const ProductionOpening& opening);

// What the market and the album keep of a session: the market's filters
// (none: it picks its level range on entry) and when the album last asked
// for the gold of its sales (ms since start; far enough in the past, the
// next entry asks at once).
struct MarketSeam {
    static inline ClassWide<bool> onlyForMe{false};
    static inline ClassWide<std::optional<std::string>> minLevelFilter{};
    static inline ClassWide<std::optional<std::string>> maxLevelFilter{};
};
struct AlbumSeam {
    static constexpr int64_t kLongAgo = -240000;
    static inline ClassWide<int64_t> lastPendingGoldCheck{kLongAgo};
};
// The player logs out: the next one starts with the market unfiltered and
// the album asking at once.
void forgetMarketAndAlbumSession();

// The market's two pop-ups over the album. The sell dialog offers one copy
// of a zoomed card on the market: it tells `sold` with the definition once
// the market took the copy (before it closes), and `closed` when it closes,
// after a sale or a cancel. The own offers list tells `withdrawn` when it
// ends after taking an offer back (the album's owned counts are stale) and
// `closed` when it ends in any case. None is told once the album is gone.
struct MarketSale {
    std::string cardId;
    std::string definitionCode;
};
struct SellToMarketCalls {
    std::function<void(const std::string& definitionCode)> sold;
    std::function<void()> closed;
};
class SellToMarketDialog {
  public:
    virtual ~SellToMarketDialog() = default;
    // Given right after it opened: the copy, the calls; it then asks for
    // the current prices.
    virtual void sellCard(const MarketSale& sale, SellToMarketCalls calls) = 0;
};
struct OwnOffersCalls {
    std::function<void()> withdrawn;
    std::function<void()> closed;
};
class OwnOffersList {
  public:
    virtual ~OwnOffersList() = default;
    virtual void linkAlbum(OwnOffersCalls calls) = 0;
};
// Whether the client builds them; the album offers neither otherwise.
bool canSellToMarket(const Vorhast& app);
bool canShowOwnOffers(const Vorhast& app);
// Null, and nothing told, when the client cannot build the pop-up.
std::shared_ptr<ScreenBase> openSellToMarket(Vorhast& app, ScreenBase& album,
                                             const MarketSale& sale, SellToMarketCalls calls);
std::shared_ptr<ScreenBase> openOwnOffers(Vorhast& app, ScreenBase& album, OwnOffersCalls calls);

// The illustrated manual: the one slide key it opens at (none, or a key the
// manual lacks: its first slide), opened by name over everything.
struct ManualSeam {
    static constexpr const char* kScreenName = "VHManual";
    static inline ClassWide<std::optional<std::string>> startSlide{};
};
std::shared_ptr<ScreenBase> openManual(Vorhast& app, std::optional<std::string> slide);

// The conquest map, opened in place of `from` (none: over everything),
// possibly on the construction chosen last.
struct ConquestMapSeam {
    static constexpr const char* kScreenName = "VHConquestMapEx";
    static inline ClassWide<bool> focusOnLastConstruction{false};
};
// Whether the client can build the map at all.
bool canOpenConquestMap(const Vorhast& app);
std::shared_ptr<ScreenBase> openConquestMap(Vorhast& app, std::optional<std::string_view> from,
                                            bool focusOnLastConstruction);

}  // namespace vh

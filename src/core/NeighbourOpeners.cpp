/*
 * Opens screens by name for other screens and hands each one its parameters. Every opener first
 * asks the screen factory whether the name can be built and returns null or false if it cannot.
 * Parameters travel in one of two ways: class-wide fields, which must be written before the
 * transition because the new screen reads them while it builds, or calls on the returned screen,
 * found by dynamic_cast to its interface. Callbacks into the sell dialog, offers list and friend
 * picker are wrapped so that they run only while the opener is alive and loaded.
 */
#include "core/NeighbourOpeners.h"

#include "core/OwnerCallback.h"
#include "core/Vorhast.h"

namespace vh {

namespace {

std::shared_ptr<ScreenBase> openIfBuilt(Vorhast& app, std::string_view name) {
    if (!app.screenFactory().hasClassic(name)) return nullptr;
    return app.transitionTo(std::nullopt, name);
}

// Gives a non-owning handle, so a linked pop-up cannot keep its opener alive. A screen that no
// shared_ptr owns yields an empty handle.
std::weak_ptr<ScreenBase> weakly(ScreenBase& screen) {
    return std::static_pointer_cast<ScreenBase>(screen.weak_from_this().lock());
}

}  // namespace

std::shared_ptr<ScreenBase> openCharacterSheet(Vorhast& app, ScreenBase& opener,
                                               const std::string& nick) {
    auto screen = openIfBuilt(app, "VHPJView");
    // A null screen also fails this cast, so one test covers both a screen that did not open and
    // one of another type.
    if (auto* sheet = dynamic_cast<CharacterSheet*>(screen.get())) {
        sheet->linkHub(weakly(opener));
        sheet->fetchInfo(nick);
    }
    return screen;
}

bool openFriendPicker(Vorhast& app, ScreenBase& opener, FriendPicking picking,
                      std::function<void(const std::string& chosen)> onClosed) {
    if (!app.screenFactory().hasClassic("VHFriends")) return false;
    // Both flags are written on each opening, so a choice made by an earlier caller never carries
    // over.
    FriendPickerSeam::selectionMode = picking.selection;
    FriendPickerSeam::uniqueSelectionMode = picking.unique;
    auto screen = app.transitionTo(std::nullopt, "VHFriends");
    auto* picker = dynamic_cast<FriendPicker*>(screen.get());
    if (!picker) return false;
    picker->whenChosen(whileOwnerLives(opener, std::move(onClosed)));
    return true;
}

std::shared_ptr<ScreenBase> openChatBalloon(Vorhast& app, bool notifyMsgs) {
    auto screen = openIfBuilt(app, "VHChatBallon");
    if (auto* balloon = dynamic_cast<ChatBalloon*>(screen.get())) {
        balloon->setNotifyMsgs(notifyMsgs);
    }
    return screen;
}

std::shared_ptr<ScreenBase> openProduction(Vorhast& app, const ProductionOpening& opening) {
    if (!app.screenFactory().hasClassic("VHProduction")) return nullptr;
    ProductionSeam::showNoClan = opening.showNoClan;
    ProductionSeam::consFilter = opening.construction;
    return app.transitionTo(std::nullopt, "VHProduction");
}

void forgetMarketAndAlbumSession() {
    MarketSeam::onlyForMe = false;
    MarketSeam::minLevelFilter = std::nullopt;
    MarketSeam::maxLevelFilter = std::nullopt;
    // Ten times further back than a new client's: whatever the clock of
    // the next session, its first entry asks.
    AlbumSeam::lastPendingGoldCheck = int64_t{-2400000};
}

bool canSellToMarket(const Vorhast& app) {
    return app.screenFactory().hasClassic("VHSellToMarket");
}

bool canShowOwnOffers(const Vorhast& app) {
    return app.screenFactory().hasGpu("VHInMarketEx");
}

std::shared_ptr<ScreenBase> openSellToMarket(Vorhast& app, ScreenBase& album,
                                             const MarketSale& sale, SellToMarketCalls calls) {
    if (!canSellToMarket(app)) return nullptr;
    auto screen = app.transitionTo(std::nullopt, "VHSellToMarket");
    auto* dialog = dynamic_cast<SellToMarketDialog*>(screen.get());
    // A screen of another type is still returned, but the calls are dropped and none of them will
    // run.
    if (!dialog) return screen;
    // An empty callback stays empty when wrapped, so the dialog can still test whether one was
    // given.
    calls.sold = whileOwnerLives(album, std::move(calls.sold));
    calls.closed = whileOwnerLives(album, std::move(calls.closed));
    dialog->sellCard(sale, std::move(calls));
    return screen;
}

std::shared_ptr<ScreenBase> openOwnOffers(Vorhast& app, ScreenBase& album, OwnOffersCalls calls) {
    if (!canShowOwnOffers(app)) return nullptr;
    auto screen = app.transitionToEx(std::nullopt, "VHInMarketEx");
    auto* list = dynamic_cast<OwnOffersList*>(screen.get());
    if (!list) return screen;
    calls.withdrawn = whileOwnerLives(album, std::move(calls.withdrawn));
    calls.closed = whileOwnerLives(album, std::move(calls.closed));
    list->linkAlbum(std::move(calls));
    return screen;
}

std::shared_ptr<ScreenBase> openManual(Vorhast& app, std::optional<std::string> slide) {
    // Passing no slide clears the key left by an earlier opening.
    ManualSeam::startSlide = std::move(slide);
    return openIfBuilt(app, ManualSeam::kScreenName);
}

bool canOpenConquestMap(const Vorhast& app) {
    return app.screenFactory().hasGpu(ConquestMapSeam::kScreenName);
}

std::shared_ptr<ScreenBase> openConquestMap(Vorhast& app, std::optional<std::string_view> from,
                                            bool focusOnLastConstruction) {
    if (!canOpenConquestMap(app)) return nullptr;
    // Set only after the check, so a refused opening leaves the earlier value in place.
    ConquestMapSeam::focusOnLastConstruction = focusOnLastConstruction;
    return app.transitionToEx(from, ConquestMapSeam::kScreenName);
}

}  // namespace vh

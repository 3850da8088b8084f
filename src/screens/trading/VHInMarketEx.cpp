/*
 * Pop-up with the player's own market offers, where a card can be zoomed and taken off sale.
 * startAnim builds the frame and asks for the list, offersArrived makes the cards, and a tap leads
 * through zoomCard, finishZoomIn, zoomOutCard and finishZoomOut. `allowClicks` is off while a card
 * flies or a withdrawal starts, `lastZoomedCard` is the card in the zoom, and `withdrawing_` holds
 * the id of the one request under way. unLoad reports to the album through the linked callbacks.
 */
#include "screens/trading/VHInMarketEx.h"

#include <algorithm>

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "core/cardtypes/CardKinds.h"
#include "core/cardtypes/CardViewServices.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/common/GpuParts.h"
#include "screens/common/ScreenParts.h"
#include "screens/trading/MarketRules.h"
#include "screens/trading/TradingParts.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

// Sizes and distances here are in design units; the code scales them to the stage before placing
// anything.
constexpr float kBackW = 350;
constexpr float kBackH = 260;
constexpr float kCloseSize = 35;
// The button starts 28 inside the right edge and is 35 wide, so it overhangs the pop-up by 7.
constexpr float kCloseIn = 28;
constexpr float kCloseAbove = 13;
constexpr float kPlateAbove = 10;
constexpr float kGap = 8;
constexpr float kRowGap = 15;
constexpr float kFirstRow = 25;
// The width the cards of a row may take: the pop-up and the close button's
// overhang, less this.
constexpr float kRowInset = 70;
// As wide as the zoomed card leaves it right of the price.
constexpr float kStopSellLabelW = 76;

}  // namespace

VHInMarketEx::VHInMarketEx(Vorhast* parent) : VHScreenEx(parent) {}
VHInMarketEx::~VHInMarketEx() = default;

// Without a parent there is no text table, and the key itself is returned.
std::string VHInMarketEx::text(std::string_view key) const {
    return parentVorhast ? parentVorhast->getNlsString(key) : std::string(key);
}

std::shared_ptr<BitmapTextField> VHInMarketEx::label(const std::string& name, const std::string& t,
                                                     float size, float w, float h, uint32_t color) {
    auto l = parts::gpuLabel(*parentVorhast, t, size, w, h, color);
    l->setName(name);
    l->setTouchable(false);
    addChild(l);
    return l;
}

void VHInMarketEx::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHInMarketEx");
}

// The callbacks are first used in unLoad, so they have to be linked before the pop-up closes.
void VHInMarketEx::linkAlbum(OwnOffersCalls calls) {
    album_ = std::move(calls);
}

void VHInMarketEx::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float v) { return app.scaleVNumber(v); };
    // This listener covers the whole pop-up. It relies on a card's own listener having run first
    // for the same touch, since that one sets `beganOnCard_`.
    addListener(EventType::Touch, self<VHInMarketEx>(),
                [](VHInMarketEx& m, Event& e) { m.onTouch(e); });
    // `px_` and `py_` are the pop-up's top left in screen units, and reorderUnits places the cards
    // from them too. On a stage narrower than the pop-up, the left edge stays at 0.
    px_ = std::max(0.f, (app.stageW - s(kBackW)) / 2);
    // The close button hangs over the top edge and must stay on the stage.
    py_ = std::max((app.stageH - s(kBackH)) / 2, s(kCloseAbove));
    if (auto back = parts::gpuPackagedImage(
            app, app.useLowQuality ? "dialogBackBigLow" : "dialogBackBig")) {
        back->setName("back");
        parts::sizeTo(app, *back, kBackW, kBackH);
        back->setPosition(px_, py_);
        addChild(back);
    }
    if (auto plate = parts::gpuPackagedImage(app, "dialogHeaderMed")) {
        plate->setName("titleBack");
        parts::sizeTo(app, *plate, 185, 40);
        plate->setPosition(px_ + s((kBackW - 185) / 2), py_ - s(kPlateAbove));
        plate->setTouchable(false);
        addChild(plate);
    }
    auto title = label("txtTitle", text("IN_MARKET"), 15, 165, 26, 0xFFFFFF);
    title->setPosition(px_ + s((kBackW - 165) / 2), py_ - s(kPlateAbove) + s(7));
    if (auto close = parts::gpuPackagedButton(app, "btnCloseImgNormal", "btnCloseImgMo")) {
        close->setName("btnClose");
        parts::sizeTo(app, *close, kCloseSize, kCloseSize);
        close->setPosition(px_ + s(kBackW - kCloseIn), py_ - s(kCloseAbove));
        close->addListener(EventType::Triggered, self<VHInMarketEx>(),
                           [](VHInMarketEx& m, Event&) { m.btnCloseClicked(); });
        addChild(close);
    }
    loading_ = label("txtloadingQuad", text("LOADING") + " ...", 18, 200, 24, 0x000000);
    loading_->setPosition(px_ + s(kBackW / 2 - 100), py_ + s(kBackH / 2 - 12));
    // Asked last, when the loading label that offersArrived hides is in place.
    app.ask("market.getplayerrunes", market::ownOffersRequest(), self<VHInMarketEx>(),
            &VHInMarketEx::offersArrived);
}

// ----- the list

void VHInMarketEx::offersArrived(const APIPackage& p) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (loading_) loading_->setVisible(false);
    const auto& services = app.cardViews();
    if (!services) return;
    // Cut to whole units just as reorderUnits does, so the size of a card and its grid step agree:
    // 125 * 0.5 gives 62, not 62.5.
    const float w = static_cast<float>(static_cast<int>(services->cardsWScaled() * 0.5f));
    const float h = static_cast<float>(static_cast<int>(services->cardsHScaled() * 0.5f));
    for (int i = 0; i < p.getRowCnt(); ++i) {
        const APIPackage::Row* row = p.getRow(i);
        // The id, code and price columns are read by position, so a shorter row is skipped.
        if (!row || row->size() < 3) continue;
        auto offer = market::ownOfferOf((*row)[0], (*row)[1], (*row)[2]);
        // One card is one offer: a repeated id would be withdrawn twice.
        if (!offer || prices_.count(offer->id)) continue;
        const CardPtr definition = services->getCardDefinition(offer->code);
        // A catalogue that lacks the code shows its placeholder card; a kind
        // of card with no view shows nothing.
        if (definition && !hasKnownKind(definition)) continue;
        auto card = makeCardView(services, offer->code);
        if (!definition) card->setUnknownCardName();
        card->objectId = offer->id;
        card->setName("card." + offer->id);
        card->contructCard(offer->code);
        card->initMe();
        card->setWidth(w);
        card->setHeight(h);
        card->fixFontSizes();
        card->loadCardTexture();
        card->updateIsForbidenWithUserSession();
        card->setVisible(true);
        // The listener holds the card weakly; a shared pointer kept in the card's own listener
        // would keep the card alive by itself.
        card->addListener(
            EventType::Touch, self<VHInMarketEx>(),
            [weak = std::weak_ptr<VHCardInstanceEx>(card)](VHInMarketEx& m, Event& e) {
                if (e.phase != TouchPhase::Began) return;
                if (auto c = weak.lock()) m.cardTouched(c);
            });
        addChild(card);
        zoomedCards.push_back(card);
        // The map gives the zoom its price text and also serves above as the set of ids already
        // shown.
        prices_[offer->id] = offer->price;
        if (auto gold = parts::gpuPackagedImage(app, "imgGold")) {
            // The id plus "goldimg" or "goldtxt" is the only link between a card and its price
            // parts: reorderUnits and removeOffer find them by these names.
            gold->setName(offer->id + "goldimg");
            gold->setTouchable(false);
            parts::sizeTo(app, *gold, 12, 14);
            addChild(gold);
        }
        auto price = label(offer->id + "goldtxt", offer->price, 11, 40, 14, 0x000000);
        price->setHAlign(HAlign::Left);
        price->setWordWrap(false);
    }
    reorderUnits();
}

void VHInMarketEx::reorderUnits() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    const auto& services = app.cardViews();
    if (!services) return;
    const auto s = [&app](float v) { return app.scaleVNumber(v); };
    const int w = static_cast<int>(services->cardsWScaled() * 0.5f);
    const int h = static_cast<int>(services->cardsHScaled() * 0.5f);
    const int step = w + static_cast<int>(s(kGap));
    // The row may use 350 + 35 - 28 - 70 = 287 design units.
    const auto grid = market::ownOffersGrid(static_cast<int>(s(kBackW + kCloseSize - kCloseIn)),
                                            static_cast<int>(s(kRowInset)), step);
    for (size_t i = 0; i < zoomedCards.size(); ++i) {
        const auto& card = zoomedCards[i];
        // Cards fill the grid row by row: with 4 columns, index 5 goes to column 1 of row 1.
        // `grid.columns` is a divisor here, so it must not be 0.
        const int column = static_cast<int>(i) % grid.columns;
        const int row = static_cast<int>(i) / grid.columns;
        const float x = px_ + static_cast<float>(grid.margin + column * step);
        const float y = py_ + static_cast<float>(static_cast<int>(s(kFirstRow)) +
                                                 row * (h + static_cast<int>(s(kRowGap))));
        // A card in the zoom keeps its place there; it comes back here.
        if (card == lastZoomedCard || card == zoom_.flying()) {
            // Two tests are needed, because zoomOutCard clears `lastZoomedCard` while the card is
            // still on its way back.
            zoom_.from = {x, y, static_cast<float>(w), static_cast<float>(h)};
        } else {
            card->setPosition(x, y);
        }
        const std::string id = card->objectId.value_or("");
        auto gold = childByName(id + "goldimg");
        if (gold) gold->setPosition(x, y + static_cast<float>(h));
        if (auto price = childByName(id + "goldtxt")) {
            const float iconRight = x + s(12);
            // Centred 6.5 below the icon's top: about its middle, clear of
            // the next row.
            price->setPosition(iconRight - s(1),
                               y + static_cast<float>(h) + s(6.5f) - price->height() / 2);
            if (auto l = std::dynamic_pointer_cast<BitmapTextField>(price)) {
                // In design units, as the label is scaled to the stage.
                const float ratio = app.rescaleRatio > 0 ? app.rescaleRatio : 1;
                // The label starts 11 design units right of the card's left edge, 12 for the icon
                // less 1, so taking 11 off the width ends it at the card's right edge. A card 62
                // wide at ratio 1 gives a box of 51; 20 is the least.
                l->setBoxSize(std::max(20.f, static_cast<float>(w) / ratio - 11), l->boxHeight());
                GpuHelper::fitLabel(app, *l, 6);
            }
        }
    }
}

// ----- taps

void VHInMarketEx::cardTouched(const std::shared_ptr<VHCardInstanceEx>& card) {
    // Only remembers the card. Nothing opens until onTouch sees the touch end.
    lastCardClicked = card;
    beganOnCard_ = true;
}

void VHInMarketEx::onTouch(Event& e) {
    if (isUnloaded) return;
    if (e.phase == TouchPhase::Began) {
        // A touch that begins off the cards ends on none of them.
        if (!beganOnCard_) lastCardClicked.reset();
        beganOnCard_ = false;
        return;
    }
    // A cancelled touch, or one that ends while clicks are off, changes nothing. Where a touch
    // ends is not looked at; the card it began on decides.
    if (e.phase != TouchPhase::Ended || e.cancelled || !allowClicks) return;
    auto card = lastCardClicked;
    if (!isInZoomMode) {
        if (card && !card->isDestroyed) zoomCard(card);
        return;
    }
    // In the zoom only a tap on the zoomed card itself leads back.
    if (card && card == lastZoomedCard) zoomOutCard();
}

// ----- zoom

void VHInMarketEx::zoomCard(const std::shared_ptr<VHCardInstanceEx>& given) {
    // A copy: the card given may be lastCardClicked, which the zoom clears.
    const std::shared_ptr<VHCardInstanceEx> card = given;
    if (!parentVorhast || isUnloaded || !card || isInZoomMode) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    // All of this state is set before grow. Without an animation clock finishZoomIn runs inside
    // that call; it needs `lastZoomedCard` and turns the clicks on again, which a later line here
    // would undo.
    allowClicks = false;
    isInZoomMode = true;
    lastCardClicked.reset();
    lastZoomedCard = card;
    zoom_.grow(app, *this, card, zoomwMultiplier, [this] { finishZoomIn(); });
}

void VHInMarketEx::makeZoomControls() {
    // The controls are made once, at the first zoom, and kept for the next ones; the button stands
    // for the whole set.
    if (btnStopSell || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    btnStopSell = trading::addButton(*this, "ext/deck_deactivate.png", "btnStopSell", 40, 40, 0, 0,
                                     &VHInMarketEx::btnStopSellClicked);
    stopSellLabel_ = label("txtStopSell", text("STOP_SELL"), 15, kStopSellLabelW, 20, 0xFFFFFF);
    stopSellLabel_->setWordWrap(false);
    GpuHelper::fitLabel(app, *stopSellLabel_, 8);
    goldZoom = parts::gpuPackagedImage(app, "imgGold");
    if (!goldZoom) goldZoom = parts::gpuContentImage(app, "ext/goldpile.png");
    goldZoom->setName("goldZoom");
    goldZoom->setTouchable(false);
    parts::sizeTo(app, *goldZoom, 30, 35);
    addChild(goldZoom);
    goldZoomText_ = label("txtGoldZoom", "", 20, 120, 26, 0xFFFFFF);
    // The size before any fitting. fitLabel can shrink the label for a long price, so finishZoomIn
    // goes back to this size before it fits the next one.
    zoomPriceSize_ = goldZoomText_->fontSize();
    goldZoomText_->setHAlign(HAlign::Left);
    goldZoomText_->setWordWrap(false);
}

void VHInMarketEx::showZoomControls(bool on) {
    // Stop Selling waits while another withdrawal is on its way.
    if (btnStopSell) btnStopSell->setVisible(on && !withdrawing_);
    for (const auto& o : {std::static_pointer_cast<DisplayObject>(stopSellLabel_),
                          std::static_pointer_cast<DisplayObject>(goldZoom),
                          std::static_pointer_cast<DisplayObject>(goldZoomText_)}) {
        if (o) o->setVisible(on);
    }
}

// Runs when the card has reached its zoomed box; the positions below are measured from that box,
// so they would be wrong during the flight. If the offer was removed meanwhile, there is no zoomed
// card and nothing to do.
void VHInMarketEx::finishZoomIn() {
    if (!parentVorhast || isUnloaded || !lastZoomedCard) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float v) { return app.scaleVNumber(v); };
    auto card = lastZoomedCard;
    allowClicks = true;
    zoom_.landed(app, *this, *card);
    makeZoomControls();
    const float right = card->x() + card->width();
    const float bottom = card->y() + card->height();
    // The button's right edge sits 10 design units inside the card's, and its top overlaps the
    // card's bottom by 5.
    btnStopSell->setPosition(right - s(10) - btnStopSell->width(), bottom - s(5));
    // Centred under the button, but never over the information panel.
    stopSellLabel_->setPosition(
        std::min(btnStopSell->x() + btnStopSell->width() / 2 - stopSellLabel_->width() / 2,
                 right - stopSellLabel_->width()),
        btnStopSell->y() + s(28));
    goldZoom->setPosition(card->x() + s(3), bottom + s(5));
    goldZoomText_->setPosition(goldZoom->x() + goldZoom->width() + s(4),
                               goldZoom->y() + (goldZoom->height() - goldZoomText_->height()) / 2);
    const auto price = prices_.find(card->objectId.value_or(""));
    goldZoomText_->setText(price == prices_.end() ? "" : price->second);
    // Up to Stop Selling and its label, on one line.
    // The box is in design units: the label is scaled to the stage.
    const float ratio = app.rescaleRatio > 0 ? app.rescaleRatio : 1;
    // The gap is measured in screen units and divided by the ratio: 200 between the two labels at
    // ratio 2 gives 100 - 2 = 98. A box never gets narrower than 20.
    goldZoomText_->setBoxSize(
        std::max(20.f, (stopSellLabel_->x() - goldZoomText_->x()) / ratio - 2),
        goldZoomText_->boxHeight());
    goldZoomText_->setFontSize(zoomPriceSize_);
    GpuHelper::fitLabel(app, *goldZoomText_, 8);
    showZoomControls(true);
    // Added again on every zoom, after landed has put in the dimmer. Controls left from an earlier
    // zoom would otherwise lie beneath it.
    for (const auto& o : {std::static_pointer_cast<DisplayObject>(btnStopSell),
                          std::static_pointer_cast<DisplayObject>(stopSellLabel_),
                          std::static_pointer_cast<DisplayObject>(goldZoom),
                          std::static_pointer_cast<DisplayObject>(goldZoomText_)}) {
        addChild(o);
    }
    showCardInfo(*this, card, card->height() + s(30));
}

void VHInMarketEx::zoomOutCard() {
    // Refused while a card is flying, so a zoom cannot turn back halfway; removeOffer ends such a
    // flight in its own way.
    if (!parentVorhast || isUnloaded || !isInZoomMode || zoom_.flying()) return;
    Vorhast& app = *parentVorhast;
    showZoomControls(false);
    allowClicks = false;
    hideCardInfo();
    app.playSound("popUp2");
    // The card shrinks back only while it is still offered.
    auto card = std::move(lastZoomedCard);
    lastZoomedCard.reset();
    // `card` is null when removeOffer has just taken the zoomed one. The wait that replaces the
    // flight still ends in finishZoomOut, which is what leaves the zoom mode.
    zoom_.shrink(app, *this, card, [this] { finishZoomOut(); });
}

// The single place where the zoom mode ends, reached from the flight's callback or directly from
// removeOffer. In the second case stop has already forgotten the card, so settle finds none.
void VHInMarketEx::finishZoomOut() {
    zoom_.settle();
    if (isUnloaded) return;
    allowClicks = true;
    isInZoomMode = false;
    lastZoomedCard.reset();
    lastCardClicked.reset();
}

// ----- withdrawal

void VHInMarketEx::btnStopSellClicked() {
    // One withdrawal at a time: while `withdrawing_` is set, a further press does nothing.
    if (!parentVorhast || isUnloaded || !allowClicks || !lastZoomedCard || withdrawing_) return;
    const std::string id = lastZoomedCard->objectId.value_or("");
    if (id.empty()) return;
    if (btnStopSell) btnStopSell->setVisible(false);
    allowClicks = false;
    showDialogWait(text("STOP_SELLING_CARD"), false);
    withdrawing_ = id;
    // The id travels with the callback, so the reply is matched to the card that was asked for and
    // not to whichever is zoomed by then.
    parentVorhast->ask("market.unsellrune", market::withdrawRequest(id), self<VHInMarketEx>(),
                       [id](VHInMarketEx& m, const APIPackage& p) { m.withdrawn(id, p); });
    withdrawWait_ =
        replyWait(parentVorhast->timers(), self<VHInMarketEx>(), &VHInMarketEx::withdrawalLate);
}

void VHInMarketEx::withdrawalLate() {
    // Nothing to do once the answer has come, as withdrawn clears `withdrawing_`.
    if (!withdrawing_ || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    parts::dropSilentServer(app, weak_from_this(), "market.unsellrune");
    withdrawWait_.reset();
    // Cleared so that btnStopSellClicked accepts another press.
    withdrawing_.reset();
    closeDialogWait();
    // The card is still on sale as far as the player knows: Stop Selling
    // asks again.
    allowClicks = true;
    // The button comes back only with a card at rest in the zoom; in flight, finishZoomIn shows
    // the controls itself.
    if (lastZoomedCard && !zoom_.flying() && btnStopSell) btnStopSell->setVisible(true);
    showDialogInfo(app.getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHInMarketEx::withdrawn(const std::string& cardId, const APIPackage& p) {
    withdrawWait_.reset();
    withdrawing_.reset();
    closeDialogWait();
    // The card zoomed now may be another one, zoomed since the request left.
    const bool another = lastZoomedCard && lastZoomedCard->objectId != cardId;
    if (p.rc()) {
        // Remembered until unLoad, which then tells the album that an offer was withdrawn.
        hasToRefreshParent = true;
        removeOffer(cardId);
    } else {
        // The server's error completes the text key: an error "E1" looks up "VHInMarketEx.E1".
        showDialogInfo(text("VHInMarketEx." + p.getParam("error").value_or("")));
    }
    // showZoomControls kept the button hidden for a card zoomed during the request; now that none
    // is pending, it may appear. `another` is taken before removeOffer, which can change the
    // zoomed card.
    if (another && lastZoomedCard && !zoom_.flying() && btnStopSell) btnStopSell->setVisible(true);
}

// Takes an offer off the list along with its price parts, and ends the zoom if its card is in it.
// An unknown id changes nothing. The remaining cards are not laid out again here.
void VHInMarketEx::removeOffer(const std::string& cardId) {
    auto it = std::find_if(zoomedCards.begin(), zoomedCards.end(),
                           [&](const auto& c) { return c->objectId == cardId; });
    if (it == zoomedCards.end()) return;
    // This copy keeps the card alive after the erase, for the comparisons and the disposal below.
    auto card = *it;
    zoomedCards.erase(it);
    prices_.erase(cardId);
    for (const char* part : {"goldtxt", "goldimg"}) {
        if (auto o = childByName(cardId + part)) o->removeFromParent(true);
    }
    // Both answers are taken first, since the next lines clear the pointers they compare with.
    const bool inFlight = card == zoom_.flying();
    const bool zoomed = card == lastZoomedCard;
    // The flight stops before the card is disposed, so no tween goes on moving a disposed card.
    if (inFlight && parentVorhast) zoom_.stop(*parentVorhast);
    if (lastCardClicked == card) lastCardClicked.reset();
    if (zoomed) lastZoomedCard.reset();
    card->disposeCard();
    card->removeFromParent(true);
    if (inFlight) {
        // Halfway in or out: nothing is left to fly, the zoom ends here.
        showZoomControls(false);
        hideCardInfo();
        // Called directly, because a stopped flight never runs its callback and the clicks would
        // stay off.
        finishZoomOut();
    } else if (zoomed) {
        // The card was at rest in the zoom: the controls and the panel go, and the zoom runs out
        // without a card.
        zoomOutCard();
    }
}

// ----- closing

void VHInMarketEx::btnCloseClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->unloadPreviousVHScreenEx("VHInMarketEx");
}

void VHInMarketEx::unLoad() {
    if (isUnloaded) return;
    // Keeps this object alive to the end of the method, even if a step below drops the last other
    // reference to it.
    auto keep = self();
    // Comes before the cards are disposed, so none is still in flight then.
    if (parentVorhast) zoom_.stop(*parentVorhast);
    for (auto& c : zoomedCards) c->disposeCard();
    zoomedCards.clear();
    lastCardClicked.reset();
    lastZoomedCard.reset();
    removeCardInfo();
    // A withdrawal still unanswered may have taken the card off: the album
    // asks again after it, so it shows what the server did.
    if (withdrawing_) {
        hasToRefreshParent = true;
        closeDialogWait();
    }
    removeChildren(true);
    if (!albumTold_) {
        // Set before the callbacks, so that one leading back into unLoad does not run them twice.
        // `closed` comes first, and `withdrawn` follows only after a successful or still
        // unanswered withdrawal.
        albumTold_ = true;
        if (album_.closed) album_.closed();
        if (hasToRefreshParent && album_.withdrawn) album_.withdrawn();
    }
    VHScreenEx::unLoad();
}

}  // namespace vh

// The album's zoomed pages: six full cards a page, one zoomed at a time
// with the actions on its owned copies.
#include <algorithm>

#include "core/Vorhast.h"
#include "core/cardtypes/CardKinds.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/anim/Easing.h"
#include "platform/anim/Tween.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/runtime/Random.h"
#include "screens/collection/VHAlbumEx.h"
#include "screens/common/GpuParts.h"
#include "screens/common/VHCardInfo.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

// Design units by which a shadow reaches past its card on each side, so it is 18 wider and 18
// higher than the card.
constexpr float kShadow = 9;

}  // namespace

// The order is relied on by index: placeActionButtons picks 0 to 3 one by one, and
// removeCardFromCounter hides the first three. Until finishZoomIn has built the buttons the
// pointers are null, which showActionButton allows for.
std::vector<VHAlbumEx::ActionButton> VHAlbumEx::actionButtons() const {
    return {{btnActivate_, txtActivate_},
            {btnSellMarket_, txtSellMarket_},
            {btnSellFast_, txtSellFast_},
            {backAlchemy_, txtAlchemy_}};
}

void VHAlbumEx::showActionButton(const ActionButton& b, bool on) {
    if (b.first) b.first->setVisible(on);
    if (b.second) b.second->setVisible(on);
}

std::optional<int> VHAlbumEx::ownedOf(std::string_view code) const {
    return definitionsCnt.countOf(code);
}

// Gives an empty string while no card is zoomed, which includes the way back, since zoomOutCard
// resets lastZoomedCard before the card moves. An answer that comes then no longer matches the
// zoomed card in removeCardFromCounter.
std::string VHAlbumEx::zoomedCode() const {
    return lastZoomedCard ? lastZoomedCard->definitionCode.value_or("") : std::string();
}

// Grows a magnifier out of the tapped thumbnail, found by its definition code as child name, and
// then opens the zoomed pages. allowClicks is closed here and opened again at the end of
// renderZoomedCards, so a second tap cannot start another magnifier meanwhile.
void VHAlbumEx::btnSelectClicked(const std::string& code) {
    if (!allowClicks || !parentVorhast || isUnloaded || isInZoomedCardsMode) return;
    Vorhast& app = *parentVorhast;
    auto select = std::dynamic_pointer_cast<DisplayObject>(childByName(code));
    allowClicks = false;
    // Makes renderZoomedCards lay the first page in place without a slide; it clears the flag
    // itself.
    isFirstZoom = true;
    auto lupa = parts::gpuContentImage(app, "ext/state_lupa.png");
    lupa->setName("lupa");
    lupa->setTouchable(false);
    const Rect at = select ? Rect{select->x(), select->y(), select->width(), select->height()}
                           : Rect{app.stageW / 2, app.stageH / 2, 0, 0};
    lupa->setPosition(at.x + at.width / 2, at.y + at.height / 2);
    lupa->setWidth(0);
    lupa->setHeight(0);
    addChild(lupa);
    // The album is held weakly because it may be unloaded during the half second of the tween.
    // Without a clock the same function runs at once.
    auto done = [weak = std::weak_ptr<VHAlbumEx>(self<VHAlbumEx>()), code] {
        auto a = weak.lock();
        if (!a || a->isUnloaded) return;
        a->unloadObject("lupa");
        a->switchToZoomMode(code);
    };
    AnimClock* clock = app.gpuAnimClock().get();
    if (!clock) {
        done();
        return;
    }
    // The magnifier grows to one and a half times the thumbnail around a fixed centre: for x 100
    // and width 20 it starts at 110 with no width and ends at 95 with width 30, whose middle is
    // still 110.
    clock->tween(lupa, 0.5, easing::easeOut)
        ->animate(TweenProp::X, at.x - at.width / 4)
        .animate(TweenProp::Y, at.y - at.height / 4)
        .animate(TweenProp::Width, at.width * 1.5f)
        .animate(TweenProp::Height, at.height * 1.5f)
        .onComplete(done);
}

// Turns the thumbnail page into the zoomed pages: hides the controls that belong to the
// thumbnails, sets their objects aside in keptThumbs_ and renders from the chosen card.
// leaveZoomedPages undoes these steps, so a control hidden here has to be shown again there.
void VHAlbumEx::switchToZoomMode(const std::string& code) {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    for (const char* name : {"btnInMarket", "txtInMarket", "alchCrystal", "crystalPlate",
                             "txtCrystals", "btnCrystal", "txtTotals"}) {
        if (auto o = childByName(name)) o->setVisible(false);
    }
    // The marks are built once and used again for later pages. shadows, counters and countersTxt
    // grow together, so one slot index fits all three; showSlotMarks relies on that equal length.
    if (counters.empty()) {
        for (int i = 0; i < album::kZoomedPerPage; ++i) {
            auto shadow = parts::gpuContentImage(app, "ext/card_shadow2.png");
            shadow->setName("shadow" + std::to_string(i));
            shadow->setTouchable(false);
            shadow->setVisible(false);
            addChild(shadow);
            shadows.push_back(shadow);
            auto badge = parts::gpuContentImage(app, "ext/deck_cardcount.png");
            badge->setName("counter" + std::to_string(i));
            badge->setTouchable(false);
            badge->setWidth(app.scaleVNumber(25));
            badge->setHeight(app.scaleVNumber(20));
            badge->setVisible(false);
            addChild(badge);
            counters.push_back(badge);
            auto t = parts::gpuLabel(app, "", 12, 25, 20);
            t->setName("counterTxt" + std::to_string(i));
            t->setVisible(false);
            addChild(t);
            countersTxt.push_back(t);
        }
    }
    for (auto& b : bookMarks) b->setVisible(false);
    for (auto& t : bookMarksTxt) t->setVisible(false);
    isInZoomedCardsMode = true;
    // The thumbnail page waits off the screen for the way back.
    for (auto& o : elementsToClean) {
        o->removeFromParent(false);
        keptThumbs_.push_back(o);
    }
    elementsToClean.clear();
    // The chosen card takes the first slot, so pages need not begin at a multiple of six: a card
    // at index 7 opens a page of indices 7 to 12. A code that is not in the list opens the first
    // page.
    zoomedCardsIdx = static_cast<int>(definitionsFoundMirror.find(code).value_or(0));
    renderZoomedCards();
}

// Hides the marks of all slots first and then shows those that have a card in place, so a short
// last page leaves no marks from the page before. It reads the cards' current positions and
// therefore has to run after they have landed.
void VHAlbumEx::showSlotMarks(bool show) {
    for (size_t i = 0; i < shadows.size(); ++i) {
        shadows[i]->setVisible(false);
        counters[i]->setVisible(false);
        countersTxt[i]->setVisible(false);
    }
    if (!show || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    for (size_t i = 0; i < zoomedCards.size() && i < shadows.size(); ++i) {
        const auto& card = zoomedCards[i];
        // isDestroyed also stands for a card still sliding in: renderZoomedCards sets it and
        // completeCardMove clears it.
        if (card->isDestroyed || !card->visible()) continue;
        shadows[i]->setPosition(card->x() - app.scaleVNumber(kShadow),
                                card->y() - app.scaleVNumber(kShadow));
        shadows[i]->setWidth(card->width() + app.scaleVNumber(2 * kShadow));
        shadows[i]->setHeight(card->height() + app.scaleVNumber(2 * kShadow));
        shadows[i]->setVisible(true);
        setChildIndex(shadows[i].get(), std::max(0, childIndex(card.get())));
        const int owned = ownedOf(card->definitionCode.value_or("")).value_or(0);
        // The badge is shown from two copies on; a single copy or none has only the shadow.
        if (owned > 1) {
            const float bx = card->x() + card->width() / 2 - app.scaleVNumber(12.5f);
            // The badge is 20 high and starts 12 above the card, so its lower 8 units overlap the
            // card's top edge.
            const float by = card->y() - app.scaleVNumber(20 - 8);
            counters[i]->setPosition(bx, by);
            countersTxt[i]->setPosition(bx, by);
            countersTxt[i]->setText(std::to_string(owned));
            counters[i]->setVisible(true);
            countersTxt[i]->setVisible(true);
            setChildIndex(counters[i].get(), numChildren() - 1);
            setChildIndex(countersTxt[i].get(), numChildren() - 1);
        }
    }
}

void VHAlbumEx::disposeZoomedCards() {
    AnimClock* clock = parentVorhast ? parentVorhast->gpuAnimClock().get() : nullptr;
    for (auto& card : zoomedCards) {
        // Tweens go before the card is disposed, so that none goes on moving a disposed card.
        if (clock) clock->removeTweens(card.get());
        card->disposeCard();
        card->removeFromParent(true);
    }
    zoomedCards.clear();
}

// Replaces the page shown by the one that starts at zoomedCardsIdx. The arrows take no touches
// until completeCardMove has counted every new card in, which keeps a second page turn from
// starting while cards are still moving.
void VHAlbumEx::renderZoomedCards() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    arrowL_->setTouchable(false);
    arrowR_->setTouchable(false);
    // The leaving page slides out; a new page is laid at once: the leaving
    // cards take no touches and are gone before the new ones can be zoomed.
    AnimClock* clock = app.gpuAnimClock().get();
    for (auto& card : zoomedCards) {
        card->setTouchable(false);
        if (!clock) continue;
        clock->removeTweens(card.get());
        std::weak_ptr<VHCardInstanceEx> weak = card;
        // After a step to the right the old cards leave on the left, and the new ones come in from
        // the right; otherwise the other way round. The completion holds the card weakly and
        // disposes it once it is off the stage.
        clock->tween(card, 0.2, easing::easeIn)
            ->animate(TweenProp::X, lastWasRight ? -card->width() : app.stageW)
            .onComplete([weak] {
                if (auto c = weak.lock()) {
                    c->disposeCard();
                    c->removeFromParent(true);
                }
            });
    }
    // From here the leaving cards are no longer part of the page, so showSlotMarks and
    // removeCardFromCounter pass them over while they slide out.
    zoomedCards.clear();

    // zoomedPage works in design units, so the stage size is converted on the way in, and
    // scaleVNumber brings sizes and positions back below.
    const album::ZoomedPage page = album::zoomedPage(design(app.stageW), design(app.stageH));
    const int total = static_cast<int>(definitionsFoundMirror.size());
    // With 8 cards found and a start at 6, the page has 2 cards. A start at or past the end gives
    // 0 instead of a negative count.
    const int count = std::clamp(total - zoomedCardsIdx, 0, album::kZoomedPerPage);
    // The full count is set before the loop because a card laid without a tween calls
    // completeCardMove inside its own pass. Counting up along the way would make the first card
    // look like the last and open the arrows too early.
    cardsToLoad = count;
    cardsLoaded = 0;
    const auto& services = app.cardViews();
    for (int slot = 0; slot < count && services; ++slot) {
        const std::string code(definitionsFoundMirror.code(zoomedCardsIdx + slot));
        auto card = makeCardView(services, code);
        if (!hasDefinition(code)) card->setUnknownCardName();
        card->contructCard(code);
        card->initMe();
        card->setWidth(app.scaleVNumber(page.w));
        card->setHeight(app.scaleVNumber(page.h));
        // Marks the card as not yet in place; until completeCardMove clears it, onTouch will not
        // zoom it and showSlotMarks gives it no marks.
        card->isDestroyed = true;
        card->fixFontSizes();
        card->loadCardTexture();
        card->updateIsForbidenWithUserSession();
        card->setName("zoomed" + std::to_string(slot));
        const float x = app.scaleVNumber(page.slotX(slot));
        const float y = app.scaleVNumber(page.slotY(slot));
        std::weak_ptr<VHCardInstanceEx> weakCard = card;
        // The press only notes which card was touched; onTouch acts on the release. The card is
        // captured weakly because a shared pointer in its own listener would keep it alive for
        // good.
        card->addListener(EventType::Touch, self<VHAlbumEx>(), [weakCard](VHAlbumEx& a, Event& e) {
            if (e.phase == TouchPhase::Began) a.lastCardClicked = weakCard.lock();
        });
        addChild(card);
        zoomedCards.push_back(card);
        const auto done = [weak = std::weak_ptr<VHAlbumEx>(self<VHAlbumEx>()), weakCard, slot] {
            auto a = weak.lock();
            auto c = weakCard.lock();
            if (a && c && !a->isUnloaded) a->completeCardMove(c, slot);
        };
        if (isFirstZoom || !clock) {
            card->setPosition(x, y);
            done();
            continue;
        }
        // New cards start 100 design units beyond the edge they come from and already at their
        // final height, so they move only sideways.
        card->setPosition(lastWasRight ? app.stageW + app.scaleVNumber(100)
                                       : -card->width() - app.scaleVNumber(100),
                          y);
        // The random part makes the cards land at different moments and in no fixed order. That is
        // why completeCardMove counts arrivals and does not wait for a particular slot.
        const double seconds = 0.3 + 0.2 * app.randomSource().next();
        clock->tween(card, seconds, easing::easeOut)
            ->animate(TweenProp::X, x)
            .animate(TweenProp::Y, y)
            .onComplete(done);
    }
    arrowR_->setVisible(zoomedCardsIdx + album::kZoomedPerPage < total);
    arrowL_->setVisible(zoomedCardsIdx > 0);
    // With no cards there is no arrival to open the arrows, so it is done here.
    if (count == 0) {
        arrowL_->setTouchable(true);
        arrowR_->setTouchable(true);
    }
    isFirstZoom = false;
    // The new cards were added on top of the children, so the back button is raised above them
    // again.
    setChildIndex(back_.get(), numChildren() - 1);
    allowClicks = true;
}

// Runs once for each new card, either from its tween or directly from renderZoomedCards. The last
// arrival opens the arrows and shows the marks, unless a card is zoomed by then.
void VHAlbumEx::completeCardMove(const std::shared_ptr<VHCardInstanceEx>& card, int slot) {
    card->isDestroyed = false;
    card->setVisible(true);
    ++cardsLoaded;
    (void)slot;
    if (cardsLoaded >= cardsToLoad) {
        arrowL_->setTouchable(true);
        arrowR_->setTouchable(true);
        if (!isInZoomMode) showSlotMarks(true);
    }
}

// Decides on release what a tap means. With no card zoomed, the pressed card is zoomed, but only
// once the whole page has landed, which the touchable arrows show. With a card zoomed, only a
// press on that same card zooms it out.
void VHAlbumEx::onTouch(Event& e) {
    if (e.phase != TouchPhase::Ended || e.cancelled || !allowClicks || !isInZoomedCardsMode) return;
    auto card = lastCardClicked;
    if (!isInZoomMode) {
        if (card && !card->isDestroyed && card->touchable() && arrowL_->touchable() &&
            arrowR_->touchable()) {
            zoomCard(card);
        }
        return;
    }
    if (card && card == lastZoomedCard) zoomOutCard();
}

// Starts the zoom and leaves the rest to finishZoomIn. allowClicks stays closed while the card
// grows, which also tells idsArrived that the buttons cannot be placed yet.
void VHAlbumEx::zoomCard(const std::shared_ptr<VHCardInstanceEx>& card) {
    if (!parentVorhast || isUnloaded || !card) return;
    Vorhast& app = *parentVorhast;
    showSlotMarks(false);
    app.playSound("popUp");
    allowClicks = false;
    isInZoomMode = true;
    // Forgetting the press means zooming out needs a new press on the card.
    lastCardClicked.reset();
    lastZoomedCard = card;
    // Kept before the card moves, because zoomOutCard sends it back to exactly this place and
    // size.
    zoomedFrom_ = Rect{card->x(), card->y(), card->width(), card->height()};
    setChildIndex(card.get(), numChildren() - 1);
    card->hideDescField();
    // The ids of the card zoomed before must go before the new request: sendCardAction takes the
    // first id in the list, and an old one would act on a copy of another definition.
    lastIds.clear();
    askIds(card->definitionCode.value_or(""));
    const Rect to{app.scaleVNumber(10), app.scaleVNumber(20), zoomedFrom_.width * zoomwMultiplier,
                  zoomedFrom_.height * zoomhMultiplier};
    moveZoomed(card, to, &VHAlbumEx::finishZoomIn);
}

void VHAlbumEx::askIds(const std::string& code) {
    // The ids of a definition zoomed out of before they came are not the
    // ones of the card zoomed now.
    const uint64_t stamp = ++zoomStamp_;
    parentVorhast->ask("album.getdefinitionids", "definition=" + code, self<VHAlbumEx>(),
                       [stamp](VHAlbumEx& a, const APIPackage& p) { a.idsArrived(p, stamp); });
}

// Completes the zoom once the card has its full size: lays the cover, builds the buttons on first
// use, places them by the card's final edges and shows its info. The buttons stay hidden behind a
// loading text until the ids are known.
void VHAlbumEx::finishZoomIn(const std::shared_ptr<VHCardInstanceEx>& card) {
    if (card != lastZoomedCard) return;
    Vorhast& app = *parentVorhast;
    allowClicks = true;
    card->showDescField();
    card->fixFontSizes();
    card->setForbidenVisibility(false);
    unloadObject("backDisable");
    if (auto cover = parts::gpuPackagedImage(app, "backDisabled")) {
        cover->setName("backDisable");
        cover->setPosition(app.scaleVNumber(-50), app.scaleVNumber(-50));
        cover->setWidth(app.stageW + app.scaleVNumber(50));
        cover->setHeight(app.stageH + app.scaleVNumber(50));
        // Put at the card's own index, the cover pushes the card one up and so lies right beneath
        // it, over what was below the card.
        addChildAt(cover, std::max(0, childIndex(card.get())));
    }
    const float below = card->y() + card->height();
    const float cx = card->x();
    const float right = card->x() + card->width();
    // The buttons and labels are built by the first zoom only; later zooms just move them.
    // btnActivate_ stands for the whole set, here and in placeActionButtons.
    if (!btnActivate_) {
        auto make = [&](const char* name, const char* file, const char* key,
                        void (VHAlbumEx::*tap)(), std::shared_ptr<BitmapTextField>& txt) {
            auto b = button(name, file, "", 0, 0, 90, 28, tap);
            // Smaller than the nominal 13 points: "Venta Rápida" and the
            // like fit their button on one line.
            txt = parts::gpuLabel(app, text(key), 11, 90, 28);
            // One line, set smaller where it needs it ("Vender en el
            // Mercado"): two would cross the button's edges.
            txt->setWordWrap(false);
            GpuHelper::fitLabel(app, *txt, 7);
            txt->setName(std::string("txt") + name);
            txt->setTouchable(false);
            addChild(txt);
            return b;
        };
        btnActivate_ = make("btnActivate", "ext/backbutton_red.png", "RESERVE",
                            &VHAlbumEx::btnActivateClicked, txtActivate_);
        btnSellMarket_ = make("btnSellMarket", "ext/backbutton.png", "SELL_MARKET",
                              &VHAlbumEx::btnSellMarketClicked, txtSellMarket_);
        btnSellFast_ = make("btnSellFast", "ext/backbutton.png", "SELL_FAST",
                            &VHAlbumEx::btnSellFastClicked, txtSellFast_);
        backAlchemy_ = make("backAlchemy", "ext/backbutton_purple.png", "ALCHEMY",
                            &VHAlbumEx::backAlchemyClicked, txtAlchemy_);
        txtLoadingButtons_ = parts::gpuLabel(app, text("LOADING") + " ...", 15, 200, 20);
        txtLoadingButtons_->setName("txtLoadingButtons");
        txtLoadingButtons_->setTouchable(false);
        addChild(txtLoadingButtons_);
    }
    const float bw = app.scaleVNumber(90);
    btnActivate_->setPosition(cx, below + app.scaleVNumber(1));
    btnSellMarket_->setPosition(right - bw, below + app.scaleVNumber(1));
    btnSellFast_->setPosition(right - bw, below + app.scaleVNumber(29));
    // Hidden first, since whether a copy is owned may not be known yet, and raised because the
    // cover and the zoomed card would otherwise lie above buttons built by an earlier zoom.
    for (const auto& b : actionButtons()) {
        showActionButton(b, false);
        setChildIndex(b.first.get(), numChildren() - 1);
        setChildIndex(b.second.get(), numChildren() - 1);
    }
    txtLoadingButtons_->setPosition(cx + card->width() / 2 - app.scaleVNumber(100),
                                    below + app.scaleVNumber(8));
    txtLoadingButtons_->setVisible(true);
    setChildIndex(txtLoadingButtons_.get(), numChildren() - 1);

    showCardInfo(*this, card);
    if (cardInfo) cardInfo->setAlpha(1);
    setZoomCardCounter(ownedOf(card->definitionCode.value_or("")).value_or(0));
    // Ids that came while the card was still growing.
    if (!lastIds.empty() || !app.answers().isAwaiting("album.getdefinitionids", self())) {
        placeActionButtons(!lastIds.empty());
    }
}

// Shows the actions that fit the card: with a copy, reserve and fast sale, and the market sale if
// it can open; without one, alchemy alone, centred under the card. With a copy, alchemy takes the
// second row, 28 below the first, which is one button's height.
void VHAlbumEx::placeActionButtons(bool owned) {
    if (!btnActivate_ || !lastZoomedCard || !isInZoomMode) return;
    Vorhast& app = *parentVorhast;
    const auto& card = lastZoomedCard;
    const float below = card->y() + card->height();
    // A sale waits for the market: it is offered only when it can open.
    const bool market = owned && canSellToMarket(app);
    const auto buttons = actionButtons();
    showActionButton(buttons[0], owned);
    showActionButton(buttons[1], market);
    showActionButton(buttons[2], owned);
    if (owned) {
        backAlchemy_->setPosition(card->x(), below + app.scaleVNumber(29));
    } else {
        backAlchemy_->setPosition(card->x() + (card->width() - app.scaleVNumber(90)) / 2,
                                  below + app.scaleVNumber(8));
    }
    showActionButton(buttons[3], true);
    // The labels are separate children of the album, not of the buttons, so they have to follow
    // each move.
    for (const auto& b : buttons) b.second->setPosition(b.first->x(), b.first->y());
    txtLoadingButtons_->setVisible(false);
}

void VHAlbumEx::idsArrived(const APIPackage& p, uint64_t zoom) {
    // Both askIds and zoomOutCard raise the stamp. If a card zoomed with stamp 4 is left, the
    // stamp becomes 5, and the answer carrying 4 is dropped here before it can fill lastIds.
    if (zoom != zoomStamp_) return;
    lastIds.clear();
    for (int i = 0; i < p.getRowCnt(); ++i) {
        const APIPackage::Row* row = p.getRow(i);
        if (!row || row->empty()) continue;
        // An id that cannot go into a request is dropped with its row.
        const std::string id((*row)[0]);
        if (album::isUsableId(id)) lastIds.push_back(id);
    }
    // Still growing: the buttons are placed when the card is in place.
    if (!isInZoomMode || !allowClicks) return;
    placeActionButtons(!lastIds.empty());
}

// Shows how many copies of the zoomed card are owned, on a badge built at first use. It is hidden
// below two copies, and a negative count is taken as zero.
void VHAlbumEx::setZoomCardCounter(int count) {
    if (!parentVorhast || !lastZoomedCard) return;
    Vorhast& app = *parentVorhast;
    if (!zoomCardCounter_) {
        zoomCardCounter_ = parts::gpuContentImage(app, "ext/deck_cardcount.png");
        zoomCardCounter_->setName("zoomCardCounter");
        zoomCardCounter_->setTouchable(false);
        zoomCardCounter_->setWidth(app.scaleVNumber(30));
        zoomCardCounter_->setHeight(app.scaleVNumber(15));
        addChild(zoomCardCounter_);
        zoomCardCounterTxt_ = parts::gpuLabel(app, "", 16, 30, 15);
        zoomCardCounterTxt_->setName("zoomCardCounterTxt");
        addChild(zoomCardCounterTxt_);
    }
    const auto& card = lastZoomedCard;
    const float x = card->x() + card->width() / 2 - app.scaleVNumber(15);
    const float y = card->y() - app.scaleVNumber(15 - 5);
    zoomCardCounter_->setPosition(x, y);
    zoomCardCounterTxt_->setPosition(x, y);
    const int n = std::max(0, count);
    zoomCardCounterTxt_->setText(std::to_string(n));
    zoomCardCounter_->setVisible(n > 1);
    zoomCardCounterTxt_->setVisible(n > 1);
    setChildIndex(zoomCardCounter_.get(), numChildren() - 1);
    setChildIndex(zoomCardCounterTxt_.get(), numChildren() - 1);
}

void VHAlbumEx::setLastCardClicked(std::shared_ptr<VHCardInstanceEx> card) {
    lastCardClicked = std::move(card);
}

// Takes down what belongs to the zoom and sends the card back to zoomedFrom_. isInZoomMode stays
// true until finishZoomOut, while the reset lastZoomedCard makes a second call during the move
// return early.
void VHAlbumEx::zoomOutCard() {
    if (!parentVorhast || isUnloaded || !isInZoomMode) return;
    Vorhast& app = *parentVorhast;
    auto card = lastZoomedCard;
    if (!card) return;
    unloadAlchemyObjects();
    if (cardInfo) {
        if (AnimClock* clock = app.gpuAnimClock().get()) clock->removeTweens(cardInfo.get());
    }
    allowClicks = false;
    if (zoomCardCounter_) {
        zoomCardCounter_->setVisible(false);
        zoomCardCounterTxt_->setVisible(false);
    }
    for (const auto& b : actionButtons()) showActionButton(b, false);
    hideCardInfo();
    app.playSound("popUp2");
    lastZoomedCard.reset();
    // Ids on their way are no longer this zoom's.
    ++zoomStamp_;
    unloadObject("backDisable");
    card->hideDescField();
    if (txtLoadingButtons_) txtLoadingButtons_->setVisible(false);
    moveZoomed(card, zoomedFrom_, &VHAlbumEx::finishZoomOut);
}

// Moves and resizes the card in half a second and then calls the given method, provided album and
// card still exist. Without a clock that method runs before this one returns, so callers do the
// rest of their work first and call this last.
void VHAlbumEx::moveZoomed(const std::shared_ptr<VHCardInstanceEx>& card, const Rect& to,
                           void (VHAlbumEx::*then)(const std::shared_ptr<VHCardInstanceEx>&)) {
    std::weak_ptr<VHCardInstanceEx> weakCard = card;
    auto done = [weak = std::weak_ptr<VHAlbumEx>(self<VHAlbumEx>()), weakCard, then] {
        auto a = weak.lock();
        auto c = weakCard.lock();
        if (a && c && !a->isUnloaded) ((*a).*then)(c);
    };
    AnimClock* clock = parentVorhast->gpuAnimClock().get();
    if (!clock) {
        card->setPosition(to.x, to.y);
        card->setWidth(to.width);
        card->setHeight(to.height);
        done();
        return;
    }
    clock->tween(card, 0.5, easing::easeInOut)
        ->animate(TweenProp::X, to.x)
        .animate(TweenProp::Y, to.y)
        .animate(TweenProp::Width, to.width)
        .animate(TweenProp::Height, to.height)
        .onComplete(done);
}

// Marks the end of the zoom only now that the card is back in its slot, as showSlotMarks places
// shadow and badge by the card's position and size.
void VHAlbumEx::finishZoomOut(const std::shared_ptr<VHCardInstanceEx>& card) {
    isInZoomMode = false;
    lastCardClicked.reset();
    card->showDescField();
    card->fixFontSizes();
    card->setForbidenVisibility(true);
    // An action still waiting keeps the gate closed until it is answered.
    allowClicks = !actionFor_;
    showSlotMarks(true);
    setChildIndex(back_.get(), numChildren() - 1);
}

// Goes back from the zoomed pages to the thumbnails. The zoomed cards are disposed, the hidden
// controls return, and the thumbnail page is either put back as it was or built anew when a copy
// has gone since.
void VHAlbumEx::leaveZoomedPages() {
    Vorhast& app = *parentVorhast;
    stopTweens();
    unloadObject("lupa");
    showSlotMarks(false);
    disposeZoomedCards();
    // Cards still sliding out were let go of; any left are disposed here.
    for (const auto& o : std::vector<std::shared_ptr<DisplayObject>>(children())) {
        // The loop runs over a copy of the child list, because removeChild changes the list
        // itself.
        if (auto c = std::dynamic_pointer_cast<VHCardInstanceEx>(o)) {
            c->disposeCard();
            removeChild(c, true);
        }
    }
    for (auto& b : bookMarks) b->setVisible(true);
    for (auto& t : bookMarksTxt) t->setVisible(true);
    zoomedCardsIdx = 0;
    isInZoomedCardsMode = false;
    arrowL_->setTouchable(true);
    arrowR_->setTouchable(true);
    for (const char* name :
         {"alchCrystal", "crystalPlate", "txtCrystals", "btnCrystal", "txtTotals"}) {
        if (auto o = childByName(name)) o->setVisible(true);
    }
    // Unlike the controls above, these two return only if own offers can be shown at all.
    for (const char* name : {"btnInMarket", "txtInMarket"}) {
        if (auto o = childByName(name)) o->setVisible(canShowOwnOffers(app));
    }
    // Set by removeCardFromCounter: counts and thumbnails are then out of date, so the counts are
    // dropped and showCards builds the last level range again.
    if (hasToRefreshOnBack) {
        hasToRefreshOnBack = false;
        definitionsCnt.clear();
        clearThumbPage(true);
        showCards(lastMinLevel, lastMaxLevel);
    } else {
        for (auto& o : keptThumbs_) {
            addChild(o);
            elementsToClean.push_back(o);
        }
        keptThumbs_.clear();
        const int total = static_cast<int>(definitionsFoundMirror.size());
        // The arrows were last set for zoomed pages, so they are worked out again from the
        // thumbnail index and page size.
        arrowL_->setVisible(definitionsFoundMirrorIdx > 0);
        arrowR_->setVisible(definitionsFoundMirrorIdx + cardsPerPage < total);
        allowClicks = true;
    }
    bringUpControls();
}

// ----- actions

void VHAlbumEx::sendCardAction(const char* rule, const char* waitKey) {
    if (!allowClicks || lastIds.empty() || !isInZoomMode || !reserverBagId || actionFor_) return;
    Vorhast& app = *parentVorhast;
    // Taken before the request, since another card may be zoomed when the answer comes.
    const std::string code = zoomedCode();
    awaitAnswer(code);
    showDialogWait(text(waitKey), false);
    // The answer is for this definition and copy, whatever is zoomed then.
    app.ask(rule, "bag=" + *reserverBagId + "&id.0=" + lastIds.front() + "&", self<VHAlbumEx>(),
            [code](VHAlbumEx& a, const APIPackage& p) { a.moveAnswered(p, code); });
}

void VHAlbumEx::btnActivateClicked() {
    sendCardAction("rune.moverune", "DEACTIVATING_CARD");
}

void VHAlbumEx::btnSellFastClicked() {
    sendCardAction("rune.sellrunerarity", "SELLING_CARD");
}

// The wait dialog and the waiting state end before the result is looked at, so a refusal frees the
// screen as well. A refusal shows the server's error by its text key and leaves the counts as they
// are.
void VHAlbumEx::moveAnswered(const APIPackage& p, const std::string& code) {
    closeDialogWait();
    answerCame();
    if (!p.rc()) {
        showDialogInfo(text("VHDeck." + std::string(p.getParam("error").value_or(""))));
        return;
    }
    removeCardFromCounter(code);
}

// Opens the market window for the first id, over a cover of its own. allowClicks stays closed
// until subWindowClosed, which is also called directly if the window does not open, so the cover
// does not remain.
void VHAlbumEx::btnSellMarketClicked() {
    if (!allowClicks || lastIds.empty() || !isInZoomMode || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Asked again at the tap, because the button was shown by what held when it was placed.
    if (!canSellToMarket(app)) return;
    allowClicks = false;
    marketOpen_ = true;
    if (auto cover = parts::gpuPackagedImage(app, "backDisabled")) {
        cover->setName("backDisableSub");
        cover->setWidth(app.stageW);
        cover->setHeight(app.stageH);
        addChild(cover);
    }
    hideCardInfo();
    SellToMarketCalls calls;
    calls.sold = [this](const std::string& code) { removeCardFromCounter(code); };
    calls.closed = [this] { subWindowClosed(); };
    if (!openSellToMarket(app, *this, {lastIds.front(), zoomedCode()}, std::move(calls))) {
        subWindowClosed();
    }
}

void VHAlbumEx::subWindowClosed() {
    if (!parentVorhast || isUnloaded) return;
    marketOpen_ = false;
    // The info returns only while the card is still zoomed and has a copy left; after the last
    // copy went, the zoom is closing.
    if (!lastIds.empty() && isInZoomMode && cardInfo) cardInfo->setVisible(true);
    unloadObject("backDisableSub");
    allowClicks = true;
}

// Brings the album up to date after a copy has gone, by an answered action or a market sale. The
// count is changed whatever is zoomed now; ids, badge and buttons only if the code is that of the
// zoomed card.
void VHAlbumEx::removeCardFromCounter(const std::string& code) {
    if (!parentVorhast || isUnloaded) return;
    const bool zoomed = isInZoomMode && zoomedCode() == code;
    // The copy went: the ids of the zoomed card lose their first.
    if (zoomed && !lastIds.empty()) lastIds.erase(lastIds.begin());
    // Two owned copies become a stored 1; with one copy oneLess gives nothing and the entry is
    // erased, so a definition without copies has no count.
    const auto less = album::oneLess(ownedOf(code));
    if (less) {
        definitionsCnt.set(code, *less);
    } else {
        definitionsCnt.erase(code);
    }
    hasToRefreshOnBack = true;
    // The cards of the page show the definition as it is owned now.
    for (auto& card : zoomedCards) {
        if (card->definitionCode != code || card == lastZoomedCard) continue;
        // Cards of the page change only when the last copy is gone; their badges are set anew by
        // showSlotMarks after the zoom.
        if (less) continue;
        card->setUnknownCardName();
    }
    if (!zoomed) return;
    // No copy is left to act on, so the card is shown as not owned, its three copy actions go and
    // the zoom closes by itself.
    if (lastIds.empty()) {
        lastZoomedCard->setUnknownCardName();
        const auto buttons = actionButtons();
        for (size_t i = 0; i < 3; ++i) showActionButton(buttons[i], false);
        if (zoomCardCounter_) {
            zoomCardCounter_->setVisible(false);
            zoomCardCounterTxt_->setVisible(false);
        }
        lastCardClicked = lastZoomedCard;
        zoomOutCard();
        return;
    }
    lastZoomedCard->unsetUnknownCardName();
    // The badge follows the ids left: with two ids before the sale one remains, and the badge is
    // hidden.
    setZoomCardCounter(static_cast<int>(std::min<size_t>(lastIds.size(), INT32_MAX)));
}

}  // namespace vh

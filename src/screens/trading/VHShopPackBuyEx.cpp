/*
 * Runs a chain of timed steps that turns the shop's last reply into a row of cards, then moves
 * each chosen card away. showPack starts the chain, each step's tween completion calls the next,
 * and showCards builds the card views; with no animation clock the steps call one another
 * directly. From then on allowClicks gates the taps, while pending_, gone_ and flying_ track each
 * card's request and flight. A flight's end and a server answer can come in either order, so both
 * lead to closeWhenDone. Callbacks hold the screen weakly and do nothing to it once it is
 * unloaded.
 */
#include "screens/trading/VHShopPackBuyEx.h"

#include <algorithm>
#include <cmath>

#include "core/OwnerCallback.h"
#include "core/Vorhast.h"
#include "core/cardtypes/CardKinds.h"
#include "core/cardtypes/CardViewServices.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/anim/AnimClock.h"
#include "platform/anim/Tween.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "screens/common/GpuParts.h"
#include "screens/common/VHCardInfo.h"
#include "screens/trading/ShopRules.h"
#include "screens/trading/TradingParts.h"
#include "screens/trading/VHShopEx.h"
#include "utils/RequestText.h"
#include "utils/gpufonts/GpuHelper.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

namespace {

// The reveal's steps, in seconds.
constexpr double kFadeIn = 0.8;
constexpr double kToCentre = 0.5;
constexpr double kStarsEmit = 0.2;
constexpr double kStarsLinger = 3.3;
constexpr double kSealFade = 0.7;
constexpr double kPackFade = 0.7;
// Delay and deal add up to 0.7 seconds, the length of kPackFade, so the cards reach their places
// just as the pack has faded out.
constexpr double kDealDelay = 0.2;
constexpr double kDeal = 0.5;
constexpr double kLeaveDelay = 0.2;
constexpr double kLeave = 0.5;
constexpr double kZoom = 0.5;
constexpr float kSealW = 94;
constexpr float kSealH = 69;

// A card id that would change the request it goes into is no card id.
bool isCardId(std::string_view id) {
    // The id is later pasted into a parameter text, so "12-ab" passes and "12&x=1" does not. An
    // empty id survives the first test unchanged and is turned away by isPlainToken.
    return withoutRequestSeparators(id) == id && isPlainToken(id);
}

}  // namespace

VHShopPackBuyEx::~VHShopPackBuyEx() = default;

// Without a parent the key itself comes back, so callers get a text in either case.
std::string VHShopPackBuyEx::text(std::string_view key) const {
    return parentVorhast ? parentVorhast->getNlsString(key) : std::string(key);
}

// Null is a normal result here: each animated step tests for it and goes straight to its end state
// or to the next step.
AnimClock* VHShopPackBuyEx::clock() const {
    return parentVorhast ? parentVorhast->gpuAnimClock().get() : nullptr;
}

void VHShopPackBuyEx::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHShopPackBuyEx");
}

void VHShopPackBuyEx::afterStart() {
    started_ = true;
    // The flag is cleared before the call, so a reveal asked for early runs once.
    if (std::exchange(pendingShow_, false)) showPack();
}

std::shared_ptr<GpuButton> VHShopPackBuyEx::button(const std::string& picture,
                                                   const std::string& name, float x, float y,
                                                   float w, float h,
                                                   void (VHShopPackBuyEx::*handler)()) {
    // The size goes before the position here, the other way round from this method's own
    // parameters.
    return trading::addButton(*this, picture, name, w, h, x, y, handler);
}

void VHShopPackBuyEx::showPack() {
    // pack_ doubles as the mark that the reveal has begun, so a second call changes nothing.
    if (!parentVorhast || isUnloaded || pack_) return;
    if (!started_) {
        // Laid over while the GPU layer is being made: the reveal waits for
        // the start.
        pendingShow_ = true;
        return;
    }
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float v) { return app.scaleVNumber(v); };
    auto shop = parentShop.lock();
    app.playSound("openPack");

    dimmer_ = parts::gpuPackagedImage(app, "backDisabled");
    if (dimmer_) {
        dimmer_->setName("backDisableSub");
        dimmer_->setPosition(0, 0);
        dimmer_->setWidth(app.stageW);
        dimmer_->setHeight(app.stageH);
        dimmer_->setAlpha(0);
        addChild(dimmer_);
    }
    close_ = parts::gpuPackagedButton(app, "btnCloseImgNormal", "btnCloseImgMo");
    close_->setName("btnClose");
    close_->setWidth(s(35));
    close_->setHeight(s(35));
    close_->setPosition(app.stageW - s(37), s(3));
    // Stays hidden until completeAnimation3, so the reveal cannot be closed by this button
    // halfway.
    close_->setVisible(false);
    close_->addListener(EventType::Triggered, self<VHShopPackBuyEx>(),
                        [](VHShopPackBuyEx& p, Event&) { p.btnExitClicked(); });
    addChild(close_);

    // Field 1 of the clicked record names the pack's picture and field 2 the seal's. With the shop
    // gone the record is empty, and pictureOrPlaceholder still supplies something to animate.
    const std::string record = shop ? shop->lastPackClickedString : std::string();
    const Point at = shop ? shop->selectedPicturePlace() : Point{};
    pack_ = trading::pictureOrPlaceholder(
        app, shop::contentPicture("ext/", shop::recordField(record, 1)));
    pack_->setName("pack");
    pack_->setTouchable(false);
    pack_->setWidth(s(VHCardInstanceEx::cardsW));
    pack_->setHeight(s(VHCardInstanceEx::cardsH));
    pack_->setPosition(at.x, at.y);
    pack_->setAlpha(0);
    addChild(pack_);
    seal_ = trading::pictureOrPlaceholder(
        app, shop::contentPicture("ext/", shop::recordField(record, 2)));
    seal_->setName("seal");
    seal_->setTouchable(false);
    seal_->setWidth(s(kSealW));
    seal_->setHeight(s(kSealH));
    // The seal sits 1 across and 23 down from the pack's corner. completeAnimation1 adds the same
    // two offsets to the centred position, so they have to change together or the seal slides over
    // the pack.
    seal_->setPosition(at.x + s(1), at.y + s(23));
    seal_->setAlpha(0);
    addChild(seal_);

    AnimClock* c = clock();
    if (!c) {
        // Nothing animates without a clock: the reveal goes straight on.
        completeAnimation1();
        return;
    }
    auto me = self<VHShopPackBuyEx>();
    // Builds a completion callback for any step. It captures the screen weakly, so a running tween
    // neither keeps a closed screen alive nor calls a step on an unloaded one.
    const auto later = [weak =
                            std::weak_ptr<VHShopPackBuyEx>(me)](void (VHShopPackBuyEx::*step)()) {
        return [weak, step] {
            if (auto p = weak.lock(); p && !p->isUnloaded) ((*p).*step)();
        };
    };
    // The fades run side by side for the same 0.8 seconds, and only the seal's carries the chain
    // on, so the next step starts once.
    if (dimmer_) c->tween(dimmer_, kFadeIn, easing::easeInOut)->animate(TweenProp::Alpha, 1);
    c->tween(pack_, kFadeIn, easing::easeInOut)->animate(TweenProp::Alpha, 1);
    c->tween(seal_, kFadeIn, easing::easeInOut)
        ->animate(TweenProp::Alpha, 1)
        .onComplete(later(&VHShopPackBuyEx::completeAnimation1));
}

void VHShopPackBuyEx::completeAnimation1() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    app.playSound("fushIn");
    AnimClock* c = clock();
    // Centres the pack by its scaled size: on a stage 1000 wide, a pack 200 wide gets x = 400.
    const float x = app.stageW / 2 - pack_->width() / 2;
    const float y = app.stageH / 2 - pack_->height() / 2;
    if (!c) {
        pack_->setPosition(x, y);
        seal_->setPosition(x + app.scaleVNumber(1), y + app.scaleVNumber(23));
        completeAnimation2();
        return;
    }
    c->tween(pack_, kToCentre, easing::easeInOut)
        ->animate(TweenProp::X, x)
        .animate(TweenProp::Y, y);
    // Both move for the same time; the seal's, made second, ends last.
    c->tween(seal_, kToCentre, easing::easeInOut)
        ->animate(TweenProp::X, x + app.scaleVNumber(1))
        .animate(TweenProp::Y, y + app.scaleVNumber(23))
        .onComplete([weak = std::weak_ptr<VHShopPackBuyEx>(self<VHShopPackBuyEx>())] {
            if (auto p = weak.lock(); p && !p->isUnloaded) p->completeAnimation2();
        });
}

void VHShopPackBuyEx::completeAnimation2() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    AnimClock* c = clock();
    // The stars need the clock both to run and to be taken away again, so without one they are
    // left out altogether.
    if (!c) {
        completeAnimation3();
        return;
    }
    auto weak = std::weak_ptr<VHShopPackBuyEx>(self<VHShopPackBuyEx>());
    stars_ = GpuParticles::getParticleInstance(GpuParticles::StarsConfig,
                                               GpuParticles::StarsParticle, app, 2, 2);
    // The stars are optional. Their cleanup runs on its own timers beside the seal's fade, so the
    // cards still come when no particle system could be made.
    if (stars_) {
        stars_->setName("stars");
        stars_->setTouchable(false);
        stars_->setEmitterX(GpuParticles::getTraslatedX(pack_->x() + pack_->width() / 2, *stars_));
        stars_->setEmitterY(GpuParticles::getTraslatedY(pack_->y() + pack_->height() / 2, *stars_));
        stars_->start();
        c->attach(stars_);
        // Placed directly after the seal among the children, so the burst is drawn over both the
        // pack and the seal.
        addChildAt(stars_, childIndex(seal_.get()) + 1);
        c->delayCall(
            [weak] {
                if (auto p = weak.lock(); p && !p->isUnloaded) p->completeParticle();
            },
            kStarsEmit);
    }
    // This fade alone leads on to the cards. It ends after 0.7 seconds, while the stars are
    // removed only after 0.2 + 3.3 = 3.5, so the two overlap.
    c->tween(seal_, kSealFade, easing::easeInOut)->animate(TweenProp::Alpha, 0).onComplete([weak] {
        if (auto p = weak.lock(); p && !p->isUnloaded) p->completeAnimation3();
    });
}

void VHShopPackBuyEx::completeParticle() {
    if (isUnloaded || !stars_) return;
    // Stopped in two stages: a plain stop() now, then stop(true) and removal 3.3 seconds later,
    // which leaves the stars already in the air time to die out.
    stars_->stop();
    if (AnimClock* c = clock()) {
        c->delayCall(
            [weak = std::weak_ptr<VHShopPackBuyEx>(self<VHShopPackBuyEx>())] {
                if (auto p = weak.lock(); p && !p->isUnloaded) p->completeCommitParticle();
            },
            kStarsLinger);
    }
}

void VHShopPackBuyEx::completeCommitParticle() {
    if (isUnloaded || !stars_) return;
    stars_->stop(true);
    stars_->removeFromParent(true);
    // Dropping the pointer also tells unLoad that there is nothing left to stop.
    stars_.reset();
}

void VHShopPackBuyEx::completeAnimation3() {
    if (!parentVorhast || isUnloaded) return;
    if (close_) close_->setVisible(true);
    showCards();
    if (parentVorhast) parentVorhast->playSound("fushOut");
}

void VHShopPackBuyEx::showCards() {
    // cardsShown keeps a repeated call from building a second set of buttons and cards.
    if (!parentVorhast || isUnloaded || cardsShown) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float v) { return app.scaleVNumber(v); };
    const float centre = app.stageW / 2;
    const float rowY = app.stageH - s(10) - s(35);
    // With the action buttons the row runs from 208 left of the centre to 210.5 + 35 = 245.5 right
    // of it. Without them the magnifier stands alone, moved left by half its width of 35 to be
    // centred.
    if (showButtons) {
        const struct {
            const char* picture;
            const char* name;
            const char* key;
            float left;
            void (VHShopPackBuyEx::*handler)();
        } buttons[] = {
            {"ext/backbutton_red.png", "btnFastSell", "SELL_FAST", -208,
             &VHShopPackBuyEx::backFastClicked},
            {"ext/backbutton.png", "btnToAlbum", "TO_ALBUM", -103,
             &VHShopPackBuyEx::backToAlbumClicked},
            {"ext/backbutton.png", "btnToReserve", "TO_RESERVE", 2,
             &VHShopPackBuyEx::backToReserveClicked},
            {"ext/backbutton_purple.png", "btnMark", "MARK_ALL", 106,
             &VHShopPackBuyEx::btnMarkClicked},
        };
        for (const auto& b : buttons) {
            const float x = centre + s(b.left);
            button(b.picture, b.name, x, rowY, 100, 35, b.handler);
            // Inside the button's rounded ends.
            auto l = parts::gpuLabel(app, text(b.key), 15, 86, 25);
            l->setName(std::string(b.name) + "Label");
            GpuHelper::fitLabel(app, *l, 9);
            // The label is 86 wide in a button of 100, so an inset of 7 leaves 7 on the other side
            // as well.
            l->setPosition(x + s(7), rowY + s(6));
            addChild(l);
            // Kept because its text changes with modeMarkAll. It stays null when the action
            // buttons are not built, hence the tests before each use.
            if (std::string_view(b.name) == "btnMark") markLabel_ = l;
        }
        button("ext/state_lupa.png", "btnLupa", centre + s(210.5f), rowY, 35, 35,
               &VHShopPackBuyEx::btnLupaClicked);
    } else {
        button("ext/state_lupa.png", "btnLupa", centre - s(17.5f), app.stageH - s(10) - s(35), 35,
               35, &VHShopPackBuyEx::btnLupaClicked);
    }

    AnimClock* c = clock();
    if (c && pack_) c->tween(pack_, kPackFade, easing::easeInOut)->animate(TweenProp::Alpha, 0);
    // Set before the returns below, so a reveal without a usable reply also counts as shown. It
    // then has no cards, and the close button is the way out.
    cardsShown = true;

    auto shop = parentShop.lock();
    const auto& services = app.cardViews();
    if (!shop || !shop->lastPkgRcv || !services) return;
    const APIPackage& reply = *shop->lastPkgRcv;
    for (int i = 0; i < reply.getRowCnt(); ++i) {
        const APIPackage::Row* row = reply.getRow(i);
        // Column 0 is the card's id and column 1 its code; column 2, the deck id, may be absent. A
        // shorter row cannot make a card and is passed over.
        if (!row || row->size() < 2) continue;
        const std::string id((*row)[0]);
        const std::string code((*row)[1]);
        // Both tests come before the view is built, so one bad row costs only its own card and the
        // rest are still dealt.
        if (!isCardId(id) || !hasKnownKind(services->getCardDefinition(code))) continue;
        auto card = makeCardView(services, code);
        card->contructCard(code);
        card->objectId = id;
        if (row->size() > 2) card->beginDeckId = std::string((*row)[2]);
        card->initMe();
        GpuHelper::scaleObject(&app, card.get());
        card->fixFontSizes();
        card->loadCardTexture();
        card->setName("card." + id);
        // Cards start transparent on top of the pack, which makes the deal below look as if they
        // come out of it.
        if (pack_) card->setPosition(pack_->x(), pack_->y());
        card->setAlpha(0);
        addChild(card);
        // The card owns this listener, so capturing the card strongly would make it keep itself
        // alive. A null from lock() matches no entry of activeCards and selects nothing.
        card->addListener(
            EventType::Touch, self<VHShopPackBuyEx>(),
            [weak = std::weak_ptr<VHCardInstanceEx>(card)](VHShopPackBuyEx& opening, Event& e) {
                if (e.phase != TouchPhase::Began) return;
                opening.cardInstanceClicked(weak.lock());
            });
        activeCards.push_back(card);
    }
    if (activeCards.empty()) return;
    // places_ runs parallel to activeCards, and restore looks a card's place up by index. Cards
    // that leave therefore stay in activeCards, which must not be reordered or shortened before
    // unLoad. The first card's size stands for the whole row.
    places_ = shop::dealPlaces(activeCards.size(), activeCards.front()->width(),
                               activeCards.front()->height(), app.stageW, app.rescaleRatio);
    for (size_t i = 0; i < activeCards.size(); ++i) {
        if (!c) {
            activeCards[i]->setPosition(places_[i].x, places_[i].y);
            activeCards[i]->setAlpha(1);
            continue;
        }
        c->tween(activeCards[i], kDeal, easing::easeInOut)
            ->setDelay(kDealDelay)
            .animate(TweenProp::X, places_[i].x)
            .animate(TweenProp::Y, places_[i].y)
            .animate(TweenProp::Alpha, 1);
    }
}

// A card in flight still counts as on screen; it enters gone_ only when its flight has ended, and
// restore can take it out again.
bool VHShopPackBuyEx::isOnScreen(const VHCardInstanceEx& card) const {
    // A card view hides itself until its picture comes: only a card that
    // has left counts as gone.
    return !gone_.contains(&card);
}

// ----- taps

void VHShopPackBuyEx::cardInstanceClicked(const std::shared_ptr<VHCardInstanceEx>& touched) {
    if (!parentVorhast || isUnloaded || !allowClicks) return;
    std::shared_ptr<VHCardInstanceEx> card;
    for (const auto& c : activeCards) {
        if (c == touched && isOnScreen(*c)) card = c;
    }
    if (card) {
        // While a card is enlarged, a tap on it shrinks it and a tap on another card is ignored.
        // Both return before the selection code, so no tick changes.
        if (lastZoomedCard) {
            if (card == lastZoomedCard) {
                // zoomOutCard shrinks lastCardClicked rather than lastZoomedCard, so the two must
                // agree before the call.
                lastCardClicked = card;
                zoomOutCard();
            }
            return;
        }
        card->setIsSelected(!card->isSelected);
        const int64_t now = parentVorhast->clock().nowMs();
        // An unselected card tapped at 1000 and 1300 ms goes selected, unselected and selected
        // again, then zooms, because 300 is under 500. A gap of exactly 500 ms counts as two
        // single taps.
        if (card == lastCardClicked && now - lastClickCardTime < clickCardMinInterval) {
            // The second tap gives back the tick the first one changed.
            card->setIsSelected(!card->isSelected);
            zoomCard(card);
        }
        lastClickCardTime = now;
        lastCardClicked = card;
    }
    updateMarkLabel();
}

void VHShopPackBuyEx::updateMarkLabel() {
    // One selected card still on screen is enough to turn the button to "UNMARK_ALL"; cards that
    // have left do not count.
    modeMarkAll = !std::any_of(activeCards.begin(), activeCards.end(),
                               [this](const auto& c) { return isOnScreen(*c) && c->isSelected; });
    if (markLabel_) markLabel_->setText(text(modeMarkAll ? "MARK_ALL" : "UNMARK_ALL"));
}

void VHShopPackBuyEx::btnMarkClicked() {
    if (!parentVorhast || isUnloaded || !allowClicks) return;
    parentVorhast->playSound("btnLPressed");
    for (const auto& c : activeCards) {
        if (isOnScreen(*c)) c->setIsSelected(modeMarkAll);
    }
    // After the loop the cards all share one state, so the mode is simply flipped: pressing
    // "MARK_ALL" ticks them and the next press clears them.
    modeMarkAll = !modeMarkAll;
    if (markLabel_) markLabel_->setText(text(modeMarkAll ? "MARK_ALL" : "UNMARK_ALL"));
}

void VHShopPackBuyEx::btnLupaClicked() {
    if (!parentVorhast || isUnloaded || !allowClicks) return;
    parentVorhast->playSound("btnLPressed");
    // Does nothing before the first tap on a card or after that card has left. With a card already
    // enlarged, zoomCard itself returns.
    if (lastCardClicked && isOnScreen(*lastCardClicked)) zoomCard(lastCardClicked);
}

void VHShopPackBuyEx::backFastClicked() {
    leave(Leave::Sell);
}
void VHShopPackBuyEx::backToAlbumClicked() {
    leave(Leave::Album);
}
void VHShopPackBuyEx::backToReserveClicked() {
    leave(Leave::Reserve);
}

// Shared by the three action buttons. Each selected card still on screen flies off, and each one
// for the album or for sale sends its own request, so one refusal does not hold up the others.
void VHShopPackBuyEx::leave(Leave how) {
    if (!parentVorhast || isUnloaded || !allowClicks) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    auto shop = parentShop.lock();
    for (const auto& card : activeCards) {
        if (!isOnScreen(*card) || !card->isSelected) continue;
        // A card already on its way stays on it.
        if (pending_.contains(card.get())) continue;
        removeFromScreen(card);
        allowClicks = false;
        // Staying in the reserve needs no request, so such a card only flies off and never enters
        // pending_.
        if (how == Leave::Reserve || !card->objectId) continue;
        const std::string rule = how == Leave::Album ? "album.movetoalbum" : "rune.sellrunerarity";
        // Card 123 is sent as "cardid=123" for the album and as "id.0=123" for a sale.
        const std::string params = (how == Leave::Album ? "cardid=" : "id.0=") + *card->objectId;
        if (!shop) continue;
        // Entered before the request goes out, because cardMoveAnswered drops an answer for a card
        // it does not find here. The pointer serves only as a key and is never followed.
        pending_.insert(card.get());
        // The shop holds the ask: an answer that comes after this closes
        // still reaches someone who can show a refusal.
        app.ask(rule, params, shop,
                [weak = std::weak_ptr<VHShopPackBuyEx>(self<VHShopPackBuyEx>()),
                 card = std::weak_ptr<VHCardInstanceEx>(card)](VHShopEx& s, const APIPackage& p) {
                    auto opening = weak.lock();
                    auto c = card.lock();
                    if (opening && !opening->isUnloaded && c) {
                        opening->cardMoveAnswered(c, p);
                    } else {
                        s.lateCardAnswer(p);
                    }
                });
    }
}

void VHShopPackBuyEx::removeFromScreen(const std::shared_ptr<VHCardInstanceEx>& card) {
    AnimClock* c = clock();
    ++flying_;
    if (!c) {
        completeremoveFromScreen(card);
        return;
    }
    // The target Y is minus the card's height, which puts it wholly above the top edge.
    c->tween(card, kLeave, easing::easeInOut)
        ->setDelay(kLeaveDelay)
        .animate(TweenProp::Y, -card->height())
        .animate(TweenProp::Alpha, 0)
        .onComplete([weak = std::weak_ptr<VHShopPackBuyEx>(self<VHShopPackBuyEx>()),
                     card = std::weak_ptr<VHCardInstanceEx>(card)] {
            auto p = weak.lock();
            auto leaving = card.lock();
            if (p && !p->isUnloaded && leaving) p->completeremoveFromScreen(leaving);
        });
}

void VHShopPackBuyEx::completeremoveFromScreen(const std::shared_ptr<VHCardInstanceEx>& card) {
    if (isUnloaded) return;
    card->setVisible(false);
    // The card is hidden but stays in activeCards, so a refusal that arrives after the flight can
    // still bring it back.
    gone_.insert(card.get());
    flying_ = std::max(0, flying_ - 1);
    allowClicks = true;
    closeWhenDone();
}

void VHShopPackBuyEx::cardMoveAnswered(const std::shared_ptr<VHCardInstanceEx>& card,
                                       const APIPackage& reply) {
    // Erasing is also the test: a second answer for the same card finds nothing and is ignored.
    if (isUnloaded || !pending_.erase(card.get())) return;
    if (!reply.rc()) {
        restore(card);
        showDialogInfo(text("VHDeck." + reply.getParam("error").value_or("")));
        return;
    }
    closeWhenDone();
}

// The leaving tween is removed first. Left running, it would go on pulling the card upwards, and
// its completion would hide the card again.
void VHShopPackBuyEx::restore(const std::shared_ptr<VHCardInstanceEx>& card) {
    // The server kept the card where it was: it comes back to its place.
    if (AnimClock* c = clock()) c->removeTweens(card.get());
    // A card that had landed was already taken off flying_. One caught in the air is taken off
    // here, since its completion will no longer come: with two in flight, the count drops to 1 and
    // clicks are not released by this call.
    if (gone_.erase(card.get())) {
        card->setVisible(true);
    } else {
        flying_ = std::max(0, flying_ - 1);
        if (flying_ == 0) allowClicks = true;
    }
    for (size_t i = 0; i < activeCards.size() && i < places_.size(); ++i) {
        if (activeCards[i] == card) card->setPosition(places_[i].x, places_[i].y);
    }
    card->setAlpha(1);
    // Unticked, so the next action button does not send the refused card again unless the player
    // picks it anew.
    card->setIsSelected(false);
    updateMarkLabel();
}

void VHShopPackBuyEx::closeWhenDone() {
    // An opening that dealt no cards does not close by itself. With three cards flown off and one
    // answer outstanding it also waits, as a refusal needs the screen to put its card back.
    if (isUnloaded || activeCards.empty() || !pending_.empty()) return;
    const bool anyLeft = std::any_of(activeCards.begin(), activeCards.end(),
                                     [this](const auto& c) { return isOnScreen(*c); });
    if (!anyLeft) close();
}

// ----- zoom

void VHShopPackBuyEx::zoomCard(const std::shared_ptr<VHCardInstanceEx>& card) {
    if (!parentVorhast || isUnloaded || !card || lastZoomedCard) return;
    Vorhast& app = *parentVorhast;
    allowClicks = false;
    app.playSound("popUp");
    // finishZoomIn clears the tick while the card is enlarged, so it is remembered here and put
    // back by finishZoomOut.
    wasSelected = card->isSelected;
    isInZoomMode = true;
    // Taken before the tween changes the card, since zoomOutCard returns to exactly these values.
    // A card 100 wide grows to 220.
    zoomFrom_ = {card->x(), card->y(), card->width(), card->height()};
    lastZoomedCard = card;
    addChild(card);
    card->hideDescField();
    AnimClock* c = clock();
    if (!c) {
        finishZoomIn();
        return;
    }
    c->tween(card, kZoom, easing::easeInOut)
        ->animate(TweenProp::X, app.scaleVNumber(10))
        .animate(TweenProp::Y, app.scaleVNumber(20))
        .animate(TweenProp::Width, zoomFrom_.w * zoomwMultiplier)
        .animate(TweenProp::Height, zoomFrom_.h * zoomhMultiplier)
        .onComplete([weak = std::weak_ptr<VHShopPackBuyEx>(self<VHShopPackBuyEx>())] {
            if (auto p = weak.lock(); p && !p->isUnloaded) p->finishZoomIn();
        });
}

void VHShopPackBuyEx::finishZoomIn() {
    if (!parentVorhast || isUnloaded || !lastZoomedCard) return;
    Vorhast& app = *parentVorhast;
    auto card = lastZoomedCard;
    allowClicks = true;
    card->showDescField();
    // The fonts are fitted only now that the card has its final size; the description was hidden
    // while that size was changing.
    card->fixFontSizes();
    card->setForbidenVisibility(false);
    card->setIsSelected(false);
    zoomDimmer_ = parts::gpuPackagedImage(app, "backDisabled");
    if (zoomDimmer_) {
        zoomDimmer_->setName("backDisable");
        // Starting 50 outside the left and top edges and being 50 larger than the stage, the
        // dimmer ends level with the right and bottom edges.
        zoomDimmer_->setPosition(-app.scaleVNumber(50), -app.scaleVNumber(50));
        zoomDimmer_->setWidth(app.stageW + app.scaleVNumber(50));
        zoomDimmer_->setHeight(app.stageH + app.scaleVNumber(50));
        // Inserting at the card's own index moves the card one up, so the dimmer covers everything
        // beneath it but not the card.
        addChildAt(zoomDimmer_, childIndex(card.get()));
    }
    showCardInfo(*this, card);
}

void VHShopPackBuyEx::zoomOutCard() {
    if (!parentVorhast || isUnloaded || !isInZoomMode || !lastZoomedCard) return;
    Vorhast& app = *parentVorhast;
    allowClicks = false;
    hideCardInfo();
    app.playSound("popUp2");
    // Released before the shrinking starts; until finishZoomOut it is allowClicks that keeps a new
    // zoom from beginning over this one.
    lastZoomedCard.reset();
    if (zoomDimmer_) zoomDimmer_->removeFromParent(true);
    zoomDimmer_.reset();
    auto card = lastCardClicked;
    if (!card) {
        finishZoomOut();
        return;
    }
    card->hideDescField();
    AnimClock* c = clock();
    if (!c) {
        finishZoomOut();
        return;
    }
    c->tween(card, kZoom, easing::easeInOut)
        ->animate(TweenProp::X, zoomFrom_.x)
        .animate(TweenProp::Y, zoomFrom_.y)
        .animate(TweenProp::Width, zoomFrom_.w)
        .animate(TweenProp::Height, zoomFrom_.h)
        .onComplete([weak = std::weak_ptr<VHShopPackBuyEx>(self<VHShopPackBuyEx>())] {
            if (auto p = weak.lock(); p && !p->isUnloaded) p->finishZoomOut();
        });
}

void VHShopPackBuyEx::finishZoomOut() {
    if (isUnloaded) return;
    allowClicks = true;
    // The card may be missing here, and the click gate and zoom flag are still reset, so the
    // screen does not stay locked.
    if (auto card = lastCardClicked) {
        addChild(card);
        card->showDescField();
        card->fixFontSizes();
        card->setForbidenVisibility(true);
        card->setIsSelected(wasSelected);
    }
    isInZoomMode = false;
}

// ----- closing

void VHShopPackBuyEx::btnExitClicked() {
    // allowClicks is not asked, so the player can leave in mid-flight; answers still to come then
    // go to the shop's lateCardAnswer.
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    close();
}

void VHShopPackBuyEx::close() {
    if (isUnloaded) return;
    // Holds a reference to the screen until the method returns, as ending and detaching it may
    // release the last other one.
    auto keep = self();
    endScreen(*this);
    removeFromParent();
}

void VHShopPackBuyEx::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    // The flag belongs to the class rather than to this object, so without the reset the next
    // opening would lack its action buttons too.
    showButtons = true;
    if (parentVorhast) {
        if (auto media = parentVorhast->screenMedia()) {
            media->textures().flushCardsControl(parentVorhast->useLowQuality);
        }
    }
    for (auto& card : activeCards) card->disposeCard();
    activeCards.clear();
    lastCardClicked.reset();
    lastZoomedCard.reset();
    if (stars_) stars_->stop(true);
    stars_.reset();
    removeChildren(true);
    // The lines above do not set isUnloaded, so a nested unLoad could get this far; the flag is
    // swapped before the call, and the shop hears of the closing once.
    if (!std::exchange(shopTold_, true)) {
        if (auto shop = parentShop.lock()) shop->subwindowClosed();
    }
    removeCardInfo();
    VHScreenEx::unLoad();
}

std::shared_ptr<VHShopPackBuyEx> openPackOpening(Vorhast& app,
                                                 const std::shared_ptr<VHShopEx>& shop) {
    // parentShop is set inside transitionToEx, before showPack reads the purchase through it. If
    // the screen has not started yet, showPack only notes the wish and afterStart carries it out.
    if (!shop || !app.screenFactory().hasGpu("VHShopPackBuyEx")) return nullptr;
    auto opening =
        app.transitionToEx<VHShopPackBuyEx>(std::nullopt, "VHShopPackBuyEx", true,
                                            [&shop](VHShopPackBuyEx& p) { p.parentShop = shop; });
    if (opening) opening->showPack();
    return opening;
}

}  // namespace vh

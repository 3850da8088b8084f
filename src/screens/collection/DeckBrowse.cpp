// The deck manager's browsing: focus stepping along the duel deck, reserve
// pages, the type filters, the zoom of one card beside the information
// panel, and the screen's one tutorial message.
#include <algorithm>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "downloaders/widgets/VHButtonEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/anim/Easing.h"
#include "platform/anim/Tween.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/collection/VHDeckEx.h"
#include "screens/common/GpuParts.h"
#include "screens/common/VHCardInfo.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

// Positions and distances here are unscaled and go through scaleVNumber where they are used. The
// label's width and height are handed to gpuLabel as they are and scaled only when the label is
// placed.
constexpr float kZoomX = 10;
constexpr float kZoomY = 20;
constexpr float kZoomButton = 40;
constexpr float kZoomButtonEdge = 10;
// The upper row of buttons starts this far above the card's bottom edge, so a button of 40 units
// overlaps the card by 5 and hangs 35 below it.
constexpr float kZoomButtonAbove = 5;
constexpr float kReserveButtonAbove = 2;
// The buttons stand about 64 units apart: larger labels run into each other
// ("Venta Rápida" beside "Al Álbum").
constexpr float kZoomLabelSize = 9;
constexpr float kZoomLabelW = 62;
constexpr float kZoomLabelH = 12;
// Compared for equality, not as a minimum: a player of a higher level no longer gets the help
// message.
constexpr int kHelpLevel = 2;
constexpr const char* kHelpStep = "DECK_HELP_MSG";

}  // namespace

// ----- focus stepping and pages

void VHDeckEx::stepFocus(bool right) {
    // The sound comes before the checks, so a press that moves nothing is still heard.
    parentVorhast->playSound("btnLPressed");
    if (isInZoomMode || !lastActiveCardFocused || !activeCards) return;
    const auto cards = activeViews();
    const auto at = std::find(cards.begin(), cards.end(), lastActiveCardFocused);
    // The focused card may be missing from the current views; without a place to step from, the
    // focus stays as it is.
    if (at == cards.end()) return;
    const auto code = (*at)->definitionCode;
    // A step goes from stack to stack, not from copy to copy. In a row A A B B C with the focus on
    // the first B, right gives C and left gives the second A.
    const auto other = [&](const Card& c) { return c->definitionCode != code; };
    if (right) {
        // The search can start at the focused card itself, because that one never differs from its
        // own code. With no other stack to the right, the focus goes to the last copy of the row.
        const auto next = std::find_if(at, cards.end(), other);
        setActiveCardFocused(next == cards.end() ? cards.back() : *next, true);
        return;
    }
    // Back to the start of this stack, then one more: the previous stack's last.
    auto start = at;
    while (start != cards.begin() && !other(*(start - 1))) --start;
    // For A A B B with the second B focused, start has walked back to index 2, so index 1 takes
    // the focus. Within the first stack there is nothing before it and the row's first card is
    // taken.
    setActiveCardFocused(start == cards.begin() ? cards.front() : *(start - 1), true);
}

void VHDeckEx::scrollerDownRClicked() {
    stepFocus(true);
}
void VHDeckEx::scrollerDownLClicked() {
    stepFocus(false);
}

void VHDeckEx::scrollerReserveDownLClicked() {
    parentVorhast->playSound("btnLPressed");
    if (isInZoomMode) return;
    // The index counts stacks that pass the filter, not copies. The clamp keeps a short step back
    // on the first page: from 3 with 5 a row it gives 0, not -2.
    activeReserveIdx = std::max(0, activeReserveIdx - cardsPerRow);
    reorderReserveCards();
}

void VHDeckEx::scrollerReserveDownRClicked() {
    parentVorhast->playSound("btnLPressed");
    if (isInZoomMode) return;
    // cardTypesFound is the number of the last stack counted from zero, hence the <=. With 5 a row
    // and 11 stacks it is 10, so index 5 moves on to 10; with 10 stacks it is 9 and index 5 stays.
    if (activeReserveIdx + cardsPerRow <= cardTypesFound) activeReserveIdx += cardsPerRow;
    reorderReserveCards();
}

// ----- type filters

void VHDeckEx::filterClicked(bool VHDeckEx::*flag) {
    if (!allowClicks) return;
    // Read before the flags are cleared, so a second tap on a lit filter turns it off. After the
    // next two lines one filter is on at most.
    const bool on = !(this->*flag);
    isPowFilter = isCreFilter = isObjFilter = false;
    this->*flag = on;
    parentVorhast->playSound("btnLPressed");
    // Built only after the flags have changed, since each entry copies its flag's value at this
    // point.
    const struct {
        const std::shared_ptr<GpuButton>& button;
        bool on;
        const char* plain;
        const char* lit;
    } looks[] = {
        {btnFilterPow, isPowFilter, "ext/filter_pow.png", "ext/filter_pow_mo.png"},
        {btnFilterCre, isCreFilter, "ext/filter_cre.png", "ext/filter_cre_mo.png"},
        {btnFilterObj, isObjFilter, "ext/filter_obj.png", "ext/filter_obj_mo.png"},
    };
    for (const auto& look : looks) {
        // A button that is null or of another class fails the cast and keeps its picture.
        if (auto b = std::dynamic_pointer_cast<VHButtonEx>(look.button)) {
            b->updateTexture(look.on ? look.lit : look.plain);
        }
    }
    // A page index counted under the former filter would point at unrelated stacks under the new
    // one, so browsing starts again at the first page.
    activeReserveIdx = 0;
    layOutBoth();
}

void VHDeckEx::btnFilterPowClicked() {
    filterClicked(&VHDeckEx::isPowFilter);
}
void VHDeckEx::btnFilterCreClicked() {
    filterClicked(&VHDeckEx::isCreFilter);
}
void VHDeckEx::btnFilterObjClicked() {
    filterClicked(&VHDeckEx::isObjFilter);
}

// ----- zoom

void VHDeckEx::moveZoomed(const Card& card, float x, float y, float w, float h,
                          void (VHDeckEx::*then)(const Card&)) {
    // The callback holds neither the screen nor the card alive. If one of them is gone, or the
    // screen is unloaded, by the time the tween ends, the follow-up step is skipped.
    std::weak_ptr<VHCardInstanceEx> weakCard = card;
    auto done = [weak = std::weak_ptr<VHDeckEx>(self<VHDeckEx>()), weakCard, then] {
        auto d = weak.lock();
        auto c = weakCard.lock();
        if (d && c && !d->isUnloaded) ((*d).*then)(c);
    };
    AnimClock* clock = parentVorhast->gpuAnimClock().get();
    // Without a clock the card jumps to its goal and the follow-up runs before this method
    // returns. Callers must therefore have their zoom state set before they call it.
    if (!clock) {
        card->setPosition(x, y);
        card->setWidth(w);
        card->setHeight(h);
        done();
        return;
    }
    clock->tween(card, 0.5, easing::easeInOut)
        ->animate(TweenProp::X, x)
        .animate(TweenProp::Y, y)
        .animate(TweenProp::Width, w)
        .animate(TweenProp::Height, h)
        .onComplete(std::move(done));
}

// finishDestroy calls this before it puts the card's size back; a tween still running would
// overwrite that size on its next step.
void VHDeckEx::stopZoomTween() {
    if (!lastZoomedCard || !parentVorhast) return;
    if (AnimClock* clock = parentVorhast->gpuAnimClock().get()) {
        clock->removeTweens(lastZoomedCard.get());
    }
}

// Growing and shrinking both run in two halves: zoomCard hands over to finishZoomIn, zoomOutCard
// to finishZoomOut. Clicks are off between the halves, while isInZoomMode stays on from the start
// of the first to the end of the last.
void VHDeckEx::zoomCard(const Card& card) {
    if (!card || isInZoomMode || !parentVorhast) return;
    // While cards are being selected, a tap marks the card and no zoom begins.
    if (isSelectMode) {
        toggleSelection(card);
        return;
    }
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    allowClicks = false;
    isInZoomMode = true;
    lastCardClicked.reset();
    // Taken before the tween changes them: zoomOutCard leads the card back to these values, and
    // finishDestroy restores the size from them.
    originalZoomedW = card->width();
    originalZoomedH = card->height();
    originalZoomedX = card->x();
    originalZoomedY = card->y();
    lastZoomedCard = card;
    // showUnder takes its position and depth from this card, so it has to run before addChild
    // raises the card and before the tween moves it.
    if (isReserveCard(card)) showUnder(card);
    addChild(card);
    card->hideDescField();
    clearLocalNewCards(card->definitionCode.value_or(""));
    moveZoomed(card, app.scaleVNumber(kZoomX), app.scaleVNumber(kZoomY),
               originalZoomedW * zoomwMultiplier, originalZoomedH * zoomhMultiplier,
               &VHDeckEx::finishZoomIn);
}

// The buttons are built on the first zoom and kept; later zooms only place and raise them again.
// The card must already stand at its full zoomed size, as every position is worked out from it.
void VHDeckEx::makeZoomButtons(const Card& card) {
    Vorhast& app = *parentVorhast;
    const auto make = [&](const char* name, const char* picture, const char* key,
                          void (VHDeckEx::*handler)()) {
        // The word "sell" selects a packaged texture pair; any other value is used as the path of
        // a content picture.
        std::shared_ptr<GpuButton> b = std::string_view(picture) == "sell"
                                           ? parts::gpuPackagedButton(app, "sell", "sellMO")
                                           : parts::gpuContentButton(app, picture);
        b->setName(name);
        b->setWidth(app.scaleVNumber(kZoomButton));
        b->setHeight(app.scaleVNumber(kZoomButton));
        b->addListener(EventType::Triggered, self<VHDeckEx>(), [handler](VHDeckEx& d, Event&) {
            if (d.parentVorhast && !d.isUnloaded) (d.*handler)();
        });
        addChild(b);
        auto label = parts::gpuLabel(app, text(key), kZoomLabelSize, kZoomLabelW, kZoomLabelH);
        // Placement and setZoomButtonsVisibility find a label by its button's name plus this
        // ending, so the two names must change together.
        label->setName(std::string(name) + "Label");
        label->setFontName(GpuHelper::getBorderFont(app.scaleVNumber(kZoomLabelSize)));
        addChild(label);
        return b;
    };
    // The four are made together, so testing one of them is enough.
    if (!btnActivateZoom) {
        btnActivateZoom = make("btnActivateZoom", "ext/deck_activate.png", "ACTIVATE",
                               &VHDeckEx::btnActivateZoomClicked);
        btnSellFastZoom =
            make("btnSellFastZoom", "sell", "SELL_FAST", &VHDeckEx::btnSellFastZoomClicked);
        btnToAlbumZoom = make("btnToAlbumZoom", "ext/skills_objects.png", "TO_ALBUM",
                              &VHDeckEx::btnToAlbumZoomClicked);
        btnDeActivateZoom = make("btnDeActivateZoom", "ext/deck_deactivate.png", "RESERVE",
                                 &VHDeckEx::btnDeActivateZoomClicked);
    }
    // At scale 1, a card at 10, 20 sized 200 by 300 has its bottom at 320: the three reserve
    // buttons stand at x 20, 90 and 160 with y 315, the single duel deck button at x 90 with y
    // 318.
    const float size = app.scaleVNumber(kZoomButton);
    const float bottom = card->y() + card->height();
    const float top = bottom - app.scaleVNumber(kZoomButtonAbove);
    const float centre = card->x() + (card->width() - size) / 2;
    btnActivateZoom->setPosition(card->x() + app.scaleVNumber(kZoomButtonEdge), top);
    btnSellFastZoom->setPosition(centre, top);
    btnToAlbumZoom->setPosition(
        card->x() + card->width() - app.scaleVNumber(kZoomButtonEdge) - size, top);
    btnDeActivateZoom->setPosition(centre, bottom - app.scaleVNumber(kReserveButtonAbove));
    for (const auto& b : {btnActivateZoom, btnSellFastZoom, btnToAlbumZoom, btnDeActivateZoom}) {
        // Added again on each zoom, because the zoomed card and its cover were raised over the
        // buttons kept from the last one.
        addChild(b);
        if (auto label = childByName(b->name() + "Label")) {
            // Centred across the button, with the label's middle on the button's lower edge.
            label->setPosition(b->x() + size / 2 - app.scaleVNumber(kZoomLabelW) / 2,
                               b->y() + size - app.scaleVNumber(kZoomLabelH) / 2);
            addChild(label);
        }
    }
}

void VHDeckEx::setZoomButtonsVisibility(bool visible) {
    // The zoomed card's row decides which set shows: one button for a duel deck card, three for
    // any other. With visible false both sets are hidden.
    const bool active = visible && lastZoomedCard && isActiveCard(lastZoomedCard);
    const bool reserve = visible && !active;
    const std::pair<const std::shared_ptr<GpuButton>&, bool> shows[] = {
        {btnActivateZoom, reserve},
        {btnSellFastZoom, reserve},
        {btnToAlbumZoom, reserve},
        {btnDeActivateZoom, active},
    };
    for (const auto& [b, shown] : shows) {
        // finishDestroy hides the buttons without knowing whether a zoom has built them yet.
        if (!b) continue;
        b->setVisible(shown);
        if (auto label = childByName(b->name() + "Label")) label->setVisible(shown);
    }
}

void VHDeckEx::finishZoomIn(const Card& card) {
    // An ending that belongs to another card, or that comes after finishDestroy has closed the
    // zoom, must not lay the cover and buttons.
    if (card != lastZoomedCard || !isInZoomMode) return;
    Vorhast& app = *parentVorhast;
    allowClicks = true;
    card->showDescField();
    card->fixFontSizes();
    card->setForbidenVisibility(false);
    if (auto dim = childByName("backDisable")) removeChild(dim, true);
    if (auto cover = parts::gpuPackagedImage(app, "backDisabled")) {
        cover->setName("backDisable");
        // The cover begins 50 units outside the stage and is 50 larger than it, so its far edges
        // meet the stage's right and bottom.
        cover->setPosition(app.scaleVNumber(-50), app.scaleVNumber(-50));
        cover->setWidth(app.stageW + app.scaleVNumber(50));
        cover->setHeight(app.stageH + app.scaleVNumber(50));
        // Taking the card's own index puts the cover directly beneath it and over what lies below;
        // the max keeps a card that is not found, at -1, from giving a negative index.
        addChildAt(cover, std::max(0, childIndex(card.get())));
    }
    makeZoomButtons(card);
    setZoomButtonsVisibility(true);
    askRuneInfo(card);
    showCardInfo(*this, card, app.stageH - card->y() - app.scaleVNumber(10));
    if (cardInfo) cardInfo->setAlpha(1);
}

void VHDeckEx::zoomOutCard() {
    // allowClicks is still false while the card grows or already shrinks, so a tap during either
    // is ignored.
    if (!parentVorhast || isUnloaded || !isInZoomMode || !allowClicks) return;
    auto card = lastZoomedCard;
    if (!card) return;
    hideCardInfo();
    setZoomButtonsVisibility(false);
    parentVorhast->playSound("popUp2");
    card->hideDescField();
    allowClicks = false;
    if (auto dim = childByName("backDisable")) removeChild(dim, true);
    moveZoomed(card, originalZoomedX, originalZoomedY, originalZoomedW, originalZoomedH,
               &VHDeckEx::finishZoomOut);
}

void VHDeckEx::finishZoomOut(const Card& card) {
    if (card != lastZoomedCard || !isInZoomMode) return;
    allowClicks = true;
    card->showDescField();
    card->fixFontSizes();
    card->setForbidenVisibility(true);
    isInZoomMode = false;
    lastZoomedCard.reset();
    lastCardClicked.reset();
    bringUpControls();
}

// ----- the tutorial message

void VHDeckEx::launchTutorialStep(const std::string& code) {
    // Whatever the outcome here, the base class gets the step below. If transitionTo yields no
    // box, clicks stay allowed, as nothing would be there to give them back.
    if (parentVorhast && code == kHelpStep && VHTutorialMsg::isStepDone(code) == 0 &&
        parentVorhast->globalPlayerLevel == kHelpLevel &&
        parentVorhast->screenFactory().hasClassic("VHTutorialMsg")) {
        Vorhast& app = *parentVorhast;
        if (auto box = app.transitionTo<VHTutorialMsg>(std::nullopt, "VHTutorialMsg")) {
            isTutoOpenend = true;
            box->msgW = 350;
            box->msgH = 220;
            box->showOk = true;
            box->showSkip = false;
            box->msgText = text("TUTO_DECK_HELP_MSG");
            box->owner = self();
            box->setStepCode(code);
            box->showTutorial();
            // Centred from the box's own measures, so the size fields must be set before this.
            box->setPosition((app.stageW - box->getMsgW()) / 2, (app.stageH - box->getMsgH()) / 2);
            // Stays off until tutorialStepDone switches it on again.
            allowClicks = false;
        }
    }
    VHScreenEx::launchTutorialStep(code);
}

void VHDeckEx::tutorialStepDone(const std::string& code) {
    // Clicks return for any step code, while the message screen is unloaded only for the help
    // step.
    isTutoOpenend = false;
    allowClicks = true;
    if (code == kHelpStep && parentVorhast) parentVorhast->unloadScreen("VHTutorialMsg");
    VHScreenEx::tutorialStepDone(code);
}

}  // namespace vh

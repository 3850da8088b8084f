/*
 * Builds and tears down the deck screen, in which a row of active cards lies above a row of
 * reserve cards with a bar of buttons between them. startLoad fixes the card size, startAnim
 * derives from it where the two rows begin, and buildControls places everything by those points,
 * so the three steps depend on that order. The player's data is asked for last, when the labels
 * and buttons its answer may touch exist. Cards enter through the two push methods, and the
 * recount methods then write the row sizes into the labels. Controls are tied together by child
 * names: a button's strip and label carry its name plus a suffix, and several methods find them
 * that way.
 */
#include "screens/collection/VHDeckEx.h"

#include <algorithm>
#include <tuple>

#include "cards/CardDefinition.h"
#include "core/Vorhast.h"
#include "core/cardtypes/CardKinds.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/runtime/Timer.h"
#include "screens/common/GpuParts.h"
#include "screens/common/VHCardInfo.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr float kButton = 40;
constexpr float kLabelH = 13;
constexpr float kLabelW = 64;
// Small enough for the longest label in either language on its strip.
constexpr float kLabelSize = 7;
// The bar covers 115 to 155 in design units, which scaleVNumber turns into screen units.
constexpr float kBarY = 115;
constexpr float kBarW = 530;
constexpr float kBarH = 40;
// How often an unanswered move is checked against the connection's ledger.
constexpr int64_t kLostCheckMs = 1000;

}  // namespace

VHDeckEx::VHDeckEx(Vorhast* parent) : VHScreenEx(parent) {}

VHDeckEx::~VHDeckEx() = default;

// Without the application there is no text table, and the key itself is returned.
std::string VHDeckEx::text(std::string_view key) const {
    return parentVorhast ? parentVorhast->getNlsString(key) : std::string(key);
}

void VHDeckEx::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // These sizes are needed before startAnim, which subtracts cardsH from the stage height to
    // place the reserve row.
    cardsW = deck::deckCardW(app.rescaleRatio);
    cardsH = deck::deckCardH(app.rescaleRatio);
    app.playSound("popUp");
    setName("VHDeckEx");
}

void VHDeckEx::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (app.globalPlayerLevel == 2 && VHTutorialMsg::isStepDone("DECK_HELP_MSG") < 1) {
        launchTutorialStep("DECK_HELP_MSG");
    }
    // Both points are in screen units. The active row hangs 27 design units from the top, while
    // the reserve row is measured from the bottom, its cards ending 5 units above the stage's
    // edge, so it moves with the stage height.
    activePoint = app.scaleVNumber(27);
    reservePoint = app.stageH - static_cast<float>(cardsH) - app.scaleVNumber(5);
    buildControls();
    addListener(EventType::Touch, self<VHDeckEx>(), [](VHDeckEx& d, Event& e) {
        if (d.parentVorhast && !d.isUnloaded) d.onTouch(e);
    });
    lostCheck_ = std::make_unique<Timer>(app.timers(), kLostCheckMs);
    // The screen owns the timer and the timer owns this callback, so a strong pointer here would
    // form a ring that keeps the screen alive. The lock also covers a tick that finds the screen
    // gone.
    std::weak_ptr<VHDeckEx> weak = self<VHDeckEx>();
    lostCheck_->onTick([weak] {
        if (auto d = weak.lock(); d && !d->isUnloaded) d->checkLostMoves();
    });
    lostCheck_->start();
    fetchPlayerInfo();
}

std::shared_ptr<BitmapTextField> VHDeckEx::addText(const std::string& name, const std::string& t,
                                                   float size, float x, float y, float w, float h,
                                                   uint32_t color) {
    Vorhast& app = *parentVorhast;
    auto label = parts::gpuLabel(app, t, size, w, h, color);
    label->setName(name);
    label->setPosition(app.scaleVNumber(x), app.scaleVNumber(y));
    addChild(label);
    return label;
}

// Makes one button of the bar from three children, called name, name + "Back" and name + "Label".
// showButton and bringUpControls look the parts up by these names, so a changed suffix has to
// change there too. Position and x are in design units.
std::shared_ptr<GpuButton> VHDeckEx::rowButton(const char* name, const char* picture,
                                               const char* label, float x, bool shown,
                                               void (VHDeckEx::*handler)()) {
    Vorhast& app = *parentVorhast;
    const float fullCardBottom = 27 + VHCardInstanceEx::cardsH;
    const float reserveTop = reservePoint / app.rescaleRatio;
    // Centres the button between the bottom of a full active card and the top of the reserve, then
    // lifts it by 8 because the label strip hangs below it. With a card bottom of 110 and a
    // reserve top of 180, y is 145 - 20 - 8 = 117.
    const float y = (fullCardBottom + reserveTop) / 2 - kButton / 2 - 8;
    const float w = std::string_view(name) == "btnDecks" ? 34 : kButton;
    const std::string n(name);
    auto strip = parts::gpuPackagedImage(app, "logingBackControls");
    if (strip) {
        strip->setName(n + "Back");
        parts::sizeTo(app, *strip, kLabelW, kLabelH);
        // Strip and label are wider than the button and centred on it: for x = 10 and w = 40 they
        // start at 10 + 20 - 32 = -2, for btnDecks at 349 + 17 - 32 = 334.
        strip->setPosition(app.scaleVNumber(x + w / 2 - kLabelW / 2),
                           app.scaleVNumber(y + kButton));
        strip->setTouchable(false);
        strip->setVisible(shown);
        addChild(strip);
    }
    addText(n + "Label", text(label), kLabelSize, x + w / 2 - kLabelW / 2, y + kButton, kLabelW,
            kLabelH, kWhite)
        ->setVisible(shown);
    std::shared_ptr<GpuButton> button;
    // Compared as string_view, since comparing the bare pointers would test addresses and not the
    // text. This picture comes from the package with its own pressed state; the others are loaded
    // as content files.
    if (std::string_view(picture) == "sell") {
        button = parts::gpuPackagedButton(app, "sell", "sellMO");
    } else {
        button = parts::gpuContentButton(app, picture);
    }
    button->setName(n);
    button->setWidth(app.scaleVNumber(w));
    button->setHeight(app.scaleVNumber(kButton));
    button->setPosition(app.scaleVNumber(x), app.scaleVNumber(y));
    button->setVisible(shown);
    if (handler) {
        button->addListener(EventType::Triggered, self<VHDeckEx>(), [handler](VHDeckEx& d, Event&) {
            if (d.parentVorhast && !d.isUnloaded) (d.*handler)();
        });
    }
    addChild(button);
    return button;
}

void VHDeckEx::showButton(const std::shared_ptr<GpuButton>& button, bool shown) {
    if (!button) return;
    button->setVisible(shown);
    for (const char* part : {"Label", "Back"}) {
        // The strip is missing when its picture could not be had, so each part is looked up and
        // may be absent.
        if (auto o = childByName(button->name() + part)) o->setVisible(shown);
    }
}

// Children are added from back to front: grounds, bar, plates, texts, arrows, buttons. Moving a
// block changes what covers what.
void VHDeckEx::buildControls() {
    Vorhast& app = *parentVorhast;
    if (!app.useLowQuality) {
        // The reserve's ground reaches up under the bar, the duel's down under it.
        for (auto [name, h, top] : {std::tuple{"deck_background", 350.f, kBarY - 20},
                                    std::tuple{"duel_background", 300.f, kBarY + 20 - 300}}) {
            auto picture = parts::gpuPackagedImage(app, name);
            if (!picture) continue;
            picture->setName(name);
            parts::sizeTo(app, *picture, 500, h);
            picture->setPosition(0, app.scaleVNumber(top));
            picture->setTouchable(false);
            addChild(picture);
        }
    }
    back = parts::gpuContentImage(app,
                                  app.useLowQuality ? "ext/deck_var_low.png" : "ext/deck_var.png");
    back->setName("back");
    back->setWidth(app.scaleVNumber(kBarW));
    back->setHeight(app.scaleVNumber(kBarH));
    back->setPosition(app.scaleVNumber(-10), app.scaleVNumber(kBarY));
    back->setTouchable(false);
    addChild(back);

    if (auto gold = parts::gpuPackagedImage(app, "imgGold")) {
        gold->setName("imgGold");
        parts::sizeTo(app, *gold, 18, 18);
        gold->setPosition(app.scaleVNumber(4), app.scaleVNumber(4));
        gold->setTouchable(false);
        addChild(gold);
    }
    goldLabel =
        addText("goldLabel", std::to_string(app.globalPlayerGold), 11, 24, 5, 80, 16, kWhite);
    goldLabel->setHAlign(HAlign::Left);
    // Above the duel deck's copy counters, which reach up to the top.
    selectedDeckConfigLabel = addText("selectedDeckConfigLabel", "", 9, 150, 0, 200, 11, kWhite);

    const char* plate = app.useLowQuality ? "dialogBackBigLow" : "dialogBackBig";
    const float activeX = 500 - 135;
    for (auto [name, y] :
         {std::pair{"activeCardsBack", 3.f}, std::pair{"reserveCardsBack", kBarY + kBarH + 2}}) {
        if (auto p = parts::gpuPackagedImage(app, plate)) {
            p->setName(name);
            parts::sizeTo(app, *p, 130, 18);
            p->setPosition(app.scaleVNumber(activeX), app.scaleVNumber(y));
            p->setTouchable(false);
            addChild(p);
        }
    }
    activeCardsLabel = addText("activeCardsLabel", "", 10, activeX, 4, 126, 16, kBlack);
    activeCardsLabel->setHAlign(HAlign::Right);
    reserveCardsLabel =
        addText("reserveCardsLabel", "", 10, activeX, kBarY + kBarH + 3, 126, 16, kBlack);
    reserveCardsLabel->setHAlign(HAlign::Right);

    addText("LOADING_ACTIVE_CARDS", text("LOADING_ACTIVE_CARDS"), 12, 100, 27 + 35, 300, 16,
            kWhite);
    // addText scales its arguments, so a point already in screen units is divided by the ratio
    // first.
    addText("LOADING_RESERVE_CARDS", text("LOADING_RESERVE_CARDS"), 12, 100,
            reservePoint / app.rescaleRatio + 50, 300, 16, kWhite);

    // Unlike rowButton, this takes x and y in screen units, because the right-hand and reserve
    // arrows are placed from the stage's own measures.
    const auto arrow = [&](const char* name, const char* up, const char* down, float x, float y,
                           void (VHDeckEx::*handler)()) {
        auto b = parts::gpuPackagedButton(app, up, down);
        b->setName(name);
        b->addListener(EventType::Triggered, self<VHDeckEx>(), [handler](VHDeckEx& d, Event&) {
            if (d.parentVorhast && !d.isUnloaded) (d.*handler)();
        });
        b->setWidth(app.scaleVNumber(30));
        b->setHeight(app.scaleVNumber(120));
        b->setPosition(x, y);
        addChild(b);
        return b;
    };
    const float rightX = app.stageW - app.scaleVNumber(30);
    scrollerDownL = arrow("scrollerDownL", "scrollerImageNormalL", "scrollerImageMOL", 0,
                          app.scaleVNumber(25), &VHDeckEx::scrollerDownLClicked);
    scrollerDownR = arrow("scrollerDownR", "scrollerImageNormalR", "scrollerImageMOR", rightX,
                          app.scaleVNumber(25), &VHDeckEx::scrollerDownRClicked);
    // Half the arrow's height of 120 is taken off the middle of the reserve cards, and the arrow
    // then sits 4 units lower.
    const float reserveArrowY =
        reservePoint + static_cast<float>(cardsH) / 2 - app.scaleVNumber(60) + app.scaleVNumber(4);
    scrollerReserveDownL = arrow("scrollerReserveDownL", "scrollerImageNormalL", "scrollerImageMOL",
                                 0, reserveArrowY, &VHDeckEx::scrollerReserveDownLClicked);
    scrollerReserveDownR = arrow("scrollerReserveDownR", "scrollerImageNormalR", "scrollerImageMOR",
                                 rightX, reserveArrowY, &VHDeckEx::scrollerReserveDownRClicked);

    btnExit = rowButton("btnExit", "ext/btn_exit.png", "BACK", 10, true, &VHDeckEx::btnExitClicked);
    // Two sets of buttons share the bar: the filters, shown at first, and the actions on selected
    // cards, hidden at first. Select and Cancel both stand at 75, and btnFilterPow, btnActivate
    // and btnDeActivate all at 150, so buttons of one place must not be visible together.
    btnSelect = rowButton("btnSelect", "ext/deck_select.png", "MULTISELECT", 75, true,
                          &VHDeckEx::btnSelectClicked);
    btnCancel = rowButton("btnCancel", "ext/deck_cancel.png", "CANCEL", 75, false,
                          &VHDeckEx::btnCancelClicked);
    btnFilterPow = rowButton("btnFilterPow", "ext/filter_pow.png", "POWERS", 150, true,
                             &VHDeckEx::btnFilterPowClicked);
    btnActivate = rowButton("btnActivate", "ext/deck_activate.png", "ACTIVATE", 150, false,
                            &VHDeckEx::btnActivateClicked);
    btnDeActivate = rowButton("btnDeActivate", "ext/deck_deactivate.png", "RESERVE", 150, false,
                              &VHDeckEx::btnDeActivateClicked);
    btnFilterCre = rowButton("btnFilterCre", "ext/filter_cre.png", "CREATURES", 215, true,
                             &VHDeckEx::btnFilterCreClicked);
    btnToAlbum = rowButton("btnToAlbum", "ext/skills_objects.png", "TO_ALBUM", 225, false,
                           &VHDeckEx::btnToAlbumClicked);
    btnFilterObj = rowButton("btnFilterObj", "ext/filter_obj.png", "OBJECTS", 280, true,
                             &VHDeckEx::btnFilterObjClicked);
    btnSell = rowButton("btnSell", "sell", "SELL_FAST", 300, false, &VHDeckEx::btnSellClicked);
    btnDecks = rowButton("btnDecks", "ext/deck_btndecks.png", "DECKS", 349, false,
                         &VHDeckEx::btnDecksClicked);
    // Starts 15 units right of the button at 75 and takes its height from btnSelect, which
    // therefore has to be built first.
    msgMultiSelect = addText("msgMultiSelect", text("MULTISELECT_ENABLED"), 10, 75 + 40 + 15,
                             btnSelect->y() / app.rescaleRatio + 12, 220, 16, kWhite);
    msgMultiSelect->setHAlign(HAlign::Left);
    msgMultiSelect->setVisible(false);
}

void VHDeckEx::fetchPlayerInfo() {
    if (!parentVorhast) return;
    parentVorhast->ask("player.getplayerinfo", "getreserveid=1", self<VHDeckEx>(),
                       &VHDeckEx::playerInfoArrived);
}

namespace {

// Adds a card to a row only when the row exists and the card has both a definition code and an
// object id; otherwise nothing happens. The kind is passed as a callable, so the row decides
// whether to work it out.
void pushView(std::optional<VHDeckEx::Row>& row, const VHDeckEx::Card& card, bool isNew) {
    if (row && card && card->definitionCode && card->objectId) {
        row->pushOf(
            DeckCard{*card->objectId, card}, *card->definitionCode,
            [&card] { return deck::kindOfView(*card); }, isNew);
    }
}

}  // namespace

void VHDeckEx::pushCardToActive(const Card& card) {
    pushView(activeCards, card, false);
}

void VHDeckEx::pushCardToReserve(const Card& card) {
    // Only the reserve marks cards as new, by looking their id up in newCards. A null card gives
    // false here and is then dropped by pushView.
    pushView(reserveCards, card, card && card->objectId && newCards.count(*card->objectId));
}

void VHDeckEx::recountActiveCards() {
    if (!activeCardsLabel) return;
    const size_t n = activeCards ? activeCards->size() : 0;
    // With 12 cards and a maximum of "30" the bracket reads 12, the word for OF, then 30. The two
    // trailing spaces hold the right-aligned text off the plate's edge.
    activeCardsLabel->setText(text("ACTIVE_CARDS") + " (" + std::to_string(n) + " " + text("OF") +
                              " " + maxActiveCards + ")  ");
}

void VHDeckEx::recountReserveCards() {
    if (!reserveCardsLabel) return;
    const size_t n = reserveCards ? reserveCards->size() : 0;
    reserveCardsLabel->setText(text("RESERVE_CARDS") + " (" + std::to_string(n) + ")  ");
}

// A filter that is on decides the count, tested in the order power, creature, object. countStacks
// matters only when none is on: three copies stacked together then count as one with it and as
// three without.
int VHDeckEx::getActiveCardsCntWithFilters(bool countStacks) const {
    if (!activeCards) return 0;
    if (isPowFilter) return static_cast<int>(activeCards->countOf(deck::Kind::Power));
    if (isCreFilter) return static_cast<int>(activeCards->countOf(deck::Kind::Creature));
    if (isObjFilter) return static_cast<int>(activeCards->countOf(deck::Kind::Object));
    return static_cast<int>(countStacks ? activeCards->stackCount() : activeCards->size());
}

void VHDeckEx::setControlsState(const std::string& prefix, bool visible) {
    for (const auto& child : children()) {
        // A prefix reaches the strips and labels too: "btnFilter" switches nine children. It can
        // also reach too far, as "btnSel" matches both btnSelect and btnSell.
        if (child->name().starts_with(prefix)) child->setVisible(visible);
    }
}

void VHDeckEx::setActiveCardsSate(bool visible) {
    if (!activeCards) return;
    activeCards->forEach([&](const DeckCard& c) {
        if (c.view) c.view->setVisible(visible);
    });
}

// Takes the new mark off one definition, first its banner on the screen, then the ids of its
// reserve copies in newCards, so that pushing such a card again does not mark it as new.
void VHDeckEx::clearLocalNewCards(const std::string& code) {
    for (int place = 0; place <= 6; ++place) {
        auto at = newBannesPos.find(std::to_string(place));
        if (at == newBannesPos.end() || at->second != code) continue;
        if (auto banner = childByName("newImage" + std::to_string(place))) {
            // The mark slot lets go of the banner before it is disposed of, or it would go on
            // pointing at a dead picture and count it as shown.
            for (auto& slot : markSlots_) {
                if (slot.banner != banner) continue;
                slot.banner.reset();
                slot.bannerShown = false;
            }
            removeChild(banner, true);
        }
        break;
    }
    if (!reserveCards) return;
    reserveCards->forEachStack([&](const Row::Stack& s) {
        if (s.code != code) return;
        for (const auto& c : s.cards) newCards.erase(c.id);
    });
}

// The list runs from back to front. For each button the strip comes first, then the picture, then
// the label, so the text ends up on top.
void VHDeckEx::bringUpControls() {
    // Gathered, then raised in one pass. Each is a member or a child of this,
    // alive until then; one that is not a child here is passed over.
    std::vector<const DisplayObject*> up;
    const auto raise = [&up](const std::shared_ptr<DisplayObject>& o) { up.push_back(o.get()); };
    for (const auto& a :
         {scrollerDownL, scrollerDownR, scrollerReserveDownL, scrollerReserveDownR}) {
        raise(a);
    }
    const auto raiseButton = [&](const std::shared_ptr<GpuButton>& b) {
        if (!b) return;
        raise(childByName(b->name() + "Back"));
        raise(b);
        raise(childByName(b->name() + "Label"));
    };
    raiseButton(btnExit);
    raise(childByName("activeCardsBack"));
    raise(activeCardsLabel);
    raise(childByName("reserveCardsBack"));
    raise(reserveCardsLabel);
    for (const auto& b : {btnSelect, btnCancel, btnFilterPow, btnActivate, btnDeActivate,
                          btnFilterCre, btnToAlbum, btnFilterObj, btnSell, btnDecks}) {
        raiseButton(b);
    }
    raise(msgMultiSelect);
    raiseChildren(up);
}

void VHDeckEx::btnExitClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    parentVorhast->transitionTo("VHDeckEx", "VHRooms");
}

void VHDeckEx::disposeCardView(const Card& card) {
    if (!card) return;
    card->disposeCard();
    card->removeFromParent(true);
}

void VHDeckEx::unLoad() {
    if (isUnloaded) return;
    // Holds the screen alive to the end of this method, even if a step below drops the last other
    // pointer to it.
    auto keep = self();
    removeCardInfo();
    lostCheck_.reset();
    if (mParticleSystem) {
        mParticleSystem->stop(true);
        if (parentVorhast) {
            // The clock is handed a raw pointer, so the particle system leaves it before the reset
            // that may destroy it.
            if (const auto& c = parentVorhast->gpuAnimClock()) c->remove(mParticleSystem.get());
        }
        mParticleSystem.reset();
    }
    // Card views are disposed of while the rows can still list them; resetting a row first would
    // lose the way to any view that is not a child at this moment.
    for (auto* row : {&activeCards, &reserveCards}) {
        if (*row) {
            (*row)->forEach([](const DeckCard& c) {
                if (c.view) c.view->disposeCard();
            });
        }
        row->reset();
    }
    pending_.clear();
    // These members share ownership of card views and would keep them alive after the screen is
    // closed.
    lastMoveCards.clear();
    lastCardClicked.reset();
    lastZoomedCard.reset();
    lastActiveCardFocused.reset();
    lastCardIdToActivate.reset();
    markSlots_.clear();
    numbers_.clear();
    numbersShown_ = 0;
    reserveShown_.clear();
    keptFaces_.clear();
    removeChildren(true);
    VHScreenEx::unLoad();
}

}  // namespace vh

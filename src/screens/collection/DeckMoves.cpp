// The deck manager's touches, drag and drop, multi-select and the requests
// that move, sell or send cards to the album.
#include <algorithm>
#include <cmath>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "screens/collection/VHDeckEx.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

namespace {

// Compared, after scaling, with the sideways and vertical travel added together: 30 across and 25
// down make 55 and start a drag, while exactly 50 is still a tap.
constexpr float kDragThreshold = 50;
constexpr float kEffectAbove = 30;
// With 7 counted active cards a first tap zooms at once; with 8 or more the first tap only focuses
// the card and a second tap on it zooms.
constexpr int kZoomOnFirstTapBelow = 8;

}  // namespace

// Membership is decided by the view pointer inside the stack of the card's definition code, so a
// null card or one without a code belongs to no row.
bool VHDeckEx::isActiveCard(const Card& card) const {
    return copyOf(activeCards, card) != nullptr;
}

bool VHDeckEx::isReserveCard(const Card& card) const {
    return copyOf(reserveCards, card) != nullptr;
}

// Climbs from the touched object to the direct child of this screen that holds it, then accepts
// that child only if it is the view of a copy in one of the rows. Returns null for controls and
// for targets outside this screen.
VHDeckEx::Card VHDeckEx::cardAt(const DisplayObject* target) const {
    // The child of this screen under which the touch landed.
    const DisplayObject* at = target;
    while (at) {
        auto up = at->parent();
        if (up.get() == this) break;
        at = up.get();
    }
    if (!at) return nullptr;
    const auto* view = dynamic_cast<const VHCardInstanceEx*>(at);
    if (!view || !view->objectId) return nullptr;
    const DeckCard* copy = copyById(*view->objectId);
    // Having a known id is not enough: the copy must own this very view, so another view carrying
    // the same id is not taken for the row's card.
    return copy && copy->view.get() == view ? copy->view : nullptr;
}

// onTouch passes every phase through here, but only the start of a touch changes the remembered
// card. Later phases therefore keep working on the card where the finger first landed.
void VHDeckEx::cardInstanceClicked(const Event& e) {
    if (isTutoOpenend || e.phase != TouchPhase::Began) return;
    Card card = cardAt(e.target.get());
    if (isReserveCard(card)) {
        lastCardClicked = card;
        lastCardClickedIsActive = false;
    } else if (isActiveCard(card)) {
        lastCardClicked = card;
        lastCardClickedIsActive = true;
    } else if (!isInZoomMode) {
        // A touch beside the cards forgets the last one, so that moving on from there cannot drag
        // it. While zoomed, the remembered card is left as it was.
        lastCardClicked.reset();
    }
}

// One touch runs through three phases: the start stores the point, moves past the threshold carry
// the card along, and the release either taps or drops it. isDraggin is what tells the release
// which of the two happened.
void VHDeckEx::onTouch(Event& e) {
    if (!parentVorhast || isDeckSelectionMode || isTutoOpenend) return;
    Vorhast& app = *parentVorhast;
    cardInstanceClicked(e);
    const Point at = e.stagePoint;
    switch (e.phase) {
        case TouchPhase::Began:
            lastClickMouseX = at.x;
            lastClickMouseY = at.y;
            break;
        case TouchPhase::Moved: {
            const float travelled =
                std::abs(at.x - lastClickMouseX) + std::abs(at.y - lastClickMouseY);
            // Measured from the start point on each move. A finger that comes back within the
            // threshold leaves the card where it is, but isDraggin stays set, so the release still
            // counts as a drop. Select mode and zoom start no drag at all.
            if (travelled <= app.scaleVNumber(kDragThreshold) || isInZoomMode || !activeCards ||
                !reserveCards || isSelectMode || !lastCardClicked) {
                break;
            }
            Card card = lastCardClicked;
            // Runs once per drag, on the first move past the threshold; the lines after it run
            // again on each further move.
            if (!isDraggin) {
                app.playSound("popUp2");
                isDraggin = true;
                if (isReserveCard(card)) showUnder(card);
            }
            if (isActiveCard(card)) setActiveCardFocused(card, false);
            addChild(card);
            // Made on the first drag and kept for later ones, since the release only stops it and
            // takes it off the screen. A null result is allowed: the card is then dragged without
            // the effect.
            if (!mParticleSystem) {
                mParticleSystem = GpuParticles::getParticleInstance(
                    GpuParticles::FireConfig, GpuParticles::FireParticle, app, 0.5f, 0.5f);
                if (mParticleSystem) {
                    mParticleSystem->setTouchable(false);
                    if (const auto& clock = app.gpuAnimClock()) clock->attach(mParticleSystem);
                }
            }
            // Keeps the card centred on the finger: a touch at x 400 with a card 100 wide puts its
            // left edge at 350.
            card->setPosition(at.x - card->width() / 2, at.y - card->height() / 2);
            if (card->definitionCode) clearLocalNewCards(*card->definitionCode);
            if (mParticleSystem) {
                mParticleSystem->setEmitterX(
                    GpuParticles::getTraslatedX(card->x() + card->width() / 2, *mParticleSystem));
                mParticleSystem->setEmitterY(GpuParticles::getTraslatedY(
                    card->y() + card->height() / 2 - app.scaleVNumber(kEffectAbove),
                    *mParticleSystem));
                if (!mParticleSystem->parent()) mParticleSystem->start();
                // The effect takes the card's own place among the children. The lower bound of 0
                // keeps a negative index from reaching addChildAt.
                addChildAt(mParticleSystem, std::max(0, childIndex(card.get())));
            }
            break;
        }
        case TouchPhase::Ended: {
            // Comes before the branches below, because several of them leave early and the effect
            // must end with the touch in each case.
            if (mParticleSystem) {
                mParticleSystem->stop();
                mParticleSystem->removeFromParent();
            }
            Card card = lastCardClicked;
            if (!allowClicks) {
                // A drag ended while clicks are blocked still lets go of its
                // card: it goes back to its row instead of staying afloat.
                if (isDraggin) {
                    isDraggin = false;
                    layOutBoth();
                    bringUpControls();
                }
                if (!isInZoomMode) lastCardClicked.reset();
                break;
            }
            // In zoom a release neither taps nor drops. It closes the zoom when the remembered
            // card is the zoomed one, and otherwise does nothing.
            if (isInZoomMode) {
                if (card && card == lastZoomedCard) zoomOutCard();
                break;
            }
            if (!isDraggin) {
                tapCard(card);
            } else {
                isDraggin = false;
                bringUpControls();
                if (card) dropCard(card, at.y);
            }
            // Without a remembered card, the Moved branch starts no new drag until another touch
            // begins on one.
            lastCardClicked.reset();
            break;
        }
    }
}

void VHDeckEx::tapCard(const Card& card) {
    if (!card) return;
    if (isActiveCard(card)) {
        // Worked out before the focus call below, which may change which card counts as focused;
        // read afterwards, a first tap could pass for a second one.
        const bool zoomNow = card == lastActiveCardFocused ||
                             getActiveCardsCntWithFilters(true) < kZoomOnFirstTapBelow;
        setActiveCardFocused(card, true);
        if (zoomNow) zoomCard(card);
        return;
    }
    if (isReserveCard(card)) zoomCard(card);
}

// The lower edge of back divides the two rows. With back at y 100 and 300 high the line is 400: an
// active card released at 450 is deactivated, a reserve card released at 390 is activated, and a
// card released at exactly 400 returns to its own row.
void VHDeckEx::dropCard(const Card& card, float y) {
    const float line = back ? back->y() + back->height() : 0;
    if (isActiveCard(card)) {
        if (y > line) {
            deactivateCard(card);
        } else {
            reorderActiveCards();
        }
        return;
    }
    if (!isReserveCard(card)) return;
    if (y < line) {
        // Remembered before the request goes out: if the move fails for want of skills,
        // skillLearnt uses it to try this activation again.
        lastCardIdToActivate = card;
        activateCard(card);
    } else {
        reorderReserveCards();
    }
}

// Clearing a tick affects this copy alone, while ticking an active card ticks its whole stack. The
// card must not be null.
void VHDeckEx::toggleSelection(const Card& card) {
    if (card->isSelected) {
        card->setIsSelected(false);
        return;
    }
    if (isActiveCard(card)) {
        // Switching the mode first clears the ticks of the other row, so a selection never mixes
        // active and reserve cards.
        setSelectedActiveMode();
        activeCards->forEachStack([&](const Row::Stack& s) {
            if (s.code != card->definitionCode) return;
            for (const auto& c : s.cards) {
                if (c.view) c.view->setIsSelected(true);
            }
        });
        return;
    }
    if (!isReserveCard(card)) return;
    setSelectedReserveMode();
    card->setIsSelected(true);
}

// ----- multi-select

void VHDeckEx::btnSelectClicked() {
    if (!parentVorhast || isInZoomMode) return;
    parentVorhast->playSound("btnLPressed");
    // From here until btnCancelClicked, onTouch starts no drags and bagArrived leaves the hidden
    // deck button alone.
    isSelectMode = true;
    showButton(btnSelect, false);
    showButton(btnCancel, true);
    showButton(btnDecks, false);
    setSelectedNone();
}

// Also the common way out after a move or sale succeeds or an answer is lost, so it must work when
// select mode was not on.
void VHDeckEx::btnCancelClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    isSelectMode = false;
    showButton(btnSelect, true);
    showButton(btnCancel, false);
    if (msgMultiSelect) msgMultiSelect->setVisible(false);
    for (const auto& b : {btnFilterPow, btnFilterCre, btnFilterObj}) showButton(b, true);
    // The deck button comes back only once the active row has been loaded.
    showButton(btnDecks, activeCards.has_value());
    for (const auto& b : {btnActivate, btnDeActivate, btnToAlbum, btnSell}) showButton(b, false);
    deselectAllActive();
    deselectAllReserve();
}

// The state of select mode before anything is ticked: the hint shows and there is no action to
// press.
void VHDeckEx::setSelectedNone() {
    for (const auto& b : {btnFilterPow, btnFilterCre, btnFilterObj, btnActivate, btnDeActivate,
                          btnToAlbum, btnSell}) {
        showButton(b, false);
    }
    if (msgMultiSelect) msgMultiSelect->setVisible(true);
}

void VHDeckEx::setSelectedActiveMode() {
    deselectAllReserve();
    for (const auto& b :
         {btnFilterPow, btnFilterCre, btnFilterObj, btnActivate, btnToAlbum, btnSell}) {
        showButton(b, false);
    }
    // The only action offered for active cards, because the sale and album requests collect their
    // cards from the reserve.
    showButton(btnDeActivate, true);
    if (msgMultiSelect) msgMultiSelect->setVisible(false);
}

void VHDeckEx::setSelectedReserveMode() {
    deselectAllActive();
    for (const auto& b : {btnFilterPow, btnFilterCre, btnFilterObj, btnDeActivate}) {
        showButton(b, false);
    }
    for (const auto& b : {btnActivate, btnToAlbum, btnSell}) showButton(b, true);
    if (msgMultiSelect) msgMultiSelect->setVisible(false);
}

void VHDeckEx::deselectAllActive() {
    if (!activeCards) return;
    activeCards->forEach([](const DeckCard& c) {
        if (c.view && c.view->isSelected) c.view->setIsSelected(false);
    });
}

void VHDeckEx::deselectAllReserve() {
    if (!reserveCards) return;
    reserveCards->forEach([](const DeckCard& c) {
        if (c.view && c.view->isSelected) c.view->setIsSelected(false);
    });
}

// Collects the ticked views in the order the row visits them. A row that is not loaded yet gives
// an empty list.
std::vector<VHDeckEx::Card> VHDeckEx::selectedOf(const std::optional<Row>& row) const {
    std::vector<Card> out;
    if (!row) return out;
    // Only a copy with a view can have been ticked.
    row->forEach([&](const DeckCard& c) {
        if (c.view && c.view->isSelected) out.push_back(c.view);
    });
    return out;
}

// ----- requests

std::optional<std::vector<std::string>> VHDeckEx::idsOf(const std::vector<Card>& cards) {
    std::vector<std::string> ids;
    // All or nothing: one card without a fit id refuses the whole list, so a request never covers
    // just part of a selection. An empty list gives an empty result, not a refusal, which is why
    // the callers test for that themselves.
    for (const auto& c : cards) {
        if (!c || !c->objectId || !deck::isDeckToken(*c->objectId)) return std::nullopt;
        ids.push_back(*c->objectId);
    }
    return ids;
}

// Returns true only when requests went out; on false the caller still has to put a dragged card
// back. Each request becomes its own pending entry with its own serial, by which the answer later
// finds its cards.
bool VHDeckEx::sendMove(MoveKind kind, const std::string& rule, std::vector<MoveRequest> requests,
                        bool toActive, const char* waitKey) {
    if (!parentVorhast || requests.empty()) return false;
    // One change at a time: its answer names no cards, so a second one
    // could not be told from it.
    checkLostMoves();
    // checkLostMoves has just dropped the entries if an answer was lost, so whatever remains is
    // still being waited for.
    if (!pending_.empty()) return false;
    showDialogWait(text(waitKey), false);
    if (kind == MoveKind::Move) lastWasToActivate = toActive;
    for (auto& request : requests) {
        PendingMove move{nextSerial_++, rule, kind, toActive, std::move(request.cards)};
        // Copied out because the entry is moved into the list on the next line, and the answer's
        // callback needs the number.
        const uint64_t serial = move.serial;
        // The entry is stored before asking, so the answer finds it however soon it comes.
        pending_.push_back(std::move(move));
        if (kind == MoveKind::Move) {
            parentVorhast->ask(
                rule, request.params, self<VHDeckEx>(),
                [serial](VHDeckEx& d, const APIPackage& p) { d.moveAnswered(serial, p); });
        } else {
            // Sales and album transfers share one handler, since in both the cards leave the deck;
            // the stored kind tells them apart there.
            parentVorhast->ask(
                rule, request.params, self<VHDeckEx>(),
                [serial](VHDeckEx& d, const APIPackage& p) { d.saleAnswered(serial, p); });
        }
    }
    refreshLastMoveCards();
    return true;
}

// The checks run from left to right, so the ids and the bag are read only once both are known to
// exist. If nothing was sent, the layout takes the dropped card back to its row.
void VHDeckEx::activateCard(const Card& card) {
    const auto ids = idsOf({card});
    if (!ids || !duelBagId ||
        !sendMove(MoveKind::Move, "rune.moverune", {{deck::moveParams(*duelBagId, *ids), {card}}},
                  true, "ACTIVATING_CARD")) {
        layOutBoth();
    }
}

void VHDeckEx::deactivateCard(const Card& card) {
    const auto ids = idsOf({card});
    if (!ids || !reserverBagId ||
        !sendMove(MoveKind::Move, "rune.moverune",
                  {{deck::moveParams(*reserverBagId, *ids), {card}}}, false, "DEACTIVATING_CARD")) {
        layOutBoth();
    }
}

// All ticked cards travel in one request and are answered together. A refusal needs no new layout,
// because ticking moves no card.
void VHDeckEx::activateSelectedCards() {
    auto cards = selectedOf(reserveCards);
    const auto ids = idsOf(cards);
    if (cards.empty() || !ids || !duelBagId) return;
    sendMove(MoveKind::Move, "rune.moverune", {{deck::moveParams(*duelBagId, *ids), cards}}, true,
             "ACTIVATING_CARD");
}

void VHDeckEx::deactivateSelectedCards() {
    auto cards = selectedOf(activeCards);
    const auto ids = idsOf(cards);
    if (cards.empty() || !ids || !reserverBagId) return;
    sendMove(MoveKind::Move, "rune.moverune", {{deck::moveParams(*reserverBagId, *ids), cards}},
             false, "DEACTIVATING_CARD");
}

void VHDeckEx::sellSelectedCards() {
    auto cards = selectedOf(reserveCards);
    const auto ids = idsOf(cards);
    if (cards.empty() || !ids || !reserverBagId) return;
    sendMove(MoveKind::Sale, "rune.sellrunerarity",
             {{deck::moveParams(*reserverBagId, *ids), cards}}, false, "SELLING_CARD");
}

// Each card gets a request of its own: three ticked cards make three pending entries, each answer
// removes just its card, and the wait dialog closes after the last.
void VHDeckEx::moveToAlbumSelectedCards() {
    auto cards = selectedOf(reserveCards);
    const auto ids = idsOf(cards);
    if (cards.empty() || !ids) return;
    std::vector<MoveRequest> requests;
    for (size_t i = 0; i < cards.size(); ++i) {
        requests.push_back({deck::albumParams((*ids)[i]), {cards[i]}});
    }
    sendMove(MoveKind::Album, "album.movetoalbum", std::move(requests), false, "MOVING_CARD");
}

void VHDeckEx::btnActivateClicked() {
    parentVorhast->playSound("btnLPressed");
    activateSelectedCards();
}

void VHDeckEx::btnDeActivateClicked() {
    parentVorhast->playSound("btnLPressed");
    deactivateSelectedCards();
}

void VHDeckEx::btnToAlbumClicked() {
    parentVorhast->playSound("btnLPressed");
    moveToAlbumSelectedCards();
}

void VHDeckEx::btnSellClicked() {
    parentVorhast->playSound("coins");
    sellSelectedCards();
}

bool VHDeckEx::sendForZoomed(MoveKind kind, const char* sound, const char* waitKey,
                             const std::optional<std::string>& bag, bool toActive) {
    // The bag may be missing for an album transfer alone, because only that request does not name
    // one.
    if (!isInZoomMode || !lastZoomedCard || (kind != MoveKind::Album && !bag)) return false;
    parentVorhast->playSound(sound);
    Card card = lastZoomedCard;
    const auto ids = idsOf({card});
    if (!ids) return false;
    const std::string& id = (*ids)[0];
    const std::string params =
        kind == MoveKind::Album ? deck::albumParams(id) : deck::zoomMoveParams(id, *bag);
    const char* rule = kind == MoveKind::Move   ? "rune.moverune"
                       : kind == MoveKind::Sale ? "rune.sellrunerarity"
                                                : "album.movetoalbum";
    return sendMove(kind, rule, {{params, {card}}}, toActive, waitKey);
}

void VHDeckEx::btnActivateZoomClicked() {
    // Copied before sending, so that the card remembered for a later retry is the one that was
    // asked for, even if sending changes lastZoomedCard.
    Card card = lastZoomedCard;
    if (sendForZoomed(MoveKind::Move, "btnLPressed", "ACTIVATING_CARD", duelBagId, true)) {
        lastCardIdToActivate = card;
    }
}

void VHDeckEx::btnDeActivateZoomClicked() {
    sendForZoomed(MoveKind::Move, "btnLPressed", "DEACTIVATING_CARD", reserverBagId, false);
}

void VHDeckEx::btnSellFastZoomClicked() {
    sendForZoomed(MoveKind::Sale, "coins", "SELLING_CARD", reserverBagId, false);
}

void VHDeckEx::btnToAlbumZoomClicked() {
    sendForZoomed(MoveKind::Album, "btnLPressed", "MOVING_CARD", std::nullopt, false);
}

}  // namespace vh

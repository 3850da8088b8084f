/*
 * Works out where the cards of both hands and boards belong, moves them there, and runs the hand
 * pane and the enlarged board views. The layout methods read the seat lists and start tweens only
 * for cards that are off their target or are the focus. The focus card's tween ends in a
 * completion that restacks the board or gives back clicks and the pump. isPaneDown,
 * expandedUpLevel and expandedDownLevel are shared by all of this and must be set before the
 * layout that depends on them runs. The completions do nothing once the duel is cancelled.
 */
#include <algorithm>
#include <cmath>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/GpuQuad.h"
#include "screens/duel/VHDuelEx.h"

namespace vh {

namespace {

// Layout values that must fall on whole screen units.
float whole(float v) {
    // Cuts toward zero, so 12.7 gives 12 and -12.7 gives -12.
    return std::trunc(v);
}

// Compares whole units, so a card a fraction off does not start a tween: 10.2 and 10.9 count as
// equal, 10.9 and 11.1 do not.
bool differs(float a, float b) {
    return std::floor(a) != std::floor(b);
}

struct Kinds {
    VHDuelEx::CardList powers, objects, creatures;
};

// Splits a board by kind and keeps the list order within each. Null entries and cards of no listed
// kind are left out, so callers need not test for null again.
Kinds byKind(const VHDuelEx::CardList& cards) {
    Kinds k;
    for (const auto& card : cards) {
        if (!card) continue;
        if (card->isPower()) {
            k.powers.push_back(card);
        } else if (card->isObject()) {
            k.objects.push_back(card);
        } else if (card->isCriature()) {
            k.creatures.push_back(card);
        }
    }
    return k;
}

// The step between n cards spread over `span`; nothing to divide for one.
float spread(float span, size_t n) {
    // n cards have n - 1 gaps: 4 cards over a span of 301 are 100 apart.
    return n > 1 ? whole(span / static_cast<float>(n - 1)) : 0;
}

}  // namespace

// ----- hand -----

void VHDuelEx::reorderHandCards(const std::string& who, const CardView& focus) {
    // Lays the hand out from left to right in list order. The focus card is given a move even when
    // it is already in place, because the completion of that move gives back the clicks and the
    // pump.
    if (!parentVorhast || !backCardsIns) return;
    const int seat = getPlayerIdx(who);
    if (seat < 0 || static_cast<size_t>(seat) >= playerHandCards.size()) return;
    const auto& hand = playerHandCards[static_cast<size_t>(seat)];
    // The step divides by the count: an empty hand has nothing to lay out.
    if (hand.empty()) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    const float paneX = backCardsIns->x();
    float x = paneX;
    // The default is the upper seat, whose cards hang above the screen with only their lowest ten
    // units showing.
    float y = -cardsH + s(10);
    if (seat == 0 && !isObserver) {
        x = paneX + s(23);
        // Uses the height of the raised pane and not its present one, so the targets are the same
        // while the pane is moving or down.
        y = paneDestUp + s(15);
    } else if (seat == 0) {
        // An observer sees the lower hand as a thin strip at the bottom edge.
        y = app.stageH - s(5);
    }
    const auto n = static_cast<float>(hand.size());
    // At scale 1, with a pane 615 wide and cards 100 wide, 5 cards give 500 / 5 - 0.65, cut to 99,
    // and 10 cards give 50 - 1.3, cut to 48. The cards overlap more as the hand grows.
    const float step = whole((backCardsIns->width() - s(15) - cardsW) / n - n * s(0.13f));
    for (size_t i = 0; i < hand.size(); ++i) {
        const auto& card = hand[i];
        if (!card) continue;
        const float tx = x + static_cast<float>(i) * step;
        const bool resize = differs(card->width(), cardsW) || differs(card->height(), cardsH);
        const bool isFocus = card == focus;
        if (!isFocus && !resize && !differs(card->x(), tx) && !differs(card->y(), y)) continue;
        auto move = duelTween(card, 0.5, easing::easeInOut);
        move->animate(TweenProp::X, tx).animate(TweenProp::Y, y);
        if (resize) move->animate(TweenProp::Width, cardsW).animate(TweenProp::Height, cardsH);
        if (!isFocus) continue;
        app.playSound("popUp2");
        // The callback holds the card weakly, so a card destroyed during its move is neither kept
        // alive nor touched.
        std::weak_ptr<VHCardInstanceEx> weak = card;
        move->onComplete(guarded([weak](VHDuelEx& d) {
            if (auto c = weak.lock()) d.completeReorderHandCards(c);
        }));
        holdPausedPumpFor(move);
    }
}

void VHDuelEx::completeReorderHandCards(const CardView& card) {
    if (!parentVorhast || isCancelled) return;
    // While an attacker is out, clicks and the pump are left as they are, since the fight is not
    // over.
    if (!lastCardAttaking) {
        setAcceptClicks(true);
        setTimerRulesState(true);
    }
    if (card) card->fixFontSizes();
}

// ----- boards -----

void VHDuelEx::reorderPlayingCards(const std::string& who, const CardView& focus, bool powersOnly,
                                   bool layPowers, bool includeAttacker) {
    // Lays powers in one column, objects in the next and creatures in rows to their right.
    // powersOnly leaves objects and creatures where they are. layPowers matters only for seat 0,
    // as the powers of the upper seat are placed in either case.
    if (!parentVorhast || !hDividerIns) return;
    const int seat = getPlayerIdx(who);
    if (seat < 0 || static_cast<size_t>(seat) >= playerCards.size()) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    const auto& board = playerCards[static_cast<size_t>(seat)];
    // A card played from a lowered pane can still be hidden and transparent, so the board is made
    // visible before it is laid out.
    for (const auto& card : board) {
        if (card && !card->visible()) {
            card->setVisible(true);
            card->setAlpha(1);
        }
    }
    Kinds kinds = byKind(board);
    const bool lower = seat == 0;
    const float divider = hDividerIns->y();
    float start = 0;
    float span = 0;
    if (lower) {
        // start is the top of the first card and span the way to the top of the last, hence the
        // card height taken off. At scale 1, with a stage 600 high, the divider at 300 and cards
        // 100 high, start is 317 and span 183.
        start = whole(expandedUpLevel == 1 ? s(60) : divider + s(17));
        const float margin = whole(expandedUpLevel == 1 ? s(4.5f) : s(0.5f));
        span = app.stageH - start - margin - cardsH;
    } else {
        // The upper seat starts next to the divider and grows upwards. With the same numbers start
        // is 190 and span 188, so three powers lie at 190, 96 and 2.
        start =
            whole(expandedDownLevel == 1 ? app.stageH - s(60) - cardsH : divider - s(10) - cardsH);
        span = start - whole(s(2.5f));
    }
    const float direction = lower ? 1.0f : -1.0f;
    const float powerX = s(105);
    const float objectX = powerX + cardsW + s(lower ? 3 : 5);
    // Without objects the creatures move into the object column. For the lower seat at scale 1
    // with cards 100 wide they start at 208, and with objects at 311. The power column stays
    // reserved even when it is empty.
    const float firstCreatureX = (kinds.objects.empty() ? powerX : objectX) + cardsW + s(3);

    const auto place = [&](const CardView& card, float tx, float ty, double seconds) {
        const bool isFocus = card == focus;
        if (!isFocus && !differs(card->x(), tx) && !differs(card->y(), ty)) return;
        const bool resize = differs(card->width(), cardsW) || differs(card->height(), cardsH);
        // An immediate layout returns before the completion is attached, so even a focus card
        // triggers nothing and the caller has to resume the pump itself.
        if (reorderInmediate) {
            card->setPosition(tx, ty);
            if (resize) {
                card->setWidth(cardsW);
                card->setHeight(cardsH);
            }
            return;
        }
        auto move = duelTween(card, seconds, easing::easeInOut);
        move->animate(TweenProp::X, tx).animate(TweenProp::Y, ty);
        if (resize) move->animate(TweenProp::Width, cardsW).animate(TweenProp::Height, cardsH);
        if (!isFocus) return;
        std::weak_ptr<VHCardInstanceEx> weak = card;
        // Only the seat is captured, as it picks the completion: the lower one may also move the
        // hand pane, the upper one does not.
        move->onComplete(guarded([weak, lower](VHDuelEx& d) {
            auto c = weak.lock();
            if (!c) return;
            if (lower) {
                d.completeReorderPlayingCard0(c);
            } else {
                d.completeReorderPlayingCard1(c);
            }
        }));
        holdPausedPumpFor(move);
    };
    const auto column = [&](const CardList& cards, float x, double seconds) {
        const float step = spread(span, cards.size());
        for (size_t k = 0; k < cards.size(); ++k) {
            place(cards[k], x, start + direction * static_cast<float>(k) * step, seconds);
        }
    };

    if (!lower || layPowers) column(kinds.powers, powerX, 0.4);
    if (!powersOnly && !kinds.objects.empty()) {
        // An own object moves a little slower than the creatures around it.
        column(kinds.objects, objectX, lower ? 0.5 : 0.4);
    }
    if (!powersOnly) {
        CardList creatures = kinds.creatures;
        // The attacker is away from its place, so it is left out and not pulled back; the
        // creatures behind it close the gap.
        if (lower && !includeAttacker && lastCardAttaking) std::erase(creatures, lastCardAttaking);
        // At least one a row, whatever the card width.
        const float room = cardsW > 0 ? std::floor((app.stageW - firstCreatureX) / cardsW) : 1;
        const size_t perRow = static_cast<size_t>(std::max(1.0f, room));
        // With 4 to a row, 4 creatures need one row and 10 give 10 / 4 + 1 = 3. The rows share the
        // same span as the columns.
        const size_t rows = creatures.size() > perRow ? creatures.size() / perRow + 1 : 1;
        const float rowStep = spread(span, rows);
        float x = firstCreatureX;
        float y = start;
        size_t inRow = 0;
        for (const auto& card : creatures) {
            place(card, x, y, 0.4);
            x += cardsW + s(5);
            // A full row sends x back to the first creature and moves y one step away from the
            // divider.
            if (++inRow == perRow) {
                inRow = 0;
                x = whole(firstCreatureX);
                y += direction * rowStep;
            }
        }
    }
    // The handle goes back to the top of the stack, but only while it is a child of this duel,
    // since the index belongs to this parent.
    if (who == ownNick() && !isObserver && btnPaneMove && btnPaneMove->visible() &&
        btnPaneMove->parent().get() == this) {
        setChildIndex(btnPaneMove.get(), numChildren() - 1);
    }
    // The flag serves one layout only; the next one slides its cards again unless a caller sets it
    // anew.
    reorderInmediate = false;
}

namespace {

// A card at its board place shows its text at its size, and what changed on
// its way is floated.
void settleOnBoard(VHDuelEx& duel, const VHDuelEx::CardView& card) {
    if (!card) return;
    card->showDescField();
    card->fixFontSizes();
    duel.checkValueTrigger(card);
}

// The board's move is over: taps and packets again, unless a fight runs.
void resumeAfterBoard(VHDuelEx& duel) {
    if (duel.lastCardAttaking) return;
    // The pump is started only if it exists and is standing still, whereas the clicks are given
    // back in either case.
    if (duel.timerRules2 && !duel.timerRules2->running()) duel.setTimerRulesState(true);
    duel.setAcceptClicks(true);
}

}  // namespace

// Runs when the focus card has landed on the lower board. It settles the card and restacks the
// board, then decides whether the hand pane should come back up after the player's own play, and
// last of all resumes clicks and pump.
void VHDuelEx::completeReorderPlayingCard0(const CardView& card) {
    if (!parentVorhast || isCancelled) return;
    settleOnBoard(*this, card);
    if (!nick.empty()) rearrangePlayingCards(nick[0]);
    const auto leavePowerSelection = [this] { setPowerSelectionMode(false, nullptr, -1, true); };
    if (!isObserver && lastInvokeOwner == ownNick() && !isZoomActiveWasPlaing) {
        const bool emptyHand = playerHandCards.empty() || playerHandCards[0].empty();
        // An empty hand cannot raise the pane, so only the power selection is left. With no
        // selector open the pane is raised, and completePaneMove then ends the power selection
        // itself. An open selector keeps the pane down.
        if (isPaneDown && autoPaneUp) {
            if (emptyHand) {
                if (isPowerSelectionActive) leavePowerSelection();
            } else if (selectedSelector == -1) {
                btnPaneMoveClickedDelayed();
            } else {
                leavePowerSelection();
            }
        } else if (isPowerSelectionActive) {
            leavePowerSelection();
        }
    }
    resumeAfterBoard(*this);
}

void VHDuelEx::completeReorderPlayingCard1(const CardView& card) {
    if (!parentVorhast || isCancelled) return;
    settleOnBoard(*this, card);
    if (nick.size() > 1) rearrangePlayingCards(nick[1]);
    resumeAfterBoard(*this);
}

// ----- stacking -----

void VHDuelEx::rearrangePlayingCards(const std::string& who) {
    // Changes only the drawing order, not positions. Powers go in first, then objects, then
    // creatures, and the place of each depends on the seat, on whether an observer is watching and
    // on the enlarged view.
    const int seat = getPlayerIdx(who);
    if (seat < 0 || static_cast<size_t>(seat) >= playerCards.size()) return;
    const auto& board = playerCards[static_cast<size_t>(seat)];
    Kinds kinds = byKind(board);
    CardList ordered = kinds.powers;
    ordered.insert(ordered.end(), kinds.objects.begin(), kinds.objects.end());
    ordered.insert(ordered.end(), kinds.creatures.begin(), kinds.creatures.end());
    // Takes the card out and puts it back where `index` says, counted
    // without it; a place outside the stack is just below the topmost child.
    const auto reinsert = [this](const CardView& card, auto index) {
        // Cards held by a different parent are skipped, because the indices used here count this
        // duel's children.
        if (card->parent().get() != this) return;
        removeChild(card.get());
        // Asked only after the card is out, as its removal shifts the children above it down by
        // one.
        int at = index();
        if (at < 0 || at > numChildren()) at = std::max(0, numChildren() - 1);
        addChildAt(card, at);
    };
    const auto positionInList = [&board](const CardView& card) {
        return static_cast<int>(std::find(board.begin(), board.end(), card) - board.begin());
    };
    for (const auto& card : ordered) {
        if (seat == 0 && !isObserver) {
            // Own cards go directly beneath the pane. With the pane at 5 and the card at 3, the
            // removal brings the pane to 4; the card goes in at 4 and pushes the pane back to 5.
            // Later cards therefore lie above earlier ones.
            reinsert(card, [this] { return backCardsIns ? childIndex(backCardsIns.get()) : -1; });
        } else if (seat == 0) {
            reinsert(card, [this] { return numChildren(); });
        } else if (expandedDownLevel != 1) {
            reinsert(card, [&, card] {
                // Counts down from the upper deck: with the deck at 20, the first card of the list
                // aims for 20 and the fourth for 17. Without a deck the fallback of reinsert
                // applies.
                const int d = deck.size() > 1 && deck[1] ? childIndex(deck[1].get()) : -1;
                return d < 0 ? -1 : d - positionInList(card);
            });
        } else {
            // In the enlarged view the count runs down from the top of all children, so the cards
            // can lie above the veil.
            reinsert(card, [&, card] { return numChildren() - positionInList(card); });
        }
    }
}

// ----- the hand pane -----

void VHDuelEx::btnPaneMoveClicked(bool tapped) {
    if (!parentVorhast) return;
    // Sound, turn and click checks apply to a real tap only; calls from the code itself pass false
    // and always go through to the move.
    if (tapped) {
        parentVorhast->playSound("btnLPressed");
        if (!isMyTurn() || !acceptClicks2) return;
    }
    // Remembered for completePaneMove, which fades the hand in after a tap and shows it at once
    // otherwise.
    gradualAlphaPane = tapped;
    if (isMenuVisible) setMenuVisibilty(false);
    commitPaneMove(true, false);
}

void VHDuelEx::btnPaneMoveClickedDelayed() {
    if (!backCardsIns) return;
    // A tween without a target value serves as a short wait. It belongs to the pane, so it is
    // among the tweens that commitPaneMove clears when a different move starts first.
    duelTween(backCardsIns, 0.25, easing::linear)->onComplete(guarded([](VHDuelEx& d) {
        d.completePaneMoveClickedDelayed();
    }));
}

void VHDuelEx::completePaneMoveClickedDelayed() {
    if (!parentVorhast || isCancelled) return;
    btnPaneMoveClicked(false);
}

// Toggles the pane: a lowered pane is raised, a raised one is lowered. Both arguments matter only
// on the way down, because the way up returns before they are read. isPaneDown changes at the
// start of the move, so during it the flag already tells where the pane is going.
void VHDuelEx::commitPaneMove(bool leavePowerSelection, bool instant) {
    if (!parentVorhast || !backCardsIns || !btnPaneMove) return;
    const float handleRise = parentVorhast->scaleVNumber(20);
    const auto showPicture = [this](const std::shared_ptr<DisplayObject>& picture) {
        auto handle = std::dynamic_pointer_cast<GpuButton>(btnPaneMove);
        auto image = std::dynamic_pointer_cast<GpuImage>(picture);
        if (handle && image) handle->setUpTexture(image->texture());
    };
    const auto stopPaneTweens = [this] {
        if (AnimClock* c = clock()) {
            c->removeTweens(backCardsIns.get());
            c->removeTweens(btnPaneMove.get());
        }
    };
    // A copy, so that the calls below may change the hand list without upsetting the loops.
    const CardList hand = playerHandCards.empty() ? CardList{} : playerHandCards[0];
    if (isPaneDown) {
        if (hand.empty()) return;
        // An enlarged upper board is folded back before the pane comes up.
        if (expandedDownLevel == 1) reinitExpandPositions();
        // The handle stays dead until completePaneMove, so a second tap cannot turn the move round
        // halfway.
        btnPaneMove->setTouchable(false);
        bringUpCardPane();
        showPicture(paneDownIns);
        isPaneDown = false;
        // Older tweens must go before new ones start, or both would pull at the same y.
        stopPaneTweens();
        auto rise = duelTween(backCardsIns, 0.3, easing::easeInOut);
        rise->animate(TweenProp::Y, paneDestUp).onComplete(guarded([](VHDuelEx& d) {
            d.completePaneMove();
        }));
        holdPausedPumpFor(rise);
        duelTween(btnPaneMove, 0.3, easing::easeInOut)
            ->animate(TweenProp::Y, paneDestUp - handleRise);
        return;
    }
    stopPaneTweens();
    showPicture(paneUpIns);
    const auto whenDown = guarded([](VHDuelEx& d) { d.completePaneMove(); });
    const auto whenHidden = guarded([](VHDuelEx& d) { d.completeCardsPaneMove(); });
    if (instant) {
        backCardsIns->setY(paneDestDown);
        btnPaneMove->setY(paneDestDown - handleRise);
        // The pane is already in place, but the empty tween is still needed: its completion makes
        // the handle touchable again.
        duelTween(backCardsIns, 0.2, easing::linear)->onComplete(whenDown);
        btnPaneMove->setTouchable(false);
        isPaneDown = true;
        for (const auto& card : hand) {
            if (card) card->setVisible(false);
        }
        if (!hand.empty() && hand[0]) {
            duelTween(hand[0], 0.1, easing::linear)->onComplete(whenHidden);
        }
    } else {
        duelTween(backCardsIns, 0.2, easing::easeInOut)
            ->animate(TweenProp::Y, paneDestDown)
            .onComplete(whenDown);
        duelTween(btnPaneMove, 0.2, easing::easeInOut)
            ->animate(TweenProp::Y, paneDestDown - handleRise);
        btnPaneMove->setTouchable(false);
        isPaneDown = true;
        for (size_t i = 0; i < hand.size(); ++i) {
            if (!hand[i]) continue;
            // A fade-in that is still running would work against this fade-out.
            if (AnimClock* c = clock()) c->removeTweens(hand[i].get());
            auto fade = duelTween(hand[i], 0.1, easing::linear);
            fade->animate(TweenProp::Alpha, 0);
            // One completion is enough, since completeCardsPaneMove goes through the whole hand.
            if (i == 0) fade->onComplete(whenHidden);
        }
    }
    if (leavePowerSelection) setPowerSelectionMode(false, nullptr, -1, false);
    hideSelectors();
}

void VHDuelEx::completeCardsPaneMove() {
    if (!parentVorhast || isCancelled || !backCardsIns || playerHandCards.empty()) return;
    for (const auto& card : playerHandCards[0]) {
        if (card && card->x() > backCardsIns->x()) card->setVisible(false);
    }
}

void VHDuelEx::completePaneMove() {
    if (!parentVorhast || isCancelled || !btnPaneMove || !backCardsIns) return;
    btnPaneMove->setTouchable(true);
    // On the way down, laying out the hand is all that is left. vhCardHandListen is the focus card
    // of that layout and is used once, then cleared.
    if (isPaneDown) {
        reorderHandCards(ownNick(), vhCardHandListen);
        vhCardHandListen = nullptr;
        return;
    }
    hideSelectors();
    if (isPowerSelectionActive) setPowerSelectionMode(false, nullptr, -1, true);
    const CardList hand = playerHandCards.empty() ? CardList{} : playerHandCards[0];
    if (!hand.empty() && hand[0]) setSelectedHandUnit(hand[0], true, false);
    for (const auto& card : hand) {
        // The same test as in completeCardsPaneMove, so the cards hidden there are the ones shown
        // again here.
        if (!card || card->x() <= backCardsIns->x()) continue;
        card->setVisible(true);
        if (gradualAlphaPane) {
            duelTween(card, 0.2, easing::linear)->animate(TweenProp::Alpha, 1);
        } else {
            card->setAlpha(1);
        }
    }
    // Another empty tween as a wait: 0.3 outlasts the fade of 0.2, so the hand is laid out only
    // once its cards are fully visible.
    auto shown = duelTween(backCardsIns, 0.3, easing::linear);
    shown->onComplete(guarded([](VHDuelEx& d) { d.completePaneMoveUp(); }));
    holdPausedPumpFor(shown);
}

void VHDuelEx::completePaneMoveUp() {
    if (!parentVorhast || isCancelled) return;
    reorderHandCards(ownNick(), vhCardHandListen);
    vhCardHandListen = nullptr;
    // During a fight completeReorderHandCards does not restart the pump for an attacker, so a
    // stopped pump has to be started here.
    if (timerRules2 && !timerRules2->running() && (lastCardAttaking || lastCardDefending)) {
        setTimerRulesState(true);
    }
}

// ----- expanded views -----

namespace {

float lupaHomeY(const DisplayObject& lupa, const DisplayObject& joiner, float halfUnit) {
    // Centres the one on the other, half a unit higher: a joiner at 300 with height 40 and a lupa
    // of height 60 give 289.5.
    return joiner.y() + joiner.height() / 2 - lupa.height() / 2 - halfUnit;
}

}  // namespace

// Steps the view one level toward the lower board. If the upper board is enlarged, this press only
// folds it back; a further press enlarges the lower one, provided it holds at least two cards.
void VHDuelEx::btnExpandUpClicked() {
    if (!parentVorhast || nick.size() < 2 || playerCards.size() < 2) return;
    const float half = parentVorhast->scaleVNumber(0.5f);
    if (expandedDownLevel == 1) {
        expandedDownLevel = 0;
        hideBackGreyDown();
        rearrangePlayingCards(nick[1]);
        reorderPlayingCards(nick[1], nullptr, false, true, true);
        if (btnLupa && joinerIns) btnLupa->setY(lupaHomeY(*btnLupa, *joinerIns, half));
        return;
    }
    if (expandedUpLevel != 0 || playerCards[0].size() <= 1) return;
    if (btnLupa && btnMenu) btnLupa->setY(btnMenu->y() + btnMenu->height());
    expandedUpLevel = 1;
    // While powers are being selected they keep their places, and the rest of the board spreads
    // out around them.
    reorderPlayingCards(nick[0], nullptr, false, !isPowerSelectionActive, true);
    if (lastCardAttaking && !isObserver && backAttackIns) backAttackIns->setVisible(false);
    showBackGreyUp();
    // Both buttons go to the top of the stack so that the veil and the spread cards do not cover
    // them.
    for (const auto& b : {btnExpandUp, btnExpandDown}) {
        if (b && b->parent().get() == this) setChildIndex(b.get(), numChildren() - 1);
    }
}

// The counterpart of btnExpandUpClicked: it first folds back an enlarged lower board and enlarges
// the upper one only on a further press, which needs at least three cards there.
void VHDuelEx::btnExpandDownClicked() {
    if (!parentVorhast || nick.size() < 2 || playerCards.size() < 2) return;
    Vorhast& app = *parentVorhast;
    if (lastPowerMode) setPowerSelectionMode(false, nullptr, -1, false);
    if (expandedUpLevel == 1) {
        if (btnLupa && joinerIns) {
            btnLupa->setY(lupaHomeY(*btnLupa, *joinerIns, app.scaleVNumber(0.5f)));
        }
        expandedUpLevel = 0;
        hideBackGreyUp();
        rearrangePlayingCards(nick[0]);
        // The last argument leaves the attacker out, so folding the board back does not pull it
        // out of a fight.
        reorderPlayingCards(nick[0], nullptr, false, true, false);
        bringUpCardPane();
        return;
    }
    if (expandedDownLevel != 0 || playerCards[1].size() <= 2) return;
    if (btnLupa) btnLupa->setY(app.stageH - btnLupa->height() - app.scaleVNumber(5));
    if (!isPaneDown) btnPaneMoveClickedDelayed();
    // Set before the two calls below, because both the stacking and the start of the columns
    // depend on it.
    expandedDownLevel = 1;
    rearrangePlayingCards(nick[1]);
    reorderPlayingCards(nick[1], nullptr, false, true, true);
    showBackGreyDown();
    for (const auto& b : {btnExpandUp, btnExpandDown}) {
        if (b && b->parent().get() == this) setChildIndex(b.get(), numChildren() - 1);
    }
    bringUpTopControls();
}

void VHDuelEx::reinitExpandPositions() {
    // Folding back goes through the opposite button. Each button first undoes the other's view, so
    // the two of them never leave both levels at 1.
    if (expandedUpLevel == 1) {
        btnExpandDownClicked();
    } else if (expandedDownLevel == 1) {
        btnExpandUpClicked();
    }
}

namespace {

constexpr const char* kGreyUp = "backBackGreyUp";
constexpr const char* kGreyDown = "backBackGreyDown";

// A veil made once and kept by its name.
std::shared_ptr<DisplayObject> veil(VHDuelEx& duel, const char* name, Vorhast& app,
                                    const DisplayObject& divider) {
    // Later calls get the veil as it was first made, including its size; the callers place it and
    // show it.
    if (auto kept = duel.childByName(name)) return kept;
    auto quad = std::make_shared<GpuQuad>(app.stageW, divider.y(), 0x000000);
    quad->setName(name);
    quad->setAlpha(0.85f);
    quad->setTouchable(false);
    quad->setVisible(false);
    duel.addChild(quad);
    return quad;
}

}  // namespace

void VHDuelEx::showBackGreyUp() {
    if (!parentVorhast || !hDividerIns) return;
    auto grey = veil(*this, kGreyUp, *parentVorhast, *hDividerIns);
    grey->setVisible(true);
    grey->setPosition(0, -parentVorhast->scaleVNumber(3));
    // Taken out before the indices are read, so that they are still right when it is put back.
    removeChild(grey.get());
    int highest = -1;
    if (playerCards.size() > 1) {
        for (const auto& card : playerCards[1]) {
            // The attacker may lie far above its board and would drag the veil up over other
            // things, so it does not count.
            if (card && card != lastCardAttaking)
                highest = std::max(highest, childIndex(card.get()));
        }
    }
    // Without a usable card the upper deck sets the height. With the highest at 14 the veil goes
    // in at 15, above the upper board and below whatever followed it.
    if (highest <= 0 && realDeck.size() > 1 && realDeck[1]) highest = childIndex(realDeck[1].get());
    addChildAt(grey, highest + 1);
}

void VHDuelEx::showBackGreyDown() {
    // The veil is placed by the lower cards alone, so with an empty lower board none is shown.
    if (!parentVorhast || !hDividerIns || playerCards.empty() || playerCards[0].empty()) return;
    auto grey = veil(*this, kGreyDown, *parentVorhast, *hDividerIns);
    grey->setVisible(true);
    grey->setPosition(0, hDividerIns->y() + parentVorhast->scaleVNumber(12));
    removeChild(grey.get());
    int highest = -1;
    for (const auto& card : playerCards[0]) {
        if (card) highest = std::max(highest, childIndex(card.get()));
    }
    addChildAt(grey, highest + 1);
}

void VHDuelEx::hideBackGreyUp() {
    // Hidden and not removed, so that the next call finds it by its name.
    if (auto grey = childByName(kGreyUp)) grey->setVisible(false);
}

void VHDuelEx::hideBackGreyDown() {
    if (auto grey = childByName(kGreyDown)) grey->setVisible(false);
}

// ----- lookups -----

namespace {

bool holds(const std::vector<VHDuelEx::CardList>& seats, std::string_view id) {
    // Only seat 0 is searched. Empty entries and cards without an id never match.
    if (seats.empty()) return false;
    const auto& own = seats[0];
    return std::any_of(own.begin(), own.end(),
                       [id](const VHDuelEx::CardView& c) { return c && c->objectId == id; });
}

}  // namespace

bool VHDuelEx::isHandUnit(std::string_view id) const {
    return holds(playerHandCards, id);
}

bool VHDuelEx::isMyUnit(std::string_view id) const {
    // To an observer seat 0 is simply one of the players, so none of its cards count as own.
    return !isObserver && holds(playerCards, id);
}

int VHDuelEx::getBitmapIdx(const DisplayObject* object) const {
    // A missing object gives 0, and a negative index is raised to 0, so callers cannot tell either
    // from the lowest child.
    return object ? std::max(0, childIndex(object)) : 0;
}

int VHDuelEx::getCardPaneIdx() const {
    return getBitmapIdx(backCardsIns.get());
}

int VHDuelEx::getCardIdx(const CardView& card) const {
    return getBitmapIdx(card.get());
}

}  // namespace vh

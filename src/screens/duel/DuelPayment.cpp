// Paying for cards with the own powers: the requests that name the card and
// spend a use, the automatic choice of the cheapest mix of powers, and the
// power column in which the player picks them by hand.

#include <algorithm>
#include <cmath>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "core/cardtypes/VHCardPowerEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/duel/VHDuelEx.h"

namespace vh {

namespace {

constexpr int kFailColour = 0xFF1B1B;
// What an infinite power counts as when the energy on the board is summed.
constexpr int kInfiniteEnergy = 100000;
// Runs through an infinite power weigh more, and so do its uses in a score,
// so a plain power is spent before one that never runs out.
constexpr int kInfiniteRunWeight = 5000 - 1;
// Example: a plain power of 5 scores 5, while one use of an infinite power of 0 scores 49999, so
// the plain one is taken.
constexpr int kInfiniteScoreWeight = 50000 - 1;

// One unused, unfrozen power of the player. A Combination holds raw pointers to these, one entry
// for each use, so the vector of candidates must be complete before planning starts and must not
// grow after it.
struct Candidate {
    VHDuelEx::CardView card;
    int energy = 0;
    int uses = 1;
    bool infinite = false;
};

using Combination = std::vector<const Candidate*>;

int powerEnergy(const VHDuelEx::CardView& card) {
    return skillCount(card->getSkillValue("SKILL-P-POWER"));
}

// The uses of a power that a plan for `cost` can spend: beyond those that
// alone pay it, another use only raises a plan's score, and each one is an
// entry of every plan and a request, so a server's count in the billions
// would otherwise fill memory. The plan chosen is the same.
int usesWorthPlanning(int uses, int energy, int cost) {
    // Without energy no number of uses pays anything, so one is enough; the return also keeps the
    // division below from dividing by zero.
    if (energy <= 0) return 1;
    // Rounds up: a cost of 7 with energy 3 gives (7 + 3 - 1) / 3 = 3 uses. The wider type keeps
    // the addition from overflowing when both numbers are large.
    const long long enough = (static_cast<long long>(cost) + energy - 1) / energy;
    return static_cast<int>(std::min<long long>(uses, std::max(1LL, enough)));
}

// The runs from each start, visiting the candidates in the given order.
template <typename It>
void addRuns(It begin, It end, int cost, std::vector<Combination>& out) {
    // Every run holds its start and then takes the others from the beginning of the range until
    // the cost is met. With single uses of 2, 3 and 4 and a cost of 5, the start 2 gives 2+3 and
    // then 2+4, the start 3 gives 3+2 and 3+4, and the start 4 gives 4+2 and 4+3.
    for (It start = begin; start != end; ++start) {
        const long long base =
            static_cast<long long>(start->energy) + (start->infinite ? kInfiniteRunWeight : 0);
        Combination run{&*start};
        long long sum = base;
        for (It c = begin; c != end; ++c) {
            const bool isStart = c == start;
            // A start with a single use is already in the run and cannot be spent twice.
            if (isStart && c->uses <= 1) continue;
            sum += static_cast<long long>(c->energy) + (c->infinite ? kInfiniteRunWeight : 0);
            run.push_back(&*c);
            // Another power joins with its uses all at once: for 3 uses, one entry went in above
            // and two more follow here.
            if (!isStart && c->uses > 1) {
                sum += static_cast<long long>(c->energy) * (c->uses - 1);
                run.insert(run.end(), static_cast<size_t>(c->uses - 1), &*c);
            }
            // The plan is stored and the walk goes on with the start alone, so one start can yield
            // several plans. The sum is tested only after something was added, which is why powers
            // that pay alone are planned by the caller.
            if (sum >= cost) {
                out.push_back(run);
                run = {&*start};
                sum = base;
            }
        }
    }
}

}  // namespace

void VHDuelEx::setRemoteSelectedUnit(const CardView& card) {
    if (!card) return;
    sendDuelRequest(
        "duel.advduel.setselectedrune",
        idParam() + "runeid=" + withoutRequestSeparators(card->objectId.value_or("")) + "&");
}

void VHDuelEx::activatePower(const CardView& power) {
    // A null power is sent as "none", which is how an activation that costs nothing is announced.
    const std::string rune =
        power ? withoutRequestSeparators(power->objectId.value_or("")) : std::string("none");
    sendDuelRequest("duel.advduel.activatepower", idParam() + "runeid=" + rune + "&");
    showSendingCommand();
}

// Checks come first, then the plan, then the requests: each false is returned before any request
// to spend a power is made, though the mulligan and an open selector prompt have been closed by
// then.
bool VHDuelEx::invokeCardWithPower(const CardView& card, bool isActivation) {
    if (!parentVorhast || !card) return false;
    Vorhast& app = *parentVorhast;
    unloadMulligan();
    recountPlayingUnits();
    closeSelectorPromptForInvocation();
    if (card->isFreezed) {
        setEventText(app.getNlsString("VHDuel.MSG_OBJECT_FREEZZED"), kFailColour);
        return false;
    }
    if (card->isUsed) {
        setEventText(app.getNlsString("VHDuel.MSG_OBJECT_ALREADY_USED"), kFailColour);
        return false;
    }
    // The limits on creatures and objects bind an invocation only; an activation passes whatever
    // the counts are.
    if (!isActivation && ((card->isCriature() && lastCriatureCnt >= maxCriatures) ||
                          (card->isObject() && lastObjectCnt >= maxObjects))) {
        setEventText(app.getNlsString("VHDuel.ADV_DUEL_CANNOT_SPAWN_MORE_UNITS_OFTHIS_TYPE"),
                     kFailColour);
        return false;
    }
    // A card that is neither creature nor object keeps a cost of 0 and so takes the branches
    // without payment.
    double costValue = 0;
    if (card->isCriature()) {
        costValue = skillNumber(card->getSkillValue("SKILL-C-INVPOWER"));
    } else if (card->isObject()) {
        costValue = skillNumber(
            card->getSkillValue(isActivation ? "SKILL-O-ACTPOWER" : "SKILL-O-INVPOWER"));
    }
    // A second invocation of the same card is dropped without a message.
    if (!isActivation && card->isInvoked) return false;
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined. A fraction is cut off: 2.7 costs 2.
    const int cost = static_cast<int>(std::clamp(costValue, -1e9, 1e9));
    if (cost > 0) {
        std::vector<Candidate> candidates;
        long long available = 0;
        if (!playerCards.empty()) {
            for (const auto& c : playerCards[0]) {
                if (!c || !c->isPower() || c->isUsed || c->isFreezed) continue;
                Candidate k{c, powerEnergy(c), 1, false};
                if (auto p = std::dynamic_pointer_cast<VHCardPowerEx>(c)) {
                    k.uses = std::max(1, p->getMaxUses());
                    k.infinite = p->isInfinite();
                } else {
                    k.infinite = c->hasSkill("SKILL-P-INFINITYPOWER");
                }
                // Summed before the uses are trimmed below, so it reflects what the board really
                // holds. A power of 3 with 5 uses counts 15 here; for a cost of 7 its plan then
                // keeps 3 uses.
                available +=
                    k.infinite ? kInfiniteEnergy : static_cast<long long>(k.energy) * k.uses;
                k.uses = usesWorthPlanning(k.uses, k.energy, cost);
                candidates.push_back(k);
            }
        }
        if (available < cost) {
            setEventText(app.getNlsString("NOT_ENO_ENERGY"), kFailColour);
            return false;
        }
        std::vector<Combination> combinations;
        // Plans in which one power pays alone. An infinite power needs a single entry; a power of
        // 3 with 3 uses and a cost of 7 adds up 3, 6, 9 and gives three entries.
        for (const auto& c : candidates) {
            if (c.infinite) {
                combinations.push_back({&c});
            } else if (c.uses > 1 && static_cast<long long>(c.energy) * c.uses >= cost) {
                Combination uses;
                long long sum = 0;
                for (int u = 0; u < c.uses && sum < cost; ++u) {
                    uses.push_back(&c);
                    sum += c.energy;
                }
                combinations.push_back(uses);
            } else if (c.uses <= 1 && c.energy >= cost) {
                combinations.push_back({&c});
            }
        }
        // Both directions are walked because the order decides which plans are met. With powers 1,
        // 2 and 3 and a cost of 5, each forward run ends up with all three, a score of 6, while
        // the backward run from 3 finds 3+2, a score of 5.
        addRuns(candidates.cbegin(), candidates.cend(), cost, combinations);
        addRuns(candidates.crbegin(), candidates.crend(), cost, combinations);
        if (combinations.empty()) {
            setEventText(app.getNlsString("NO_ENERGY_CONV"), kFailColour);
            return false;
        }
        // The first plan stands unless another scores below the starting value. The comparison is
        // strict, so among equal scores the earlier plan stays, and the plans with a single power
        // are listed first.
        const Combination* chosen = &combinations.front();
        long long best = kInfiniteEnergy;
        for (const auto& combination : combinations) {
            long long score = 0;
            for (const Candidate* use : combination) {
                score += static_cast<long long>(use->energy) +
                         (use->infinite ? kInfiniteScoreWeight : 0);
            }
            if (score < best) {
                best = score;
                chosen = &combination;
            }
        }
        // Copied first: each request may reach code that changes the board.
        std::vector<CardView> uses;
        for (const Candidate* use : *chosen) uses.push_back(use->card);
        for (const auto& power : uses) activatePower(power);
    } else if (isActivation && card->isObject()) {
        activatePower(nullptr);
    } else {
        setRemoteSelectedUnit(card);
    }
    // Set without waiting for the server's answer, so that another tap on the card is refused by
    // the check above.
    if (!isActivation) card->isInvoked = true;
    return true;
}

// ----- the power column -----

void VHDuelEx::setPowerSelectionMode(bool on, const CardView& focus, int requiredEnergy,
                                     bool powersOnly) {
    // The column stays shut during a mulligan. A required energy of -1 means that there is no
    // figure to show.
    if (!parentVorhast || isMulliganActive()) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    for (const char* name : {"btnToinfoPlayer", "btnToinfoPlayerDown"}) {
        if (auto area = childByName(name)) area->setVisible(!on);
    }
    CardList powers;
    if (!playerCards.empty()) {
        // Frozen powers are listed here too, unlike in the automatic payment, which passes over
        // them.
        for (const auto& c : playerCards[0]) {
            if (c && c->isPower() && !c->isUsed) powers.push_back(c);
        }
    }
    const auto showBox = [&](bool shown, int value) {
        for (const auto& c : {selectPowersRequiredPBack, selectPowersRequiredPLabel}) {
            if (c) c->setVisible(shown);
        }
        if (selectPowersRequiredPValue) {
            selectPowersRequiredPValue->setVisible(shown);
            if (shown) selectPowersRequiredPValue->setText(std::to_string(value));
        }
    };
    // With the column already open, a new requirement only changes the figure; the cards are laid
    // out again below only on a change of mode or when a focus card is given.
    if (isPowerSelectionActive && on && requiredEnergy != -1 && !powers.empty()) {
        showBox(true, requiredEnergy);
    }
    if (on != lastPowerMode || focus) {
        if (on) {
            // Records the mode asked for even when there is no power to show, whereas
            // isPowerSelectionActive is set only once the column is laid out.
            lastPowerMode = true;
            hidePowerSelector();
            if (!powers.empty()) {
                const float titleY = powers.size() < 4 ? s(30) : s(5);
                if (selectPowers) selectPowers->setY(titleY);
                const float strip = selectPowersBack ? selectPowersBack->width() : s(95);
                const float top = titleY + (selectPowers ? selectPowers->height() : 0);
                float foot = app.stageH - s(5);
                if (requiredEnergy != -1 && selectPowersRequiredPLabel) {
                    foot = selectPowersRequiredPLabel->y() - s(10);
                }
                // The top of the lowest card. Example: top 40, foot 400 and cards 60 high put it
                // at 340; four powers then get a step of 300 / 3 = 100 and stand at 40, 140, 240
                // and 340.
                const float lastY = foot - cardsH;
                // One power stands just below the title; more share the height.
                const float step =
                    powers.size() > 1 ? (lastY - top) / static_cast<float>(powers.size() - 1) : 0;
                const DisplayObject* under = selectPowersBack.get();
                for (size_t i = 0; i < powers.size(); ++i) {
                    const auto& p = powers[i];
                    const float x = strip / 2 - cardsW / 2;
                    const float y = top + step * static_cast<float>(i);
                    // Each card is placed above the one before it, so where the step is smaller
                    // than a card the lower card covers the upper one.
                    if (under) placeAbove(p, under);
                    under = p.get();
                    // A card already in its place and size gets no tween.
                    if (p->x() != x || p->y() != y || p->width() != cardsW ||
                        p->height() != cardsH) {
                        duelTween(p, 0.35, easing::easeInOut)
                            ->animate(TweenProp::X, x)
                            .animate(TweenProp::Y, y)
                            .animate(TweenProp::Width, cardsW)
                            .animate(TweenProp::Height, cardsH);
                    }
                }
                for (const auto& c : {selectPowers, selectPowersBack}) {
                    if (c) c->setVisible(true);
                }
                isPowerSelectionActive = true;
                showBox(requiredEnergy != -1, requiredEnergy);
                if (expandedUpLevel != 0) reinitExpandPositions();
            }
        } else {
            lastPowerMode = false;
            reorderPlayingCards(ownNick(), focus, powersOnly, true, true);
            isPowerSelectionActive = false;
            for (const auto& c : {selectPowers, selectPowersBack}) {
                if (c) c->setVisible(false);
            }
            showBox(false, 0);
        }
    }
    if (btnExpandUp && btnExpandDown) {
        addChild(btnExpandUp);
        addChild(btnExpandDown);
        float upY = 0, downY = 0;
        if (on) {
            downY = app.stageH - s(5) - btnExpandDown->height();
            upY = (btnMenu ? btnMenu->y() + btnMenu->height() : 0) + s(3);
        } else if (joinerIns) {
            // Closed, the arrows reach 9 design units into the joiner. At scale 1, with the joiner
            // at 200 and 20 high, the down arrow starts at 211 and the up arrow ends at 209.
            downY = joinerIns->y() + joinerIns->height() - s(9);
            upY = joinerIns->y() + s(9) - btnExpandUp->height();
        }
        duelTween(btnExpandDown, 0.5, easing::easeInOut)->animate(TweenProp::Y, downY);
        duelTween(btnExpandUp, 0.5, easing::easeInOut)->animate(TweenProp::Y, upY);
    }
}

void VHDuelEx::showPowerActivationDecrease(const std::string& text) {
    if (!parentVorhast || !selectPowersRequiredPBack) return;
    Vorhast& app = *parentVorhast;
    auto floater = label("powerDecrease", 60, 25, 20, 0xFFFFFF, "-" + text, true);
    const auto& box = *selectPowersRequiredPBack;
    floater->setPosition(box.x() + box.width() / 2 - floater->width() / 2, box.y() - box.height());
    // The callback holds a weak pointer, so the waiting tween callback does not keep the text
    // alive; if the text is gone by then, nothing is done.
    std::weak_ptr<DisplayObject> weak = floater;
    duelTween(floater, 1.5, easing::easeInOut)
        ->animate(TweenProp::Y, floater->y() - app.scaleVNumber(50))
        .animate(TweenProp::Alpha, 0)
        .onComplete(guarded([weak](VHDuelEx& d) {
            if (auto f = weak.lock()) d.completeTextIndicator(f);
        }));
}

// The powers paid for.
void VHDuelEx::paymentRows() {
    using P = const APIPackage&;
    row("duel.evt.discountpoweruse", Form::Any,
        [](VHDuelEx& d, P p) { d.processDiscountPowerUse(p); });
    row("duel.advduel.activatepower", Form::Any,
        [](VHDuelEx& d, P p) { d.activatePowerAnswer(p); });
}

}  // namespace vh

/*
 * Leads a level 1 player through a duel with message boxes, frames around cards and controls, and
 * a short list of permitted taps. Hooks called on invocations, attacks and zooming pick a step
 * code; launchTutorialStep finds it in a table, opens its box, places its marks and may close the
 * input gate, and tutorialStepDone undoes this and often launches the next step. heldStep_ and
 * heldBox_ remember a step whose completion the duel is waiting for. Such a step must be completed
 * however its box disappears, or the combat, the pump or the gate would stay stopped.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "platform/anim/Easing.h"
#include "platform/anim/Tween.h"
#include "screens/duel/VHDuelEx.h"

namespace vh {

// Where a step's box stands: horizontally centred and moved `shift` design
// units right (or `shift` units in from the stage's right edge), vertically
// centred and raised by `v`, or `v` units below the stage's top.
struct VHDuelEx::TutorialStep {
    enum Place { Centre, Top, RightTop };
    // Steps are launched and completed by code, while key names the text. They differ for two
    // steps: DEATHMODE, for example, shows DEATHMODETUTO.
    const char* code;
    const char* key;
    int w, h;
    // Whether the box offers OK and Skip. A step without OK can be ended by what the player does,
    // as ENDTURN1 is by btnEndTurnClicked.
    bool ok, skip;
    Place place;
    float shift, v;
};

namespace {

using Step = VHDuelEx::TutorialStep;

// These open before the level, ownership and skip checks, so they also reach observers and players
// who have skipped the tutorial.
constexpr std::array<Step, 5> kInformation = {{
    {"INFO_RANKED", "INFO_RANKED", 200, 140, true, false, Step::Centre, 25, 0},
    {"INFO_MAXIMUS", "INFO_MAXIMUS", 200, 200, true, false, Step::Centre, 25, 0},
    {"INFO_OBSERVER_MODE", "INFO_OBSERVER_MODE", 250, 200, true, false, Step::Centre, 25, 0},
    {"YELLOW_CARD", "YELLOW_CARD", 220, 170, true, false, Step::Centre, 25, 0},
    {"HAND_FULL", "HAND_FULL", 180, 140, true, false, Step::Centre, 25, 0},
}};

// Reached only at player level 1, through runGuidedStep. At another level launchTutorialStep
// passes the code on without a box from this table.
constexpr std::array<Step, 24> kGuided = {{
    {"DUELWELCOME1", "DUELWELCOME1", 260, 150, false, false, Step::Centre, 40, 0},
    {"DUELWELCOME2", "DUELWELCOME2", 250, 85, false, true, Step::Top, 25, 5},
    {"DUELSTARTED1", "DUELSTARTED1", 250, 125, true, true, Step::Centre, 40, 0},
    {"DUELSTARTED2", "DUELSTARTED2", 250, 100, true, true, Step::Centre, 40, 0},
    {"DUELSTARTED3", "DUELSTARTED3", 250, 170, true, true, Step::Centre, 40, 55},
    {"DUELSTARTED4", "DUELSTARTED4", 280, 190, false, true, Step::Centre, 40, 45},
    {"INVOKECRIATURE", "INVOKECRIATURE", 300, 185, false, true, Step::Top, 40, 15},
    {"INVOKECRIATUREZOOM", "INVOKECRIATUREZOOM", 300, 150, false, true, Step::Top, 75, 1},
    {"TUT_ZOOM_INFO", "TUT_ZOOM_INFO", 250, 130, true, false, Step::RightTop, 40, 10},
    {"ENDTURN1", "ENDTURN1", 290, 160, false, true, Step::Top, 10, 2},
    {"INVOKEPOWER2", "INVOKEPOWER2", 270, 160, false, true, Step::Centre, 40, 40},
    {"INVOKECREATURE2", "INVOKECREATURE2", 250, 160, false, true, Step::Centre, 40, 55},
    {"INVOKECREATURE3", "INVOKECREATURE3", 250, 150, false, true, Step::Centre, 40, 30},
    {"ATTACK1", "ATTACK1", 340, 145, false, true, Step::Top, 10, 2},
    {"EXPLAIN_ATTACK_MECH", "EXPLAIN_ATTACK_MECH", 230, 190, true, false, Step::Centre, 80, 0},
    {"ATTACKING_DEFENDER", "TUT_DUEL_RESULT", 270, 280, true, false, Step::Centre, 90, 0},
    {"ATTACKRANGECREATURE", "ATTACKRANGECREATURE", 230, 160, true, false, Step::Centre, 80, 0},
    {"ATTACKING_NODEFENDER", "ATTACKING_NODEFENDER", 230, 140, true, false, Step::Centre, 80, 0},
    {"ATTACKINGTOYOU", "ATTACKINGTOYOU", 250, 160, false, true, Step::Top, 90, 2},
    {"FIRSTATTACKDONE", "FIRSTATTACKDONE", 360, 190, true, false, Step::Top, 40, 1},
    {"INVOKEDRANGECREATURE", "INVOKEDRANGECREATURE", 290, 180, true, false, Step::Top, 40, 5},
    {"INVOKEDEFFECTSCREATURE", "INVOKEDEFFECTSCREATURE", 320, 170, true, false, Step::Top, 40, 2},
    {"DEATHMODE", "DEATHMODETUTO", 250, 150, true, true, Step::Top, 40, 10},
    {"REMEMBERENDTURN", "REMEMBERENDTURN", 230, 130, false, true, Step::Top, 40, 10},
}};

template <size_t N>
const Step* stepIn(const std::array<Step, N>& table, std::string_view code) {
    // Compares contents, not addresses. The result points into a constant table and stays valid;
    // null means the code has no box in that table.
    auto it =
        std::find_if(table.begin(), table.end(), [code](const Step& s) { return code == s.code; });
    return it == table.end() ? nullptr : &*it;
}

// Steps that stop the combat sequence until their box goes.
bool pausesCombat(std::string_view code) {
    return code == "EXPLAIN_ATTACK_MECH" || code == "ATTACKING_DEFENDER" ||
           code == "ATTACKRANGECREATURE" || code == "ATTACKING_NODEFENDER";
}

// Steps whose box must not go without their completion: it resumes the
// pump or the combat, or reopens the input gate that the step closed.
bool holdsTheDuel(std::string_view code) {
    return pausesCombat(code) || code == "DEATHMODE" || code == "FIRSTATTACKDONE" ||
           code == "INVOKEDRANGECREATURE" || code == "INVOKEDEFFECTSCREATURE";
}

bool opened(const char* code) {
    return VHTutorialMsg::isStepDone(code) > 0;
}

// Replaces one occurrence per call and leaves the text alone if the marker is missing. Later calls
// also search what was put in, so a value must not contain a marker still to be filled.
void replaceFirst(std::string& text, std::string_view marker, std::string_view value) {
    auto at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), value);
}

int wholeNumber(std::string_view text) {
    return skillCount(text);
}

int skill(const VHCardInstanceEx& card, std::string_view code) {
    return wholeNumber(card.getSkillValue(code));
}

// The number a creature's life label shows; 0 for another kind.
int lifeShown(const VHCardInstanceEx& card) {
    auto creature = dynamic_cast<const VHCardCriatureEx*>(&card);
    return creature && creature->life ? wholeNumber(creature->life->text()) : 0;
}

int armour(const VHCardInstanceEx& card) {
    // A negative value counts as no armour, so it cannot make a creature easier to destroy than
    // its life says.
    return std::max(0, skill(card, "SKILL-C-DEFENSE"));
}

bool isWolf(const VHDuelEx::CardView& card) {
    return card && card->isCriature() &&
           (card->definitionCode == "CRE-WOLF" || card->definitionCode == "CRE-WOLF2");
}

template <class Pred>
VHDuelEx::CardView lastOf(const VHDuelEx::CardList& cards, Pred pred) {
    // Searches from the end of the list. The list may hold null cards, which are passed to pred,
    // so pred has to test for them.
    auto it = std::find_if(cards.rbegin(), cards.rend(), pred);
    return it == cards.rend() ? nullptr : *it;
}

}  // namespace

// ----- launch and completion -----

void VHDuelEx::launchTutorialStep(const std::string& code) {
    if (!parentVorhast) return;
    openInformationStep(code);
    if (isTutorialSkipped() || !isDuelOwner) return;
    // The running step asks again at every card drawn on the own turn; the
    // duel's lesson begins once, and a later ask must not take away what
    // the step shown then lets through.
    if (code == "DUELSTARTED1" && duelLessonBegun_) return;
    // What the previous step let through is withdrawn before runGuidedStep grants the new step's
    // own exceptions.
    flushAllowClickOnCard();
    allowClickOnEndTurn = false;
    std::string recorded = code;
    // The step that runs can differ from the one asked for: INVOKECREATURE2 without a wolf in the
    // hand becomes ATTACK1. The base class gets the real one, because the hooks compare
    // activeTutorialStep with it.
    if (parentVorhast->globalPlayerLevel == 1) recorded = runGuidedStep(code);
    ScreenBase::launchTutorialStep(recorded);
}

void VHDuelEx::launchTutorialStepDelayed() {
    // The code is read when the wait ends, not when the step was armed, so the latest armed code
    // is the one launched.
    if (!launchTutorialStepDelayedExec.empty()) launchTutorialStep(launchTutorialStepDelayedExec);
}

void VHDuelEx::tutorialStepDone(const std::string& code) {
    if (!parentVorhast) return;
    if (code == heldStep_) {
        // Cleared before completeGuidedStep runs: that closes the boxes, and closeTutorialBoxes
        // would otherwise find the step still held and complete it a second time.
        heldStep_.clear();
        heldBox_.reset();
    } else {
        // Continue on another box took the holding one away with it.
        releaseHeldStep();
    }
    if (code == "INFO_OBSERVER_MODE") removeTutorialMark("mark1");
    // openInformationStep looks for this preference, so a hand-full box that was once confirmed
    // does not open again. The next line does the same for its own box.
    if (code == "HAND_FULL") parentVorhast->setPreference("so.data.tutoshandfull", "1");
    if (code == "YELLOW_CARD") parentVorhast->setPreference("so.data.tutosyellowc", "1");
    if (!isTutorialSkipped()) completeGuidedStep(code);
    ScreenBase::tutorialStepDone(code);
}

void VHDuelEx::tutorialSkipped() {
    if (!parentVorhast) return;
    // Raised first, so that nothing called below can launch another guided step or find the gate
    // held.
    setTutorialSkipped(true);
    ScreenBase::tutorialSkipped();
    // Kept in a local while the member is emptied: the combat below still needs to know which step
    // was held, but no later call may complete it.
    const std::string held = std::exchange(heldStep_, {});
    heldBox_.reset();
    flushAllowClickOnCard();
    acceptClicks2 = true;
    allowClickOnEndTurn = false;
    allowClickOnDismiss = true;
    if (pausesCombat(held)) {
        for (const char* mark : {"mark11", "mark22"}) removeTutorialMark(mark);
        resumeTutorialCombat();
    }
    // heldStep_ is already empty, so tutorialHoldsPump no longer reports a hold at this point.
    resumePumpUnlessHeld();
    removeTutorialMark("mark1");
    removeTutorialMark("mark2");
}

bool VHDuelEx::tutorialHoldsGate() const {
    // A box that was destroyed or has lost its parent holds nothing, so the gate opens by
    // whichever way the box went, with no flag to reset.
    auto box = gateBox_.lock();
    return box && box->parent() && !isTutorialSkipped();
}

bool VHDuelEx::tutorialHoldsPump() const {
    // The remaining steps in holdsTheDuel close only the input gate; the pump keeps running behind
    // their boxes.
    if (!pausesCombat(heldStep_) && heldStep_ != "DEATHMODE") return false;
    auto box = heldBox_.lock();
    return box && box->parent();
}

bool VHDuelEx::isAllowedClickOnCard(std::string_view id) const {
    // A card without an object id is put on the list as an empty entry; without this test every
    // other card lacking an id would match it.
    if (id.empty()) return false;
    std::string_view list = allowClickOnCards;
    // Compares whole entries. For ";12;345" the first pass tests "12" and leaves ";345", the
    // second tests "345" and stops; an id of "34" matches neither.
    while (!list.empty()) {
        list.remove_prefix(1);  // the ";" in front of every entry
        const auto end = list.find(';');
        if (list.substr(0, end) == id) return true;
        if (end == std::string_view::npos) break;
        list.remove_prefix(end);
    }
    return false;
}

void VHDuelEx::closeTutorialBoxes() {
    if (!parentVorhast) return;
    // Unloading comes first, because releaseHeldStep acts only when the box is no longer on the
    // screen.
    parentVorhast->unloadScreen("VHTutorialMsg");
    releaseHeldStep();
}

void VHDuelEx::releaseHeldStep() {
    if (heldStep_.empty()) return;
    // As long as the box is shown, the player can still complete the step himself.
    if (auto box = heldBox_.lock(); box && box->parent()) return;
    // Emptied before the completion, which calls closeTutorialBoxes and so comes back here; the
    // empty code ends that loop after one round.
    const std::string code = std::exchange(heldStep_, {});
    heldBox_.reset();
    completeGuidedStep(code);
}

void VHDuelEx::resumeTutorialCombat() {
    // While this is up tutorialPausesCombat answers false, so the resumed move cannot be stopped
    // for the same lesson again. It is lowered right after the call so that the next combat can
    // pause.
    avoidTutoPartDefenseMove = true;
    runGuarded([this] { completeDefenseMove2(); });
    avoidTutoPartDefenseMove = false;
    acceptClicks2 = true;
}

void VHDuelEx::completeGuidedStep(const std::string& code) {
    auto closeWith = [this](std::initializer_list<const char*> marks) {
        for (const char* mark : marks) removeTutorialMark(mark);
        closeTutorialBoxes();
    };
    // These steps only tidy up. What follows them comes from the duel itself, through the hooks or
    // a new turn.
    if (code == "DUELWELCOME2" || code == "ENDTURN1" || code == "ATTACK1" ||
        code == "ATTACKINGTOYOU") {
        closeWith({"mark1"});
    } else if (code == "DUELSTARTED1") {
        // The opening lesson runs as a chain from 1 to 4. No closing is needed here, since
        // runGuidedStep removes the old mark and box before it shows the next.
        launchTutorialStep("DUELSTARTED2");
    } else if (code == "DUELSTARTED2") {
        launchTutorialStep("DUELSTARTED3");
    } else if (code == "DUELSTARTED3") {
        launchTutorialStep("DUELSTARTED4");
    } else if (code == "INVOKECRIATUREZOOM" || code == "REMEMBERENDTURN") {
        closeWith({"mark1", "mark2"});
    } else if (code == "TUT_ZOOM_INFO") {
        closeWith({"mark1", "mark2"});
        launchTutorialStep("ENDTURN1");
    } else if (code == "EXPLAIN_ATTACK_MECH") {
        // The combat stays paused across both boxes: this one explains the values, the next gives
        // the result, and the combat resumes once after the second.
        closeWith({"mark1", "mark2"});
        launchTutorialStep("ATTACKING_DEFENDER");
        // When the result cannot show, the combat must not wait for it.
        if (!pausesCombat(heldStep_)) resumeTutorialCombat();
    } else if (code == "ATTACKING_DEFENDER") {
        closeWith({"mark1", "mark2", "mark11", "mark22"});
        resumeTutorialCombat();
    } else if (code == "ATTACKRANGECREATURE" || code == "ATTACKING_NODEFENDER") {
        closeWith({"mark1"});
        resumeTutorialCombat();
    } else if (code == "FIRSTATTACKDONE" || code == "INVOKEDRANGECREATURE") {
        closeWith({"mark1"});
        // Reopens the gate that runGuidedStep closed for this step.
        acceptClicks2 = true;
    } else if (code == "INVOKEDEFFECTSCREATURE") {
        closeWith({});
        acceptClicks2 = true;
    } else if (code == "DEATHMODE") {
        closeWith({"mark1"});
        acceptClicks2 = true;
        // Counterpart of the false that runGuidedStep sets before it opens the death mode box.
        setTimerRulesState(true);
    }
}

// ----- boxes -----

std::shared_ptr<ScreenBase> VHDuelEx::openTutorialBox(const TutorialStep& step,
                                                      const std::string& code,
                                                      const std::string& text) {
    Vorhast& app = *parentVorhast;
    auto box = app.transitionTo<VHTutorialMsg>(std::nullopt, "VHTutorialMsg");
    // Without a box nothing is held, and callers can tell from heldStep_ that they must not wait.
    if (!box) return nullptr;
    box->msgW = step.w;
    box->msgH = step.h;
    box->msgText = text;
    box->owner = self();
    box->showOk = step.ok;
    box->showSkip = step.skip;
    box->setStepCode(code);
    box->showTutorial();
    // The position is worked out from the size the box reports after showTutorial, not from the
    // table's figures.
    const float w = box->getMsgW();
    const float h = box->getMsgH();
    const float shift = app.scaleVNumber(step.shift);
    const float v = app.scaleVNumber(step.v);
    // With a stage 800 wide, a box 250 wide, a shift of 40 and scale 1, RightTop gives 510, while
    // a centred box stands at 315.
    const float left = step.place == TutorialStep::RightTop ? app.stageW - w - shift
                                                            : (app.stageW - w) / 2 + shift;
    const float top = step.place == TutorialStep::Centre ? (app.stageH - h) / 2 - v : v;
    box->setPosition(left, top);
    if (holdsTheDuel(code)) {
        // Held weakly: the box may be taken down elsewhere, and releaseHeldStep relies on noticing
        // that.
        heldBox_ = box;
        heldStep_ = code;
    }
    return box;
}

void VHDuelEx::openInformationStep(const std::string& code) {
    const Step* step = stepIn(kInformation, code);
    if (!step) return;
    Vorhast& app = *parentVorhast;
    // Written by tutorialStepDone, so only a completed step suppresses the box, not one that was
    // merely closed.
    if (code == "YELLOW_CARD" && app.getPreference("so.data.tutosyellowc")) return;
    if (code == "HAND_FULL" && app.getPreference("so.data.tutoshandfull")) return;
    openTutorialBox(*step, code, app.getNlsString(step->key));
    if (code == "INFO_OBSERVER_MODE") markAround("mark1", btnMenu.get(), 2.5f, 2.5f, 2.5f, 2.5f);
}

std::string VHDuelEx::runGuidedStep(const std::string& code) {
    const Step* step = stepIn(kGuided, code);
    if (!step) return code;
    Vorhast& app = *parentVorhast;
    const CardList hand = playerHandCards.empty() ? CardList{} : playerHandCards[0];
    const CardList board = playerCards.empty() ? CardList{} : playerCards[0];
    const bool onceOnly = code == "DUELWELCOME1" || code == "ATTACKINGTOYOU" ||
                          code == "INVOKEDRANGECREATURE" || code == "INVOKEDEFFECTSCREATURE" ||
                          code == "REMEMBERENDTURN";
    // The code is still returned, so the step becomes the recorded one although no box, mark or
    // gate comes with it.
    if (onceOnly && opened(step->code)) return code;
    const bool forPlayers = code == "EXPLAIN_ATTACK_MECH" || code == "ATTACKRANGECREATURE" ||
                            code == "ATTACKING_NODEFENDER" || code == "ATTACKINGTOYOU";
    if (forPlayers && isObserver) return code;

    CardView wolfInHand;
    if (code == "INVOKECREATURE2" || code == "INVOKECREATURE3") {
        wolfInHand = lastOf(hand, isWolf);
        const bool freePower = std::any_of(board.begin(), board.end(), [](const CardView& c) {
            return c && c->isPower() && !c->isUsed;
        });
        // Both steps need a wolf to point at, and the third creature also an unused power on the
        // board. Otherwise the lesson moves on to attacking; ATTACK1 is not one of these codes, so
        // the call goes one level deep.
        if (!wolfInHand || (code == "INVOKECREATURE3" && !freePower)) {
            return runGuidedStep("ATTACK1");
        }
    }

    std::string text = app.getNlsString(step->key);
    if (code == "ATTACKING_DEFENDER") text = attackingDefenderText();
    if (code == "ATTACKRANGECREATURE" && lastCardAttaking) {
        replaceFirst(text, "%1", lastCardAttaking->getSkillValue("SKILL-C-RANGE"));
    }

    if (code != "DUELWELCOME1") {
        removeTutorialMark("mark1");
        // Closing here completes a step still held while heldStep_ names it. Done after the new
        // box had opened, the old code would already be overwritten and its combat or gate never
        // resumed.
        closeTutorialBoxes();
    }
    // The death mode holds the pump from before its box is shown.
    if (code == "DEATHMODE") setTimerRulesState(false);
    auto shown = openTutorialBox(*step, code, text);
    if (code == "DUELSTARTED1") duelLessonBegun_ = true;
    // True only if the box really opened; a pump paused for a box that never came would have
    // nothing to wake it.
    if (heldStep_ == code && (pausesCombat(code) || code == "DEATHMODE")) {
        if (auto box = heldBox_.lock()) pausePumpWhileShown(box);
    }

    const bool closesGate = code != "DUELWELCOME1" && code != "DUELWELCOME2" &&
                            code != "DUELSTARTED2" && code != "DUELSTARTED3" &&
                            code != "ATTACKINGTOYOU" && code != "REMEMBERENDTURN";
    // The steps excluded above leave the gate as they find it, so the duel stays playable behind
    // their boxes.
    if (closesGate) acceptClicks2 = false;
    // The opening lesson's first boxes let any card through once a drawn card
    // has settled in the hand; every later closed gate holds while its box
    // shows, so only what the step points at can be tapped.
    gateBox_.reset();
    if (closesGate && code != "DUELSTARTED1") gateBox_ = shown;
    // Permission, selection and frame belong together: the closed gate would refuse the tap on a
    // framed card that is not on the list. Without a card nothing is framed.
    auto whitelistHandCard = [this](const CardView& card) {
        if (!card) return;
        allowClickOnCard(card->objectId.value_or(""));
        setSelectedHandUnit(card, true, true);
        markHandCard(card);
    };
    auto lowerPane = [this] {
        if (!isPaneDown) btnPaneMoveClicked();
    };

    if (code == "DUELWELCOME2") {
        // tutorialSkipped sets this back to true.
        allowClickOnDismiss = false;
        markAround("mark1", btnStart.get(), 25, 10, 25, 20);
    } else if (code == "DUELSTARTED1" || code == "DUELSTARTED2") {
        // Life bar 1 is framed first and bar 0 after it, 0 being the index under which the own
        // hand and board are read above.
        const size_t seat = code == "DUELSTARTED1" ? 1 : 0;
        if (seat < playerLifeBar.size())
            markAround("mark1", playerLifeBar[seat].get(), 12, 8, 12, 8);
    } else if (code == "DUELSTARTED3") {
        if (backCardsIns) {
            const Rect pane = backCardsIns->bounds(this);
            // The long frame runs from 8 units above the pane to the bottom of the stage: with the
            // pane at 500 on a stage 600 high and scale 1, it starts at 492 and is 108 high.
            const float top = pane.y - app.scaleVNumber(8);
            addTutorialMark("mark1", pane.x, top, pane.width - app.scaleVNumber(20),
                            app.stageH - top, true);
        }
    } else if (code == "DUELSTARTED4" || code == "INVOKEPOWER2") {
        whitelistHandCard(hand.empty() ? nullptr : hand.front());
    } else if (code == "INVOKECRIATURE") {
        // Accepts only this one code, unlike isWolf, which also takes CRE-WOLF2.
        whitelistHandCard(lastOf(hand, [](const CardView& c) {
            return c && c->isCriature() && c->definitionCode == "CRE-WOLF";
        }));
    } else if (code == "INVOKECREATURE2" || code == "INVOKECREATURE3") {
        whitelistHandCard(wolfInHand);
    } else if (code == "INVOKECRIATUREZOOM") {
        if (btnLupa) btnLupa->setVisible(true);
        lowerPane();
        if (auto wolf = lastOf(board, isWolf)) {
            allowClickOnCard(wolf->objectId.value_or(""));
            markAround("mark2", wolf.get(), 5, 5, 5, 5);
        }
        markAround("mark1", btnLupa.get(), 12, 5, 13, 7);
        // Two marks for two actions: the wolf is framed first, and tutorialOnFramingBoardCard
        // swaps the marks once the card has been framed.
        if (auto mark = childByName("mark1")) mark->setVisible(false);
    } else if (code == "ENDTURN1") {
        // launchTutorialStep has just switched this off and the gate is closed, so without it
        // btnEndTurnClicked would refuse the very press the step asks for.
        allowClickOnEndTurn = true;
        markAround("mark1", btnEndTurn.get(), 15, 0, 10, 20);
    } else if (code == "ATTACK1") {
        lowerPane();
        // A used wolf is passed over, since the step asks the player to attack with the card it
        // frames.
        if (auto wolf = lastOf(board, [](const CardView& c) { return isWolf(c) && !c->isUsed; })) {
            allowClickOnCard(wolf->objectId.value_or(""));
            markAround("mark1", wolf.get(), 5, 5, 5, 5);
        }
    } else if (code == "EXPLAIN_ATTACK_MECH") {
        markCardValue("mark1", lastCardAttaking, 0);
        markCardValue("mark2", lastCardDefending, 0);
    } else if (code == "ATTACKING_DEFENDER") {
        // All four marks stand at once, two on each card. Completing the step has to name all of
        // them, because marks are removed one name at a time.
        markCardValue("mark1", lastCardAttaking, 0);
        markCardValue("mark11", lastCardAttaking, 1);
        markCardValue("mark2", lastCardDefending, 0);
        markCardValue("mark22", lastCardDefending, 1);
    } else if (code == "ATTACKRANGECREATURE") {
        markCardValue("mark1", lastCardAttaking, 2);
    } else if (code == "ATTACKING_NODEFENDER") {
        markCardValue("mark1", lastCardAttaking, 0);
    } else if (code == "DEATHMODE") {
        if (realDeck.size() > 1 && realDeck[1]) {
            const Rect deckRect = realDeck[1]->bounds(this);
            addTutorialMark("mark1", deckRect.x, deckRect.y, deckRect.width, deckRect.height);
        }
    } else if (code == "REMEMBERENDTURN") {
        markAround("mark1", btnEndTurn.get(), 15, 0, 10, 20);
        // Negative margins draw the frame in: at scale 1, an icon 40 by 40 gets a frame 37 by 37.
        markAround("mark2", turnTimeIcon.get(), 1, 0, -4, -3);
    }
    return code;
}

// ----- marks -----

void VHDuelEx::addTutorialMark(const std::string& name, float x, float y, float w, float h,
                               bool longMark) {
    auto mark = parentVorhast->kit().gpuImage(longMark ? "tutorialMarkLange" : "tutorialMark");
    if (!mark) return;
    // Marks are found again by name alone, and no earlier mark of the same name is looked for, so
    // callers remove the old one before reusing its name.
    mark->setName(name);
    mark->setWidth(w);
    mark->setHeight(h);
    mark->setPosition(x, y);
    // A pointer only: the tap goes through to what it points at.
    mark->setTouchable(false);
    addChild(mark);
}

void VHDuelEx::markAround(const std::string& name, const DisplayObject* target, float left,
                          float top, float right, float bottom) {
    if (!target) return;
    // Measured in this screen's coordinates once, at the time of the call; the frame does not
    // follow a target that moves later.
    const Rect r = target->bounds(this);
    auto s = [this](float units) { return parentVorhast->scaleVNumber(units); };
    // The margins are design units and are scaled. At scale 1, a button at 100,200 of 80 by 40
    // with margins 25, 10, 25, 20 gets a frame at 75,190 of 130 by 70.
    addTutorialMark(name, r.x - s(left), r.y - s(top), r.width + s(left + right),
                    r.height + s(top + bottom));
}

void VHDuelEx::markHandCard(const CardView& card) {
    if (!card) return;
    const Rect r = card->bounds(this);
    const float s5 = parentVorhast->scaleVNumber(5);
    // The frame ends exactly at the bottom of the stage, however far the card reaches: on a stage
    // 600 high, a card at 520 gives a top of 515 and a height of 85.
    addTutorialMark("mark1", r.x - s5, r.y - s5, r.width + 2 * s5,
                    parentVorhast->stageH - r.y + s5);
}

void VHDuelEx::markCardValue(const std::string& name, const CardView& card, int which) {
    if (!card) return;
    const Rect r = card->bounds(this);
    auto s = [this](float units) { return parentVorhast->scaleVNumber(units); };
    float x = r.x;
    float y = r.y;
    // The frame is 27 by 25 units. 0 puts it in the card's upper left corner, 1 starts it 58.5
    // units in from the right edge, and 2 moves it 23 units down the left side.
    if (which == 1) x = r.right() - s(58.5f);
    if (which == 2) y = r.y + s(23);
    addTutorialMark(name, x, y, s(27), s(25));
}

void VHDuelEx::removeTutorialMark(std::string_view name) {
    // An absent name is ignored, so a completion may list marks that were never placed.
    if (auto mark = childByName(name)) removeChild(mark);
}

// ----- the combat explanation -----

std::string VHDuelEx::attackingDefenderText() const {
    if (!parentVorhast || !lastCardAttaking || !lastCardDefending) return {};
    const Vorhast& app = *parentVorhast;
    const bool ownAttacks = lastCardAttaking->ownerName == ownNick();
    // The text speaks from the reader's side, so the two cards are sorted by owner rather than by
    // who attacks.
    const VHCardInstanceEx& own = ownAttacks ? *lastCardAttaking : *lastCardDefending;
    const VHCardInstanceEx& opp = ownAttacks ? *lastCardDefending : *lastCardAttaking;
    const int ownAttack = skill(own, "SKILL-C-ATTACK");
    const int oppAttack = skill(opp, "SKILL-C-ATTACK");
    const int ownLife = lifeShown(own);
    const int oppLife = lifeShown(opp);
    const int ownArmour = armour(own);

    std::string text = app.getNlsString("TUT_DUEL_RESULT");
    replaceFirst(text, "%YOUR_ATTACK", std::to_string(ownAttack));
    replaceFirst(text, "%YOUR_DEFENSE", std::to_string(ownLife));
    replaceFirst(text, "%OPP_ATTACK", std::to_string(oppAttack));
    replaceFirst(text, "%OPP_DEFENSE", std::to_string(oppLife));
    // An attack equal to the life is enough: 4 against 4 counts as destroyed.
    const bool oppDestroyed = ownAttack >= oppLife;
    replaceFirst(text, "%1", app.getNlsString(oppDestroyed ? "IS_DESTROYED" : "IS_NOT_DESTROYED"));
    replaceFirst(text, "%2", app.getNlsString(oppDestroyed ? "EQ_H" : "LOWER"));
    const bool ownDestroyed = oppAttack >= static_cast<int64_t>(ownLife) + ownArmour;
    replaceFirst(text, "%3", app.getNlsString(ownDestroyed ? "IS_DESTROYED" : "IS_NOT_DESTROYED"));
    replaceFirst(text, "%4", app.getNlsString(ownDestroyed ? "EQ_H" : "LOWER"));

    const int attackerArmour = armour(*lastCardAttaking);
    const int defenderArmour = armour(*lastCardDefending);
    std::string armourText;
    if (attackerArmour > 0 || defenderArmour > 0) {
        const std::string shown =
            std::to_string(attackerArmour > 0 ? attackerArmour : defenderArmour);
        // Filled as a separate text, because it has a %1 and %2 of its own. With no armour on
        // either card it stays empty, and the marker below is replaced by nothing.
        armourText = app.getNlsString("TUT_ARMOUR_INFO");
        replaceFirst(armourText, "%1", shown);
        replaceFirst(armourText, "%2", shown);
    }
    replaceFirst(text, "%ARMOUR", armourText);

    // From here on only the attacker's blow counts, whichever side it comes from.
    const int hit = ownAttacks ? ownAttack : oppAttack;
    const int life = ownAttacks ? oppLife : ownLife;
    // Strictly greater, since an equal blow leaves no surplus to report: a hit of 7 on a life of 4
    // adds the sentence with 3.
    if (hit > life) {
        std::string sentence = app.getNlsString(ownAttacks ? "TUT_DUEL_RESULT_DECUTED_YOU"
                                                           : "TUT_DUEL_RESULT_DECUTED_OPP");
        replaceFirst(sentence, "%1", std::to_string(hit));
        replaceFirst(sentence, "%2", std::to_string(life));
        // Widened before subtracting, because a large hit and a negative life could overflow an
        // int.
        replaceFirst(sentence, "%3", std::to_string(static_cast<int64_t>(hit) - life));
        text += "\n\n" + sentence;
    } else {
        text = "\n\n" + text;
    }
    return text;
}

// ----- hooks in the other handlers -----

void VHDuelEx::armTutorialStep(const std::string& code) {
    if (code != "INVOKEDEFFECTSCREATURE") removeTutorialMark("mark1");
    closeTutorialBoxes();
    // Stored before the wait starts, because the callback carries no code and reads this member.
    launchTutorialStepDelayedExec = code;
    const auto deck = realDeck.empty() ? nullptr : realDeck[0];
    auto launch = guarded([](VHDuelEx& duel) { duel.launchTutorialStepDelayed(); });
    // A tween on the deck that moves nothing: a screen switch stops it with
    // every other, and the launch goes with it.
    if (deck) {
        duelTween(deck, 2, easing::linear)->onComplete(std::move(launch));
    } else {
        // Same delay for a screen whose deck does not exist.
        duelWait(2, std::move(launch));
    }
}

void VHDuelEx::tutorialOnOwnInvocation(const CardView& card) {
    if (!parentVorhast || !card || parentVorhast->globalPlayerLevel != 1) return;
    if (card->isPower()) {
        // In the first two own turns, playing a power leads on to a creature.
        if (myCurrentTurn == 1) armTutorialStep("INVOKECRIATURE");
        if (myCurrentTurn == 2) armTutorialStep("INVOKECREATURE2");
    } else if (card->isCriature()) {
        // Counts across turns. One creature in the first turn and one in the second make 2 and
        // lead to INVOKECREATURE3; a further one, or a first creature played only in turn 2, leads
        // to ATTACK1.
        ++incokedCreatures;
        if (myCurrentTurn == 1) {
            armTutorialStep("INVOKECRIATUREZOOM");
        } else if (myCurrentTurn == 2) {
            armTutorialStep(incokedCreatures == 2 ? "INVOKECREATURE3" : "ATTACK1");
        } else if (myCurrentTurn >= 3) {
            // From the third turn on these explain special creatures. runGuidedStep shows each of
            // them once, so playing another such creature opens no second box.
            if (card->hasSkill("SKILL-C-RANGE")) armTutorialStep("INVOKEDRANGECREATURE");
            if (card->definitionCode == "CRE-WOLFSHEPHERD")
                armTutorialStep("INVOKEDEFFECTSCREATURE");
        }
    }
}

void VHDuelEx::tutorialOnFramingBoardCard() {
    if (activeTutorialStep != "INVOKECRIATUREZOOM") return;
    if (auto mark = childByName("mark1")) mark->setVisible(true);
    if (auto mark = childByName("mark2")) mark->setVisible(false);
}

void VHDuelEx::tutorialOnMagnifier() {
    if (activeTutorialStep != "INVOKECRIATUREZOOM") return;
    closeTutorialBoxes();
    for (const char* name : {"mark1", "mark2"}) {
        // Only hidden here: the step is still active, and its completion in tutorialOnZoomClosed
        // removes them.
        if (auto mark = childByName(name)) mark->setVisible(false);
    }
}

void VHDuelEx::tutorialOnZoomClosed() {
    if (activeTutorialStep != "INVOKECRIATUREZOOM") return;
    // Completed first, so that its marks and box are cleared before the next step places its own
    // under the same names.
    tutorialStepDone("INVOKECRIATUREZOOM");
    launchTutorialStep("TUT_ZOOM_INFO");
}

void VHDuelEx::tutorialOnOwnAttack() {
    if (!activeTutorialStep) return;
    // An attack clears the box of whichever step is active, but only ATTACK1 counts as completed
    // by it.
    removeTutorialMark("mark1");
    closeTutorialBoxes();
    if (activeTutorialStep == "ATTACK1") tutorialStepDone("ATTACK1");
}

bool VHDuelEx::tutorialOnOpponentAttackArrived() {
    if (!parentVorhast || isObserver || parentVorhast->globalPlayerLevel != 1 ||
        opened("ATTACKINGTOYOU")) {
        return false;
    }
    // Returns true once the step has been asked for, whether or not a box came up.
    launchTutorialStep("ATTACKINGTOYOU");
    return true;
}

void VHDuelEx::tutorialOnDefenceAnswered() {
    if (activeTutorialStep == "ATTACKINGTOYOU") tutorialStepDone("ATTACKINGTOYOU");
}

bool VHDuelEx::tutorialPausesCombat() {
    // The first test lets a combat through that resumeTutorialCombat has just set going again.
    if (!parentVorhast || avoidTutoPartDefenseMove || parentVorhast->globalPlayerLevel != 1 ||
        isTutorialSkipped() || isObserver || !isDuelOwner || !lastCardAttaking) {
        return false;
    }
    const char* code = nullptr;
    if (lastCardDefending) {
        const int shown = VHTutorialMsg::isStepDone("ATTACKING_DEFENDER");
        // A count of 0 shows the explanation, which leads to the result by itself; at 1 or 2 the
        // result alone is shown, and from 3 on the combat runs without a pause.
        if (shown < 3) code = shown == 0 ? "EXPLAIN_ATTACK_MECH" : "ATTACKING_DEFENDER";
    } else if (lastCardAttaking->hasSkill("SKILL-C-RANGE")) {
        if (!opened("ATTACKRANGECREATURE")) code = "ATTACKRANGECREATURE";
    } else if (!opened("ATTACKING_NODEFENDER")) {
        code = "ATTACKING_NODEFENDER";
    }
    if (!code) return false;
    launchTutorialStep(code);
    // Only a box on screen can resume the combat; without one it goes on.
    return pausesCombat(heldStep_);
}

void VHDuelEx::tutorialOnCombatEnd() {
    if (!parentVorhast || !isMyTurn()) return;
    if (atttacksDone == 1) launchTutorialStep("FIRSTATTACKDONE");
    if (parentVorhast->globalPlayerLevel != 1 || myCurrentTurn < 2) return;
    const CardList board = playerCards.empty() ? CardList{} : playerCards[0];
    // An empty board also passes, so a player with nothing left to attack with is reminded too.
    if (std::all_of(board.begin(), board.end(),
                    [](const CardView& c) { return !c || c->isUsed; })) {
        launchTutorialStep("REMEMBERENDTURN");
    }
}

}  // namespace vh

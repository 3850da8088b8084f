/*
 * Sends the training camp's learn, promotion and reallocation requests and applies the answers.
 * One action runs at a time: startAction raises acting_ and starts the reply wait, endAction
 * undoes both, and busy() turns away new taps meanwhile. An answer that finds its action or
 * reallocation step no longer running is dropped. Learning and promotion carry an Action taken at
 * the tap, so their answers don't depend on which row is chosen by then. Reallocation moves
 * through AskingCost, Question and Resetting, and returns to None on refusal, cancellation,
 * lateness or success.
 */
#include <limits>

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/SkillRequests.h"
#include "screens/progress/VHSkillSlot.h"
#include "screens/progress/VHSkills.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

std::string learningText(const Vorhast& app) {
    std::string text = app.getNlsString("LEARNING");
    text.append("...");
    return text;
}

// The message of a refusal: the text of the screen's key for its code.
std::string refusal(const Vorhast& app, const APIPackage& p) {
    // An error of "ABC" looks up "VHSkills.ABC"; with no error parameter the key is the bare
    // prefix.
    std::string key = "VHSkills.";
    key.append(p.getParam("error").value_or(""));
    return app.getNlsString(key);
}

}  // namespace

bool VHSkills::busy() const {
    // While the reallocation question is open no request is running and acting_ is false, so
    // reset_ alone keeps the other buttons blocked.
    return acting_ || reset_ != Reset::None;
}

void VHSkills::startAction(const std::string& rule) {
    acting_ = true;
    actingRule_ = rule;
    wait_ = replyWait(parentVorhast->timers(), self<VHSkills>(), &VHSkills::actionLate);
}

void VHSkills::endAction() {
    acting_ = false;
    wait_.reset();
}

void VHSkills::actionLate() {
    if (!acting_ || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    parts::dropSilentServer(app, weak_from_this(), actingRule_);
    endAction();
    // Only the Resetting step has opened the wait box; a late cost, learn or promotion has none to
    // close. This must be read before reset_ is cleared.
    if (reset_ == Reset::Resetting) closeDialogWait();
    reset_ = Reset::None;
    // The row can be chosen again to try once more.
    if (panel() == Panel::Loading) placePanel(Panel::Empty);
    lastSlotZoomed.reset();
    showDialogInfo(app.getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

// ----- learning

void VHSkills::btnLearnSkillClicked() {
    if (!parentVorhast || busy() || panel() != Panel::LearnOffer) return;
    auto row = lastSlotZoomed.lock();
    // The row chosen last may have gone with a rebuilt list, so it has to be in the shown one
    // still.
    if (!shownInList(row)) return;
    const auto params = parts::learnSkillParams(row->skillCode);
    if (!params) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    // Taken before the request leaves: lastLearnCost and choice_ can change while the answer is on
    // its way.
    const Action action{row, row->skillCode, lastLearnCost, 0, choice_};
    startAction("player.learnskill");
    app.ask("player.learnskill", *params, self<VHSkills>(),
            [action](VHSkills& s, const APIPackage& p) { s.learnAnswered(p, action); });
    showLoadingState(learningText(app));
}

void VHSkills::learnAnswered(const APIPackage& p, const Action& action) {
    if (!acting_ || !parentVorhast) return;
    endAction();
    Vorhast& app = *parentVorhast;
    // False once another row was chosen or a list was built since the tap; the panel then belongs
    // to that newer choice and is left alone.
    const bool current = action.choice == choice_;
    if (!p.rc()) {
        std::string text = refusal(app, p);
        if (p.getParam("error") == "ERROR_NOT_ENOUGHT_DEPENDENCES") {
            // Each required skill code is turned into its display name through the key code +
            // "_mname", and the joined names fill the %1 of the refusal text.
            const std::string names = skills::requiredNames(p.getParam("required").value_or(""),
                                                            [&app](std::string_view code) {
                                                                std::string key(code);
                                                                key.append("_mname");
                                                                return app.getNlsString(key);
                                                            });
            parts::replaceFirst(text, "%1", names);
        }
        if (current) placePanel(Panel::Empty);
        showDialogInfo(text);
        return;
    }
    // The points are spent whatever is on show now, so this comes before the check of current.
    app.globalReplies().learnPointsSpent(action.cost);
    writePoints();
    auto row = action.row.lock();
    // If the list was rebuilt during the wait, the old row is no longer shown; the row with the
    // same code takes the mark instead.
    if (!shownInList(row)) row = getSkillByCode(action.code);
    std::optional<std::string> id;
    // The id is later written straight into the promotion request's text, so only a plain token is
    // kept.
    if (const auto given = p.getParam("skillid"); given && isPlainToken(*given)) id = given;
    if (row) {
        row->isLearned = true;
        if (id) row->skillId = id;
    }
    showMagicEvent(action.code, 0);
    if (!current) return;
    // Without an id there is nothing to ask information for, so the panel is emptied instead of
    // being left loading.
    if (isSimpleMode || !id) {
        placePanel(Panel::Empty);
    } else {
        showLoadingState(learningText(app));
        askInfo(*id);
    }
}

// ----- promotion

void VHSkills::promote(int steps) {
    if (!parentVorhast || busy() || panel() != Panel::PromotionOffer) return;
    auto row = lastSlotZoomed.lock();
    if (!shownInList(row) || !row->skillId || !isPlainToken(*row->skillId)) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    lastSlotToCommit = row;
    // lastSelectedCost is the price of one step: at 30 points, a raise by 5 asks for 150.
    lastCommitCost = lastSelectedCost * steps;
    lastCommitIncreaseValue = steps;
    const Action action{row, row->skillCode, lastCommitCost, steps, choice_};
    startAction("skill.promoteplayerskill");
    app.ask("skill.promoteplayerskill",
            "id=" + *row->skillId + "&xp=" + std::to_string(lastCommitCost), self<VHSkills>(),
            [action](VHSkills& s, const APIPackage& p) { s.promoteAnswered(p, action); });
    showLoadingState(learningText(app));
}

void VHSkills::promoteAnswered(const APIPackage& p, const Action& action) {
    if (!acting_ || !parentVorhast) return;
    endAction();
    Vorhast& app = *parentVorhast;
    const bool current = action.choice == choice_;
    auto row = action.row.lock();
    // The offer is asked for again either way, for the row it was made for.
    if (current && row && row->skillId) askInfo(*row->skillId);
    if (!p.rc()) {
        showDialogInfo(refusal(app, p));
        return;
    }
    app.globalReplies().learnPointsSpent(action.cost);
    writePoints();
    showMagicEvent(action.code, action.steps);
}

// ----- reallocation

void VHSkills::btnResetClicked() {
    if (!parentVorhast || busy()) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    reset_ = Reset::AskingCost;
    startAction("player.resetplayercost");
    app.ask("player.resetplayercost", "", self<VHSkills>(),
            [](VHSkills& s, const APIPackage& p) { s.resetCostArrived(p); });
}

void VHSkills::resetCostArrived(const APIPackage& p) {
    // Over the question already open, or the wait box, a second cost would
    // lead to a second reallocation.
    if (reset_ != Reset::AskingCost || !parentVorhast) return;
    endAction();
    Vorhast& app = *parentVorhast;
    const auto cost = skills::countOf(p.getParam("cost"));
    // A cost that is missing or unreadable ends the reallocation like a refusal, as the question
    // can't be asked without its number.
    if (!p.rc() || !cost) {
        reset_ = Reset::None;
        if (p.getParam("error")) {
            showDialogInfo(refusal(app, p));
        } else {
            showDialogInfo(std::nullopt);
        }
        return;
    }
    reset_ = Reset::Question;
    std::string question = app.getNlsString("MSG_RESET_PLAYER_ASK");
    parts::replaceFirst(question, "%1", std::to_string(*cost));
    showDialogOption(question);
}

void VHSkills::dialogOptionClosed(bool confirmed) {
    VHScreen::dialogOptionClosed(confirmed);
    // Only the answer to the reallocation question goes on from here; another option dialog finds
    // reset_ in a different state.
    if (reset_ != Reset::Question || !parentVorhast) return;
    if (!confirmed) {
        reset_ = Reset::None;
        return;
    }
    Vorhast& app = *parentVorhast;
    reset_ = Reset::Resetting;
    startAction("player.resetplayer");
    app.ask("player.resetplayer", "", self<VHSkills>(),
            [](VHSkills& s, const APIPackage& p) { s.resetAnswered(p); });
    std::string text = app.getNlsString("RESETING_PLAYER");
    text.append("...");
    showDialogWait(text, true);
}

void VHSkills::resetAnswered(const APIPackage& p) {
    if (reset_ != Reset::Resetting || !parentVorhast) return;
    endAction();
    reset_ = Reset::None;
    closeDialogWait();
    Vorhast& app = *parentVorhast;
    if (!p.rc()) {
        showDialogInfo(refusal(app, p));
        return;
    }
    if (const auto points = skills::countOf(p.getParam("learn_points"))) {
        app.globalReplies().learnPointsAre(*points);
    }
    // The transition replaces this screen with a fresh one, which may release it; the held pointer
    // keeps it alive until the method returns.
    auto keep = self();
    app.transitionTo("VHSkills", "VHSkills");
}

}  // namespace vh

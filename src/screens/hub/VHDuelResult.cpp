/*
 * Fills a box laid over a finished duel with what the server says of it, and acts on the outcome.
 * build places labels that later steps find again by name; fetchResults asks for the results,
 * resultsArrived writes them, reports quest and tournament outcomes and asks for the player's
 * record, and levelArrived completes the last line. OK goes through leave, at once or, when the
 * results are still due, after their answer or a time limit. The level noted in fetchResults is
 * what levelArrived measures a rise against.
 */
#include "screens/hub/VHDuelResult.h"

#include <cstdint>

#include "core/DuelScreen.h"
#include "core/OwnerCallback.h"
#include "core/Vorhast.h"
#include "platform/classic/ClassicEffects.h"
#include "screens/common/Openers.h"
#include "screens/common/ScreenParts.h"
#include "screens/hub/VHRooms.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

constexpr float kBoxW = 300;
constexpr float kBoxH = 210;

}  // namespace

void VHDuelResult::startAnim() {
    if (!parentVorhast) return;
    setName("VHDuelResult");
    build();
}

void VHDuelResult::build() {
    Vorhast& app = *parentVorhast;
    parts::centreDialog(app, *this, kBoxW, kBoxH);
    app.placePicture(*this, "dialogBackBig",
                     {.name = "background", .width = kBoxW, .height = kBoxH});
    app.placePicture(
        *this, "dialogHeaderMed",
        {.name = "titleBack", .x = (kBoxW - 260) / 2, .y = -20, .width = 260, .height = 40});
    parts::label(app, *this, app.normalCenterFormat, app.getNlsString("DUEL_SUMMARY"),
                 {.name = "titleLabel", .x = (kBoxW - 260) / 2, .y = -11, .width = 260});
    parts::label(app, *this, app.bigCenterFormat, "",
                 {.name = "resultLabel", .x = 10, .y = 26, .width = kBoxW - 20, .color = 0x000000});
    parts::label(app, *this, app.mediumCenterFormat, app.getNlsString("LOADING") + "...",
                 {.name = "earnedLabel", .x = 10, .y = 70, .width = kBoxW - 20, .color = 0x000000});
    parts::label(app, *this, app.mediumCenterFormat, "",
                 {.name = "rewardsLabel",
                  .x = 10,
                  .y = 90,
                  .width = kBoxW - 20,
                  .height = 40,
                  .color = 0x000000,
                  .wrap = true});
    auto level = parts::label(
        app, *this, app.normalCenterFormat, "",
        {.name = "levelLabel", .x = 10, .y = 134, .width = kBoxW - 20, .color = 0x000000});
    // Hidden until levelArrived knows whether to show a new level or the XP still needed.
    level->setVisible(false);
    auto ok = app.placeButton(
        *this, "btnSubmitImgNormal", "btnSubmitImgMo",
        {.name = "btnSubmit", .x = (kBoxW - 45) / 2, .y = kBoxH - 50, .width = 45, .height = 45});
    parts::onClick(*ok, self<VHDuelResult>(), [](VHDuelResult& r) { r.btnSubmitClicked(); });
}

void VHDuelResult::setLabel(const char* name, const std::string& text) {
    if (auto l = std::dynamic_pointer_cast<KitLabel>(childByName(name))) l->setText(text);
}

void VHDuelResult::fetchResults(const std::weak_ptr<DuelScreen>& duel, const std::string& duelId) {
    // Stored before asking: resultsArrived needs the duel to tell a player from a watcher, and
    // leave needs it to return there.
    parentDuel = duel;
    fetchResults(duelId);
}

void VHDuelResult::fetchResults(const std::string& duelId) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.ask("duel.getduelresultsext",
            "id=" + withoutRequestSeparators(duelId) +
                "&nick=" + withoutRequestSeparators(app.globalPlayer.value_or("")),
            self<VHDuelResult>(), [](VHDuelResult& s, const APIPackage& p) {
                // The first answer counts, failed or not: resultsAnswered_ frees OK from waiting,
                // and an OK already pressed is carried out here. A failed answer leaves the
                // LOADING text in place.
                if (s.resultsAnswered_) return;
                s.resultsAnswered_ = true;
                if (p.rc()) s.resultsArrived(p);
                if (s.leaveWait_) s.leave();
            });
    previousLevel = app.globalPlayerLevel;
}

void VHDuelResult::resultsArrived(const APIPackage& p) {
    Vorhast& app = *parentVorhast;
    auto duel = parentDuel.lock();
    // A watcher, or a box whose duel is gone, must not move the player's tournament.
    const bool seated = duel && !duel->watching();
    const bool inTournament = duel && duel->tournamentMatch().has_value();
    setLabel("earnedLabel", "- " + app.getNlsString("YOU_EARNED") + " -");
    setLabel("rewardsLabel", "XP: " + p.getParam("won_xp").value_or("") + " \n" +
                                 app.getNlsString("GOLD_COINS") + ": " +
                                 p.getParam("won_gold").value_or(""));
    // Tested before iswinner, so a cancelled duel is taken neither for a win nor for a defeat. For
    // a seated tournament player it ends the duel but announces no round.
    if (p.getParam("final_state") == "0" || p.getParam("vh_team_winner") == "696969") {
        setLabel("resultLabel", app.getNlsString("CANCELLED_D") + "!");
        if (seated && inTournament) app.globalReplies().ownTournamentDuelEnded();
    } else if (p.getParam("iswinner") == "0") {
        app.playMusic(Vorhast::AMBIENT_L);
        setLabel("resultLabel", app.getNlsString("DEFEAT") + "!");
        if (seated && inTournament) {
            app.globalReplies().ownTournamentDuelEnded();
            announceRoundToBracket(false);
        }
    } else {
        if (DuelScreen::campaignHeroQuest) reportQuest(*DuelScreen::campaignHeroQuest.get());
        app.playMusic(Vorhast::AMBIENT_W);
        setLabel("resultLabel", app.getNlsString("VICTORY") + "!");
        if (seated && inTournament) announceRoundToBracket(true);
    }
    xp4NextLevel = p.getParam("xptolevelup").value_or("0");
    // The duel asks about the opponent too; only the own record tells the
    // level reached.
    app.ask("player.getplayerinfo", "", self<VHDuelResult>(),
            [](VHDuelResult& s, const APIPackage& info) {
                if (s.parentVorhast && info.getParam("nick") == s.parentVorhast->globalPlayer)
                    s.levelArrived();
            });
}

// Sends one to three reports: the quest itself, a LIFE1 bonus for at least half the life left and
// LIFE2 for all of it. With a maximum of 25, a final life of 13 gives 26 >= 25 and earns LIFE1, 12
// gives 24 and does not, and 25 earns both.
void VHDuelResult::reportQuest(const std::string& quest) {
    Vorhast& app = *parentVorhast;
    const std::string code = "quest_code=" + withoutRequestSeparators(quest);
    app.sendRequest("player.addquestdone", code, {weak_from_this(), "quest"});
    // Without a known maximum no life left can earn a bonus.
    const int maxLife = DuelScreen::myMaxLife;
    const int finalLife = DuelScreen::finalLife;
    if (maxLife <= 0) return;
    // Widened: a life read from the server may be as large as an int holds.
    if (2 * static_cast<int64_t>(finalLife) >= maxLife) {
        app.sendRequest("player.addquestdone", code + "-LIFE1", {weak_from_this(), "quest"});
    }
    if (finalLife == maxLife) {
        app.sendRequest("player.addquestdone", code + "-LIFE2", {weak_from_this(), "quest"});
    }
}

void VHDuelResult::levelArrived() {
    Vorhast& app = *parentVorhast;
    auto level = std::dynamic_pointer_cast<KitLabel>(childByName("levelLabel"));
    if (!level) return;
    // A level noted as 4 and now 5 shows NEW_LEVEL in red; still 4 shows the XP left, taken from
    // the results.
    if (app.globalPlayerLevel > previousLevel) {
        app.playSound("levelUp");
        std::string text = app.getNlsString("NEW_LEVEL");
        parts::replaceFirst(text, "%1", std::to_string(app.globalPlayerLevel));
        level->setText(text);
        level->setColor(0xC80000);
        if (auto* effects = dynamic_cast<ClassicEffects*>(level.get())) {
            effects->setDropShadow(app.filterDefaultShadow);
        }
        // Reaching level 2 is remembered for leave, which passes it to the duel.
        if (app.globalPlayerLevel == 2) followTutorial = true;
    } else {
        std::string text = app.getNlsString("NEXT_LEVEL");
        parts::replaceFirst(text, "%1", xp4NextLevel);
        level->setText(text);
        level->setColor(0x000000);
    }
    level->setVisible(true);
}

void VHDuelResult::btnSubmitClicked() {
    // A set leaveWait_ means OK was pressed already; further presses do nothing.
    if (!parentVorhast || leaveWait_) return;
    parentVorhast->playSound("btnPressed");
    // The results report a won campaign step and take the player out of a
    // lost tournament; the duel's leaving forgets what they need, and the
    // next screen would take their answer.
    if (!resultsAnswered_ && !parentDuel.expired()) {
        // Fires once after 10 seconds; an answer before that leaves through the callback in
        // fetchResults instead.
        leaveWait_ = std::make_unique<Timer>(parentVorhast->timers(), kResultsWaitMs, 1);
        leaveWait_->onTick([this] {
            if (parentVorhast && !isUnloaded) leave();
        });
        leaveWait_->start();
        return;
    }
    leave();
}

void VHDuelResult::leave() {
    // Stopped first, so that a limit still running cannot leave a second time after the answer
    // has.
    if (leaveWait_) leaveWait_->stop();
    VHRooms::PARAM_showDuels = false;
    // The duel may drop this box inside resultsClosed; keep lets the call finish on a living
    // object.
    auto keep = self();
    const bool follow = followTutorial;
    // The callback gets a plain ScreenBase, so the duel is locked again by its own type to reach
    // resultsClosed.
    callOwner(std::weak_ptr<ScreenBase>(parentDuel.lock()), [this, follow](ScreenBase&) {
        if (auto duel = parentDuel.lock()) duel->resultsClosed(follow);
    });
}

}  // namespace vh

/*
 * Applies server packages to the client's shared state: the player record, the friend list, the
 * current tournament and the chat panels. handle picks one branch by the package's rule, and its
 * result decides whether the active listener gets the package too. The public methods below it are
 * called with the outcome of a screen's own request and change the same state. Player fields are
 * written inside apply, so the values of one package go in together. Tournament events and player
 * data are first matched against the client's own match id or player name.
 */
#include "core/GlobalReplies.h"

#include <array>
#include <optional>
#include <string_view>

#include "core/ChatPanels.h"
#include "core/DuelScreen.h"
#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "platform/runtime/Guarded.h"
#include "utils/RequestText.h"
#include "utils/TextNumbers.h"

namespace vh {

namespace {

constexpr std::string_view kBanActive = "BAN_ERROR_BAN_ACTIVE";

// The chat rules both panels hear; the first three reach the listener too
// (the duel list, the tournament list, the campaign and the conquest map
// act on them).
constexpr std::array<std::string_view, 18> kChatRules = {
    "duel.join",
    "duel.createduel",
    "cityroom.switchprincipalroom",
    "cityroom.playersaid",
    "duel.evt.playersaid",
    "cityroom.getcityroomplayers",
    "cityroom.playerstatechanged",
    "cityroom.playerjoined",
    "cityroom.playerleft",
    "security.addban",
    "player.silenceplayer",
    "player.unsilenceplayer",
    "cityroom.say",
    "security.removeban",
    "cityroom.challengereceived",
    "cityroom.whisper",
    "cityroom.playerwhispered",
    "cityroom.clanplayersaid",
};
// Compared with the index in kChatRules: entries 0 to 2 go on to the listener, 3 to 17 stop here.
// The order of that array is therefore part of the behaviour, and a new rule put among the first
// three shifts another one out.
constexpr size_t kChatRulesPassedOn = 3;

// Operator colours in the chat panel: plain broadcasts and those naming a
// construction.
constexpr uint32_t kBroadcastColour = 0x3A3EEF;
constexpr uint32_t kConstructionBroadcastColour = 0x8E1414;

// An absent parameter reads as 0, so callers for whom absent and 0 differ ask hasParam first.
int intParam(const APIPackage& p, std::string_view key) {
    auto v = p.getParam(key);
    return v ? textToIntTruncated(*v) : 0;
}

// "DEFAULT," and the list, or the field unchanged without one.
void ownedList(const APIPackage& p, std::string_view key, std::string& field) {
    // "A,B" is stored as "DEFAULT,A,B".
    if (auto v = p.getParam(key)) field = "DEFAULT," + *v;
}

}  // namespace

GlobalReplies::GlobalReplies(Vorhast& app) : app_(app) {}

bool GlobalReplies::handle(const APIPackage& p) {
    // A package without a rule gets the empty string, matches no branch below and goes on to the
    // listener.
    const std::string rule = p.rule().value_or("");
    // The answers to the logins show the ban themselves.
    if (p.getParam("error") == kBanActive && rule != "login" && rule != "rlogin") {
        // This test stands ahead of the rule chain, so a package carrying the ban error has none
        // of its rule's usual effects.
        app_.resetToInitalStatus();
        return false;
    }
    if (rule == "player.getplayerinfo") {
        refreshOwnPlayer(p);
    } else if (rule == "top.rgetmypos") {
        rankingPosition(p);
    } else if (rule == "quest.questdone") {
        app_.player().apply([](PlayerRecord& r) { r.globalHasQuestDone = true; });
        return false;
    } else if (rule == "match.evt.gotoduel") {
        moveIntoTournamentDuel(p);
    } else if (rule == "player.getforbidenskills") {
        forbiddenSkills(p);
        return false;
    } else if (rule == "player.getfriends") {
        friends(p);
    } else if (rule == "world.sendvorhastmsg") {
        operatorBroadcast(p);
        return false;
    } else if (rule == "match.evt.beginmatch") {
        // For the tournament events the match check guards only the effect; the package reaches
        // the listener even when it concerns another match.
        if (isOwnTournament(p)) app_.tournament().begin();
    } else if (rule == "match.evt.calculatinground") {
        if (isOwnTournament(p)) app_.tournament().reachRound(p.getParam("round"));
    } else if (rule == "match.evt.cancelmatch" || rule == "match.evt.end.matchended") {
        if (isOwnTournament(p)) endOwnTournament();
    } else if (rule == "player.getplayerliveevents") {
        liveEvents(p);
    } else if (rule == "player.refreshliveeveents") {
        // The notice carries no state of its own. It triggers a request whose answer comes back
        // through the branch above.
        app_.sendRequest("player.getplayerliveevents", "hasattacks=1");
        return false;
    } else {
        for (size_t i = 0; i < kChatRules.size(); ++i) {
            if (rule != kChatRules[i]) continue;
            chatHandOver(p, rule);
            // The first match ends the search; a rule found nowhere in the table falls through to
            // the final return.
            return i < kChatRulesPassedOn;
        }
    }
    return true;
}

void GlobalReplies::refreshOwnPlayer(const APIPackage& p) {
    // Information about other players changes nothing here.
    if (!app_.globalPlayer || p.getParam("nick") != app_.globalPlayer) return;
    const int64_t now = app_.clock().nowMs();
    // Numbers missing from the answer become 0 and missing texts become empty, while the lists of
    // boards and card backs keep their former value. A partial answer therefore overwrites more
    // than it names.
    app_.player().apply([&](PlayerRecord& r) {
        r.globalPlayerLevel = intParam(p, "level");
        r.globalPlayerGold = intParam(p, "gold");
        r.globalPlayerLearnPoints = intParam(p, "learn_points");
        r.globalBoard = p.getParam("active_board").value_or("");
        r.globalCardBack = p.getParam("active_cardback").value_or("");
        r.globalAlchemyPoints = intParam(p, "alchemy_points");
        ownedList(p, "boards", r.globalPlayerBoards);
        ownedList(p, "cardbacks", r.globalPlayerCardBacks);
        // Id, name and role change together, so the record never pairs the role of one kingdom
        // with the id of another.
        if (auto id = p.getParam("clan_id")) {
            r.globalKingdomId = id;
            r.globalKingdomName = p.getParam("clan");
            r.globalKingdomRole = intParam(p, "clan_role");
        } else {
            // The player has left or lost the kingdom.
            r.globalKingdomId.reset();
            r.globalKingdomName.reset();
            r.globalKingdomRole = 0;
        }
        if (p.hasParam("time_to_revive")) {
            // The revive countdown starts now.
            r.deathRefresed = now;
            // The remaining seconds mean something only together with the time stored beside them;
            // both are set or cleared as a pair.
            r.deathSecondToRevive = intParam(p, "time_to_revive");
        } else {
            r.deathRefresed.reset();
            r.deathSecondToRevive = 0;
        }
    });
}

void GlobalReplies::rankingPosition(const APIPackage& p) {
    if (!p.rc() || !app_.globalPlayer || p.getParam("player") != app_.globalPlayer) return;
    const auto code = p.getParam("top_code");
    // "GLOBAL" feeds the season position and "GLOBAL_T" the total one. Any other ranking code
    // leaves both untouched.
    if (code != "GLOBAL" && code != "GLOBAL_T") return;
    app_.player().apply([&](PlayerRecord& r) {
        if (code == "GLOBAL") {
            r.globalSeasonTop = p.getParam("pos").value_or("");
            r.globalSeasonTopPoints = intParam(p, "points");
        } else {
            r.globalTotalTop = p.getParam("pos").value_or("");
            r.globalTotalTopPoints = intParam(p, "points");
        }
    });
}

void GlobalReplies::forbiddenSkills(const APIPackage& p) {
    app_.player().apply([&](PlayerRecord& r) {
        // Entries of earlier answers stay.
        auto& skills = r.globalForbidenSkills;
        // The map is made on the first answer, even one without rows, so an empty map differs from
        // never having been told.
        if (!skills) skills.emplace();
        for (int i = 0; i < p.getRowCnt(); ++i) {
            const auto* row = p.getRow(i);
            // The first column is the key; a skill sent twice just sets the same entry again.
            if (row && !row->empty()) (*skills)[std::string((*row)[0])] = '1';
        }
    });
}

void GlobalReplies::worldLoginAccepted(const APIPackage& p) {
    app_.player().apply([&](PlayerRecord& r) {
        // The flag is only ever raised here; a login without the notice does not lower it.
        if (p.hasParam("playerresetted")) r.globalHasBeenReseted = true;
        r.globalLastRoom = p.getParam("room_code").value_or("");
        r.globalPlayerProfession = p.getParam("profession").value_or("");
    });
    auto match = p.getParam("matchid");
    // A login without a match id also clears a tournament remembered from before.
    if (!match) {
        app_.unsetTournamentId();
        return;
    }
    const bool siege = p.getParam("issiege") == "1";
    // Only "0" means the match is still to start: it gets the minutes left and no round. Any other
    // value, or none, counts as running, with 0 minutes and the round, which is empty if not sent.
    if (p.getParam("running") == "0") {
        app_.setTournamentId(*match, false,
                             textToIntTruncated(p.getParam("timetostart").value_or("")),
                             std::nullopt, siege);
    } else {
        app_.setTournamentId(*match, true, 0, p.getParam("round").value_or(""), siege);
    }
}

void GlobalReplies::tournamentJoined(std::string matchId, int minutesToStart, bool isSiege) {
    app_.setTournamentId(std::move(matchId), false, minutesToStart, std::nullopt, isSiege);
}

void GlobalReplies::ownTournamentDuelEnded() {
    app_.unsetTournamentId();
}

void GlobalReplies::learnPointsSpent(int cost) {
    // A local correction: 10 points less a cost of 3 shows 7 at once. The next information about
    // the own player replaces the figure.
    app_.player().apply([cost](PlayerRecord& r) { r.globalPlayerLearnPoints -= cost; });
}

void GlobalReplies::learnPointsAre(int points) {
    app_.player().apply([points](PlayerRecord& r) { r.globalPlayerLearnPoints = points; });
}

void GlobalReplies::kingdomFounded(const std::string& kingdomId) {
    app_.player().apply([&](PlayerRecord& r) {
        // The role is set whatever the id looks like; if the id is refused, the one held before
        // stays.
        r.globalKingdomRole = 32;
        if (isPlainToken(kingdomId)) r.globalKingdomId = kingdomId;
    });
}

void GlobalReplies::friends(const APIPackage& p) {
    FriendList::Nicks list;
    // The list is built from nothing and replaces the old one whole, so friends missing from the
    // answer disappear and an answer without rows empties it. Forbidden skills, by contrast,
    // accumulate.
    for (int i = 0; i < p.getRowCnt(); ++i) {
        const auto* row = p.getRow(i);
        if (!row || row->empty()) continue;
        std::string nick((*row)[0]);
        list[nick] = nick;
    }
    app_.friends().replace(std::move(list));
}

void GlobalReplies::moveIntoTournamentDuel(const APIPackage& p) {
    // A duel id that is no plain token would go into every request of the
    // duel: the move is dropped and the player stays where they are.
    const auto duelId = p.getParam("duelid");
    if (!duelId || !isPlainToken(*duelId)) return;
    app_.playSound("matchDuel");
    // The running duel is looked up and told to leave before unloadAllScreens, while it is still
    // among the screens.
    if (auto running =
            std::dynamic_pointer_cast<DuelScreen>(app_.getPreviousVHScreenEx("VHDuelEx"))) {
        // The duel being left queues nothing more and goes without a word.
        running->doProcessRules = false;
        runGuarded([&] { running->abortSilently(); });
    }
    // The chat panels and the chat balloon stay.
    app_.unloadAllScreens();
    app_.player().apply(
        [&](PlayerRecord& r) { r.globalLastRoom = p.getParam("room").value_or(""); });
    // Set ahead of the transition, so the new duel already finds it when it starts.
    DuelScreen::comesFromMatch = true;
    // The duel asks the server for itself by id as it starts, so it has the
    // id before that.
    app_.transitionToEx(std::nullopt, "VHDuelEx", true, [&](ScreenBase& s) {
        if (auto duel = dynamic_cast<DuelScreen*>(&s)) duel->duelId = duelId;
    });
}

bool GlobalReplies::isOwnTournament(const APIPackage& p) const {
    // The first test must stay first, since the tournament is dereferenced only when there is one.
    return app_.hasTournamentId() && p.getParam("matchid") == app_.tournament()->id;
}

void GlobalReplies::endOwnTournament() {
    app_.unloadPreviousVHScreen("VHMatchPop");
    app_.unsetTournamentId();
}

void GlobalReplies::liveEvents(const APIPackage& p) {
    if (!p.hasParam("isonlyattacks")) return;
    app_.player().apply([&](PlayerRecord& r) {
        // Presence counts, not the value, and absence clears the flag. Answers without the
        // isonlyattacks marker leave both flags alone.
        r.hasActiveAttacks = p.hasParam("hasattacks");
        r.hasActiveAttacksOthers = p.hasParam("hasattacksothers");
    });
}

// Every filter present must pass. The level limits are inclusive: levelmin 10 with levelmax 20
// admits levels 10 and 20 but not 9 or 21. A player without a kingdom fails any kingdom filter.
bool GlobalReplies::broadcastIsForThisPlayer(const APIPackage& p) const {
    if (p.getParam("locale") != VHLocale::currentLanguage) return false;
    const int level = app_.globalPlayerLevel;
    if (p.hasParam("levelmax") && level > intParam(p, "levelmax")) return false;
    if (p.hasParam("levelmin") && level < intParam(p, "levelmin")) return false;
    if (auto kingdom = p.getParam("clan_id_filter")) {
        if (!app_.globalKingdomId || *app_.globalKingdomId != *kingdom) return false;
    }
    return true;
}

void GlobalReplies::operatorBroadcast(const APIPackage& p) {
    if (!broadcastIsForThisPlayer(p)) return;
    std::string line = p.getParam("msg").value_or("");
    const auto construction = p.getParam("replaceconstruction");
    if (construction) {
        auto record = app_.constructions().getConstructionLocalInfo(*construction);
        // A construction the table does not know says nothing to the player.
        if (!record || record->size() < 4) return;
        // The fourth record entry is a text key, hence the size check above. If it reads "Castle"
        // and the construction's own text "North", "%1 has fallen" becomes "Castle North has
        // fallen".
        line = VHLocale::replaceOnce(
            line, "%1",
            VHLocale::getNlsString((*record)[3]) + " " + VHLocale::getNlsString(*construction));
    }
    // The line is the operators' text: the panels show it as plain text.
    if (auto compact = app_.getSimpleChat()) {
        runGuarded([&] { compact->addText(construction ? "ADMINCONS" : "ADMIN", line, 0); });
    }
    if (auto panel = app_.globalVHChat) {
        // Each panel has its own guarded call and its own presence check, so one can get the line
        // without the other.
        runGuarded([&] {
            panel->createNormalMsgVisual(
                "ADMIN", line, construction ? kConstructionBroadcastColour : kBroadcastColour);
            panel->rearrangeMsgs();
            panel->setRedBallon();
        });
    }
}

void GlobalReplies::chatHandOver(const APIPackage& p, const std::string& rule) {
    // The room is stored before the panels get the package, so one that reads the player record
    // while handling it sees the new room. A refused switch or one without a room code keeps the
    // old room.
    if (rule == "cityroom.switchprincipalroom" && p.rc()) {
        if (auto room = p.getParam("room_code")) {
            app_.player().apply([&](PlayerRecord& r) { r.globalLastRoom = *room; });
        }
    }
    // The panel hears its rules also while hidden; the compact chat only
    // while it lies in the classic layer.
    if (auto panel = app_.globalVHChat) runGuarded([&] { panel->dataReceived(p); });
    if (auto compact = app_.getSimpleChat()) runGuarded([&] { compact->dataReceived(p); });
}

}  // namespace vh

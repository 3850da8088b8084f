/*
 * Feeds a duel screen one package at a time and checks from its traces which branch ran. A table
 * names each rule with its parameters, its expected trace and the forms in which that trace may
 * show. The main test crosses the table with the three forms, builds a fresh duel for each pair,
 * passes the package to processRule, moves the clock on and gathers the traces into a set of
 * strings. Two further tests cover packages that name another duel and a branch that throws.
 */
#include <set>
#include <sstream>

#include "screen/duel/DuelFixture.h"

namespace vh::test {

namespace {

// One bit for each way a rule can arrive, so that a row can join several with |. The test masks a
// row's forms with the form being sent: kPushed | kReply is 3, and 3 & kCollection is 0, so a
// collection of that rule must leave no trace.
enum FormBit { kPushed = 1, kReply = 2, kCollection = 4, kAll = 7 };

// One rule of the table: the parameters it is sent with, what shows that
// its branch ran (the start of one of the alternatives, separated by "|";
// a handler's name, "req:" and a request's rule, a state), and the forms
// in which it must show. In every other form nothing at all may happen.
struct RuleCase {
    const char* rule;
    // Used for the pushed and reply forms only; a collection carries fixed rows instead.
    const char* params;
    // Matched as a prefix of what evidence() gathers, so a handler's name alone accepts any
    // arguments recorded after it, while "processSetPlayerPv 12" also pins the value. Must not be
    // empty, or no trace could satisfy it.
    const char* evidence;
    int forms;
    // C1 starts frozen (the thawing rules).
    bool frozen = false;
};

// A row added or removed here also changes the count of 59 that the table test expects, and the
// screen's own rule list must have the same size. Ids and nicks in the parameters refer to what
// makeDuel sets up: duel D1, card C1, and the players Hero and Rival.
const RuleCase kRules[] = {
    {"duel.getduelinfo", "", "processDuelInfo", kAll},
    {"duel.getduelplayers", "", "processDuelPlayers", kAll},
    {"duel.advduel.getplayingavatars", "", "req:duel.advduel.getplayingrunes", kAll},
    {"duel.advduel.getplayingrunes", "", "initialized", kAll},
    {"duel.evt.playerjoined", "", "req:duel.getduelplayers", kAll},
    {"duel.evt.playerunjoined", "", "req:duel.getduelplayers", kAll},
    {"duel.evt.playerstatechanged", "", "req:duel.getduelplayers", kPushed},
    {"duel.kick", "rc=true&", "req:duel.getduelplayers", kPushed | kReply},
    {"duel.advduel.start", "rc=false&error=DUEL_ALREADY_STARTED&", "running|cancelled",
     kReply | kCollection},
    {"duel.isranked", "", "setRankedState", kAll},
    {"rune.getdeckconfigs", "", "req:player.getplayerinfo", kCollection},
    {"player.getplayerinfo", "nick=Hero&default_vh_bag_deck_config_id=7&", "activeDeck=7",
     kPushed | kReply},
    {"duel.evt.duelrunning", "", "processDuelRunning", kPushed},
    {"duel.evt.beginteamturn", "team=T1&", "setActivePlayer", kAll},
    {"duel.evt.beginplayerturn", "nick=Hero&", "setActivePlayer", kAll},
    {"duel.evt.vorhast.updateturntime", "time=45&", "turnTime", kAll},
    {"duel.evt.concededturn", "nick=Hero&", "concedeShown", kPushed | kReply},
    {"duel.advduel.endturn", "rc=true&", "stopMulligan", kReply | kCollection},
    {"duel.advduel.getplayerskillsvalues", "", "processPlayerSkills", kCollection},
    {"duel.evt.totalrunes", "", "processTotalCards", kAll},
    {"duel.evt.shownewrune", "nick=Rival&", "processNewCard", kAll},
    {"duel.evt.invokerune", "nick=Rival&", "processInvokeCard", kPushed},
    {"duel.evt.destroyrune", "runeid=C1&", "destroyCard", kAll},
    {"duel.evt.activaterune", "", "processActivateCard", kAll},
    {"duel.evt.deactivaterune", "", "processDeActivateCard", kAll},
    {"duel.evt.discountpoweruse", "", "processDiscountPowerUse", kAll},
    {"duel.evt.setcriaturepv", "", "processSetCriaturePv", kAll},
    {"duel.evt.runeinjectrefresh", "", "processRuneInjectRefresh", kAll},
    {"duel.advduel.getruneinfo", "", "processRuneInjectRefresh", kAll},
    {"duel.evt.freezerune", "id=C1&", "C1:frozen", kPushed | kReply},
    {"duel.evt.unfreezerune", "cardid=C1&", "thawed", kPushed | kReply, true},
    {"duel.evt.unfreezerunes", "nick=Hero&unfreeze.0=C1&", "thawed", kPushed | kReply, true},
    {"duel.evt.activaterunes", "nick=Hero&", "thawed", kPushed | kReply, true},
    {"duel.evt.vorhast.attack", "", "processAttack", kAll},
    {"duel.evt.vorhast.defense", "iscritical=1&", "critical", kPushed | kReply},
    {"duel.evt.vorhast.combatresult", "", "processCombatResult", kAll},
    {"duel.evt.effectavoided", "", "processEffectAvoided", kAll},
    {"duel.evt.magicevent", "magiccode=SKILL-O-FIRE&", "processMagicEvent", kAll},
    {"duel.evt.maxpv", "nick=Hero&pv=20&", "processInitPlayerPv", kPushed},
    {"duel.evt.setpv", "nick=Hero&pv=12&", "processSetPlayerPv 12", kPushed},
    {"duel.ping", "rc=false&", "pingErrors=1", kAll},
    {"duel.evt.playerisdeath", "nick=Rival&", "sound:thunder", kAll},
    {"duel.evt.end.dead", "duelid=D1&", "loadDuelResults", kPushed | kReply},
    {"duel.evt.end.surrender", "", "loadDuelResults", kAll},
    {"duel.evt.end.usertimedout", "", "loadDuelResults", kAll},
    {"duel.evt.duelcanceled", "duelid=D1&", "cancelled", kPushed | kReply},
    {"duel.evt.advduel.siegeundeefended", "duelid=D1&", "cancelled", kPushed | kReply},
    {"duel.evt.kick", "kicked_nick=Hero&", "cancelled", kPushed | kReply},
    {"duel.advduel.invokerune", "rc=false&", "reorderHandCards", kReply | kCollection},
    {"duel.advduel.activatepower", "rc=false&", "hideSelectors", kAll},
    {"duel.advduel.vorhast.attack", "rc=false&error=ERROR_WRONG_STATE&", "setEventText",
     kReply | kCollection},
    {"duel.advduel.discardcards", "rc=false&", "unloadMulligan", kAll},
    {"duel.advduel.activateselector", "", "processActivatedSelector", kAll},
    {"duel.evt.selectorrefresh", "", "req:duel.advduel.getselectors", kAll},
    {"duel.advduel.getselectors", "", "processSelectorRefresh", kAll},
    {"duel.evt.selectorremoved", "", "processRemovedSelector", kAll},
    {"duel.evt.handfull", "nick=Rival&", "sound:fushOut", kAll},
    {"duel.evt.showwarnmessage", "msg=NOPE&", "setEventText", kAll},
    {"duel.evt.setyellowcards", "nick=Rival&count=2&", "yellowShown", kPushed},
};

// Turns the screen's calls, requests, sounds and state into one set of strings, so that a single
// comparison serves rules with very different effects.
class Dispatch : public DuelScreens {
  protected:
    // A duel seated and given its controls, not embedded: the dispatch alone.
    std::shared_ptr<ProbeDuel> makeDuel(bool c1Frozen) {
        auto duel = std::make_shared<ProbeDuel>(app.get());
        duel->duelId = "D1";
        seat(*duel);
        // Two empty hands, one for each seat, so that a branch which looks up a hand by seat finds
        // a list there.
        duel->playerHandCards.assign(2, {});
        auto c1 = boardCard(*duel, "C1");
        c1->isFreezed = c1Frozen;
        // The controls start hidden, because evidence() takes a visible one as the trace of a
        // branch. They must also exist, as it reads them without a null check.
        duel->btnConcedeTurn = hidden();
        duel->yellowCardsImg = {hidden(), hidden()};
        return duel;
    }
    static std::shared_ptr<DisplayObject> hidden() {
        auto o = std::make_shared<Container>();
        o->setVisible(false);
        return o;
    }

    // What the package left behind, apart from the sending indicator every
    // package clears.
    std::set<std::string> evidence(ProbeDuel& d, bool c1WasFrozen) {
        std::set<std::string> seen;
        for (const auto& c : d.calls) {
            // Left out because each package that passes causes this call; kept in, it would make
            // the set non-empty even where nothing may happen. The tests count it separately.
            if (c != "hideSendingCommand") seen.insert(c);
        }
        for (const auto& r : requestRules()) seen.insert("req:" + r);
        for (const auto& s : audio->effects()) seen.insert("sound:" + s);
        // The audio outlives the single duel, so without this a sound from one case would count as
        // a trace in the next.
        audio->clearEffects();
        if (d.initializedBaseData) seen.insert("initialized");
        if (d.isRunning) seen.insert("running");
        if (d.isCancelled) seen.insert("cancelled");
        // -1 stands for no turn time received; any other value is a trace.
        if (d.currentTurnTime != -1) seen.insert("turnTime");
        if (d.isLastDefenseCritical) seen.insert("critical");
        if (d.stopShowingMulligan) seen.insert("stopMulligan");
        if (d.pingErrors) seen.insert("pingErrors=" + std::to_string(d.pingErrors));
        if (d.lastActiveDeck) seen.insert("activeDeck=" + *d.lastActiveDeck);
        if (d.btnConcedeTurn->visible()) seen.insert("concedeShown");
        // Index 1 is Rival's seat, the one named by the row that expects this trace.
        if (d.yellowCardsImg[1]->visible()) seen.insert("yellowShown");
        auto c1 = d.getCardById("C1");
        // Compared with how C1 began, since a card that merely stayed frozen or stayed thawed
        // shows nothing. The null check covers a card that the package removed.
        if (c1 && c1->isFreezed && !c1WasFrozen) seen.insert("C1:frozen");
        if (c1 && !c1->isFreezed && c1WasFrozen) seen.insert("thawed");
        return seen;
    }

    static std::string wire(const RuleCase& c, int form) {
        if (form == kPushed) return event(c.rule, c.params);
        if (form == kReply) return answer(c.rule, c.params);
        // The parameters of the case are not used here: each rule gets the same two rows, one for
        // Hero and one for Rival.
        return collection(c.rule,
                          {{"Hero", "C7", "CRE-X", "0", "0", "0", "0", "0", "1", "20", "18"},
                           {"Rival", "C8", "CRE-Y", "0", "0", "0", "0", "0", "1", "20", "18"}});
    }
};

// Lists the traces for a failure's message, in sorted order because they come from a set.
std::string joined(const std::set<std::string>& s) {
    std::ostringstream out;
    for (const auto& e : s) out << e << " ";
    return out.str();
}

// True when one trace starts with one of the alternatives. With "running|cancelled", a set holding
// only "cancelled" fails the first and passes on the second. An empty part between two bars would
// match any trace, so the table must not contain one.
bool showsAny(const std::set<std::string>& seen, const std::string& alternatives) {
    std::istringstream in(alternatives);
    for (std::string one; std::getline(in, one, '|');) {
        for (const auto& s : seen) {
            if (s.starts_with(one)) return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(Dispatch, EachRuleRunsItsBranchInItsFormsAndNothingInTheOthers) {
    ASSERT_EQ(std::size(kRules), 59u);
    // Ties the table to the screen's own rules: a rule added to the dispatch without a row here
    // fails at once. Only the sizes are compared; the names are tested by the traces below.
    ASSERT_EQ(VHDuelEx(nullptr).replies.rules().size(), 59u);
    for (const auto& c : kRules) {
        for (int form : {kPushed, kReply, kCollection}) {
            SCOPED_TRACE(std::string(c.rule) + " form " + std::to_string(form));
            // A new duel for each pair of rule and form, so that flags set by an earlier package
            // cannot pass as traces of this one.
            auto duel = makeDuel(c.frozen);
            duel->processRule(APIPackage(wire(c, form)));
            // Effects that a branch puts off with a timer must count as well, both where a trace
            // is due and where none may appear.
            advance(5000);
            auto seen = evidence(*duel, c.frozen);
            if (c.forms & form) {
                EXPECT_TRUE(showsAny(seen, c.evidence)) << "saw: " << joined(seen);
            } else {
                EXPECT_TRUE(seen.empty()) << "saw: " << joined(seen);
            }
            // Every package that passes clears the sending indicator once.
            EXPECT_EQ(duel->count("hideSendingCommand"), 1u);
        }
    }
}

TEST_F(Dispatch, AnotherDuelsPackageIsDroppedUntouchedAndOnesWithoutADuelPass) {
    struct Case {
        const char* name;
        // Empty for a screen that has no duel id yet; such a screen accepts a package whatever
        // duel it names.
        std::optional<std::string> screenId;
        std::string package;
        bool passes;
    };
    const Case cases[] = {
        {"other duel", "D1", event("duel.evt.end.surrender", "duelid=D2&"), false},
        {"own duel", "D1", event("duel.evt.end.surrender", "duelid=D1&"), true},
        {"no duelid", "D1", event("duel.evt.end.surrender", ""), true},
        {"collection", "D1", collection("duel.getduelplayers", {{"Hero"}}), true},
        {"screen without id", std::nullopt, event("duel.evt.end.surrender", "duelid=D2&"), true},
        {"unknown rule", "D1", event("duel.evt.nothing", ""), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto duel = makeDuel(false);
        duel->duelId = c.screenId;
        duel->processRule(APIPackage(c.package));
        // Clearing the sending indicator is the sign that a package got past the duel check. The
        // unknown rule shows that this happens even when no branch matches.
        EXPECT_EQ(duel->count("hideSendingCommand"), c.passes ? 1u : 0u);
        if (!c.passes) {
            // A dropped package may not cause a single recorded call, not even the clearing of the
            // indicator.
            EXPECT_TRUE(duel->calls.empty());
        }
    }
}

TEST_F(Dispatch, AThrowingBranchDropsItsPackageOnly) {
    auto duel = makeDuel(false);
    // Emptied after makeDuel has seated the players, so that the lookup of Rival has nothing to
    // find.
    duel->nick.clear();
    // Seats are not known yet: the seat lookup fails inside the branch.
    duel->processRule(APIPackage(event("duel.evt.setyellowcards", "nick=Rival&count=1&")));
    // Sent to the same duel on purpose: the exception must stay inside processRule and leave the
    // screen able to handle the next package.
    duel->processRule(APIPackage(event("duel.evt.end.surrender", "")));
    EXPECT_EQ(duel->count("loadDuelResults"), 1u);
}

}  // namespace vh::test

/*
 * Drives the match bracket screen through replies and server pushes and checks its boxes, texts,
 * counts and outgoing requests. Most tests open a match with enter(), describe it with info(),
 * deliver its duels with rows() and then change it with push(). Both sent() and requests() take
 * the waiting requests, so a check sees just what was asked since the last take, and a bare call
 * to either throws away what does not matter. The number of duels in a round decides where they
 * go: one fills boxes 10 and 20, two fill boxes 1 to 4, and more show the strip. The later tests
 * run whole generated or loaded scenarios through serve().
 */
#include "MatchesFixture.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"
#include "standin/Brackets.h"

namespace vh::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A round's duel in the columns the bracket reads.
std::string duel(const std::string& id, const std::string& round, const std::string& nick1,
                 const std::string& nick2, const std::string& over = "0",
                 const std::string& winner = "") {
    // The position of each column counts: six empty ones stand between the winner and the first
    // profession. A duel without a second player has no second profession either, so duel("S2",
    // "1", "p3", "", "1", "p3") gives "S2,1,p3,,1,p3,,,,,,,PRF-WIZARD,,,K1,".
    return id + "," + round + "," + nick1 + "," + nick2 + "," + over + "," + winner +
           ",,,,,,,PRF-WIZARD," + (nick2.empty() ? "" : "PRF-WARLORD") + ",,K1,";
}

class Bracket : public Matches {
  protected:
    void enter(const std::string& id = "M1") {
        bracketOf(id);
        // The requests of the opening are dropped, so a later sent() holds only what the test
        // itself caused.
        requests();
    }
    void info(const std::string& params) { answer("match.getmatchinfo", "rc=true&" + params); }
    // The pointer is dereferenced unchecked, so n must be a box that exists: 1 to 4 for the
    // semifinals, 10 and 20 for the final.
    const VHMachViewEx::Box& box(int n) const { return *bracket->box(n); }
    std::string nick(int n) const { return box(n).name->text(); }
    bool skull(int n) const { return box(n).skull->visible(); }
    bool arrow(int n) const { return box(n).win->visible(); }
    bool bar(int n) const { return box(n).life->visible(); }
    // Dividing by the scale gives widths that do not depend on the window's size; a bar at 100
    // percent measures 40.
    float barWidth(int n) const { return box(n).life->width() / app->scaleVNumber(1); }
    std::string text(const std::string& key) const { return app->getNlsString(key); }
    std::string fill(const std::string& key, const std::vector<std::string>& v) const {
        return VHLocale::fillMarkers(app->getNlsString(key), v);
    }
    // Only direct children of the bracket are counted, and several fly-ins may carry the same name
    // at once.
    int flyIns() const {
        int n = 0;
        for (int i = 0; i < bracket->numChildren(); ++i) {
            if (bracket->childAt(i)->name() == "flushMessage") ++n;
        }
        return n;
    }
};

TEST_F(Bracket, AsksForItsMatchAndWatchesWhenNotAPlayer) {
    // The & and = of the id do not reach the request, while the space does, so an id cannot add a
    // parameter of its own.
    bracketOf("M 1&x=");
    EXPECT_THAT(sent(), ElementsAre("match.ismatchplayer matchid=M 1x&nick=Ann",
                                    "match.getmatchinfo playercnt=1&matchid=M 1x"));
    answer("match.ismatchplayer", "rc=true&isplayer=0&");
    EXPECT_THAT(sent(), ElementsAre("match.joinasobserver matchid=M 1x"));
    // The same answer a second time must not join again: the observer is signed in once per
    // screen.
    answer("match.ismatchplayer", "rc=true&isplayer=0&");
    EXPECT_TRUE(sent().empty());
}

TEST_F(Bracket, MatchInformationSetsStatusPanelsAndRounds) {
    struct Case {
        const char* what;
        std::string params;
        std::string status;
        bool duelsPanel;
        std::string players;
        std::vector<std::string> asked;
    };
    // An open match shows the registered players, a running one those still alive with the round.
    // A round of 1 or more is asked for in any of these states, even cancelled, while round 0 or
    // no round at all asks for nothing.
    const Case cases[] = {
        {"open",
         "state=0&players=7&round=0&time_to_start=12&",
         fill("MATCH_S_WAITING", {"12"}),
         false,
         fill("MATCH_PLAYERS_INFO_W", {"7", "0"}),
         {}},
        {"started",
         "state=5&players=8&ac_players=6&round=2&",
         text("MATCH_S_WIP"),
         true,
         fill("MATCH_PLAYERS_INFO", {"6", "2"}),
         {"match.getmatchduelrounds round=2&matchid=M1"}},
        {"cancelled still asks its rounds",
         "state=3&players=8&round=1&",
         text("MATCH_S_CANCELLED"),
         false,
         "",
         {"match.getmatchduelrounds round=1&matchid=M1"}},
        {"finished",
         "state=2&players=4&round=2&winner=Ann&",
         text("MATCH_S_ENDED"),
         false,
         fill("MATCH_PLAYERS_INFO_W", {"4", "0"}),
         {"match.getmatchduelrounds round=2&matchid=M1"}},
        {"a failure without state asks for no round",
         "rc=false&",
         text("MATCH_S_ENDED"),
         false,
         fill("MATCH_PLAYERS_INFO", {"0", "0"}),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connectWorld("W");
        enter();
        info(c.params);
        EXPECT_EQ(bracket->statusText(), c.status);
        EXPECT_EQ(bracket->childByName("infoDuels")->visible(), c.duelsPanel);
        EXPECT_TRUE(bracket->childByName("infoPlayers")->visible());
        EXPECT_TRUE(bracket->childByName("btnPrizes")->visible());
        EXPECT_EQ(bracket->titleText(), text("TOURNAMENT"));
        // An empty string means that the case makes no claim about the players' text, not that the
        // text must be empty.
        if (!c.players.empty()) {
            EXPECT_EQ(bracket->playersText(), c.players);
        }
        EXPECT_EQ(sent(), c.asked);
        // The screen is unloaded so that the next case starts from a new one and not from the
        // texts this case left.
        app->unloadPreviousVHScreenEx("VHMachViewEx");
    }
}

TEST_F(Bracket, RoundsFillTheStripTheSemifinalsOrTheFinal) {
    enter();
    info("state=5&players=8&ac_players=8&round=1&");
    // Three duels are too many for boxes 1 to 4, so the round goes to the strip and the boxes stay
    // hidden.
    requests();
    rows("match.getmatchduelrounds", {duel("A", "1", "p1", "p2"), duel("B", "1", "p3", "p4"),
                                      duel("C", "1", "p5", "p6", "1", "p5")});
    EXPECT_TRUE(bracket->childByName("playerButtomCnt")->visible());
    EXPECT_EQ(bracket->stripText(), "8 " + text("PLAYERS_PLAYING"));
    EXPECT_FALSE(box(1).name->visible());
    // The first value is the number of duels still running and the second is the round: A and B
    // run, C is over, in round 1.
    EXPECT_EQ(bracket->duelsText(), fill("MATCH_DUELS_INFO", {"2", "1"}));

    push("match.evt.fetchround", "round=2&");
    requests();
    // Two duels make the semifinals, the first in boxes 1 and 2, the second in 3 and 4. S2 is over
    // with p7 as winner, so box 4 gets the arrow, box 3 the skull, and both lose their life bars.
    rows("match.getmatchduelrounds",
         {duel("S1", "2", "p1", "p3"), duel("S2", "2", "p5", "p7", "1", "p7")});
    EXPECT_FALSE(bracket->childByName("playerButtomCnt")->visible());
    EXPECT_EQ(nick(1), "p1");
    EXPECT_EQ(nick(2), "p3");
    EXPECT_TRUE(bar(1) && bar(2));
    EXPECT_TRUE(arrow(4) && skull(3));
    EXPECT_FALSE(bar(3) || bar(4));
    EXPECT_TRUE(bracket->isSemiFilled);
    EXPECT_EQ(bracket->matchRoundId2, "S2");
    EXPECT_TRUE(sent().empty());
}

// Entering during the final brings in the semifinals once; their reply
// fills boxes 1 to 4 only, so the status and the running count stay the
// final's.
TEST_F(Bracket, TheFinalBringsInItsSemifinalsOnce) {
    enter();
    info("state=5&players=4&ac_players=2&round=2&");
    requests();
    // A single duel is taken as the final. Being in round 2, it makes the screen ask for round 1
    // to fill the semifinal boxes.
    rows("match.getmatchduelrounds", {duel("F", "2", "p1", "p3")});
    EXPECT_THAT(sent(), ElementsAre("match.getmatchduelrounds round=1&matchid=M1"));
    EXPECT_EQ(nick(10), "p1");
    EXPECT_EQ(nick(20), "p3");
    EXPECT_TRUE(bar(10) && bar(20));
    rows("match.getmatchduelrounds",
         {duel("S1", "1", "p1", "p2", "1", "p1"), duel("S2", "1", "p3", "p4", "1", "p3")});
    EXPECT_TRUE(arrow(1) && skull(2) && arrow(3) && skull(4));
    // Both semifinals are over, yet the count stays 1, since it belongs to the final that is still
    // running.
    EXPECT_EQ(bracket->runningDuels, 1);
    EXPECT_EQ(bracket->statusText(), text("MATCH_S_WIP"));
    EXPECT_EQ(bracket->duelsText(), fill("MATCH_DUELS_INFO", {"1", "2"}));
    // The final's row comes once more, as after a refresh, and must not ask for the semifinals
    // again.
    rows("match.getmatchduelrounds", {duel("F", "2", "p1", "p3")});
    EXPECT_TRUE(sent().empty());
}

TEST_F(Bracket, AFinalOfRoundOneAsksForNothingBefore) {
    enter();
    info("state=5&players=2&ac_players=2&round=1&");
    requests();
    // The final is the first round here, so there is no earlier one to ask for and the semifinal
    // boxes stay hidden.
    rows("match.getmatchduelrounds", {duel("F", "1", "p1", "p2")});
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(box(1).name->visible());
}

TEST_F(Bracket, ASemifinalWithoutSecondPlayerShowsNothingInBoxFour) {
    enter();
    info("state=5&players=3&ac_players=3&round=1&");
    // p3 has no opponent and has already won. Box 3 shows the arrow of a winner, but box 4 gets no
    // skull, because nobody lost there.
    rows("match.getmatchduelrounds",
         {duel("S1", "1", "p1", "p2"), duel("S2", "1", "p3", "", "1", "p3")});
    EXPECT_EQ(nick(4), "");
    EXPECT_FALSE(box(4).profession);
    EXPECT_FALSE(skull(4) || arrow(4));
    EXPECT_TRUE(arrow(3));
    EXPECT_FALSE(skull(3));
}

TEST_F(Bracket, LifeBarsGoToTheNamedPlayersBoxAtTheirPercentage) {
    enter();
    info("state=5&players=4&ac_players=2&round=2&");
    rows("match.getmatchduelrounds", {duel("F", "2", "p1", "p3")});
    struct Case {
        std::string params;
        int firstBox;
        float first;
        int secondBox;
        float second;
    };
    // The push names its own first player, who need not be the first of the duel: p3 sits in box
    // 20, so the first percentage goes there. Widths are 40 * percent / 100, so 50 gives 20, 30
    // gives 12 and 150 gives 60, past the length of a full bar. A percentage left out counts as 0.
    const Case cases[] = {
        {"id=F&player1=p3&player1percent=50&player2percent=0&", 20, 20, 10, 0},
        {"id=F&player1=p1&player1percent=150&player2percent=100&", 10, 60, 20, 40},
        {"id=F&player1=p1&player2percent=30&", 10, 0, 20, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        push("match.evt.refreshplayerslife", c.params);
        // A bar of width 0 still counts as visible; only a settled duel hides its bars.
        EXPECT_TRUE(bar(c.firstBox) && bar(c.secondBox));
        EXPECT_NEAR(barWidth(c.firstBox), c.first, 0.01);
        EXPECT_NEAR(barWidth(c.secondBox), c.second, 0.01);
    }
    // A duel of no box changes nothing.
    push("match.evt.refreshplayerslife", "id=ZZ&player1=p1&player1percent=10&");
    // Box 10 still has the 0 of the last case. Had the push for ZZ been applied to p1, its 10
    // percent would give 4.
    EXPECT_FLOAT_EQ(barWidth(10), 0);
}

TEST_F(Bracket, ResultsCountDownAndSettleTheirPair) {
    enter();
    info("state=5&players=4&ac_players=4&round=1&");
    rows("match.getmatchduelrounds", {duel("S1", "1", "p1", "p2"), duel("S2", "1", "p3", "p4")});
    requests();
    // One result takes one duel and one player off the counts, from 2 and 4 to 1 and 3, before the
    // details of the duel are known. These are asked for by the duel's id.
    push("match.evt.refreshmathround", "id=S1&");
    EXPECT_EQ(bracket->runningDuels, 1);
    EXPECT_EQ(bracket->playersAlive, 3);
    EXPECT_THAT(sent(), ElementsAre("match.getmatchduelround roundid=S1&matchid=M1"));
    answer("match.getmatchduelround", "rc=true&roundid=S1&winner=p2&player1=p1&player2=p2&");
    EXPECT_TRUE(arrow(2) && skull(1));
    EXPECT_FALSE(bar(1) || bar(2));
    EXPECT_EQ(flyIns(), 1);
    // The last running duel is over, so the status changes to preparing the next round without
    // waiting for another push.
    push("match.evt.refreshmathround", "id=S2&");
    EXPECT_EQ(bracket->statusText(), text("MATCH_S_PREPARING_ROUND"));
    // Repeated results must not take the counts below zero. After S2 two players are left, so four
    // more pushes would lead to -2 without that limit.
    for (int i = 0; i < 4; ++i) push("match.evt.refreshmathround", "id=S2&");
    EXPECT_EQ(bracket->runningDuels, 0);
    EXPECT_EQ(bracket->playersAlive, 0);
    // An answer nobody asked for is not acted on.
    answer("match.getmatchinfo", "rc=true&state=2&winner=X&");
    EXPECT_EQ(bracket->winnerText(), "");
}

TEST_F(Bracket, PushesOfAnotherMatchAreDropped) {
    enter();
    info("state=5&players=4&ac_players=4&round=1&");
    rows("match.getmatchduelrounds", {duel("S1", "1", "p1", "p2"), duel("S2", "1", "p3", "p4")});
    requests();
    // A push that names another match is ignored. One that names this match is obeyed, and so is
    // one without any matchid, as the pushes in the other tests show.
    push("match.evt.refreshmathround", "matchid=OTHER&id=S1&");
    push("match.evt.end.matchended", "matchid=OTHER&winner=x&");
    push("match.evt.refreshplayerslife", "matchid=OTHER&id=S1&player1=p1&player1percent=5&");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(bracket->runningDuels, 2);
    EXPECT_EQ(bracket->winnerText(), "");
    push("match.evt.end.matchended", "matchid=M1&winner=p1&");
    EXPECT_EQ(bracket->winnerText(), "p1");
    EXPECT_EQ(bracket->statusText(), text("MATCH_S_ENDED"));
}

TEST_F(Bracket, RoundEventsJoinsAndCancelsFlyInTogether) {
    enter();
    info("state=5&players=4&ac_players=4&round=1&");
    requests();
    push("match.evt.calculatinground", "round=2&");
    push("match.evt.playerjoined", "nick=%2 Zed&");
    EXPECT_EQ(bracket->statusText(), fill("MATCH_S_CALCULATING", {"2"}));
    EXPECT_EQ(bracket->totalPlayers, 5);
    EXPECT_EQ(bracket->duelsText(), fill("MATCH_DUELS_INFO", {"0", "2"}));
    // The round and the joined player each add a fly-in, and the second does not replace the
    // first.
    EXPECT_EQ(flyIns(), 2);
    push("match.evt.fetchround", "round=2&");
    EXPECT_THAT(sent(), ElementsAre("match.getmatchduelrounds round=2&matchid=M1"));
    push("match.evt.cancelmatch", "");
    EXPECT_EQ(bracket->statusText(), text("MATCH_S_CANCELLED"));
    // Five seconds are enough for all fly-ins to finish and remove themselves from the bracket.
    advance(5000);
    EXPECT_EQ(flyIns(), 0);
}

TEST_F(Bracket, ASiegeShowsItsKingdomsInsteadOfPlayers) {
    enter();
    // The value 0 still makes a siege, just as 1 does in the test of the back button; the matches
    // that count as tournaments here leave the key out.
    info("issiegematch=0&state=5&players=6&ac_players=6&round=1&");
    EXPECT_EQ(bracket->titleText(), text("SIEGE"));
    EXPECT_FALSE(bracket->childByName("infoPlayers")->visible());
    EXPECT_FALSE(bracket->childByName("btnPrizes")->visible());
    EXPECT_THAT(sent(), ElementsAre("match.getsiegeinfo matchid=M1",
                                    "match.getmatchduelrounds round=1&matchid=M1"));
    answer("match.getsiegeinfo",
           "rc=true&clanid1=K1&clanid2=K2&clanplayers1=%2&clanscore1=10&clanplayers2=3&"
           "clanscore2=4&");
    // This stops the test if the text is missing, since the cast below is dereferenced without a
    // check.
    ASSERT_TRUE(bracket->childByName("siegeClanInfo1"));
    EXPECT_EQ(
        std::dynamic_pointer_cast<BitmapTextField>(bracket->childByName("siegeClanInfo1"))->text(),
        fill("MATCH_SIEGE_INFO", {"%2", "10"}));
    // In a siege a joining player makes the screen ask for the kingdoms' counts again, as the
    // players' panel stays hidden.
    push("match.evt.playerjoined", "nick=Bob&");
    EXPECT_THAT(sent(), ElementsAre("match.getsiegeinfo matchid=M1"));
    // The second reply carries only the first kingdom's counts and no ids, and still updates the
    // text already on screen.
    answer("match.getsiegeinfo", "rc=true&clanplayers1=5&clanscore1=11&");
    EXPECT_EQ(
        std::dynamic_pointer_cast<BitmapTextField>(bracket->childByName("siegeClanInfo1"))->text(),
        fill("MATCH_SIEGE_INFO", {"5", "11"}));
    EXPECT_FALSE(bracket->childByName("infoPlayers")->visible());
}

TEST_F(Bracket, BackLeavesByTheMatchsRoute) {
    struct Case {
        const char* what;
        std::string info;
        const char* opens;
        bool listFlag;
        bool focus;
    };
    // Until an answer has told what the match is, leaving goes the way of a tournament, back to
    // the rooms with their tournament list.
    const Case cases[] = {
        {"tournament", "state=5&round=1&", "VHRooms", true, false},
        {"before any answer", "", "VHRooms", true, false},
        {"siege", "issiegematch=1&state=5&round=1&", "VHConquestMapEx", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connectWorld("W");
        // Both flags are static and outlive the screen, so they are reset in each pass, as is the
        // log; otherwise an earlier case could satisfy the checks of a later one.
        VHRooms::PARAM_showTournaments = false;
        ConquestMapSeam::focusOnLastConstruction = false;
        log->clear();
        enter();
        if (!c.info.empty()) info(c.info);
        // Requests caused by info() are taken before the button is pressed, so the one found below
        // comes from leaving.
        requests();
        bracket->btnExitClicked();
        EXPECT_THAT(sent(), Contains("match.unjoinasobserver matchid=M1"));
        EXPECT_THAT(ruleAndParams(requests()), IsEmpty());
        EXPECT_TRUE(bracket->isUnloaded);
        EXPECT_THAT(*log, Contains(::testing::StartsWith(std::string(c.opens) + ".startLoad")));
        EXPECT_EQ(VHRooms::PARAM_showTournaments, c.listFlag);
        EXPECT_EQ(ConquestMapSeam::focusOnLastConstruction, c.focus);
    }
}

TEST_F(Bracket, UnloadAsksForThePlayersInformation) {
    enter();
    app->unloadPreviousVHScreenEx("VHMachViewEx");
    // Unloading by itself sends only this request. Signing off as an observer belongs to the exit
    // button, not to the unload.
    EXPECT_THAT(sent(), ElementsAre("player.getplayerinfo getreserveid=1"));
    // After the unload the screen no longer listens, so a push causes no request.
    push("match.evt.calculatinground", "round=2&");
    EXPECT_TRUE(sent().empty());
}

TEST_F(Bracket, TheWonRoundsStepShowsOncePerLoginAndTheFlagsClear) {
    VHMachViewEx::showWinMsg = true;
    enter();
    EXPECT_FALSE(VHMachViewEx::showWinMsg);
    ASSERT_TRUE(app->getPreviousVHScreen("VHTutorialMsg"));
    // The message is closed here, so that the later check cannot find this first one still open.
    app->unloadPreviousVHScreen("VHTutorialMsg");
    app->unloadPreviousVHScreenEx("VHMachViewEx");
    // The flag is cleared again on entry, but the step has already been shown in this login, so no
    // message opens.
    VHMachViewEx::showWinMsg = true;
    enter();
    EXPECT_FALSE(app->getPreviousVHScreen("VHTutorialMsg"));
    EXPECT_FALSE(VHMachViewEx::showWinMsg);
    bracket->tutorialStepDone("MATCH_WIN_ROUND");
    EXPECT_EQ(app->getPreference("so.data.tutostepx2").value_or(""), "1");
    VHMachViewEx::showLooseMsg = true;
    // Forgetting the steps shown lets a message open again without a new login.
    VHTutorialMsg::forgetStepsShown();
    enter();
    EXPECT_FALSE(VHMachViewEx::showLooseMsg);
    EXPECT_TRUE(app->getPreviousVHScreen("VHTutorialMsg"));
}

TEST_F(Bracket, TheMagnifierOpensTheDuelsOfThisMatch) {
    enter("M9");
    bracket->btnLupaClicked();
    EXPECT_TRUE(DuelScreen::comesFromMatch);
    // The filter is what limits the list of duels to this match, so it has to carry the bracket's
    // id.
    EXPECT_EQ(VHDuels::tournamentIdFilter->value_or(""), "M9");
    EXPECT_TRUE(bracket->childByName("backDisable"));
    auto duels = std::dynamic_pointer_cast<VHDuels>(app->getPreviousVHScreen("VHDuels"));
    ASSERT_TRUE(duels);
    duels->btnCloseClicked();
    EXPECT_FALSE(bracket->childByName("backDisable"));
    // Closing the list must also give the input back to the bracket, not just remove backDisable.
    EXPECT_EQ(app->getActualListenerEx(), bracket);
}

// The generated tournaments, entered at each stage: what the boxes, the
// strip and the status show once the stand-in has answered.
TEST_F(Bracket, GeneratedBracketsShowTheirStage) {
    using standin::BracketStage;
    struct Case {
        int players;
        BracketStage stage;
        std::vector<std::string> nicks;  // boxes 1, 2, 3, 4, 10, 20
        std::string status;
        bool strip;
        std::string winner;
    };
    // In the scenarios the first player of each pair wins and an odd last one moves on alone. With
    // 5 players the rounds are P1-P2, P3-P4, P5, then P1-P3, P5, then P1-P5, which leaves box 4
    // empty. With 33 the last five are P1, P9, P17, P25 and P33, so the semifinals are P1-P17 and
    // P33 alone.
    const Case cases[] = {
        {4,
         BracketStage::Open,
         {"", "", "", "", "", ""},
         fill("MATCH_S_WAITING", {"12"}),
         true,
         ""},
        {4,
         BracketStage::FirstRound,
         {"P1", "P2", "P3", "P4", "", ""},
         text("MATCH_S_WIP"),
         false,
         ""},
        {16, BracketStage::FirstRound, {"", "", "", "", "", ""}, text("MATCH_S_WIP"), true, ""},
        {2, BracketStage::Final, {"", "", "", "", "P1", "P2"}, text("MATCH_S_WIP"), false, ""},
        {3,
         BracketStage::Final,
         {"P1", "P2", "P3", "", "P1", "P3"},
         text("MATCH_S_WIP"),
         false,
         ""},
        {5,
         BracketStage::Final,
         {"P1", "P3", "P5", "", "P1", "P5"},
         text("MATCH_S_WIP"),
         false,
         ""},
        {8,
         BracketStage::Final,
         {"P1", "P3", "P5", "P7", "P1", "P5"},
         text("MATCH_S_WIP"),
         false,
         ""},
        {33,
         BracketStage::Final,
         {"P1", "P17", "P33", "", "P1", "P33"},
         text("MATCH_S_WIP"),
         false,
         ""},
        {64,
         BracketStage::Final,
         {"P1", "P17", "P33", "P49", "P1", "P33"},
         text("MATCH_S_WIP"),
         false,
         ""},
        {64,
         BracketStage::Ended,
         {"P1", "P17", "P33", "P49", "P1", "P33"},
         text("MATCH_S_ENDED"),
         false,
         "P1"},
        {8, BracketStage::Cancelled, {"", "", "", "", "", ""}, text("MATCH_S_CANCELLED"), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players, stage " +
                     std::to_string(static_cast<int>(c.stage)));
        connectWorld("W");
        // The scenario is set before the bracket opens, so that the very first requests already
        // find their answers.
        play(standin::bracketScenario(c.players, c.stage));
        bracketOf("M-" + std::to_string(c.players));
        serve();
        // This order must match that of nicks in the cases: the fifth and sixth names belong to
        // boxes 10 and 20.
        const int boxes[] = {1, 2, 3, 4, 10, 20};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(nick(boxes[i]), c.nicks[i]) << "box " << boxes[i];
        EXPECT_EQ(bracket->statusText(), c.status);
        EXPECT_EQ(bracket->childByName("playerButtomCnt")->visible(), c.strip);
        EXPECT_EQ(bracket->winnerText(), c.winner);
        // A final of two players has no semifinals, so boxes 1 and 2 hold no result to check.
        if (c.stage == BracketStage::Final && c.players > 2) {
            EXPECT_TRUE(arrow(1) && skull(2));
            EXPECT_TRUE(bar(10) && bar(20));
        }
        if (c.stage == BracketStage::Ended) {
            EXPECT_TRUE(arrow(10) && skull(20));
        }
        app->unloadPreviousVHScreenEx("VHMachViewEx");
        // Unloading sends a request of its own, which is dropped so that it does not run into the
        // next case.
        requests();
    }
}

// A live final over time: the life pushes move the bars, the result
// settles the final, and the end names the winner.
TEST_F(Bracket, AGeneratedLiveFinalPlaysToItsEnd) {
    play(standin::bracketScenario(8, standin::BracketStage::Final, true));
    bracketOf("M-8");
    const auto asked = serve(8);
    // Eight players become four and then two, so the final is round 3, and its result is asked for
    // by the id R3-1.
    EXPECT_THAT(asked, Contains("match.getmatchduelround roundid=R3-1&matchid=M-8"));
    EXPECT_TRUE(arrow(10) && skull(20));
    EXPECT_EQ(bracket->winnerText(), "P1");
    EXPECT_EQ(bracket->statusText(), text("MATCH_S_ENDED"));
    EXPECT_FALSE(bracket->childByName("infoDuels")->visible());
}

TEST_F(Bracket, AGeneratedLiveFirstRoundMovesToTheNextRound) {
    play(standin::bracketScenario(4, standin::BracketStage::FirstRound, true));
    bracketOf("M-4");
    const auto asked = serve(8);
    // The next round is asked for without any action of the user. It holds the winners P1 and P3,
    // and the semifinal boxes keep their results beside it.
    EXPECT_THAT(asked, Contains("match.getmatchduelrounds round=2&matchid=M-4"));
    EXPECT_EQ(nick(10), "P1");
    EXPECT_EQ(nick(20), "P3");
    EXPECT_TRUE(arrow(1) && skull(2) && arrow(3) && skull(4));
    EXPECT_EQ(bracket->currentRound, 2);
}

TEST_F(Bracket, TheSiegeScenarioMovesTheKingdomsCounts) {
    load("bracket-siege.txt");
    bracketOf("S-1");
    serve(8);
    EXPECT_EQ(bracket->titleText(), text("SIEGE"));
    // The expected counts are the last ones in the loaded scenario, so a change to that file has
    // to be repeated here.
    EXPECT_EQ(
        std::dynamic_pointer_cast<BitmapTextField>(bracket->childByName("siegeClanInfo1"))->text(),
        fill("MATCH_SIEGE_INFO", {"7", "150"}));
    EXPECT_EQ(
        std::dynamic_pointer_cast<BitmapTextField>(bracket->childByName("siegeClanInfo2"))->text(),
        fill("MATCH_SIEGE_INFO", {"4", "80"}));
    EXPECT_TRUE(arrow(1) && skull(2) && arrow(3) && skull(4));
}

// The awards open the tournament's prizes over the bracket's own dimmer,
// which goes when they close; so do the list's, over the hidden list.
TEST_F(Bracket, TheAwardsOpenTheTournamentsPrizesAndTheirCloseLiftsTheDimmer) {
    enter();
    info("state=1&players=8&round=1&");
    // The requests that followed the match information are dropped, so that the prize request is
    // the only one left to check.
    sent();
    bracket->btnPrizesClicked();
    auto prizes = app->getPreviousVHScreenEx("VHPrizesEx");
    ASSERT_TRUE(prizes);
    EXPECT_THAT(sent(), ElementsAre("match.getmatchprizes matchid=M1"));
    EXPECT_TRUE(bracket->childByName(VHMachViewEx::kCover));
    EXPECT_FALSE(app->visible());
    app->unloadPreviousVHScreenEx("VHPrizesEx");
    EXPECT_FALSE(bracket->childByName(VHMachViewEx::kCover));
    EXPECT_TRUE(app->visible());
    // The bracket is closed first, so the second half shows the list's own way of opening prizes,
    // with no bracket involved.
    app->unloadPreviousVHScreenEx("VHMachViewEx");

    ASSERT_TRUE(open());
    list->showPrizes("M-8");
    EXPECT_THAT(sent(), ::testing::Contains("match.getmatchprizes matchid=M-8"));
    EXPECT_FALSE(app->visible());
    app->unloadPreviousVHScreenEx("VHPrizesEx");
    EXPECT_TRUE(app->visible());
    EXPECT_TRUE(list->visible());
}

}  // namespace
}  // namespace vh::test

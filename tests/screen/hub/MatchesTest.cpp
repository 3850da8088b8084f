/*
 * Drives the match list screen and the tournament banner the way a player and a server would: a
 * test opens the screen, feeds it reply rows or single answers, presses buttons, and then checks
 * slots, labels and the request lines written. Reading the request lines takes them away, so a
 * bare requests() call clears what earlier steps sent and the next check sees only the latest
 * step. The list tests come first, then two scenario files played through the same screen, then
 * the banner on its own and over the real hub. Loops over cases reconnect where an unanswered
 * request could otherwise take the next case's reply.
 */
#include "MatchesFixture.h"
#include "core/ReplyWait.h"
#include "screens/hub/MatchRows.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Joins the first field of each row, the match id, with single blanks, so order and duplicates
// show in one comparison. An empty list gives an empty string.
std::string ids(const matches::MatchList& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) out += (i ? " " : "") + list.at(i)[0];
    return out;
}

// Builds n rows that differ only in id, numbered from 0: many("S", 6) gives S0 to S5. They share
// one state, open ("0") unless given.
std::vector<std::string> many(const std::string& prefix, int n, const std::string& state = "0") {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(Matches::match(prefix + std::to_string(i), state));
    return out;
}

// Text is read up to the first character that is no digit, so "12.9" gives 12; text without a
// number gives 0, and a value too large for an int stays at the largest int instead of wrapping.
TEST(MatchNumbers, ReadCutAndHoldAtTheirEnds) {
    EXPECT_EQ(matches::numberOf("12"), 12);
    EXPECT_EQ(matches::numberOf("12.9"), 12);
    EXPECT_EQ(matches::numberOf("-5"), -5);
    EXPECT_EQ(matches::numberOf(""), 0);
    EXPECT_EQ(matches::numberOf("soon"), 0);
    EXPECT_EQ(matches::numberOf("99999999999999999999"), std::numeric_limits<int>::max());
    struct Bar {
        const char* percent;
        float width;
    };
    // The bar takes 0.4 of a unit per percent: 50 gives 20. Negative and empty values give 0, but
    // there is no cap at 100, so 150 gives 60 and even the largest int is simply multiplied.
    for (const Bar& b : {Bar{"0", 0}, Bar{"50", 20}, Bar{"150", 60}, Bar{"-20", 0}, Bar{"", 0},
                         Bar{"2147483647", 858993459.f}}) {
        EXPECT_FLOAT_EQ(matches::lifeBarWidth(b.percent), b.width) << b.percent;
    }
}

// The list's rows as the replies bring them: merged once each, in arrival
// order, the historical view without the open and started ones, paged by
// six with the arrows that lead to more.
TEST_F(Matches, MergesAndPagesTheReplies) {
    // Each inner list of replies is one answer: two for the current view, which asks for open and
    // started matches apart, and one for the historical view. nextRound is true where the client
    // must go on to ask for the next official round.
    struct Case {
        const char* what;
        bool historical;
        std::vector<std::vector<std::string>> replies;
        std::string ids;
        std::string label;
        bool right;
        bool nextRound;
    };
    // Six rows fill a page, so 6 rows give one page and 4 + 3 = 7 rows give two, with the right
    // arrow shown. Only a current view whose two answers are both empty asks for the next round; a
    // historical view left with no rows does not.
    const Case cases[] = {
        {"both empty", false, {{}, {}}, "", "- Page 1/1-", false, true},
        {"one empty", false, {{}, {match("A", "5")}}, "A", "- Page 1/1-", false, false},
        {"six", false, {many("S", 6), {}}, "S0 S1 S2 S3 S4 S5", "- Page 1/1-", false, false},
        {"seven",
         false,
         {many("S", 4), many("T", 3, "5")},
         "S0 S1 S2 S3 T0 T1 T2",
         "- Page 1/2-",
         true,
         false},
        {"twelve", false, {many("S", 12), {}}, "", "- Page 1/2-", true, false},
        {"in both replies, listed once where first received",
         false,
         {{match("A", "0"), match("B", "0")}, {match("B", "5"), match("C", "5")}},
         "A B C",
         "- Page 1/1-",
         false,
         false},
        {"historical leaves out open and started",
         true,
         {{match("O", "0"), match("R", "5"), match("F", "2"), match("X", "3")}},
         "F X",
         "- Page 1/1-",
         false,
         false},
        {"historical of only open and started ones",
         true,
         {{match("O", "0"), match("R", "5")}},
         "",
         "- Page 1/1-",
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new connection each time: no answer still owed to an earlier list.
        connectWorld("W");
        open();
        if (c.historical) list->btnHistoricalClicked();
        // Drops the fetches sent by opening and switching, so that the requests read after the
        // replies are only those the replies caused.
        requests();
        for (const auto& reply : c.replies) {
            rows(c.historical ? "match.getlastmatches" : "match.getmatches", reply);
        }
        // Empty ids mean two things: with a single page the list must really be empty, while for
        // the twelve rows the ids are just not compared and the page label does the work.
        if (!c.ids.empty()) {
            EXPECT_EQ(ids(list->serverMatches), c.ids);
        } else if (c.label == "- Page 1/1-") {
            EXPECT_EQ(list->serverMatches.size(), 0u);
        }
        EXPECT_THAT(dumpTree(), HasSubstr(c.label));
        EXPECT_EQ(list->childByName("scrollerDownR")->visible(), c.right);
        EXPECT_FALSE(list->childByName("scrollerDownL")->visible());
        const auto out = sent();
        // The two sides are compared as truth values: the next round must be the one and only
        // request where the case expects it, and must not be that where it doesn't. The blank
        // after the rule name belongs to the line, as the request has no parameters.
        EXPECT_EQ(out == std::vector<std::string>{"match.getnextofficalround "}, c.nextRound);
        list->btnCloseClicked();
    }
}

// With seven rows the second page starts at index 6 and holds one row, so the first slot shows,
// the second hides, and the arrows swap.
TEST_F(Matches, PagesMoveBySixAndNeverBelowTheFirst) {
    open();
    rows("match.getmatches", many("S", 7));
    rows("match.getmatches", {});
    press("scrollerDownR");
    EXPECT_EQ(list->duelIdx, 6u);
    EXPECT_THAT(dumpTree(), HasSubstr("- Page 2/2-"));
    EXPECT_TRUE(list->duels[0]->visible());
    EXPECT_FALSE(list->duels[1]->visible());
    EXPECT_FALSE(list->childByName("scrollerDownR")->visible());
    EXPECT_TRUE(list->childByName("scrollerDownL")->visible());
    // The handler is called directly and once more than there are pages to go back: the first call
    // takes 6 to 0, and the second must leave 0 alone rather than go below it.
    list->scrollerDownLClicked();
    list->scrollerDownLClicked();
    EXPECT_EQ(list->duelIdx, 0u);
}

// A view is chosen only by the fetch that shows it: while taps are held
// (a subscription or a tutorial step under way) Refresh leaves the view and
// its rows alone.
TEST_F(Matches, RefreshWhileTapsAreHeldKeepsTheViewItShows) {
    open();
    rows("match.getmatches", {match("A", "0")});
    // btnSearch is the button that leads to the historical view; its fetch must be under way
    // before the old matches can be fed.
    press("btnSearch");
    rows("match.getlastmatches", {match("F", "2")});
    requests();
    // Set by hand in place of a running subscription. The refused Refresh must change neither the
    // flag for the view nor the rows, because a flag changed without a fetch would put old rows
    // under the wrong view.
    list->allowClicks = false;
    press("btnRefresh");
    EXPECT_TRUE(list->fetchHistorical);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(ids(list->serverMatches), "F");
    list->allowClicks = true;
    // Once taps are allowed, Refresh does not repeat the historical fetch: it goes to the current
    // view and asks for both of its states.
    press("btnRefresh");
    EXPECT_FALSE(list->fetchHistorical);
    EXPECT_EQ(sent(), (std::vector<std::string>{"match.getmatches state=0&hidesieges=1",
                                                "match.getmatches state=5&hidesieges=1"}));
}

TEST_F(Matches, EveryColumnHeaderFitsItsColumnInBothLanguages) {
    for (const char* language : {"en", "es"}) {
        SCOPED_TRACE(language);
        // The language is chosen before the client starts, and client and list are brought up
        // afresh for each one, so that the headers are measured in that language.
        deviceLanguage = language;
        startAsAnn();
        open();
        expectHeadersFit(*list, {"stateHeader", "levelsHeader", "playersHeader", "prizesHeader"},
                         app->rescaleRatio);
    }
}

// Every slot of every page holds its own row, shown and acted on as such.
TEST_F(Matches, EachSlotOfEveryPageHoldsItsOwnRow) {
    // Fourteen rows make pages starting at 0, 6 and 12, the last with only two rows. Each row gets
    // its own player count, 100 + i, so a slot showing a neighbour's row is caught by its text as
    // well as by its id.
    open();
    std::vector<std::string> fourteen;
    for (int i = 0; i < 14; ++i) {
        fourteen.push_back(match("M" + std::to_string(i), "0", "1", "99", "12", "ROOM-A",
                                 std::to_string(100 + i)));
    }
    rows("match.getmatches", fourteen);
    rows("match.getmatches", {});
    for (size_t first = 0; first < 14; first += 6) {
        SCOPED_TRACE("page from " + std::to_string(first));
        ASSERT_EQ(list->duelIdx, first);
        for (size_t i = 0; i < list->duels.size(); ++i) {
            const VHMatchSlot& slot = *list->duels[i];
            // A slot is shown exactly when its row exists: on the page from 12, slots 0 and 1 hold
            // M12 and M13, and slots 2 to 5 are hidden. The rest of the loop skips hidden slots,
            // whose contents are not checked.
            ASSERT_EQ(slot.visible(), first + i < 14) << "slot " << i;
            if (!slot.visible()) continue;
            EXPECT_EQ(slot.duelId, "M" + std::to_string(first + i)) << "slot " << i;
            auto players = std::dynamic_pointer_cast<KitLabel>(slot.childByName("matchPlayers"));
            ASSERT_TRUE(players);
            EXPECT_EQ(players->text(), "(" + std::to_string(100 + first + i) + ")") << "slot " << i;
        }
        // Moves on only while rows remain, so the loop ends on the last page and the tap below
        // acts there.
        if (first + 6 < 14) press("scrollerDownR");
    }
    requests();
    // Slot 1 on the page from 12 is row 13. The join must carry that row's id, not the one the
    // slot held on an earlier page.
    list->duels[1]->btnActionClicked();
    EXPECT_EQ(sent(), (std::vector<std::string>{"match.join matchid=M13&"}));
}

// Each view fetches afresh: answers still owed to the view left behind are
// dropped, so the historical view never shows current rows and a late empty
// current answer asks for no next round.
TEST_F(Matches, ViewSwitchesDropTheAnswersOfTheViewLeft) {
    open();
    EXPECT_THAT(sent(), ElementsAre("match.getmatches state=0&hidesieges=1",
                                    "match.getmatches state=5&hidesieges=1"));
    // One of the two current answers arrives empty before the switch. The next empty one would
    // complete the pair and ask for the next round, were it still counted after the view has
    // changed.
    rows("match.getmatches", {});
    press("btnSearch");
    EXPECT_THAT(sent(), ElementsAre("match.getlastmatches max=50&hidesieges=1"));
    rows("match.getmatches", {});
    rows("match.getmatches", {match("NOW", "5")});
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(list->serverMatches.size(), 0u);
    rows("match.getlastmatches", {match("OLD", "2")});
    EXPECT_EQ(ids(list->serverMatches), "OLD");
    // btnCreate leads back to the current view, which asks for both states again instead of
    // showing rows kept from before.
    press("btnCreate");
    EXPECT_THAT(sent(), ElementsAre("match.getmatches state=0&hidesieges=1",
                                    "match.getmatches state=5&hidesieges=1"));
    EXPECT_FALSE(list->fetchHistorical);
}

// An open match can be joined when the player's level lies within its range, both ends included.
// One the player already subscribed to, a started one and one of unknown state offer the view
// button instead; an open one out of range offers neither.
TEST_F(Matches, RowsOfferWhatTheirStateAndThePlayersLevelAllow) {
    // An absent subscribed means the player has no tournament. An empty label is compared and must
    // be empty, whereas an empty state is not checked. A start time of 0 still reads "Starts in
    // 1m.", so the text does not go below a minute.
    struct Case {
        const char* what;
        std::string row;
        int level;
        std::optional<std::string> subscribed;
        bool action;
        bool view;
        std::string label;
        std::string state;
    };
    const Case cases[] = {
        {"open, in range",
         match("A", "0", "3", "9", "0"),
         5,
         {},
         true,
         false,
         "Subscribe",
         "Starts in 1m."},
        {"open, lowest level", match("A", "0", "5", "9"), 5, {}, true, false, "Subscribe", ""},
        {"open, highest level", match("A", "0", "1", "5"), 5, {}, true, false, "Subscribe", ""},
        {"open, below", match("A", "0", "6", "9"), 5, {}, false, false, "", ""},
        {"open, subscribed", match("A", "0"), 5, "A", false, true, "Subscribed", ""},
        {"open, subscribed to another", match("A", "0"), 5, "B", true, false, "Subscribe", ""},
        {"started", match("A", "5"), 5, {}, false, true, "View", "In progress"},
        {"unknown state", match("A", "7"), 5, {}, false, true, "View", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connectWorld("W");
        if (c.subscribed) {
            app->setTournamentId(*c.subscribed, false, 5, std::nullopt, false);
        } else {
            // Takes away the tournament a former case may have set, which would otherwise mark
            // this case's row as subscribed.
            app->unsetTournamentId();
        }
        open(c.level);
        // Only the first of the two answers is fed: rows show as soon as they arrive, without
        // waiting for the other state.
        rows("match.getmatches", {c.row});
        const auto& slot = *list->duels[0];
        EXPECT_TRUE(slot.visible());
        EXPECT_EQ(slot.childByName("btnActionButton")->visible(), c.action);
        EXPECT_EQ(slot.childByName("btnActionObvButton")->visible(), c.view);
        EXPECT_EQ(std::dynamic_pointer_cast<KitLabel>(slot.childByName("btnActionText"))->text(),
                  c.label);
        if (!c.state.empty()) {
            EXPECT_EQ(
                std::dynamic_pointer_cast<KitLabel>(slot.childByName("levelIntervalText"))->text(),
                c.state);
        }
        list->btnCloseClicked();
    }
}

// A time of 0, a negative one and a missing one all read "a moment". The expected text for 2000
// comes from the client's own formatter, so this checks that the value gets through, not how it is
// written.
TEST_F(Matches, NextRoundTellsWhenOrAMoment) {
    struct Case {
        const char* next;
        std::string text;
    };
    const Case cases[] = {
        {"next=0&", "a moment"},
        {"next=-5&", "a moment"},
        {"", "a moment"},
        {"next=2000&", Vorhast::getTimeStringInMinutesWithDays(2000, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        connectWorld("W");
        open();
        rows("match.getmatches", {});
        rows("match.getmatches", {});
        // With both answers empty the loading text stays up until the next round's answer comes,
        // and only then gives way to the announcement.
        EXPECT_TRUE(list->childByName("loadingDuelsLabel")->visible());
        answer("match.getnextofficalround", std::string("rc=true&") + c.next);
        EXPECT_FALSE(list->childByName("loadingDuelsLabel")->visible());
        EXPECT_TRUE(list->childByName("nextTournamentsLabel")->visible());
        EXPECT_THAT(dumpTree(), HasSubstr("Next official Tournament in " + c.text));
        list->btnCloseClicked();
    }
}

// Follows a whole subscription: tap, room switch, join, refresh, tutorial step. Each request is
// checked before its answer is fed, because the next one may go out only after that answer.
TEST_F(Matches, SubscribingSwitchesRoomFirstAndSetsTheTournament) {
    open();
    rows("match.getmatches", {match("M1", "0", "1", "9", "10", "ROOM-B")});
    rows("match.getmatches", {});
    requests();
    press(list->duels[0]->childByName("btnActionButton"));
    EXPECT_FALSE(list->allowClicks);
    EXPECT_THAT(sent(), ElementsAre("cityroom.switchprincipalroom room_code=ROOM-B&"));
    // Puts the new room into the player's record before the answer is fed, so record and reply
    // agree on the room when the join goes out.
    app->player().apply([&](PlayerRecord& r) { r.globalLastRoom = "ROOM-B"; });
    answer("cityroom.switchprincipalroom", "rc=true&room_code=ROOM-B&");
    EXPECT_THAT(sent(), ElementsAre("match.join matchid=M1&"));
    answer("match.join", "rc=true&matchid=M1&timetostart=10&");
    EXPECT_EQ(app->tournament()->id.value_or(""), "M1");
    EXPECT_EQ(app->tournament()->timeToStart, 10);
    EXPECT_FALSE(app->tournament()->started);
    // The match held back during the room switch must be forgotten after the join, or a later
    // switch would join it again.
    EXPECT_FALSE(list->queuedDuelId);
    EXPECT_TRUE(played("matchJoin"));
    // The refresh shows Subscribed; the tutorial step blocks taps until
    // Continue, and never comes back on this device.
    EXPECT_THAT(sent(), ElementsAre("match.getmatches state=0&hidesieges=1",
                                    "match.getmatches state=5&hidesieges=1"));
    ASSERT_TRUE(app->getPreviousVHScreen("VHTutorialMsg"));
    EXPECT_FALSE(list->allowClicks);
    list->btnRefreshClicked();
    EXPECT_TRUE(sent().empty());
    // Ending the step does two things: it writes the preference that keeps the step from
    // returning, and it allows taps again.
    list->tutorialStepDone("MATCH_JOINED");
    EXPECT_EQ(app->getPreference("so.data.tutostepx1").value_or(""), "1");
    EXPECT_TRUE(list->allowClicks);
    // Answers the refresh sent right after the join. The row is the same as before; only the
    // tournament now set turns its label to "Subscribed".
    rows("match.getmatches", {match("M1", "0", "1", "9", "10", "ROOM-B")});
    EXPECT_EQ(
        std::dynamic_pointer_cast<KitLabel>(list->duels[0]->childByName("btnActionText"))->text(),
        "Subscribed");
}

// Whatever fails, the result is the same: no tournament, taps allowed, nothing queued and a
// message shown. An error code without a text of its own shows its key, as "VHDuels.ERROR_X" does.
TEST_F(Matches, RefusalsLeaveTheStateAndLaterAnswersAlone) {
    // reply holds the rule being answered and its answer, parted by the first '|'. shown is only a
    // part of the message.
    struct Case {
        const char* what;
        std::string room;
        std::string reply;
        std::string shown;
    };
    const Case cases[] = {
        {"switch refused", "ROOM-B", "cityroom.switchprincipalroom|rc=false&error=ERROR_X&",
         "VHDuels.ERROR_X"},
        {"join refused, already subscribed", "ROOM-A",
         "match.join|rc=false&error=MATCH_ERROR_PLAYER_ALREADY_SUBSCRIBED&", "Already subscribed"},
        {"a success that names no tournament", "ROOM-A", "match.join|rc=true&timetostart=3&",
         "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connectWorld("W");
        // The player's room decides the path: a row in ROOM-B must ask for a switch first, while
        // one in ROOM-A goes straight to the join. Each case's reply answers the request its path
        // sends.
        app->player().apply([&](PlayerRecord& r) { r.globalLastRoom = "ROOM-A"; });
        app->unsetTournamentId();
        open();
        rows("match.getmatches", {match("M1", "0", "1", "9", "10", c.room)});
        requests();
        press(list->duels[0]->childByName("btnActionButton"));
        requests();
        const auto bar = c.reply.find('|');
        answer(c.reply.substr(0, bar), c.reply.substr(bar + 1));
        EXPECT_FALSE(app->hasTournamentId());
        EXPECT_TRUE(list->allowClicks);
        EXPECT_FALSE(list->queuedDuelId);
        EXPECT_THAT(infoText().value_or(""), HasSubstr(c.shown));
        // A room switch asked for elsewhere afterwards sends nothing.
        answer("cityroom.switchprincipalroom", "rc=true&room_code=ROOM-B&");
        EXPECT_TRUE(sent().empty());
        list->btnCloseClicked();
    }
}

// The row's range, 1 to 9, includes level 2, so the button is offered. The refusal comes from a
// separate floor of level 3 checked on the tap, before anything is sent or taps are held.
TEST_F(Matches, BelowLevelThreeNothingIsSent) {
    open(2);
    rows("match.getmatches", {match("M1", "0", "1", "9")});
    requests();
    press(list->duels[0]->childByName("btnActionButton"));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(list->allowClicks);
    EXPECT_THAT(infoText().value_or(""), HasSubstr("at least level 3"));
}

TEST_F(Matches, ASubscriptionWithoutAnswerGivesUpAfterThirtySeconds) {
    open();
    rows("match.getmatches", {match("M1", "0")});
    press(list->duels[0]->childByName("btnActionButton"));
    requests();
    // Goes just past the reply limit. From then on the request counts as given up, so the success
    // fed below must not set a tournament the player was told had failed.
    advance(kReplyWaitMs + 100);
    EXPECT_TRUE(list->allowClicks);
    EXPECT_THAT(infoText().value_or(""), HasSubstr("Could not connect"));
    answer("match.join", "rc=true&matchid=M1&timetostart=5&");
    EXPECT_FALSE(app->hasTournamentId());
}

TEST_F(Matches, ViewLeavesHubAndListForTheBracketOfTheRow) {
    // Opens the hub underneath first, so that there is one to leave; the tap must take both hub
    // and list away.
    app->transitionTo(std::nullopt, "VHRooms");
    open();
    rows("match.getmatches", {match("M7", "5")});
    requests();
    press(list->duels[0]->childByName("btnActionObvButton"));
    runFrames(5);
    EXPECT_FALSE(app->getPreviousVHScreen("VHRooms"));
    EXPECT_FALSE(app->getPreviousVHScreen("VHMatches"));
    EXPECT_THAT(sent(), ElementsAre("match.ismatchplayer matchid=M7&nick=Ann",
                                    "match.getmatchinfo playercnt=1&matchid=M7"));
}

// The lists' scenario at each Refresh: its row counts, and the next round's
// text when both views come back empty.
TEST_F(Matches, TheListsScenarioPlaysEachCount) {
    // The scenario first serves empty lists, then 6, 7 and 12 rows, then three more empty rounds
    // and the historical view. Its answers advance with each fetch, so an extra Refresh here would
    // shift all later expectations.
    load("matches-lists.txt");
    open();
    serve();
    const std::string when[] = {Vorhast::getTimeStringInMinutesWithDays(2000, false), "a moment",
                                "a moment", "a moment"};
    EXPECT_THAT(dumpTree(), HasSubstr("Next official Tournament in " + when[0]));
    for (size_t rows : {6u, 7u, 12u}) {
        list->btnRefreshClicked();
        serve();
        EXPECT_EQ(list->serverMatches.size(), rows);
    }
    // Starts at 1 because when[0] was already checked after opening.
    for (int i = 1; i < 4; ++i) {
        list->btnRefreshClicked();
        serve();
        EXPECT_EQ(list->serverMatches.size(), 0u);
        EXPECT_THAT(dumpTree(), HasSubstr("Next official Tournament in " + when[i]));
    }
    list->btnHistoricalClicked();
    serve();
    EXPECT_EQ(ids(list->serverMatches), "F1 C1 X1");
}

// Each refusal of the subscriptions' scenario shows its text and leaves no
// tournament; a room switch that succeeds is followed by the join.
TEST_F(Matches, TheSubscriptionScenarioAnswersEachRow) {
    load("matches-subscriptions.txt");
    open();
    serve();
    ASSERT_EQ(list->serverMatches.size(), 6u);
    const char* codes[] = {"MATCH_ERROR_PLAYER_ALREADY_SUBSCRIBED",
                           "MATCH_ERROR_PLAYER_ALREADY_INORTHER_MATCH", "ERROR_OBJECT_CORRUPTED",
                           "ERROR_TOOMUCH_LEVEL"};
    // The first four rows are refused in the order of codes. Each must leave taps allowed, or the
    // next row's tap would do nothing.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(codes[i]);
        list->duels[static_cast<size_t>(i)]->btnActionClicked();
        serve();
        EXPECT_EQ(infoText().value_or(""),
                  inDialog(app->getNlsString(std::string("VHDuels.") + codes[i])));
        EXPECT_FALSE(app->hasTournamentId());
        EXPECT_TRUE(list->allowClicks);
    }
    // Slot 5, whose room is full, is tried before slot 4, because slot 4 succeeds and leaves a
    // tournament set. The full room's code has no text, so its key is shown.
    list->duels[5]->btnActionClicked();
    serve();
    EXPECT_EQ(infoText().value_or(""), inDialog("VHDuels.CITYROOM_ERROR_ROOM_FULL"));
    list->duels[4]->btnActionClicked();
    const auto asked = serve();
    EXPECT_THAT(asked, ::testing::Contains("match.join matchid=SWITCH&"));
    EXPECT_EQ(app->tournament()->id.value_or(""), "SWITCH");
}

// ----- the banner

class Banner : public Matches {
  protected:
    std::shared_ptr<VHMatchPop> openBanner() {
        banner =
            std::dynamic_pointer_cast<VHMatchPop>(app->transitionTo(std::nullopt, "VHMatchPop"));
        return banner;
    }
    std::string shown() const { return banner->msgLabel->text(); }
    std::shared_ptr<VHMatchPop> banner;
};

// The count drops only when a whole minute has gone: 59 s still show 10, 61.1 s show 9, and eight
// minutes later 1 is left. Half an hour more keeps it at 1.
TEST_F(Banner, CountsDownWholeMinutesAndNeverBelowOne) {
    app->setTournamentId("M1", false, 10, std::nullopt, false);
    openBanner();
    EXPECT_THAT(shown(), HasSubstr("10"));
    advance(59000);
    EXPECT_THAT(shown(), HasSubstr("10"));
    advance(2100);
    EXPECT_THAT(shown(), HasSubstr("9"));
    advance(8 * 60000);
    EXPECT_THAT(shown(), HasSubstr(" 1"));
    advance(30 * 60000);
    EXPECT_THAT(shown(), HasSubstr(" 1"));
    // The check for " 1" would also accept 10; ruling out any 0 leaves a count of 1.
    EXPECT_THAT(shown(), ::testing::Not(HasSubstr("0")));
}

TEST_F(Banner, FollowsANewRoundAtOnceWithoutWaitingForItsTick) {
    // The arguments are the id, whether it has started, the minutes to the start, the round and
    // whether it is a siege.
    app->setTournamentId("M1", true, 0, "1", false);
    openBanner();
    app->tournament().reachRound("4");
    EXPECT_EQ(shown(), VHLocale::fillMarkers(app->getNlsString("TOUNAMENT_IN_WIP"), {"4"}));
}

// The siege flag picks the pair of texts, and the start picks between countdown and round. Changes
// made through the state show by the next tick at the latest.
TEST_F(Banner, ShowsTheRoundWithinTwoSecondsAndTheSiegeTexts) {
    app->setTournamentId("M1", false, 3, std::nullopt, true);
    openBanner();
    const std::string siegeStart = shown();
    EXPECT_EQ(siegeStart, VHLocale::fillMarkers(app->getNlsString("SIEGE_STARTS"), {"3"}));
    app->tournament().begin();
    app->tournament().reachRound("2");
    advance(VHMatchPop::kTickMs);
    EXPECT_EQ(shown(), VHLocale::fillMarkers(app->getNlsString("SIEGE_IN_WIP"), {"2"}));
    app->setTournamentId("M1", true, 3, "3", false);
    advance(VHMatchPop::kTickMs);
    EXPECT_EQ(shown(), VHLocale::fillMarkers(app->getNlsString("TOUNAMENT_IN_WIP"), {"3"}));
    // A state cleared meanwhile leaves the text shown.
    app->unsetTournamentId();
    advance(VHMatchPop::kTickMs);
    EXPECT_EQ(shown(), VHLocale::fillMarkers(app->getNlsString("TOUNAMENT_IN_WIP"), {"3"}));
}

// Turns the recording hub off in the constructor, which runs before SetUp, so that VHRooms opens
// as the real hub.
class BannerOverHub : public Banner {
  protected:
    BannerOverHub() { recordHub = false; }
};

TEST_F(BannerOverHub, ATapWhileAHubPopUpIsOpenOnlySounds) {
    app->setTournamentId("M1", false, 3, std::nullopt, false);
    auto hub = std::dynamic_pointer_cast<VHRooms>(app->transitionTo(std::nullopt, "VHRooms"));
    ASSERT_TRUE(hub);
    banner = classic<VHMatchPop>("VHMatchPop");
    ASSERT_TRUE(banner);
    // Stands for an open pop-up. The tap must still give its sound, but neither open the bracket
    // nor send anything.
    hub->subWindowOpnenedFlag = true;
    runFrames(2);
    requests();
    press("btnSubmit");
    EXPECT_TRUE(played("btnLPressed"));
    runFrames(5);
    EXPECT_FALSE(app->getPreviousVHScreenEx("VHMachViewEx"));
    EXPECT_TRUE(sent().empty());
}

// The tap leaves the hub by one switch: the hub's unloading takes the
// banner, and however long the new context takes, the bracket's first
// requests carry the id.
TEST_F(BannerOverHub, ATapLeavesTheHubForTheBracketOfTheTournament) {
    // The id holds a blank and an '&' on purpose: '&' separates parameters, so the requests must
    // carry the id without it, as "M 1x", with the blank kept.
    app->setTournamentId("M 1&x", false, 3, std::nullopt, false);
    app->transitionTo(std::nullopt, "VHRooms");
    banner = classic<VHMatchPop>("VHMatchPop");
    ASSERT_TRUE(banner);
    runFrames(2);
    requests();
    press("btnSubmit");
    EXPECT_FALSE(app->getPreviousVHScreen("VHRooms"));
    // The hub goes at once, but the bracket asks for nothing until later frames have brought it
    // up.
    EXPECT_TRUE(sent().empty());
    runFrames(10);
    EXPECT_FALSE(app->getPreviousVHScreen("VHMatchPop"));
    EXPECT_TRUE(banner->isUnloaded);
    EXPECT_THAT(sent(), ElementsAre("match.ismatchplayer matchid=M 1x&nick=Ann",
                                    "match.getmatchinfo playercnt=1&matchid=M 1x"));
    EXPECT_THAT(*seamLog, ::testing::Contains("flushImages"));
}

}  // namespace
}  // namespace vh::test

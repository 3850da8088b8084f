/*
 * Checks how a duel is listed, found, created, joined and finished. Table tests run the pure list
 * rules first: merging replies, cutting pages and writing creation parameters. The fixture tests
 * then open the real list, answer its two fetches with rows() in the order they were asked, press
 * buttons and compare the requests that go out. Reading the requests also empties them, so a bare
 * requests() before an action leaves just that action's traffic for the next sent(). The last
 * tests put the result box over a duel that is not placed and look at what it sends and how it
 * closes that duel. Settings held in statics outlive a screen, so tests that loop over cases set
 * the ones they depend on again for each case.
 */
#include <climits>

#include "DuelsFixture.h"
#include "core/ReplyWait.h"
#include "screens/hub/DuelRows.h"

namespace vh::test {
namespace {

using duels::DuelList;
using duels::DuelRow;

// id, lowest and highest level, creator, creator's level, seat 2, state,
// room and tournament, in their columns.
DuelRow row(const std::string& id, const std::string& creator, const std::string& seat2 = "NONE",
            const std::string& state = "1", const std::string& match = "",
            const std::string& lo = "1", const std::string& hi = "99",
            const std::string& level1 = "5", const std::string& room = "ROOM-A") {
    // Nineteen columns make a complete row, the same number the comma texts further down carry.
    // Columns not assigned here stay empty, among them 17 and 18 at the end.
    DuelRow r(19);
    r[0] = id;
    r[4] = lo;
    r[5] = hi;
    r[8] = creator;
    r[9] = level1;
    r[10] = "PRF-WIZARD";
    r[11] = seat2;
    r[12] = "4";
    // Keeps seat 2 consistent: a free seat reads NONE in both the name and the profession column,
    // a taken one has a profession.
    r[13] = seat2 == "NONE" ? "NONE" : "PRF-WIZARD";
    r[14] = state;
    r[15] = room;
    r[16] = match;
    return r;
}

// One text shows both the order and the number of rows, so a single comparison catches a row that
// is missing, extra or misplaced. An empty list gives an empty text.
std::string ids(const DuelList& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) out += (i ? " " : "") + list.at(i)[0];
    return out;
}

// Runs merge() alone, without screen or connection. The first case traces the order: A, T1, B, F,
// T2 arrive; the free duels of players come out newest first as B A, those of the trainers follow
// as T2 T1, and the full duel F goes to the end.
TEST(DuelListMerge, OrdersFilterAndDropsAsListed) {
    struct Case {
        const char* what;
        std::vector<std::vector<DuelRow>> replies;
        std::optional<std::string> filter;
        std::string expected;
    };
    // The player is level 5 throughout. Both bounds of a duel count as inside, so 5 to 5 admits
    // him while 1 to 4 and 6 to 9 do not. With the filter M1 a free duel of M2 is dropped and so
    // is a running one (state 3), but a full one still in state 1 stays. A row holding just an id
    // is kept without failing on its absent columns.
    const Case cases[] = {
        {"humans first, then trainers, latest first; full in arrival order",
         {{row("A", "ann"), row("T1", "TRAINERX"), row("B", "bob"), row("F", "cid", "dan"),
           row("T2", "TRAINERY")}},
         {},
         "B A T2 T1 F"},
        {"a duplicate keeps its first listing, also across replies",
         {{row("A", "ann"), row("F", "cid", "dan")}, {row("F", "eve", "fay", "3"), row("A", "x")}},
         {},
         "A F"},
        {"a free duel outside the level is left out, also in the filtered tournament",
         {{row("LOW", "ann", "NONE", "1", "M1", "1", "4"),
           row("HIGH", "bob", "NONE", "1", "M1", "6", "9"),
           row("IN", "cid", "NONE", "1", "M1", "5", "5")}},
         std::string("M1"),
         "IN"},
        {"a filter keeps its tournament's duels and full duels not yet started",
         {{row("OWN", "ann", "NONE", "1", "M1"), row("WAIT", "bob", "cid", "1", "M2"),
           row("RUN", "dan", "eve", "3", "M2"), row("FREE", "fay", "NONE", "1", "M2")}},
         std::string("M1"),
         "OWN WAIT"},
        {"rows without an id, or cut short, never enter as free",
         {{DuelRow{}, DuelRow{"", "x"}, DuelRow{"S1"}}},
         {},
         "S1"},
        {"levels that are no numbers admit nobody",
         {{row("Q", "ann", "NONE", "1", "", "one", "9")}},
         {},
         ""},
    };
    for (const Case& c : cases) {
        DuelList list;
        // The replies of a case go into the same list one after the other, which is what lets the
        // duplicate case span two of them: the later F and A are dropped although their other
        // columns differ.
        for (const auto& reply : c.replies) list.merge(reply, {5, c.filter});
        EXPECT_EQ(ids(list), c.expected) << c.what;
    }
}

// pageAt() takes the number of rows and the index of the first row shown. No rows still make page
// 1 of 1, and exactly 12 rows make two pages, not a third empty one. For 10000 rows from 9996:
// 9996 / 6 + 1 is page 1667, and 10000 - 9996 leaves 4 rows on it.
TEST(DuelListMerge, PagesOfSixRows) {
    struct Case {
        size_t rows, first;
        int number, pages;
        size_t count;
        bool left, right;
    };
    const Case cases[] = {
        {0, 0, 1, 1, 0, false, false},
        {6, 0, 1, 1, 6, false, false},
        {7, 0, 1, 2, 6, false, true},
        {7, 6, 2, 2, 1, true, false},
        {12, 0, 1, 2, 6, false, true},
        {12, 6, 2, 2, 6, true, false},
        {10000, 9996, 1667, 1667, 4, true, false},
    };
    for (const Case& c : cases) {
        const auto p = duels::pageAt(c.rows, c.first);
        EXPECT_EQ(p.number, c.number) << c.rows << "@" << c.first;
        EXPECT_EQ(p.pages, c.pages) << c.rows << "@" << c.first;
        EXPECT_EQ(p.count, c.count) << c.rows << "@" << c.first;
        EXPECT_EQ(p.left, c.left) << c.rows << "@" << c.first;
        EXPECT_EQ(p.right, c.right) << c.rows << "@" << c.first;
    }
}

// Compares the whole text, so the order of the parameters counts as well as their values. The
// levels 1, 2, 3, 10 and 60 show the range widening from 1-2 to 40-200.
TEST(DuelListMerge, NewDuelParameterText) {
    // The part that is the same in every case. It stops right after "minlevel=", so a case appends
    // its lowest level and the closing "&".
    const std::string fixedTail = "&isprivate=0&name=Vorhast&type=vh_d_adv_duel&minlevel=";
    struct Case {
        int level;
        bool trainers, broadcast;
        std::optional<std::string> pattern;
        const char* min;
        const char* max;
        std::string expected;
    };
    // At level 1 the pattern given (bob) gives way to TRAINERVH2, and initmode is 1 at levels 1
    // and 2 but 0 from the level 3 case on. allowtrain=1 appears when trainers is false and is
    // left out when it is true. Characters that would break the parameter text are removed from a
    // pattern, so a&b=c"d and a line break before e end up as abcde, while commas stay because
    // they separate nicks.
    const Case cases[] = {
        {1, true, true, std::string("bob"), "1", "2",
         "allow_pattern=TRAINERVH2&broadcast=1&max_players=2&terrain=TER-GRASS-BASIC&max_teams=2&"
         "maxlevel=2&initmode=1" +
             fixedTail + "1&"},
        {2,
         true,
         true,
         {},
         "1",
         "3",
         "broadcast=1&max_players=2&terrain=TER-GRASS-BASIC&max_teams=2&maxlevel=3&initmode=1" +
             fixedTail + "1&"},
        {3, false, false, std::string("a&b=c\"d\ne"), "2", "7",
         "allow_pattern=abcde&allowtrain=1&max_players=2&terrain=TER-GRASS-BASIC&max_teams=2&"
         "maxlevel=7&initmode=0" +
             fixedTail + "2&"},
        {10, true, false, std::string("ann,bob,"), "6", "15",
         "allow_pattern=ann,bob,&max_players=2&terrain=TER-GRASS-BASIC&max_teams=2&maxlevel=15&"
         "initmode=0" +
             fixedTail + "6&"},
        {60,
         false,
         true,
         {},
         "40",
         "200",
         "broadcast=1&allowtrain=1&max_players=2&terrain=TER-GRASS-BASIC&max_teams=2&"
         "maxlevel=200&initmode=0" +
             fixedTail + "40&"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            duels::createDuelParams({c.level, c.trainers, c.broadcast, c.pattern, c.min, c.max}),
            c.expected)
            << c.level;
    }
}

// The whole list against the connection: what it asks, what it shows.
TEST_F(Duels, FetchesBothListsAndShowsPagesWithTheirArrows) {
    // Opens at the fixture's default level 5, which lies inside the 1 to 9 range of the rows
    // below.
    open();
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"duel.getduels state=1&getextinfo=1&onlyvh=1&avoidsieges=1",
                                        "duel.getduels state=3&getextinfo=1&onlyvh=1"}));
    // Create stays hidden until the first reply has come; the reply to the second fetch is not
    // needed for it to appear.
    EXPECT_FALSE(list->childByName("btnCreate")->visible());
    // Seven rows are the smallest number that needs a second page, with a single row on it.
    std::vector<std::string> seven;
    for (int i = 0; i < 7; ++i)
        seven.push_back("D" + std::to_string(i) +
                        ",,,,1,9,,,ann,5,PRF-WIZARD,NONE,,NONE,1,ROOM-A,,K1,");
    rows(seven);
    EXPECT_TRUE(list->childByName("btnCreate")->visible());
    EXPECT_TRUE(list->childByName("scrollerDownR")->visible());
    EXPECT_FALSE(list->childByName("scrollerDownL")->visible());
    EXPECT_THAT(dumpTree(), testing::HasSubstr("- Page 1/2-"));
    press("scrollerDownR");
    // The index counts rows, not pages: one step right moves it by six. Row 6 is the last of the
    // seven, so slot 0 is filled, slot 1 is hidden and the arrows swap.
    EXPECT_EQ(list->duelIdx, 6u);
    EXPECT_FALSE(list->childByName("scrollerDownR")->visible());
    EXPECT_TRUE(list->childByName("scrollerDownL")->visible());
    EXPECT_TRUE(list->duels[0]->visible());
    EXPECT_FALSE(list->duels[1]->visible());
}

TEST_F(Duels, EveryColumnHeaderFitsItsColumnInBothLanguages) {
    for (const char* language : {"en", "es"}) {
        SCOPED_TRACE(language);
        // The language has to be set before the client is started again, because SetUp() has
        // already started one with the earlier language.
        deviceLanguage = language;
        startAsAnn();
        open();
        expectHeadersFit(*list, {"player1Header", "player2Header", "stateHeader"},
                         app->rescaleRatio);
    }
}

// A nick of any length stays in its seat of the row, cut before the level
// it is shown with; a short one shows whole.
TEST_F(Duels, LongNicksAreCutBeforeTheirLevelInTheirSeat) {
    open();
    // Both seats hold a nick too long for the row, with levels of one and two digits, so the room
    // kept for the level differs. The second nick has a blank and an accented letter.
    rows(
        {"L1,,,,1,9,,,Bartholomew_the_Unyielding_of_the_North,5,PRF-WIZARD,"
         "Guillermina Fernández-Castellanos,44,PRF-WIZARD,3,ROOM-A,,K1,K2"});
    // The empty reply answers the second of the two fetches and so completes the list.
    rows({});
    ASSERT_TRUE(list->duels[0]->visible());
    const float ratio = app->rescaleRatio;
    struct Seat {
        const char* label;
        const char* start;
        const char* level;
    };
    for (const Seat& seat :
         {Seat{"playerName1", "Barth", "(5)"}, Seat{"playerName2", "Guill", "(44)"}}) {
        auto name = std::dynamic_pointer_cast<KitLabel>(list->duels[0]->childByName(seat.label));
        ASSERT_TRUE(name);
        // The label's width is divided by the ratio to compare it in the units of the text, and
        // the factor 1.1 demands a tenth of spare room, so a text that just about touches the edge
        // fails.
        EXPECT_LE(name->textWidth() * 1.1f, name->width() / ratio) << name->text();
        EXPECT_EQ(name->text().rfind(seat.start, 0), 0u) << name->text();
        // The ellipsis directly before the bracket proves that the nick was shortened and the
        // level left whole.
        EXPECT_TRUE(name->text().ends_with(std::string("…") + seat.level)) << name->text();
    }
}

// Every slot of every page holds its own row, named and acted on as such.
TEST_F(Duels, EachSlotOfEveryPageHoldsItsOwnRow) {
    open();
    // Fourteen rows give pages of 6, 6 and 2, so the test sees a first, a middle and a partly
    // filled last page. The creator's name carries the same number as the id, which exposes a slot
    // that mixes columns of two rows.
    std::vector<std::string> fourteen;
    for (int i = 0; i < 14; ++i) {
        const std::string n = std::to_string(i);
        fourteen.push_back("D" + n + ",,,,1,9,,,p" + n + ",5,PRF-WIZARD,NONE,,NONE,1,ROOM-A,,K1,");
    }
    rows(fourteen);
    rows({});
    // Free duels of players are listed newest first.
    auto rowAt = [](size_t index) { return std::to_string(13 - index); };
    // The starts are 0, 6 and 12. Index 0 must show D13, the row that arrived last, and index 13
    // must show D0.
    for (size_t first = 0; first < 14; first += 6) {
        SCOPED_TRACE("page from " + std::to_string(first));
        ASSERT_EQ(list->duelIdx, first);
        for (size_t i = 0; i < list->duels.size(); ++i) {
            const VHDuelsSlot& slot = *list->duels[i];
            // On the last page 12 + 0 and 12 + 1 are below 14, so two slots show and the others
            // must be hidden instead of keeping rows of the page before.
            ASSERT_EQ(slot.visible(), first + i < 14) << "slot " << i;
            if (!slot.visible()) continue;
            const std::string n = rowAt(first + i);
            EXPECT_EQ(slot.duelId, "D" + n) << "slot " << i;
            auto name = std::dynamic_pointer_cast<KitLabel>(slot.childByName("playerName1"));
            ASSERT_TRUE(name);
            EXPECT_EQ(name->text(), "p" + n + "(5)") << "slot " << i;
        }
        // Turns the page after 0 and after 6 but not after 12, so the last page is still open when
        // the loop ends.
        if (first + 6 < 14) press("scrollerDownR");
    }
    requests();
    // Slot 1 of the page from 12 is index 13, hence D0. A slot that still acted on an earlier page
    // would join another duel.
    list->duels[1]->btnActionClicked();
    EXPECT_EQ(sent(), (std::vector<std::string>{"duel.join id=D0&"}));
}

TEST_F(Duels, RefreshShowsOnlyTheAnswersToTheNewFetch) {
    open();
    requests();
    // Opening asked for two lists and Refresh asks for two more, so four answers are due. The
    // first two still belong to the old fetch and must leave the list empty; the third is the
    // first one that counts.
    press("btnRefresh");
    rows({"OLD1,,,,1,9,,,ann,5,,NONE,,,1,ROOM-A"});
    rows({"OLD3,,,,1,9,,,ann,5,,bob,,,3,ROOM-A"});
    EXPECT_EQ(list->serverDuels.size(), 0u);
    rows({"NEW,,,,1,9,,,ann,5,,NONE,,,1,ROOM-A"});
    EXPECT_EQ(ids(list->serverDuels), "NEW");
}

TEST_F(Duels, AChallengesAnswerReachingTheListStartsNothing) {
    open();
    // Sends a creation that the open list did not start itself, and the join below goes straight
    // to the connection. Both succeed with an id, yet the list must neither hand over nor unload,
    // since it is not waiting for either.
    VHDuels::createDuelStatic(false, false, *app, std::string("bob"));
    app->sendRequest("duel.join", "id=X&");
    answer("duel.createduel", "rc=true&duelid=CH1");
    answer("duel.join", "rc=true&duelid=CH2");
    EXPECT_EQ(handOvers(), 0);
    EXPECT_FALSE(list->isUnloaded);
}

TEST_F(Duels, JoinsSwitchRoomsFirstAndHandOverOnce) {
    open();
    // The duel lies in ROOM-B, another room than the player's, so the join has to wait until the
    // room has been switched.
    rows({"D1,,,,1,9,,,ann,5,,NONE,,,1,ROOM-B"});
    requests();
    list->duels[0]->btnActionClicked();
    EXPECT_EQ(sent(), (std::vector<std::string>{"cityroom.switchprincipalroom room_code=ROOM-B&"}));
    // Being in that room already is reported as an error but serves as well as a switch, so the
    // join goes out.
    answer("cityroom.switchprincipalroom", "rc=false&error=CITYROOM_ERROR_ROOM_IS_THE_SAME");
    EXPECT_EQ(sent(), (std::vector<std::string>{"duel.join id=D1&"}));
    // A further switch answer after the join was sent must not send a second join.
    answer("cityroom.switchprincipalroom", "rc=true&room_code=ROOM-C");
    EXPECT_EQ(sent(), std::vector<std::string>{});
    answer("duel.join", "rc=true&duelid=D1");
    // Time is given to the hand-over before looking, as the duel screen need not start in the same
    // step as the answer.
    advance(500);
    EXPECT_TRUE(handedOver("D1"));
    EXPECT_TRUE(VHRooms::PARAM_showDuels);
    EXPECT_EQ(handOvers(), 1);
}

TEST_F(Duels, WatchingAsksFirstAndCloseTellsTheOpener) {
    open();
    bool closed = false;
    // The opener registers what is to run when the list closes; the flag is checked at the very
    // end.
    list->callOpener({.closed = [&closed] { closed = true; }});
    // State 3 with seat 2 taken is a running duel, which can be watched but not joined.
    rows({"R1,,,,1,9,,,ann,5,,bob,,,3,ROOM-A"});
    rows({});
    requests();
    list->duels[0]->btnActionObvClicked();
    ASSERT_TRUE(app->getPreviousVHScreen("VHDialogOption"));
    // Answers the question directly in place of the dialog. A no sends nothing and gives the
    // clicks back; a yes sends the request and blocks clicks until its answer, and a refusal frees
    // them again.
    list->dialogOptionClosed(false);
    EXPECT_TRUE(list->allowClicks);
    EXPECT_TRUE(sent().empty());
    list->duels[0]->btnActionObvClicked();
    list->dialogOptionClosed(true);
    EXPECT_EQ(sent(), (std::vector<std::string>{"duel.joinasobserver id=R1&"}));
    EXPECT_FALSE(list->allowClicks);
    answer("duel.joinasobserver", "rc=false&error=ERROR_OPERATION_NOT_PERMITED");
    EXPECT_TRUE(list->allowClicks);
    // Takes away the question and the box with the refusal, so that Close works on the list with
    // nothing lying over it.
    list->closeDialogOption();
    app->unloadScreen("VHDialogInfo");
    list->btnCloseClicked();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(list->isUnloaded);
}

TEST_F(Duels, FailuresShowTheirTextAndASuccessWithoutIdIsOne) {
    struct Case {
        const char* reply;
        const char* text;
        bool backHome;
    };
    // An error code is looked up as a text of VHDuels, one nobody has heard of included. A success
    // that carries no duel id gives nothing to hand over to and is shown as a failure with its own
    // text.
    const Case cases[] = {
        {"rc=false&error=ERROR_MAXIMUM_REACHED", "VHDuels.ERROR_MAXIMUM_REACHED", true},
        {"rc=false&error=DUEL_ERROR_PLAYER_ALREADY_IN_DUEL",
         "VHDuels.DUEL_ERROR_PLAYER_ALREADY_IN_DUEL", true},
        {"rc=false&error=UNHEARD_OF", "VHDuels.UNHEARD_OF", true},
        {"rc=true", "UNKNOW_MSG", true},
    };
    for (const Case& c : cases) {
        app->unloadAllScreens();
        open();
        // The player's room is made the same as the duel's, so no switch comes before the join.
        // Otherwise the count of two requests below would not hold.
        app->player().apply([&](PlayerRecord& r) { r.globalLastRoom = "ROOM-X"; });
        rows({"D1,,,,1,9,,,ann,5,,NONE,,,1,ROOM-X"});
        rows({});
        requests();
        list->duels[0]->btnActionClicked();
        answer("duel.join", c.reply);
        ASSERT_TRUE(infoText()) << c.reply;
        EXPECT_EQ(*infoText(), inDialog(app->getNlsString(c.text))) << c.reply;
        EXPECT_TRUE(list->allowClicks) << c.reply;
        const auto out = sent();
        EXPECT_EQ(out.size(), 2u) << c.reply;  // the join, then back to the main room
        EXPECT_EQ(handOvers(), 0);
    }
}

TEST_F(Duels, ASearchTriesCandidatesInOrderAndEndsByLevel) {
    struct Case {
        int level;
        bool createdAtOnce;
        bool asked;
    };
    // Both levels go through the same candidates and differ in how the search ends: at level 5 the
    // player is asked, at level 2 a duel is created straight away.
    const Case cases[] = {{5, false, true}, {2, true, false}};
    for (const Case& c : cases) {
        app->unloadAllScreens();
        open(c.level);
        // At level 5 the wanted range is 2 to 7; at 2, 1 to 3.
        rows({"A,,,,1,9,,,ann,9,,NONE,,,1,ROOM-A", "B,,,,1,9,,,bob,3,,NONE,,,1,ROOM-A",
              "C,,,,1,9,,,cid,2,,NONE,,,1,ROOM-A", "F,,,,1,9,,,dan,3,,eve,,,1,ROOM-A"});
        rows({});
        requests();
        list->btnSearchClicked();
        // Free duels are tried newest first, so C comes before B. A is passed over because its
        // creator's level 9 is outside both ranges, and F because its second seat is taken.
        EXPECT_EQ(sent(), (std::vector<std::string>{"duel.join id=C&"})) << c.level;
        // Each attempt joins under the search's own wait.
        EXPECT_EQ(waitText(), app->getNlsString("FINDING_DUELS")) << c.level;
        // A refusal during a search moves on to the next candidate without a message. After B
        // nobody is left, and the search ends by level.
        answer("duel.join", "rc=false&error=ERROR_MAXIMUM_REACHED");
        EXPECT_EQ(sent(), (std::vector<std::string>{"duel.join id=B&"})) << c.level;
        EXPECT_EQ(waitText(), app->getNlsString("FINDING_DUELS")) << c.level;
        answer("duel.join", "rc=false&error=ERROR_MAXIMUM_REACHED");
        const auto after = sent();
        EXPECT_EQ(!after.empty() && after[0].rfind("duel.createduel", 0) == 0, c.createdAtOnce);
        EXPECT_EQ(app->getPreviousVHScreen("VHDialogOption") != nullptr, c.asked) << c.level;
        // Neither of the two refusals may have left an error box behind.
        EXPECT_FALSE(infoText()) << c.level;
    }
}

TEST_F(Duels, AWaitGivesUpAfterThirtySecondsAndDropsTheLateAnswer) {
    open(2);
    rows({});
    requests();
    // At level 2 Create sends its request directly, without the dialog that opens at level 5, so
    // the wait starts here.
    list->btnCreateClicked();
    ASSERT_EQ(sent().size(), 1u);
    // Just past the limit, so the wait has certainly run out.
    advance(kReplyWaitMs + 100);
    ASSERT_TRUE(infoText());
    EXPECT_EQ(*infoText(), inDialog(app->getNlsString("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_TRUE(list->allowClicks);
    EXPECT_TRUE(app->allowChatBallonClicks);
    // The answer is a success with an id, which in time would have started the duel. The extra 500
    // ms give a delayed hand-over the chance to show itself.
    answer("duel.createduel", "rc=true&duelid=LATE");
    advance(500);
    EXPECT_EQ(handOvers(), 0);
}

TEST_F(Duels, CreationDialogCasesBecomeTheirRequests) {
    struct Case {
        const char* what;
        // Names of the children to press, in order; the typed text is added to what the field then
        // holds, not put in its place.
        std::vector<const char*> taps;
        const char* typed;
        std::string expected;
    };
    // Ann is level 5 here, which gives the range 2 to 7 at the two ends of this text.
    const std::string tail =
        "max_players=2&terrain=TER-GRASS-BASIC&max_teams=2&maxlevel=7&initmode=0&isprivate=0&name="
        "Vorhast&type=vh_d_adv_duel&minlevel=2&";
    const Case cases[] = {
        {"first opening searches", {}, nullptr, "search"},
        {"a typed nick under a ticked search is ignored", {}, "bob", "search"},
        {"unticked, the field at everybody: no pattern",
         {"searchExistingButton"},
         nullptr,
         "duel.createduel broadcast=1&" + tail},
        {"everybody and more is sent whole",
         {"searchExistingButton"},
         "x",
         "duel.createduel allow_pattern=Everybodyx&broadcast=1&" + tail},
        {"trainers refused, no broadcast",
         {"searchExistingButton", "muteMusicButton", "muteSoundsButton"},
         nullptr,
         "duel.createduel allowtrain=1&" + tail},
    };
    for (const Case& c : cases) {
        // Every case starts from the dialog's first ticks.
        VHNewDuel::isSoundChecked = true;
        // The ticks are statics and survive the dialog, so the taps of one case would carry over
        // into the next. Behind the names, isMusicChecked stands for admitting trainers and
        // isSoundChecked for the broadcast.
        VHNewDuel::isMusicChecked = true;
        VHNewDuel::isSearchChecked = true;
        app->unloadAllScreens();
        open();
        rows({});
        rows({});
        list->btnCreateClicked();
        auto dialog = std::dynamic_pointer_cast<VHNewDuel>(app->getPreviousVHScreen("VHNewDuel"));
        ASSERT_TRUE(dialog) << c.what;
        // The list hides while its dialog is open and shows again when the dialog is cancelled.
        EXPECT_FALSE(list->visible());
        for (const char* t : c.taps) press(t);
        // The field starts with the word for everybody, so adding x gives Everybodyx. That is no
        // longer the untouched field and is therefore sent as a pattern.
        if (c.typed) dialog->setInviteText(dialog->inviteText() + c.typed);
        requests();
        press("btnSubmit");
        const auto out = sent();
        ASSERT_FALSE(out.empty()) << c.what;
        // Both fetches were answered with no rows, so a search has no candidate and falls through
        // to creating a duel.
        if (c.expected == "search") {
            EXPECT_EQ(out.back().rfind("duel.createduel", 0), 0u) << c.what;  // nothing to join
        } else {
            EXPECT_EQ(out.back(), c.expected) << c.what;
        }
    }
}

// A second tap on Create, where the dialog was, finds nothing to create
// with: one dialog makes one duel.
TEST_F(Duels, CreateClosesTheDialogSoADoubleTapCreatesOnce) {
    open();
    rows({});
    rows({});
    list->btnCreateClicked();
    auto dialog = std::dynamic_pointer_cast<VHNewDuel>(app->getPreviousVHScreen("VHNewDuel"));
    ASSERT_TRUE(dialog);
    // Unticks the search, so that Create asks for a duel directly and any second request would be
    // a second creation.
    press("searchExistingButton");
    auto create = dialog->childByName("btnSubmit");
    ASSERT_TRUE(create);
    // The place is read before the press, because afterwards the dialog is gone and the second tap
    // needs its old position.
    const Rect r = create->bounds();
    requests();
    press(create);
    EXPECT_FALSE(app->getPreviousVHScreen("VHNewDuel"));
    tapAt({r.x + r.width / 2, r.y + r.height / 2});
    // The test still holds the unloaded dialog, so it also calls its button directly. Even then no
    // further request may go out.
    dialog->btnSubmitClicked();
    const auto out = sent();
    EXPECT_EQ(
        std::count_if(out.begin(), out.end(),
                      [](const std::string& l) { return l.rfind("duel.createduel", 0) == 0; }),
        1)
        << testing::PrintToString(out);
}

TEST_F(Duels, ThePickersChoiceFillsTheFieldAndItsCloseResetsIt) {
    open();
    rows({});
    list->btnCreateClicked();
    auto dialog = std::dynamic_pointer_cast<VHNewDuel>(app->getPreviousVHScreen("VHNewDuel"));
    ASSERT_TRUE(dialog);
    press("btnFriends");
    auto picker = std::dynamic_pointer_cast<RecordingPicker>(app->getPreviousVHScreen("VHFriends"));
    ASSERT_TRUE(picker);
    // Tells the friend screen that it was opened to choose from, and has to be set by the time the
    // picker is up.
    EXPECT_TRUE(FriendPickerSeam::selectionMode);
    dialog->btnCancelClicked();
    EXPECT_FALSE(dialog->isUnloaded);  // Cancel is dead while the picker is open
    picker->closeWith("ann,bob,");
    // The choice is taken over as it comes, with its trailing comma. Named opponents rule out a
    // search among the listed duels, so the search tick goes off with it.
    EXPECT_EQ(dialog->inviteText(), "ann,bob,");
    EXPECT_FALSE(VHNewDuel::isSearchChecked);
    // With the picker closed, input belongs to the list again, not to the screen that has gone.
    EXPECT_EQ(app->getActualListener(), list);
    press("btnFriends");
    picker = std::dynamic_pointer_cast<RecordingPicker>(app->getPreviousVHScreen("VHFriends"));
    // Closing without a choice is not the same as leaving the field alone: it wipes the names
    // chosen before and ticks the search again.
    picker->closeWith("");
    EXPECT_EQ(dialog->inviteText(), app->getNlsString("EVERYBODY"));
    EXPECT_TRUE(VHNewDuel::isSearchChecked);
}

TEST_F(Duels, ASearchFromTheDialogThatFindsNothingCreatesWithTheDialogsChoices) {
    open();
    // Bob's level 3 lies in the wanted range 2 to 7, so there is exactly one candidate to refuse.
    rows({"B,,,,1,9,,,bob,3,,NONE,,,1,ROOM-A"});
    rows({});
    list->btnCreateClicked();
    // Refuses trainers before the search. The tick has no effect on the join and must still be
    // remembered when the search ends in a creation.
    press("muteMusicButton");
    requests();
    press("btnSubmit");
    EXPECT_FALSE(app->getPreviousVHScreen("VHNewDuel"));
    EXPECT_EQ(sent(), (std::vector<std::string>{"duel.join id=B&"}));
    EXPECT_EQ(waitText(), app->getNlsString("FINDING_DUELS"));
    answer("duel.join", "rc=false&error=ERROR_MAXIMUM_REACHED");
    const auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    // allowtrain=1 is the trace of the refused trainers. No question comes first, unlike the
    // search started from the list at this level, because the dialog has already settled what to
    // create.
    EXPECT_EQ(out[0].rfind("duel.createduel broadcast=1&allowtrain=1&", 0), 0u) << out[0];
    EXPECT_FALSE(app->getPreviousVHScreen("VHDialogOption"));
}

TEST_F(Duels, UntickingTheSearchResetsTheInviteAndReopeningKeepsTheChoices) {
    open();
    rows({});
    list->btnCreateClicked();
    auto dialog = std::dynamic_pointer_cast<VHNewDuel>(app->getPreviousVHScreen("VHNewDuel"));
    ASSERT_TRUE(dialog);
    // Typed while the search is still ticked; unticking must clear it, so a nick that was ignored
    // so far does not suddenly become a pattern.
    dialog->setInviteText("bob");
    press("searchExistingButton");
    EXPECT_EQ(dialog->inviteText(), app->getNlsString("EVERYBODY"));
    press("muteSoundsButton");
    // Typed again and then cancelled, to show the difference on reopening: the ticks are kept in
    // statics, the text is not and starts at everybody.
    dialog->setInviteText("bob");
    press("btnCancel");
    EXPECT_TRUE(list->visible());
    list->btnCreateClicked();
    dialog = std::dynamic_pointer_cast<VHNewDuel>(app->getPreviousVHScreen("VHNewDuel"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->inviteText(), app->getNlsString("EVERYBODY"));
    EXPECT_FALSE(VHNewDuel::isSearchChecked);
    EXPECT_FALSE(VHNewDuel::isSoundChecked);
    EXPECT_TRUE(VHNewDuel::isMusicChecked);
}

TEST_F(Duels, ATournamentsListShowsItsMarkAndNeverCreateOrFind) {
    // The filter is static and is set before a list exists, so the list already has it when it
    // opens and merges its first reply.
    VHDuels::tournamentIdFilter = "MATCH-1";
    open();
    rows(
        {"A,,,,1,9,,,ann,5,,NONE,,,1,ROOM-A,MATCH-1", "B,,,,1,9,,,bob,5,,NONE,,,1,ROOM-A,MATCH-2"});
    rows({});
    EXPECT_TRUE(list->childByName("filteredLabel")->visible());
    EXPECT_FALSE(list->childByName("btnCreate")->visible());
    EXPECT_FALSE(list->childByName("btnSearch")->visible());
    // Both duels admit the player's level, so B can be missing for no other reason than its
    // tournament.
    EXPECT_EQ(ids(list->serverDuels), "A");
}

TEST_F(Duels, TheFirstOpeningAtLevelOneLetsOnlyCreateReact) {
    open(1);
    rows({"A,,,,1,9,,,ann,1,,NONE,,,1,ROOM-A"});
    rows({});
    ASSERT_TRUE(app->getPreviousVHScreen("VHTutorialMsg"));
    EXPECT_TRUE(list->childByName("mark1"));
    // From here on the other buttons are tried while the tutorial message is up. Refresh, join and
    // search must all leave the connection silent.
    requests();
    list->btnRefreshClicked();
    list->duels[0]->btnActionClicked();
    list->btnSearchClicked();
    EXPECT_TRUE(sent().empty());
    // Create ends the message and its mark and sends the request at once, without a dialog. Its
    // pattern names the trainer that a level 1 duel is made for.
    list->btnCreateClicked();
    EXPECT_FALSE(app->getPreviousVHScreen("VHTutorialMsg"));
    EXPECT_FALSE(list->childByName("mark1"));
    const auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("duel.createduel allow_pattern=TRAINERVH2&broadcast=1&", 0), 0u);
    // Still level 1, but the message was shown before in this client and does not come back.
    app->unloadAllScreens();
    open(1);
    EXPECT_FALSE(app->getPreviousVHScreen("VHTutorialMsg"));
}

class DuelsWithoutPicker : public Duels {
  protected:
    // The flag must be set before the base SetUp() runs, since that is where it decides whether
    // VHFriends is registered or removed.
    void SetUp() override {
        withPicker = false;
        Duels::SetUp();
    }
};

TEST_F(DuelsWithoutPicker, TheFriendsButtonBlocksAndDimsNothing) {
    open();
    rows({});
    list->btnCreateClicked();
    auto dialog = std::dynamic_pointer_cast<VHNewDuel>(app->getPreviousVHScreen("VHNewDuel"));
    ASSERT_TRUE(dialog);
    press("btnFriends");
    // With no friend screen to open, nothing would ever give blocked clicks back. The button must
    // leave the dialog as it was, and Cancel, which is dead under an open picker, has to work.
    EXPECT_TRUE(dialog->allowClicks);
    EXPECT_FALSE(dialog->childByName("backDisableDonate"));
    press("btnCancel");
    EXPECT_TRUE(dialog->isUnloaded);
    EXPECT_TRUE(list->visible());
}

// The result over a duel that is not placed, so nothing of the duel runs.
TEST_F(Duels, ResultsByOutcomeSeatTournamentAndLife) {
    struct Case {
        const char* what;
        std::string reply;
        bool observer;
        std::optional<std::string> match;
        std::optional<std::string> quest;
        int maxLife, finalLife;
        std::vector<std::string> quests;
        const char* music;
        bool tournamentKept, win, loose;
    };
    // A campaign win always reports its quest, and the life left adds to it: LIFE1 above half,
    // LIFE2 at full. Of 25, 13 is above half (26 against 25) and 12 is not (24). The INT_MAX case
    // would overflow if the life were doubled as an int, and a maximum of 0 earns no extra. A
    // reply without iswinner counts as a victory, and a cancellation outweighs iswinner=1.
    const Case cases[] = {
        {"victory at full life",
         "iswinner=1",
         false,
         {},
         std::string("Q1"),
         25,
         25,
         {"quest_code=Q1", "quest_code=Q1-LIFE1", "quest_code=Q1-LIFE2"},
         Vorhast::AMBIENT_W,
         true,
         false,
         false},
        {"victory at 13 of 25",
         "iswinner=1",
         false,
         {},
         std::string("Q1"),
         25,
         13,
         {"quest_code=Q1", "quest_code=Q1-LIFE1"},
         Vorhast::AMBIENT_W,
         true,
         false,
         false},
        {"victory at 12 of 25",
         "iswinner=1",
         false,
         {},
         std::string("Q1"),
         25,
         12,
         {"quest_code=Q1"},
         Vorhast::AMBIENT_W,
         true,
         false,
         false},
        {"victory at the largest life a server can give",
         "iswinner=1",
         false,
         {},
         std::string("Q1"),
         INT_MAX,
         INT_MAX,
         {"quest_code=Q1", "quest_code=Q1-LIFE1", "quest_code=Q1-LIFE2"},
         Vorhast::AMBIENT_W,
         true,
         false,
         false},
        {"victory with no maximum known",
         "iswinner=1",
         false,
         {},
         std::string("Q1"),
         0,
         0,
         {"quest_code=Q1"},
         Vorhast::AMBIENT_W,
         true,
         false,
         false},
        {"tournament victory seated",
         "",
         false,
         std::string("MATCH-0001"),
         {},
         25,
         25,
         {},
         Vorhast::AMBIENT_W,
         true,
         true,
         false},
        {"tournament defeat seated",
         "iswinner=0",
         false,
         std::string("MATCH-0001"),
         std::string("Q1"),
         25,
         25,
         {},
         Vorhast::AMBIENT_L,
         false,
         false,
         true},
        {"tournament defeat watched",
         "iswinner=0",
         true,
         std::string("MATCH-0001"),
         {},
         25,
         25,
         {},
         Vorhast::AMBIENT_L,
         true,
         false,
         false},
        {"cancelled by the team code",
         "iswinner=1&vh_team_winner=696969",
         false,
         std::string("MATCH-0001"),
         std::string("Q1"),
         25,
         25,
         {},
         nullptr,
         false,
         false,
         false},
        {"cancelled by the state",
         "final_state=0",
         false,
         {},
         {},
         25,
         25,
         {},
         nullptr,
         true,
         false,
         false},
    };
    // Quests, messages, tournament and music live outside the result box, so a case sets them
    // before it starts. The tournament id is set even where the duel has no match, to show that it
    // is cleared by a lost or cancelled match of a seated player and by nothing else here.
    for (const Case& c : cases) {
        app->unloadAllScreens();
        VHMachViewEx::showWinMsg = false;
        VHMachViewEx::showLooseMsg = false;
        app->setTournamentId("MATCH-0001", true, 0, std::nullopt, false);
        DuelScreen::campaignHeroQuest = c.quest;
        DuelScreen::myMaxLife = c.maxLife;
        DuelScreen::finalLife = c.finalLife;
        // A cancelled duel must leave the music alone, which can be seen because the battle music
        // is playing when the result arrives.
        app->music().setMusicAmbient(Vorhast::AMBIENT_BATTLE);
        auto duel = std::make_shared<ClosingDuel>(app.get());
        duel->isObserver = c.observer;
        duel->matchId = c.match;
        auto r = std::dynamic_pointer_cast<VHDuelResult>(
            app->transitionTo(std::nullopt, "VHDuelResult"));
        ASSERT_TRUE(r);
        // The result reads the seat and the match from this duel, so it has to be linked before
        // the results are fetched.
        r->parentDuel = duel;
        requests();
        r->fetchResults("D9");
        EXPECT_EQ(sent(), (std::vector<std::string>{"duel.getduelresultsext id=D9&nick=Ann"}))
            << c.what;
        answer("duel.getduelresultsext", "rc=true&won_xp=10&won_gold=3&xptolevelup=40&" + c.reply);
        std::vector<std::string> quests;
        std::vector<std::string> other;
        // Separates the quests from the rest. "player.addquestdone " is 20 characters long, so
        // substr(20) leaves the parameters.
        for (const auto& s : sent()) {
            if (s.rfind("player.addquestdone ", 0) == 0) {
                quests.push_back(s.substr(20));
            } else {
                other.push_back(s);
            }
        }
        EXPECT_EQ(quests, c.quests) << c.what;
        // Whatever the outcome, cancelled ones included, the player's own record is asked for
        // exactly once after the results.
        EXPECT_EQ(other, (std::vector<std::string>{"player.getplayerinfo "})) << c.what;
        EXPECT_EQ(app->music().ambient, c.music ? c.music : Vorhast::AMBIENT_BATTLE) << c.what;
        EXPECT_EQ(app->hasTournamentId(), c.tournamentKept) << c.what;
        EXPECT_EQ(VHMachViewEx::showWinMsg, c.win) << c.what;
        EXPECT_EQ(VHMachViewEx::showLooseMsg, c.loose) << c.what;
        app->unloadScreen("VHDuelResult");
    }
}

TEST_F(Duels, OnlyTheOwnRecordAfterTheResultsTellsTheLevel) {
    struct Case {
        int before, after;
        bool follow;
        bool levelUp;
    };
    // The tutorial goes on after the step from 1 to 2 but not from 1 to 3, though both are a rise
    // and play the sound. Staying at 4 shows the level without a sound.
    const Case cases[] = {{1, 2, true, true}, {1, 3, false, true}, {4, 4, false, false}};
    for (const Case& c : cases) {
        app->unloadAllScreens();
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = c.before; });
        auto duel = std::make_shared<ClosingDuel>(app.get());
        duel->isObserver = false;
        auto r = std::dynamic_pointer_cast<VHDuelResult>(
            app->transitionTo(std::nullopt, "VHDuelResult"));
        r->parentDuel = duel;
        r->fetchResults("D9");
        // Information that comes before the own request is not the answer.
        answer("player.getplayerinfo", "rc=true&nick=Ann&level=" + std::to_string(c.after));
        EXPECT_FALSE(r->childByName("levelLabel")->visible());
        // The early answer may have changed the level in the player's record. It is put back so
        // that the rise is still ahead when the real answer comes.
        app->player().apply([&](PlayerRecord& p) { p.globalPlayerLevel = c.before; });
        // The duel's question about the opponent, asked first, draws nothing.
        app->sendRequest("player.getplayerinfo", "nick=bob");
        // The results make the box ask for the player's own record. That question is now second in
        // line behind the one about bob, so the next answer is bob's and must not be taken for it.
        answer("duel.getduelresultsext", "rc=true&won_xp=10&won_gold=3&xptolevelup=40&iswinner=1");
        answer("player.getplayerinfo", "rc=true&nick=bob&level=0");
        EXPECT_FALSE(r->childByName("levelLabel")->visible());
        // Clears earlier sounds, so a levelUp found below can come from nothing but the own
        // record.
        audio->clearEffects();
        answer("player.getplayerinfo", "rc=true&nick=Ann&level=" + std::to_string(c.after));
        EXPECT_TRUE(r->childByName("levelLabel")->visible());
        EXPECT_EQ(r->followTutorial, c.follow);
        const auto& fx = audio->effects();
        EXPECT_EQ(std::find(fx.begin(), fx.end(), "levelUp") != fx.end(), c.levelUp);
        // Raised on purpose, so that OK is seen to lower it.
        VHRooms::PARAM_showDuels = true;
        press("btnSubmit");
        EXPECT_FALSE(VHRooms::PARAM_showDuels);
        // The duel starts with closed at -1, so 0 and 1 both prove that OK reached it and tell
        // which value of followTutorial was passed on.
        EXPECT_EQ(duel->closed, c.follow ? 1 : 0);
    }
}

TEST_F(Duels, AFailedResultKeepsLoadingAndSendsNothing) {
    auto duel = std::make_shared<ClosingDuel>(app.get());
    auto r =
        std::dynamic_pointer_cast<VHDuelResult>(app->transitionTo(std::nullopt, "VHDuelResult"));
    r->parentDuel = duel;
    r->fetchResults("D9");
    requests();
    // The reply claims a win, but rc=false outweighs it: no quest and no question about the player
    // goes out. OK still closes the duel, so a failed result does not hold the player in the box.
    answer("duel.getduelresultsext", "rc=false&iswinner=1");
    EXPECT_TRUE(sent().empty());
    press("btnSubmit");
    EXPECT_EQ(duel->closed, 0);
}

// OK before the results: the box leaves once they are in, so what they
// report (a campaign step won) is not lost with the duel; with no answer
// it leaves after the wait.
TEST_F(Duels, OkBeforeTheResultsLeavesOnceTheyAreIn) {
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "never answered");
        app->unloadAllScreens();
        DuelScreen::campaignHeroQuest = "Q1";
        // Full life, so that the late results have all three quests to report.
        DuelScreen::myMaxLife = DuelScreen::finalLife = 25;
        auto duel = std::make_shared<ClosingDuel>(app.get());
        duel->isObserver = false;
        auto r = std::dynamic_pointer_cast<VHDuelResult>(
            app->transitionTo(std::nullopt, "VHDuelResult"));
        ASSERT_TRUE(r);
        r->parentDuel = duel;
        r->fetchResults("D9");
        requests();
        audio->clearEffects();
        press("btnSubmit");
        // The second press must neither close the box nor count again, which the single button
        // sound below confirms.
        press("btnSubmit");
        EXPECT_EQ(duel->closed, -1) << "the box waits for the results";
        EXPECT_EQ(std::count(audio->effects().begin(), audio->effects().end(), "btnPressed"), 1);
        if (answered) {
            advance(500);
            answer("duel.getduelresultsext",
                   "rc=true&won_xp=10&won_gold=3&xptolevelup=40&iswinner=1");
            // The pending OK is carried out as soon as the answer is in, with no further press,
            // and the quests have gone out as well.
            EXPECT_EQ(duel->closed, 0);
            std::vector<std::string> quests;
            for (const auto& line : sent()) {
                if (line.rfind("player.addquestdone ", 0) == 0) quests.push_back(line.substr(20));
            }
            EXPECT_EQ(quests, (std::vector<std::string>{"quest_code=Q1", "quest_code=Q1-LIFE1",
                                                        "quest_code=Q1-LIFE2"}));
        } else {
            // Looks 100 ms before the limit and 100 ms after it, so both leaving too early and not
            // leaving at all would fail.
            advance(VHDuelResult::kResultsWaitMs - 100);
            EXPECT_EQ(duel->closed, -1);
            advance(200);
            EXPECT_EQ(duel->closed, 0);
        }
    }
}

}  // namespace
}  // namespace vh::test

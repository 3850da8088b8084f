/*
 * Tests the production list opened over the hub, over the conquest map, and limited to one
 * construction. The list asks the server when it opens, on a refresh and on a box tap, keeps the
 * reply and draws six rows of it at a time, so turning a page needs no request. A reply counts
 * only if it answers the newest request, hence the tests deliver replies in the order the requests
 * went out. The filter and the no-kingdom flag are statics set before the list opens, and closing
 * has to clear the filter.
 */
#include "ListsFixture.h"
#include "screens/cards/VHZoom3DCardEx.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The trailing space separates the command from its parameters and stays when there are none.
constexpr const char* kAsk = "player.getplayerproduction ";

// Adds the list's own opening and reply to the shared list fixture; the member list is the screen
// the helpers work on.
class Production : public OneList<VHProduction> {
  protected:
    std::shared_ptr<VHProduction> fromHub() {
        list = overHub<VHProduction>();
        return list;
    }
    // One frame is run after delivery so that the rows are filled when the caller looks at them.
    void reply(const std::vector<Produced>& rows) {
        deliver(production(rows));
        runFrames(1);
    }
};

// The list keeps its parent so that it can act on the hub later, as when the player goes to a
// construction.
TEST_F(Production, OpensOverTheHubWithAnEmptyRequestAndShowsLoading) {
    fromHub();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->parentRooms.lock(), hub);
    EXPECT_THAT(sent(), ElementsAre(kAsk));
    EXPECT_EQ(loading(), nls("LOADING") + "...");
    EXPECT_TRUE(has(*list, "cardsButton"));
    EXPECT_TRUE(has(*list, "villagesButton"));
    EXPECT_EQ(rowsShown(*list), 0u);
}

TEST_F(Production, PagesSixRowsAtATime) {
    struct Case {
        size_t rows;
        const char* page;
        bool right;
        size_t shown;
        const char* empty;
    };
    // Pages are the rows divided by six, rounded up, and at least one: 7 rows make 2 pages, 20
    // rows make 4 with two rows on the last, and none still reads 1/1.
    const Case cases[] = {
        {0, "- Page 1/1-", false, 0, "NO_PRODUCTION_FOUND"},
        {6, "- Page 1/1-", false, 6, nullptr},
        {7, "- Page 1/2-", true, 6, nullptr},
        {20, "- Page 1/4-", true, 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        fromHub();
        reply(many<Produced>(c.rows));
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(has(*list, "scrollerDownR"), c.right);
        EXPECT_FALSE(has(*list, "scrollerDownL"));
        EXPECT_EQ(rowsShown(*list), c.shown);
        // The label that said loading is hidden once there are rows, and carries the empty text
        // when there are none.
        EXPECT_EQ(loading(), c.empty ? nls(c.empty) : "<hidden>");
        // The next case opens a list of its own, so page and rows do not carry over.
        list->btnCloseClicked();
    }
    fromHub();
    reply(many<Produced>(7));
    sent();
    press("scrollerDownR");
    EXPECT_EQ(page(), "- Page 2/2-");
    EXPECT_EQ(rowsShown(*list), 1u);
    EXPECT_FALSE(has(*list, "scrollerDownR"));
    EXPECT_TRUE(has(*list, "scrollerDownL"));
    EXPECT_THAT(sent(), IsEmpty()) << "pages come from the stored reply";
}

TEST_F(Production, RefreshOnPageTwoAfterTheRowsFellKeepsThePageAndTheWayBack) {
    fromHub();
    reply(many<Produced>(7));
    press("scrollerDownR");
    sent();
    press("btnRefresh");
    EXPECT_THAT(sent(), ElementsAre(kAsk));
    EXPECT_EQ(loading(), nls("LOADING") + "...");
    reply(many<Produced>(6));
    // Six rows fill one page, yet the page number is kept, so the title reads 2/1 above no rows.
    // The left arrow has to stay, as it is the player's way back to the rows.
    EXPECT_EQ(page(), "- Page 2/1-");
    EXPECT_EQ(rowsShown(*list), 0u);
    EXPECT_TRUE(has(*list, "scrollerDownL"));
    EXPECT_FALSE(has(*list, "scrollerDownR"));
    press("scrollerDownL");
    EXPECT_EQ(rowsShown(*list), 6u);
}

TEST_F(Production, ABoxTapReturnsToPageOneAndAsksWithEveryTickedBox) {
    fromHub();
    reply(many<Produced>(20));
    press("scrollerDownR");
    press("scrollerDownR");
    EXPECT_EQ(page(), "- Page 3/4-");
    sent();
    press("cardsButton");
    // Other boxes mean other rows, so the page starts again at index 0 instead of staying at the
    // third.
    EXPECT_EQ(list->duelIdx, 0u);
    EXPECT_THAT(sent(), ElementsAre("player.getplayerproduction hide_cards_done=1&"));
    press("villagesButton");
    // Each request carries the state of both boxes, not just the one tapped. The second tap on the
    // cards box below drops its parameter and keeps the villages'.
    EXPECT_THAT(sent(),
                ElementsAre("player.getplayerproduction hide_cards_done=1&show_my_villages=1&"));
    press("cardsButton");
    EXPECT_THAT(sent(), ElementsAre("player.getplayerproduction show_my_villages=1&"));
}

// Opening and ticking leave two requests waiting, and the first reply belongs to the older one.
// The label must go on saying loading until the second arrives.
TEST_F(Production, OnlyTheAnswerToTheNewestRequestFillsTheList) {
    fromHub();
    press("cardsButton");
    // The first request's answer comes after the box was ticked: its rows
    // are of the unticked state, and nothing is drawn of them.
    reply(many<Produced>(7, {.type = "TYPE_RUNE", .card = std::string("CRE-WOLF")}));
    EXPECT_EQ(rowsShown(*list), 0u);
    EXPECT_EQ(loading(), nls("LOADING") + "...");
    reply(many<Produced>(2));
    EXPECT_EQ(rowsShown(*list), 2u);
    EXPECT_EQ(page(), "- Page 1/1-");
}

TEST_F(Production, ALimitedListPagesOverItsOwnConstructionsRows) {
    // A limited list hands its construction over as conscode, placed after the parameters of the
    // boxes.
    list = std::dynamic_pointer_cast<VHProduction>(
        openProduction(*app, {.showNoClan = false, .construction = "CON-VH-1-V1"}));
    ASSERT_TRUE(list);
    runFrames(1);
    EXPECT_THAT(sent(), ElementsAre("player.getplayerproduction conscode=CON-VH-1-V1"));
    EXPECT_FALSE(list->childByName("villagesButton")) << "no Only my villages box";
    // The reply mixes in other constructions' rows between its eight own.
    std::vector<Produced> rows;
    for (int i = 0; i < 8; ++i) {
        rows.push_back({.code = "CON-VH-1-V1", .amount = std::to_string(i)});
        rows.push_back({.code = "CON-VH-1-V2", .amount = "99"});
    }
    reply(rows);
    // Only the eight own rows count, six and two. Paging over all sixteen would give three pages
    // with gaps in them.
    EXPECT_EQ(page(), "- Page 1/2-");
    std::vector<std::string> seen;
    for (size_t i = 0; i < rowsShown(*list); ++i) seen.push_back(line(i));
    press("scrollerDownR");
    EXPECT_EQ(page(), "- Page 2/2-");
    ASSERT_EQ(rowsShown(*list), 2u);
    for (size_t i = 0; i < 2; ++i) seen.push_back(line(i));
    ASSERT_EQ(seen.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // The amounts 0 to 7 serve as marks: row i must show amount i, which catches rows that are
        // lost, doubled or out of order at the page break.
        EXPECT_NE(seen[i].find("(" + std::to_string(i) + " " + nls("UNITS") + ")"),
                  std::string::npos)
            << "each own row once, in order: " << seen[i];
    }
    sent();
    press("cardsButton");
    EXPECT_THAT(sent(),
                ElementsAre("player.getplayerproduction hide_cards_done=1&conscode=CON-VH-1-V1"));
    list->btnCloseClicked();
    EXPECT_FALSE(VHProduction::consFilter.get()) << "the next list lists all";
}

TEST_F(Production, ALimitedListOfACodeThatWouldChangeTheRequestSendsNothing) {
    // The & in the code would add a parameter of its own to the request, so nothing is sent. No
    // reply will then replace the loading text, and the list has to show the empty text at once.
    list = std::dynamic_pointer_cast<VHProduction>(
        openProduction(*app, {.construction = "CON&show_my_villages=1"}));
    ASSERT_TRUE(list);
    runFrames(1);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(loading(), app->getNlsString("NO_PRODUCTION_FOUND")) << "nothing loads for ever";
}

// A landlord's name wins over everything else. Without one, a village has no owner and stands
// still, while a fortress names its kingdom. A missing kingdom or NONE changes only that line; a
// fortress stops producing when the list is limited to no kingdom.
TEST_F(Production, TheRowRulesDecideTheOwnerLineAndWhetherItProduces) {
    const std::string village =
        nls("VILLAGE") + " " + nls("CON-VH-1-V1") + " (120 " + nls("UNITS") + ")\n";
    const std::string fortress =
        nls("FORTRESS") + " " + nls("CON-VH-3-F1") + " (120 " + nls("UNITS") + ")\n";
    struct Case {
        const char* what;
        bool noClan;
        Produced row;
        std::string lines;
        bool producing;
    };
    // An empty row stands for the defaults: Wren's village CON-VH-1-V1 with 120 units, 15 of 60
    // minutes done. Each case names just the fields that differ.
    const Case cases[] = {
        {"a village's landlord", false, {}, village + nls("CONS_OWNER") + ": Wren", true},
        {"a landlord under a limited list of no kingdom",
         true,
         {.code = "CON-VH-3-F1", .landlord = std::string("Ash")},
         fortress + nls("CONS_OWNER") + ": Ash",
         true},
        {"a village without landlord",
         false,
         {.landlord = std::nullopt},
         village + nls("CONS_OWNER") + ": " + nls("NO_OWNER"),
         false},
        {"a fortress of no kingdom, limited",
         true,
         {.code = "CON-VH-3-F1", .landlord = std::nullopt},
         fortress + nls("NO_KINGDOM"),
         false},
        {"a fortress's kingdom",
         false,
         {.code = "CON-VH-3-F1", .landlord = std::nullopt},
         fortress + nls("KINGDOM") + ": Oakhold",
         true},
        {"a fortress of NONE",
         false,
         {.code = "CON-VH-3-F1", .landlord = std::nullopt, .kingdom = std::string("NONE")},
         fortress + nls("NO_KINGDOM"),
         true},
        {"a fortress without kingdom name",
         false,
         {.code = "CON-VH-3-F1", .landlord = std::nullopt, .kingdom = std::nullopt},
         fortress + nls("NO_KINGDOM"),
         true},
        {"a code the table lacks",
         false,
         {.code = "CON-NOWHERE", .landlord = std::nullopt},
         "CON-NOWHERE (120 " + nls("UNITS") + ")\n" + nls("KINGDOM") + ": Oakhold",
         true},
        {"a landlord written as markup",
         false,
         {.landlord = std::string("<b>Ash</b>")},
         village + nls("CONS_OWNER") + ": <b>Ash</b>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list =
            std::dynamic_pointer_cast<VHProduction>(openProduction(*app, {.showNoClan = c.noClan}));
        ASSERT_TRUE(list);
        reply({c.row});
        EXPECT_EQ(line(0), c.lines);
        if (c.producing) {
            // 15 of 60 minutes is 25 percent, which fills 20 of the bar's 80 and leaves 45
            // minutes.
            EXPECT_EQ(percent(0), "25%");
            EXPECT_FLOAT_EQ(fill(0), 20);
            EXPECT_EQ(time(0), Vorhast::getTimeStringInMinutesWithDays(45, true));
        } else {
            EXPECT_EQ(percent(0), nls("NOT_PRODUCING"));
            EXPECT_FLOAT_EQ(fill(0), 0);
            EXPECT_EQ(time(0), Vorhast::getTimeStringInMinutesWithDays(60, true))
                << "the whole period";
        }
        list->btnCloseClicked();
    }
}

TEST_F(Production, PercentAndTimeLeftHoldForAnyTimes) {
    // Percent is cut, not rounded: 700 of 1440 is 48.6 and shows as 48, which fills 38.4 of 80.
    // Work done beyond the total stops at 100, a total of 0 or less gives 0, and -30 done of 60
    // leaves 90. The huge total is held at 2147483647, so 1 done leaves 2147483646.
    const std::vector<Times> cases = {
        {"60", "15", "25%", 20, "45m"},
        {"1440", "700", "48%", 38.4f, Vorhast::getTimeStringInMinutesWithDays(740, true)},
        {"60", "60", "100%", 80, "<1m."},
        {"60", "200", "100%", 80, "<1m."},
        {"0", "10", "0%", 0, "<1m."},
        {"-30", "10", "0%", 0, "<1m."},
        {"60", "-30", "0%", 0, Vorhast::getTimeStringInMinutesWithDays(90, true)},
        {"soon", "x", "0%", 0, "<1m."},
        {"60.9", "15.9", "25%", 20, "45m"},
        {"99999999999", "1", "0%", 0, Vorhast::getTimeStringInMinutesWithDays(2147483646, true)},
    };
    fromHub();
    reply({});
    expectTimes(cases, [&](const std::string& total, const std::string& done) {
        reply({{.total = total, .done = done}});
    });
}

TEST_F(Production, AGoldRowHasNoCardButtonACardRowOpensTheZoomAndKeepsTheListener) {
    fromHub();
    // The first row is gold by default, the second gives a card. The two kinds use different
    // children in the same row, an icon or a card with its button.
    reply({{}, {.type = "TYPE_RUNE", .card = std::string("CRE-WOLF")}});
    EXPECT_TRUE(has(*list->duels[0], "iconType"));
    EXPECT_FALSE(list->duels[0]->childByName("btnCard"));
    EXPECT_FALSE(list->duels[0]->childByName("cardInstance"));
    ASSERT_TRUE(has(*list->duels[1], "btnCard"));
    EXPECT_TRUE(list->duels[1]->childByName("cardInstance"));
    EXPECT_FALSE(list->duels[1]->childByName("iconType"));
    press(list->duels[1]->childByName("btnCard"));
    runFrames(2);
    const auto names = gpuNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "VHZoom3DCardEx"), names.end());
    EXPECT_EQ(VHZoom3DCardEx::definitionCode.get(), "CRE-WOLF");
    // The card's zoom is on the screen, but replies still go to the list, so a refresh below it
    // can be answered.
    EXPECT_EQ(app->getActualListener(), list) << "the zoom never takes the replies";
    // Refilled with a gold row, the card's row keeps nothing of its card.
    list->btnRefreshClicked();
    reply({{}, {}});
    EXPECT_FALSE(list->duels[1]->childByName("cardInstance"));
    EXPECT_FALSE(list->duels[1]->childByName("btnCard"));
    EXPECT_TRUE(has(*list->duels[1], "iconType"));
}

TEST_F(Production, GoingToAConstructionFromTheHubOpensTheMapFocusedOnIt) {
    fromHub();
    reply({{.code = "CON-VH-3-F1"}});
    // Clears the log so that the hub's unloading found below must come from this press.
    log->clear();
    press(list->duels[0]->childByName("btnActionButton"));
    runFrames(3);
    EXPECT_THAT(*log, ::testing::Contains("VHRooms.unLoad"));
    EXPECT_TRUE(list->isUnloaded);
    EXPECT_EQ(maps(), 1u);
    // The third map opens because the row's construction lies there, whatever the player's level.
    EXPECT_EQ(VHConquestMapEx::currentMap.get(), "MAPCODE3");
}

TEST_F(Production, GoingToAConstructionFromTheMapLeavesOneMapPolling) {
    list = overMap<VHProduction>(&VHConquestMapEx::btnToolbarProductionClicked);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->parentConquest.lock(), map);
    EXPECT_THAT(sent(), ElementsAre(kAsk));
    reply({{.code = "CON-VH-1-V2"}});
    // Keeps the first map alive through its closing, so that its state can be read and compared
    // with the new one.
    auto old = map;
    press(list->duels[0]->childByName("btnActionButton"));
    runFrames(6);
    EXPECT_TRUE(old->isUnloaded);
    EXPECT_EQ(maps(), 1u);
    map = std::dynamic_pointer_cast<VHConquestMapEx>(app->getActualListenerEx());
    ASSERT_TRUE(map);
    EXPECT_NE(map, old);
    sent();
    // One full period passes: two maps still polling would send two status requests. Other
    // requests may be among those sent, so only these are counted.
    advance(VHConquestMapEx::kPollMs);
    int polls = 0;
    for (const auto& r : sent()) polls += r.starts_with("city.getconstructionsstatus");
    EXPECT_EQ(polls, 1);
}

TEST_F(Production, ClosingOverTheMapGivesItBackItsTaps) {
    open();
    answerStatus({peace("CON-VH-1-V1")});
    // The production button works on the selected construction, so one has to be selected first;
    // its code becomes the filter.
    map->selectFortress("CON-VH-1-V1");
    sent();
    map->btnProductionClicked();
    runFrames(1);
    list = std::dynamic_pointer_cast<VHProduction>(app->getActualListener());
    ASSERT_TRUE(list);
    EXPECT_TRUE(VHProduction::showNoClan) << "the map's status names no kingdom";
    EXPECT_THAT(sent(), ElementsAre("player.getplayerproduction conscode=CON-VH-1-V1"));
    press("btnClose");
    runFrames(1);
    EXPECT_TRUE(list->isUnloaded);
    EXPECT_FALSE(VHProduction::consFilter.get());
    // Closing has to remove the cover from the map and allow clicks again, otherwise the map would
    // stay visible but dead to taps.
    EXPECT_FALSE(map->childByName(VHConquestMapEx::kCover));
    EXPECT_TRUE(map->allowClicks);
}

}  // namespace
}  // namespace vh::test

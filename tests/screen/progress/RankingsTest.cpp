#include "RankingsFixture.h"
#include "core/tutorial/VHTutorialMsg.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

bool isPlayers(const char* name) {
    return std::string_view(name) == "VHTops";
}

INSTANTIATE_TEST_SUITE_P(Twins, BothRankings, ::testing::Values("VHTops", "VHTopsKingdom"),
                         [](const auto& twin) { return std::string(twin.param); });

// Opening asks for the season alone; until it comes nothing may pick a
// table or its prizes, and then the first table and own row are asked.
TEST_P(BothRankings, AsksForTheSeasonThenForTheFirstTable) {
    ASSERT_TRUE(open(GetParam()));
    EXPECT_THAT(sent(), ElementsAre("top.rgetcurrentseason getreserveid=1"));
    EXPECT_TRUE(shownNamed("loadingTopsLabel"));
    EXPECT_EQ(label("loadingTopsLabel"), "Loading scores...");
    EXPECT_EQ(label("playername.11"), app->getNlsString(ranking->twin().ownRowKey));
    EXPECT_EQ(label("valueDesc"), "Value");
    for (const char* control : {"btnRTop", "btnLTop", "btnRScope", "btnLScope", "btnLSeason",
                                "btnRSeason", "btnPrizes"}) {
        press(control);
    }
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(find("VHPrizesEx"));
    EXPECT_EQ(label("scopeLabel"), "Season");

    answer("top.rgetcurrentseason", "rc=true&season=7&");
    runFrames(1);
    const std::string own = isPlayers(GetParam())
                                ? "top.rgetmypos player=Ann&season=7&top_code=GLOBAL"
                                : "top.rgetmyclanpos clan_id=K7&season=7&top_code=GLOBAL";
    EXPECT_THAT(sent(), ElementsAre(rule("values") + " season=7&top_code=GLOBAL", own));
    EXPECT_EQ(ranking->totalSeasons, 7);
    EXPECT_EQ(ranking->idxSelectedSeason, 7);
    EXPECT_EQ(ranking->topTypes.size(), ranking->twin().codes.size());
}

// Ten rows a page: the page line, the arrows that lead on, the rows of the
// last page; an empty table is one empty page with no arrow.
TEST_P(BothRankings, PagesTenRowsAtATime) {
    struct Case {
        const char* what;
        int rows;
        int pagesForward;
        std::string nicks;
        std::string line;
        bool left;
        bool right;
    };
    const Case cases[] = {
        {"none", 0, 0, "", "- Page 1/1-", false, false},
        {"ten", 10, 0, "P1 P2 P3 P4 P5 P6 P7 P8 P9 P10", "- Page 1/1-", false, false},
        {"eleven", 11, 0, "P1 P2 P3 P4 P5 P6 P7 P8 P9 P10", "- Page 1/2-", false, true},
        {"eleven, page 2", 11, 1, "P11", "- Page 2/2-", true, false},
        {"twenty, page 2", 20, 1, "P11 P12 P13 P14 P15 P16 P17 P18 P19 P20", "- Page 2/2-", true,
         false},
        {"twenty-five, page 3", 25, 2, "P21 P22 P23 P24 P25", "- Page 3/3-", true, false},
        {"twenty-five, past the end", 25, 4, "P21 P22 P23 P24 P25", "- Page 3/3-", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openAt(GetParam(), 7));
        // A longer table first: an empty one must not keep its arrows.
        table(rows(30));
        ranking->scrollerDownRClicked();
        ranking->btnRTopClicked();
        ranking->btnLTopClicked();
        sent();
        table(rows(c.rows));
        for (int i = 0; i < c.pagesForward; ++i) ranking->scrollerDownRClicked();
        EXPECT_EQ(shownNicks(), c.nicks);
        EXPECT_EQ(label("pagesText"), c.line);
        EXPECT_EQ(shownNamed("scrollerDownL"), c.left);
        EXPECT_EQ(shownNamed("scrollerDownR"), c.right);
        EXPECT_EQ(shownNamed("loadingTopsLabel"), c.rows == 0);
        if (c.rows == 0) {
            EXPECT_EQ(label("loadingTopsLabel"), "No scores found...");
        }
        size_t taps = 0;
        for (const auto& b : ranking->buttons) taps += b->visible() && !b->name().empty();
        EXPECT_EQ(taps, c.nicks.empty() ? 0 : std::count(c.nicks.begin(), c.nicks.end(), ' ') + 1);
        EXPECT_THAT(sent(), IsEmpty()) << "paging asks nothing";
        ranking->btnCancelClicked();
        log->clear();
    }
}

// The title arrows cycle the codes both ways, each change asking for the
// new table from page 1; its title comes with its reply.
TEST_P(BothRankings, TitleArrowsCycleTheCodes) {
    ASSERT_TRUE(openAt(GetParam(), 7));
    const auto& codes = ranking->twin().codes;
    const std::string last(codes.back().code);
    ranking->btnLTopClicked();
    EXPECT_EQ(sent().front(), rule("values") + " season=7&top_code=" + last);
    table(rows(3));
    EXPECT_EQ(label("titleLabel"), app->getNlsString(codes.back().titleKey));
    EXPECT_EQ(label("valueDesc"), app->getNlsString(codes.back().headKey));
    ranking->btnRTopClicked();
    EXPECT_EQ(sent().front(), rule("values") + " season=7&top_code=GLOBAL");
    for (size_t i = 1; i < codes.size(); ++i) {
        ranking->btnRTopClicked();
        EXPECT_EQ(sent().front(),
                  rule("values") + " season=7&top_code=" + std::string(codes[i].code));
    }
    ranking->btnRTopClicked();
    EXPECT_EQ(sent().front(), rule("values") + " season=7&top_code=GLOBAL");
}

// The seasons run from 1 to the current one; the scope's all-seasons
// table is season 0 and the code with "_T", and coming back keeps the
// season browsed.
TEST_P(BothRankings, SeasonArrowsStopAtTheirBoundsAndTheScopeKeepsTheSeason) {
    ASSERT_TRUE(openAt(GetParam(), 1));
    ranking->btnRSeasonClicked();
    ranking->btnLSeasonClicked();
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(label("seasonLabel"), "Current");
    ranking->btnCancelClicked();

    ASSERT_TRUE(openAt(GetParam(), 5));
    ranking->btnLSeasonClicked();
    EXPECT_THAT(sent(), IsEmpty());
    ranking->btnRSeasonClicked();
    EXPECT_EQ(label("seasonLabel"), "(4)");
    EXPECT_EQ(sent().front(), rule("values") + " season=4&top_code=GLOBAL");
    ranking->btnRTopClicked();
    sent();
    ranking->btnScopeClicked();
    const auto total = sent();
    ASSERT_FALSE(total.empty());
    EXPECT_EQ(total.front(), rule("values") + " season=0&top_code=XP_T");
    EXPECT_THAT(total.back(), ::testing::EndsWith("season=0&top_code=XP_T"));
    EXPECT_EQ(label("scopeLabel"), "Total");
    EXPECT_TRUE(shownNamed("totalImage"));
    EXPECT_FALSE(shownNamed("seasonImage"));
    EXPECT_FALSE(shownNamed("seasonLabel"));
    EXPECT_FALSE(shownNamed("btnLSeason"));
    table(rows(2));
    EXPECT_EQ(label("titleLabel"), app->getNlsString(ranking->twin().codes[1].titleKey));
    // No season to step in the all-seasons table.
    ranking->btnRSeasonClicked();
    EXPECT_THAT(sent(), IsEmpty());
    ranking->btnScopeClicked();
    EXPECT_EQ(sent().front(), rule("values") + " season=4&top_code=XP");
    EXPECT_EQ(label("seasonLabel"), "(4)");
    EXPECT_TRUE(shownNamed("seasonLabel"));
    ranking->btnLSeasonClicked();
    EXPECT_EQ(label("seasonLabel"), "Current");
}

// The own row and the count line: ranked, not ranked, the note of the
// global table only, values as each twin shows them, and an own row of
// another table left out.
TEST_P(BothRankings, ShowsTheOwnRowAndTheCount) {
    const bool players = isPlayers(GetParam());
    struct Case {
        const char* what;
        bool xp;
        std::string params;
        std::string pos;
        std::string value;
        std::string count;
    };
    const std::string ranked = players ? "(12 Ranked Players" : "(12 Ranked Kingdoms";
    const std::string note =
        players ? " - Updated every 5 minutes)" : " - Updated every 30 minutes)";
    const Case cases[] = {
        {"ranked", false, "cnt=12&points=40&pos=3&", "3.", "40", ranked + note},
        {"not ranked", false, "cnt=12&points=0&pos=9&", "0.", "Not ranked", ranked + note},
        {"point zero", true, "cnt=12&points=0.0&pos=9&", "9.", players ? "0.0" : "0", ranked + ")"},
        {"twelve point zero", true, "cnt=12&points=12.0&pos=2&", "2.", players ? "12.0" : "12",
         ranked + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openAt(GetParam(), 7));
        if (c.xp) {
            ranking->btnRTopClicked();
            sent();
        }
        EXPECT_EQ(label("playername.11"), "");
        const std::string code = c.xp ? "XP" : "GLOBAL";
        ownRow("rc=true&top_code=" + code + "&" + c.params);
        EXPECT_EQ(label("pos.11"), c.pos);
        EXPECT_EQ(label("value.11"), c.value);
        EXPECT_EQ(label("rankedPlayersLabel"), c.count);
        EXPECT_EQ(label("playername.11"), "(" + app->getNlsString(ranking->twin().ownRowKey) + ")");
        ranking->btnCancelClicked();
    }
    // The own row of the table left behind does not fill the new one's.
    ASSERT_TRUE(openAt(GetParam(), 7));
    ranking->btnRTopClicked();
    sent();
    answer(rule("own"), "rc=true&top_code=GLOBAL&cnt=3&points=5&pos=1&");
    answer(rule("own"), "rc=true&top_code=GLOBAL&cnt=3&points=5&pos=1&");
    runFrames(1);
    EXPECT_EQ(label("pos.11"), "");
}

TEST_P(BothRankings, ShowsValuesAsItsTwinDoes) {
    ASSERT_TRUE(openAt(GetParam(), 7));
    table({"1,A,12.0,x,NONE", "2,B,7.50,x,NONE", "3,C,.0,x,NONE", "4,D,1.05,x,NONE"});
    const bool trims = !isPlayers(GetParam());
    EXPECT_EQ(label("value.1"), trims ? "12" : "12.0");
    EXPECT_EQ(label("value.2"), "7.50");
    EXPECT_EQ(label("value.3"), ".0");
    EXPECT_EQ(label("value.4"), "1.05");
    EXPECT_EQ(label("pos.1"), "1.");
}

TEST_F(Rankings, AKingdomlessPlayerAsksForNoOwnKingdomRow) {
    app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomId = std::nullopt; });
    ASSERT_TRUE(openAt("VHTopsKingdom", 7));
    ranking->btnRTopClicked();
    EXPECT_THAT(sent(), ElementsAre("top.rgetclanvalues season=7&top_code=XP"));
    EXPECT_EQ(label("playername.11"), "(Your Kingdom's rank)");
    EXPECT_EQ(label("value.11"), "No Kingdom");
    EXPECT_EQ(label("rankedPlayersLabel"), "");
}

// Two changes before any reply: the server answers all three in order,
// and only the newest table's rows show.
TEST_P(BothRankings, RepliesToTablesLeftBehindDoNotMix) {
    ASSERT_TRUE(openAt(GetParam(), 7));
    ranking->btnRTopClicked();
    ranking->btnRTopClicked();
    sent();
    table({"1,Old,1,x,NONE"}, true);
    table({"1,Older,1,x,NONE"}, true);
    EXPECT_EQ(shownNicks(), "");
    EXPECT_TRUE(shownNamed("loadingTopsLabel"));
    table({"1,New,1,x,NONE", "2,Newer,2,x,NONE"}, true);
    EXPECT_EQ(shownNicks(), "New Newer");
    EXPECT_EQ(ranking->serverResults.size(), 2u);
    EXPECT_EQ(label("titleLabel"), app->getNlsString(ranking->twin().codes[2].titleKey));
}

// Emblems: one download per kingdom whatever its rows, placed beside each
// row's name; none for "NONE"; late ones of a page left behind dropped;
// a huge table downloads only what its page shows.
TEST_P(BothRankings, PlacesTheEmblemsOfTheShownPageOnly) {
    serveEmblem("K1");
    serveEmblem("K2");
    ASSERT_TRUE(openAt(GetParam(), 7));
    table({"1,A,9,x,K1", "2,B,8,x,NONE", "3,C,7,x,K1", "4,D,6,x,K2"});
    runFrames(3);
    EXPECT_EQ(emblemDownloads(), 2u);
    EXPECT_EQ(logos(), 3u);
    EXPECT_TRUE(ranking->childByName("clanlogo.A"));
    EXPECT_FALSE(ranking->childByName("clanlogo.B"));
    auto logo = ranking->childByName("clanlogo.C");
    auto name = ranking->childByName("playername.3");
    ASSERT_TRUE(logo && name);
    EXPECT_LT(logo->x() + logo->width(), name->x());
    // Cached emblems come at once with their page.
    ranking->scrollerDownLClicked();
    EXPECT_EQ(logos(), 3u);
    EXPECT_EQ(emblemDownloads(), 2u);

    // A page left before its emblem came: the late one finds no row.
    HeadlessHttpClient::Reply late;
    late.body = encodePng(PixelImage{16, 16, std::vector<uint8_t>(16 * 16 * 4, 90), false});
    late.delayMs = 500;
    http->setReply(std::string(kEmblems) + "K9", late);
    auto many = rows(10, "K9");
    for (int i = 11; i <= 20; ++i)
        many.push_back(std::to_string(i) + ",Q" + std::to_string(i) + ",1,x,NONE");
    ranking->btnRTopClicked();
    table(many);
    EXPECT_EQ(logos(), 0u);
    ranking->scrollerDownRClicked();
    advance(600);
    EXPECT_EQ(logos(), 0u);
    EXPECT_EQ(shownNicks(), "Q11 Q12 Q13 Q14 Q15 Q16 Q17 Q18 Q19 Q20");

    // Ten thousand rows: ten rows built, at most ten downloads.
    const size_t before = emblemDownloads();
    std::vector<std::string> huge;
    for (int i = 1; i <= 10000; ++i) {
        huge.push_back(std::to_string(i) + ",N" + std::to_string(i) + ",1,x,E" + std::to_string(i));
    }
    ranking->btnRTopClicked();
    table(huge);
    runFrames(2);
    EXPECT_EQ(shownNicks(), "N1 N2 N3 N4 N5 N6 N7 N8 N9 N10");
    EXPECT_LE(emblemDownloads() - before, 10u);
    EXPECT_EQ(label("pagesText"), "- Page 1/1000-");
}

// Names are shown as the plain text they are.
TEST_P(BothRankings, ShowsNamesAsPlainText) {
    ASSERT_TRUE(openAt(GetParam(), 7));
    table({"1,<b>Bold</b>,1,x,NONE"});
    EXPECT_EQ(label("playername.1"), "<b>Bold</b>");
}

// Help opens the step of the shown code each time it is pressed.
TEST_P(BothRankings, HelpShowsTheStepOfTheShownCode) {
    ASSERT_TRUE(open(GetParam()));
    press("btnHelp");
    EXPECT_FALSE(find("VHTutorialMsg")) << "no step before the season";
    answer("top.rgetcurrentseason", "rc=true&season=7&");
    runFrames(1);
    for (const auto& code : ranking->twin().codes) {
        SCOPED_TRACE(std::string(code.code));
        audio->clearEffects();
        ranking->btnHelpClicked();
        auto box = classic<VHTutorialMsg>("VHTutorialMsg");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->stepCode, code.helpStep);
        EXPECT_EQ(box->msgW, code.msgW);
        EXPECT_EQ(box->msgH, code.msgH);
        EXPECT_FALSE(box->showSkip);
        EXPECT_EQ(box->msgText, " - " + app->getNlsString(code.helpTitleKey) + " - \n\n" +
                                    app->getNlsString(code.helpKey));
        EXPECT_EQ(ranking->activeTutorialStep, std::string(code.helpStep));
        EXPECT_THAT(audio->effects(), ::testing::Contains("btnLPressed"));
        box->btnSubmitClicked();
        ranking->btnRTopClicked();
    }
}

// Closing tells the hub once and takes the pop-up away, whatever is still
// loading; its late answers reach nobody.
TEST_P(BothRankings, ClosingTellsTheHubOnce) {
    ASSERT_TRUE(open(GetParam()));
    press("btnClose");
    EXPECT_THAT(*log, ElementsAre("VHRooms.subWindowClosed"));
    EXPECT_FALSE(find(GetParam()));
    answer("top.rgetcurrentseason", "rc=true&season=7&");
    runFrames(2);
    EXPECT_THAT(sent(), ElementsAre("top.rgetcurrentseason getreserveid=1"));
}

TEST_F(Rankings, APlayersRowOpensTheSheetOverItsDimmer) {
    auto listener = app->getActualListener();
    ASSERT_TRUE(openAt("VHTops", 7));
    table(rows(3));
    ranking->btnPlayerInfoClicked(5);
    EXPECT_THAT(*log, IsEmpty()) << "an empty row opens nothing";
    press(ranking->buttons[2]);
    EXPECT_THAT(*log, ElementsAre("VHPJView.startLoad", "VHPJView.startAnim", "VHPJView.linkHub",
                                  "VHPJView.fetchInfo(P3)"));
    ASSERT_TRUE(ranking->childByName("backDisablePINFO"));
    EXPECT_FALSE(ranking->openedPlayerInfo.expired());
    app->unloadPreviousVHScreen("VHPJView");
    EXPECT_FALSE(ranking->childByName("backDisablePINFO"));
    EXPECT_TRUE(ranking->openedPlayerInfo.expired());
    EXPECT_EQ(app->getActualListener(), listener);

    // Closed with a sheet open: the sheet goes, the hub is told once.
    press(ranking->buttons[0]);
    log->clear();
    ranking->btnCancelClicked();
    EXPECT_THAT(*log, ElementsAre("VHPJView.unLoad", "VHRooms.subWindowClosed"));
    EXPECT_FALSE(find("VHPJView"));
    EXPECT_EQ(app->getActualListener(), listener);
}

TEST_F(Rankings, AKingdomsRowOpensNothing) {
    ASSERT_TRUE(openAt("VHTopsKingdom", 7));
    table(rows(3));
    EXPECT_EQ(ranking->buttons[1]->name(), "P2");
    press(ranking->buttons[1]);
    EXPECT_THAT(*log, IsEmpty());
    EXPECT_FALSE(ranking->childByName("backDisablePINFO"));
}

}  // namespace
}  // namespace vh::test

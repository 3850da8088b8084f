/*
 * Opens the prizes view from the rankings or directly, answers its requests and checks the gold,
 * cards and titles it shows. The view lies on the GPU layer while the classic layer with the
 * ranking is hidden, so labels are read with gpuText() and leftovers looked for with rootNames().
 * Closing has to remove the view's layers, show the classic layer again and leave the ranking's
 * own table neither lost nor asked for twice.
 */
#include "RankingsFixture.h"
#include "core/GpuStarter.h"
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/cardtypes/VHCardObjectEx.h"
#include "core/cardtypes/VHCardPowerEx.h"
#include "platform/gputext/BitmapTextField.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Prizes : public Rankings {
  protected:
    // Null while the view is not open, which the tests use to see that it has closed.
    std::shared_ptr<VHPrizesEx> prizes() const {
        return std::dynamic_pointer_cast<VHPrizesEx>(find("VHPrizesEx"));
    }
    std::string gpuText(const std::string& name) const {
        auto p = prizes();
        auto l = p ? std::dynamic_pointer_cast<BitmapTextField>(p->childByName(name)) : nullptr;
        return l ? l->text() : "<none>";
    }
    // Keeps the order of the children, as one test expects the two backgrounds to come first.
    std::vector<std::string> rootNames() const {
        std::vector<std::string> out;
        for (const auto& c : app->gpuRoot()->children()) out.push_back(c->name());
        return out;
    }
    // The kinds of the card views shown, by place.
    std::string cardKinds() const {
        // One letter for each place from 1 to 3: P for power, O for object, C for creature, a dash
        // where no card is. "-P-" means a single card, on the second place. Call it only while the
        // view is open.
        std::string out;
        auto p = prizes();
        for (const char* place : {"1", "2", "3"}) {
            auto card = p->childByName(std::string("card.") + place);
            out += !card                                               ? "-"
                   : std::dynamic_pointer_cast<VHCardPowerEx>(card)    ? "P"
                   : std::dynamic_pointer_cast<VHCardObjectEx>(card)   ? "O"
                   : std::dynamic_pointer_cast<VHCardCriatureEx>(card) ? "C"
                                                                       : "?";
        }
        return out;
    }
};

// From each ranking: the season's prizes of its kind over a dimmed picture
// of the hidden classic layer, the days since the season began, and on
// closing the ranking shown again as it was.
TEST_F(Prizes, ShowASeasonsPrizesFromEachRanking) {
    struct Case {
        const char* ranking;
        std::string reply;
        std::string title;
        std::string days;
        std::string daysLine;
    };
    // Most replies also carry the other kind's gold list with the value 1; reading the wrong one
    // would show 1 instead of 500. The days line tells 3 as 3, while 0 and a missing value both
    // read as 1.
    const Case cases[] = {
        {"VHTops", "rc=true&goldprizes=500,300,200,50&cardprizes=POW,CRE,OBJ&clangoldprizes=1&",
         "Season Prizes", "days=3&", "(Season started 3 day/s ago)"},
        {"VHTopsKingdom",
         "rc=true&clangoldprizes=500,300,200,50&clancardprizes=POW,CRE,OBJ&goldprizes=1&",
         "Kingdom Season Prizes", "days=0&", "(Season started 1 day/s ago)"},
        {"VHTops", "rc=true&goldprizes=500,300,200,50&cardprizes=POW,CRE,OBJ&", "Season Prizes", "",
         "(Season started 1 day/s ago)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranking);
        ASSERT_TRUE(openAt(c.ranking, 7));
        // Steps from season 7 back to 6, so the request below shows that the prizes follow the
        // season on show and not the one the ranking was opened with.
        ranking->btnRSeasonClicked();
        sent();
        ranking->btnScopeClicked();
        // The ranking's table and own row are answered before the prizes open. That is what lets
        // the end of the loop expect no further request.
        table(rows(3));
        ownRow("rc=true&top_code=GLOBAL_T&cnt=3&points=1&pos=1&");
        sent();
        press("btnPrizes");
        ASSERT_TRUE(prizes());
        runFrames(1);
        EXPECT_THAT(sent(), ElementsAre("top.rgetseasonprizes season=6", "top.rseasondays "));
        EXPECT_FALSE(app->visible()) << "the classic layer hides";
        const auto names = rootNames();
        ASSERT_GE(names.size(), 3u);
        EXPECT_EQ(names[0], "VHPrizesEx_backAll");
        EXPECT_EQ(names[1], "VHPrizesEx_backDisableSub");
        EXPECT_EQ(gpuText("titleLabel"), c.title);
        // Before any reply the first places read 1000, the line for places 4 to 10 is empty, and a
        // season has no top points at all.
        EXPECT_EQ(gpuText("gold.1"), "1000");
        EXPECT_EQ(gpuText("top.1"), "<none>");
        EXPECT_EQ(gpuText("prize4Title"), " - From 4th to 10th - ");
        EXPECT_EQ(gpuText("txtGold4"), "");
        answer("top.rgetseasonprizes", c.reply);
        answer("top.rseasondays", "rc=true&" + c.days);
        runFrames(1);
        // The list is taken by position: the first three numbers go to places 1 to 3, the fourth
        // to everyone from 4th to 10th.
        EXPECT_EQ(gpuText("gold.1"), "500 Gold Coins");
        EXPECT_EQ(gpuText("gold.3"), "200 Gold Coins");
        EXPECT_EQ(gpuText("txtGold4"), "50 Gold Coins");
        EXPECT_EQ(cardKinds(), "PCO");
        EXPECT_EQ(gpuText("daysLabel"), c.daysLine);

        press(prizes()->childByName("btnClose"));
        EXPECT_FALSE(prizes());
        EXPECT_TRUE(app->visible());
        EXPECT_TRUE(ranking->visible());
        for (const auto& n : rootNames()) EXPECT_FALSE(n.starts_with("VHPrizesEx")) << n;
        // The ranking comes back on season 6, the one it was left on.
        EXPECT_EQ(label("seasonLabel"), "(6)");
        EXPECT_THAT(sent(), IsEmpty()) << "an answered table is not asked again";
        ranking->btnCancelClicked();
    }
}

// A tournament's prizes: places 1 to 3 with their top points, a reply for
// places 1 and 2 only (and one of a place that has none), no days; the
// opener told when they close, also by a switch.
TEST_F(Prizes, ShowATournamentsPrizes) {
    int told = 0;
    ASSERT_TRUE(
        openPrizes(*app, *hub, {.mode = PrizesOf::Mode::Match, .id = "M-8"}, [&told] { ++told; }));
    runFrames(1);
    EXPECT_THAT(sent(), ElementsAre("match.getmatchprizes matchid=M-8"));
    EXPECT_EQ(gpuText("titleLabel"), "Tournament Prizes");
    // The points are there before the reply arrives, so they do not depend on it.
    EXPECT_EQ(gpuText("top.1"), "+25 " + app->getNlsString("TOP_POINTS"));
    EXPECT_EQ(gpuText("top.3"), "+10 " + app->getNlsString("TOP_POINTS"));
    EXPECT_EQ(gpuText("txtGold4"), "+1 " + app->getNlsString("TOP_POINTS"));
    EXPECT_EQ(gpuText("prize4Title"), " - " + app->getNlsString("MATCH_OTHERS_POS") + " - ");
    // Rows are divided by @@@ and end in place, gold and card code. Place 1 gets 900 and an
    // object, place 2 gets 400 and an unknown code. The row for place 4 has no place of its own.
    deliver(
        "col,match.getmatchprizes,a,b,c,0,3@@@1,2,3,4,5,6,\"1\",\"900\",\"OBJ\"@@@"
        "1,2,3,4,5,6,\"2\",\"400\",\"NOPE\"@@@1,2,3,4,5,6,\"4\",\"10\",\"POW\"@@@");
    runFrames(1);
    EXPECT_EQ(gpuText("gold.1"), "900 " + app->getNlsString("GOLD_COINS"));
    EXPECT_EQ(gpuText("gold.2"), "400 " + app->getNlsString("GOLD_COINS"));
    // No row came for place 3, so it keeps the 1000 it opened with and has no card.
    EXPECT_EQ(gpuText("gold.3"), "1000");
    EXPECT_EQ(cardKinds(), "OC-") << "an unknown code shows the unknown card, a creature";
    EXPECT_EQ(gpuText("daysLabel"), "<none>");
    // A switch ends it as its close does.
    app->unloadPreviousVHScreenEx("VHPrizesEx");
    // Exactly one call: the opener must hear of the end once, whichever way the view is closed.
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(app->visible());
    for (const auto& n : rootNames()) EXPECT_FALSE(n.starts_with("VHPrizesEx")) << n;

    // The id is joined from two pieces because a hex escape takes in every hex digit that follows;
    // written as one literal, the 8 would become part of the control character.
    ASSERT_TRUE(openPrizes(*app, *hub,
                           {.mode = PrizesOf::Mode::Match, .id = std::string("M\x01") + "8"}, {}));
    EXPECT_THAT(sent(), IsEmpty()) << "an id that is no plain token is not sent";
}

// A season reply short of its lists fills what it has; a card of no known
// kind shows nothing.
TEST_F(Prizes, ASeasonReplyShortOfItsListsFillsWhatItHas) {
    struct Case {
        const char* what;
        std::string reply;
        std::string gold1, gold3, others, kinds;
    };
    // A refused reply leaves the opening texts. A short list fills places from the first on and
    // leaves the rest. An unknown kind leaves its own place empty without moving POW up from the
    // second.
    const Case cases[] = {
        {"none", "rc=false&", "1000", "1000", "", "---"},
        {"short", "rc=true&goldprizes=10,20&cardprizes=CRE&", "10 Gold Coins", "1000", "", "C--"},
        {"an odd kind", "rc=true&goldprizes=1,2,3,4,5&cardprizes=ODD,POW,ODD&", "1 Gold Coins",
         "3 Gold Coins", "4 Gold Coins", "-P-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openPrizes(*app, *hub, {.mode = PrizesOf::Mode::PlayerSeason, .id = "3"}, {}));
        sent();
        answer("top.rgetseasonprizes", c.reply);
        runFrames(1);
        EXPECT_EQ(gpuText("gold.1"), c.gold1);
        EXPECT_EQ(gpuText("gold.3"), c.gold3);
        EXPECT_EQ(gpuText("txtGold4"), c.others);
        EXPECT_EQ(cardKinds(), c.kinds);
        prizes()->btnExitClicked();
    }
}

// A table asked before the prizes opened: answered meanwhile it is shown
// when they close; still unanswered then, it is asked again.
TEST_F(Prizes, TheRankingsTableOnItsWayIsNotLost) {
    ASSERT_TRUE(openAt("VHTops", 7));
    press("btnPrizes");
    sent();
    // The table arrives while the prizes cover the ranking. Closing them has to show it without a
    // new request.
    table(rows(3));
    ownRow("rc=true&top_code=GLOBAL&cnt=3&points=1&pos=1&");
    prizes()->btnExitClicked();
    EXPECT_EQ(shownNicks(), "P1 P2 P3");
    EXPECT_THAT(sent(), IsEmpty());

    // This time the table for the next ranking is still unanswered at closing, so the same request
    // goes out again.
    ranking->btnRTopClicked();
    sent();
    press("btnPrizes");
    sent();
    prizes()->btnExitClicked();
    const auto again = sent();
    // Asserted before front(), which needs at least one element.
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), "top.rgetvalues season=7&top_code=XP");
    table(rows(2));
    EXPECT_EQ(shownNicks(), "P1 P2");
}

// A ranking with its emblems, and the prizes over it, hold no more objects
// or textures after 600 frames than after the first 30.
TEST_F(Prizes, HoldNothingMoreOverManyFrames) {
    // Every row carries the same kingdom, so all 25 use the one emblem served here.
    serveEmblem("K1");
    ASSERT_TRUE(openAt("VHTops", 7));
    table(rows(25, "K1"));
    ownRow("rc=true&top_code=GLOBAL&cnt=25&points=4&pos=2&");
    ranking->btnPrizesClicked();
    // Answered before the frames are counted, so the three cards are built by then and any growth
    // comes from the frames alone.
    answer("top.rgetseasonprizes", "rc=true&goldprizes=1,2,3,4&cardprizes=POW,CRE,OBJ&");
    answer("top.rseasondays", "rc=true&days=2&");
    expectFlatOverFrames();
    ASSERT_TRUE(prizes());
    // Still one card for each place: none was added again while the frames ran.
    EXPECT_EQ(prizes()->cards.size(), 3u);
}

}  // namespace
}  // namespace vh::test

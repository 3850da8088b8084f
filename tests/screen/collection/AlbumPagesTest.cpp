// The album's entry, its tabs and thumbnail pages, and the zoomed pages.
#include "AlbumFixture.h"
#include "core/NeighbourOpeners.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// No answers are delivered here, so the album stays in its waiting state: the title of the first
// tab is already set while the loading cover still lies over the page.
TEST_F(Album, EntrySendsInfoThenGoldThenTheFirstRange) {
    // Gold is due once more than 240000 ms have passed since the last check, so this value makes
    // it due as soon as the clock reads 1 or more; at 0 it would not be.
    VHAlbumEx::lastPendingGoldCheck = int64_t{-240000};
    open();
    // ElementsAre fixes the order as well as the set of requests. A request without parameters
    // keeps the space after its rule, so the gold entry ends in one.
    EXPECT_THAT(sent(),
                ElementsAre("player.getplayerinfo getreserveid=1", "market.takependinggold ",
                            "album.getdefinitions minlevel=1&maxlevel=10"));
    EXPECT_EQ(label("txtTitle"), "Album: Level 1 to 10");
    EXPECT_TRUE(shown("loadingQuad"));
}

// The rows build on each other and must run in this order: the third leaves the time as the second
// visit wrote it, which is what makes it an entry straight after a request.
TEST_F(Album, PendingGoldIsAskedOnlyAfterFourMinutes) {
    // Read once before the visits. The frames they run add far less than the margins of the cases:
    // 60000 ms is well under the limit of 240000 and 300000 is well over it.
    const int64_t now = app->clock().nowMs();
    struct Case {
        const char* what;
        int64_t last;
        bool asks;
    } cases[] = {{"asked a minute ago", now - 60000, false},
                 {"asked five minutes ago", now - 300000, true},
                 {"asked just now, by the entry before", 0, false},
                 {"after the hub's logout", -1, true}};
    // Two values of `last` are signals, not times: -1 runs the session reset that logout uses, and
    // 0 leaves the stored time untouched.
    for (const auto& c : cases) {
        if (c.last == -1) {
            forgetMarketAndAlbumSession();
        } else if (c.last != 0) {
            VHAlbumEx::lastPendingGoldCheck = c.last;
        }
        // Each visit is a fresh album in place of the last one.
        open();
        // Reading the requests also takes them, so they are kept in a variable, and the next visit
        // starts with an empty list.
        auto s = sent();
        const bool asked = std::find(s.begin(), s.end(), "market.takependinggold ") != s.end();
        EXPECT_EQ(asked, c.asks) << c.what;
        // The time is taken when the request goes.
        if (c.asks) {
            // Comparing with now - 1 lets a request sent in the very millisecond of `now` pass,
            // while the five minutes old value would fail.
            EXPECT_GT(VHAlbumEx::lastPendingGoldCheck.get(), now - 1) << c.what;
        }
        app->transitionTo("VHAlbumEx", "VHLogin");
        runFrames(2);
    }
}

// Only an accepted reply with a plain amount above zero gives a message. A zero, an absent amount,
// a refused reply and an amount wrapped in markup each leave the info text unset.
TEST_F(Album, PendingGoldMessage) {
    struct Case {
        const char* reply;
        std::optional<std::string> shown;
    } cases[] = {
        {"rc=true&gold=250&", "You have received 250 Gold Coins for your sells in the Market"},
        {"rc=true&gold=0&", std::nullopt},
        {"rc=true&", std::nullopt},
        {"rc=false&gold=250&", std::nullopt},
        {"rc=true&gold=<font>5</font>&", std::nullopt}};
    for (const auto& c : cases) {
        // Set again for every reply, because each entry that asks for gold stores the current
        // time, and the next one would then send no request to answer.
        VHAlbumEx::lastPendingGoldCheck = int64_t{-2400000};
        open();
        sent();
        answered("market.takependinggold", c.reply);
        EXPECT_EQ(infoText(), c.shown) << c.reply;
        app->transitionTo("VHAlbumEx", "VHLogin");
        runFrames(2);
    }
}

// The page order is by type before level, so P1 of level 3 stands ahead of C1 of level 1. C50 lies
// outside levels 1 to 10 and is missing from both the page and the total of 3.
TEST_F(Album, OwnedThumbnailsAndTotals) {
    card("P1", "2", 3);
    card("C1", "3", 1);
    card("O1", "4", 2);
    card("C50", "3", 50);
    openWithCounts({"C1,3", "O1,1"});
    EXPECT_THAT(thumbs(), ElementsAre("P1", "C1", "O1"));
    // The total counts different cards, not copies: three of C1 and one of O1 make 2 owned, not 4.
    EXPECT_EQ(label("txtTotals"), " - 2 of 3 Cards - ");
    EXPECT_FALSE(shown("loadingQuad"));
    auto grey = [&](const std::string& code) {
        return std::dynamic_pointer_cast<VHCardThumbEx>(album->childByName("tt_" + code))
            ->isUnknown;
    };
    // P1 had no row in the answer, and a definition without a count is drawn as unknown.
    EXPECT_TRUE(grey("P1"));
    EXPECT_FALSE(grey("C1"));
    EXPECT_FALSE(grey("O1"));
}

// A page holds 6 groups in each of 3 rows with 6 thumbnails a group, 108 in all. Exactly 108 cards
// must not offer an empty second page, and card 109 must open one holding just itself.
TEST_F(Album, PagesOfExactlyPAndOneMore) {
    struct Case {
        int defs;
        bool right;
        size_t secondPage;
    } cases[] = {{108, false, 0}, {109, true, 1}, {0, false, 0}};
    for (const auto& c : cases) {
        // The fixture's catalogue outlives the visits, so without this the second round would
        // still hold the definitions of the first.
        cards->cards.clear();
        creatures(c.defs);
        openWithCounts({});
        EXPECT_EQ(album->cardsPerPage, 108);
        EXPECT_EQ(thumbs().size(), std::min<size_t>(c.defs, 108)) << c.defs;
        EXPECT_EQ(shown("arrowRight"), c.right) << c.defs;
        EXPECT_FALSE(shown("arrowLeft"));
        if (c.right) {
            press("arrowRight");
            runFrames(1);
            EXPECT_EQ(thumbs().size(), c.secondPage);
            EXPECT_TRUE(shown("arrowLeft"));
            EXPECT_FALSE(shown("arrowRight"));
            press("arrowLeft");
            runFrames(1);
            EXPECT_EQ(thumbs().size(), 108u);
            EXPECT_FALSE(shown("arrowLeft"));
        }
        app->transitionTo("VHAlbumEx", "VHLogin");
        runFrames(2);
    }
}

// The page's thumbnails show the next page's definitions: turning pages
// must look as making the page afresh does, in every child's place and
// state, and no picture asked for an earlier page may land on this one.
TEST_F(Album, TurnedPagesLookAsTheyFirstDid) {
    // C1000 to C1107 fill the first page and C1108 to C1149 are the 42 of the second. One owned
    // card is put on each page, so a grey state carried over from the earlier page would show.
    creatures(150);
    openWithCounts({"C1000,1", "C1110,2"});
    const auto state = [&] {
        std::vector<std::string> out;
        for (const auto& o : album->children()) {
            std::string line = o->name() + " " + std::to_string(o->x()) + "," +
                               std::to_string(o->y()) + (o->visible() ? "" : " hidden");
            if (auto t = std::dynamic_pointer_cast<VHCardThumbEx>(o)) {
                line += t->isUnknown ? " grey" : " owned";
                line += t->image ? " pictured" : "";
            }
            out.push_back(line);
        }
        return out;
    };
    // Taken before any picture is delivered, so the comparison after the return also demands
    // thumbnails without pictures, even where one had landed before the turn.
    const auto firstPage = state();
    const auto firstAsked = cards->requestedNames();
    // Without any requests the delivery loops below would do nothing and the test would pass
    // without checking late pictures.
    ASSERT_FALSE(firstAsked.empty());
    // Half of the page's pictures come before the turn, the rest after it.
    const size_t asked = cards->requests.size();
    for (size_t i = 0; i < asked; i += 2) cards->deliver(static_cast<int>(i));

    press("arrowRight");
    runFrames(1);
    ASSERT_EQ(thumbs().size(), 42u);
    EXPECT_EQ(thumbs().front(), "C1108");
    // These odd requests belong to the first page but are answered on the second, where the same
    // thumbnails now show other definitions. None of them may end up pictured.
    for (size_t i = 1; i < asked; i += 2) cards->deliver(static_cast<int>(i));
    for (const auto& line : state()) {
        EXPECT_EQ(line.find("pictured"), std::string::npos) << line;
        // The space after the code ends the name in the line, so the match is for the whole name
        // and not for a longer one.
        if (line.rfind("tt_C1110 ", 0) == 0) {
            EXPECT_NE(line.find("owned"), std::string::npos);
        }
    }
    // The second page's own pictures land.
    const size_t secondAsked = cards->requests.size();
    ASSERT_GT(secondAsked, asked);
    // Requests are appended, so index `asked` is the first one made by the second page, that of
    // C1108.
    cards->deliver(static_cast<int>(asked));
    EXPECT_TRUE(std::dynamic_pointer_cast<VHCardThumbEx>(album->childByName("tt_C1108"))->image);

    cards->requests.clear();
    press("arrowLeft");
    runFrames(1);
    // The tabs stood above the first page's loading cover; the page itself,
    // its order among its own objects and every object's place and state
    // are as they were.
    const auto page = [](std::vector<std::string> lines) {
        // Keeps the thumbnails and the select buttons, which are named by the plain code of a
        // card. Their relative order is compared exactly, whereas the full list is compared only
        // after sorting.
        std::erase_if(lines, [](const std::string& l) {
            return !(l.rfind("tt_", 0) == 0 || l.rfind("C1", 0) == 0);
        });
        return lines;
    };
    const auto sorted = [](std::vector<std::string> lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    EXPECT_EQ(page(state()), page(firstPage));
    EXPECT_EQ(sorted(state()), sorted(firstPage));
    // Asked again, as a new page asks.
    EXPECT_EQ(cards->requestedNames(), firstAsked);
}

TEST_F(Album, ATabTappedWhileCountsLoadDropsTheOldCounts) {
    card("C1", "3", 1);
    card("C60", "3", 60);
    open();
    sent();
    press("bookmark200");
    runFrames(1);
    EXPECT_THAT(sent(), ElementsAre("album.getdefinitions minlevel=51&maxlevel=200"));
    EXPECT_EQ(label("txtTitle"), "Album: Level 51 to 200");
    // The first range's counts come late: they are not the "200" tab's.
    rows("album.getdefinitions", {"C1,2", "C60,1"});
    EXPECT_TRUE(album->definitionsCnt.empty());
    EXPECT_TRUE(shown("loadingQuad"));
    rows("album.getdefinitions", {"C60,4"});
    EXPECT_EQ(album->definitionsCnt.size(), 1u);
    EXPECT_THAT(thumbs(), ElementsAre("C60"));
    EXPECT_FALSE(shown("loadingQuad"));
}

// Zoomed pages start at the group tapped and step by six: from C1006 they run 6 to 11, 12 to 17,
// then the remaining 18 and 19. C1006 can be tapped because it is first in its group of six.
TEST_F(Album, ZoomedPagesRunFromTheGroupTapped) {
    creatures(20);
    openWithCounts({"C1006,2"});
    openZoomedAt("C1006");
    EXPECT_TRUE(album->isInZoomedCardsMode);
    EXPECT_THAT(zoomedCodes(), ElementsAre("C1006", "C1007", "C1008", "C1009", "C1010", "C1011"));
    EXPECT_FALSE(shown("bookmark10"));
    EXPECT_FALSE(shown("btnCrystal"));
    EXPECT_TRUE(shown("counter0"));
    EXPECT_EQ(label("counterTxt0"), "2");
    EXPECT_FALSE(shown("counter1"));
    // Not owned: greyed.
    EXPECT_TRUE(album->zoomedCards[1]->isUnknown);
    EXPECT_FALSE(album->zoomedCards[0]->isUnknown);
    press("arrowRight");
    runFrames(30);
    EXPECT_THAT(zoomedCodes(), ElementsAre("C1012", "C1013", "C1014", "C1015", "C1016", "C1017"));
    press("arrowRight");
    runFrames(30);
    EXPECT_THAT(zoomedCodes(), ElementsAre("C1018", "C1019"));
    EXPECT_FALSE(shown("arrowRight"));
    EXPECT_TRUE(shown("arrowLeft"));
    // In zoomed mode the back button returns to the thumbnails; the same button leaves the album
    // only when pressed there.
    press("btnBack");
    runFrames(2);
    EXPECT_FALSE(album->isInZoomedCardsMode);
    EXPECT_TRUE(album->zoomedCards.empty());
    EXPECT_EQ(thumbs().size(), 20u);
    EXPECT_TRUE(shown("bookmark10"));
    // Nothing was zoomed: no ids were asked for.
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(Album, BackDuringAPageChangeLeavesNothingOfTheZoomedPages) {
    creatures(20);
    openWithCounts({});
    openZoomedAt("C1000");
    press("arrowRight");
    // Three frames leave the page change under way, as a whole one is given 30 elsewhere. The 40
    // frames after going back let anything still scheduled run out, so a late step that restores a
    // card or counter is caught.
    runFrames(3);
    press("btnBack");
    runFrames(40);
    for (const auto& o : album->children()) {
        EXPECT_FALSE(std::dynamic_pointer_cast<VHCardInstanceEx>(o)) << o->name();
        if (o->name().rfind("shadow", 0) == 0 || o->name().rfind("counter", 0) == 0) {
            EXPECT_FALSE(o->visible()) << o->name();
        }
    }
    EXPECT_EQ(thumbs().size(), 20u);
}

TEST_F(Album, CrystalHelpOnEveryTap) {
    addRecording("VHTutorialMsg");
    openWithCounts({});
    // The 40 is the alchemy_points value in the player info that openWithCounts answers.
    EXPECT_EQ(label("txtCrystals"), "40");
    album->crystalClicked();
    EXPECT_EQ(album->activeTutorialStep, std::optional<std::string>("INFO_CRYSTALS"));
}

TEST_F(Album, BackOnTheThumbnailsGoesToTheHub) {
    openWithCounts({});
    press("btnBack");
    runFrames(3);
    // The fixture's own pointer keeps the album alive after it has left the stage, so its state
    // can still be read here.
    EXPECT_TRUE(album->isUnloaded);
    EXPECT_TRUE(app->classicScreens().childByName("VHRooms"));
}

}  // namespace
}  // namespace vh::test

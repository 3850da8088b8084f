// The album as the stand-in's scenarios play it: every request the album
// writes is answered by their blocks.
#include "../hub/ScenarioReplies.h"
#include "AlbumFixture.h"

namespace vh::test {
namespace {

class AlbumScenario : public Album {
  protected:
    // The five definitions are added on top of whatever Album::SetUp() prepares, and before a test
    // loads its replies or opens the album.
    void SetUp() override {
        Album::SetUp();
        // The game's own first wolves, as the scenarios name them.
        card("CRE-WOLF", "3", 1, "1");
        card("CRE-GREYWOLF", "3", 1, "1");
        card("CRE-WOLFSHEPHERD", "3", 1, "2");
        card("POW-SPARKBOLT", "2", 2, "1");
        card("CRE-EMBERDRAKE", "3", 58, "4");
    }
    // Takes what the album wrote, answers each line, then runs 35 frames so that requests written
    // in response are found by the next round. The first round that finds no request ends it;
    // after six rounds it returns even if the album is still asking.
    void serve() {
        for (int round = 0; round < 6; ++round) {
            const auto lines = sentRequests();
            if (lines.empty()) return;
            for (const auto& line : lines) {
                replies.answer(line, [&](const std::string& bytes) { serverSends(bytes); });
            }
            runFrames(35);
        }
    }
    void loginAs(const std::string& nick) {
        // The callback drops the reply's bytes, so nothing of the login reaches the app this way;
        // the assignment below is what names the player.
        replies.answer("rlogin nick=" + nick, [](const std::string&) {});
        app->globalPlayer = nick;
    }
    ScenarioReplies replies;
};

TEST_F(AlbumScenario, CopiesOfOneThreeAndAThousandAndEachRefusal) {
    replies.load("album-copies.txt");
    loginAs("Alba");
    // Set through the class, not an instance, so it has to be given its value before open()
    // creates the album.
    VHAlbumEx::lastPendingGoldCheck = int64_t{-2400000};
    open();
    serve();
    EXPECT_EQ(infoText(), "You have received 250 Gold Coins for your sells in the Market");
    EXPECT_EQ(album->reserverBagId, std::optional<std::string>("R-ALBA"));
    EXPECT_EQ(label("txtTotals"), " - 3 of 4 Cards - ");
    press("VHDialogInfo");
    runFrames(2);

    // The shepherd: a thousand copies.
    openZoomedAt("POW-SPARKBOLT");
    zoomSlot(3);
    serve();
    EXPECT_EQ(album->lastIds.size(), 1000u);
    EXPECT_EQ(label("zoomCardCounterTxt"), "1000");
    // Reserve goes, the next is refused for a full reserve.
    press("btnActivate");
    serve();
    EXPECT_EQ(album->lastIds.size(), 999u);
    press("btnActivate");
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("VHDeck.BAG_ERROR_MAXRUNES_EXCEEDED")));
    press("VHDialogInfo");
    runFrames(2);
    press("btnSellFast");
    serve();
    press("btnSellFast");
    serve();
    EXPECT_EQ(infoText(), "VHDeck.RUNE_NOT_FOUND");
    press("VHDialogInfo");
    runFrames(2);
    // 1000 copies less one moved to the reserve and one sold. The refused second move and the
    // refused second sale took nothing off.
    EXPECT_EQ(album->definitionsCnt.countOf("CRE-WOLFSHEPHERD"), 998);

    press("backAlchemy");
    serve();
    EXPECT_EQ(label("alchCrystalCreateValue"), "- 100");
    press("backDestroyCard");
    serve();
    EXPECT_EQ(label("alchCrystalMainValue"), "65");
    press("backDestroyCard");
    serve();
    // The destroy button was pressed twice, yet only one copy is gone: 998 became 997.
    EXPECT_EQ(album->definitionsCnt.countOf("CRE-WOLFSHEPHERD"), 997);
    press("backCreateCard");
    serve();
    press("backCreateCard");
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("ALC_NOT_ENOUGHT_AP")));
}

TEST_F(AlbumScenario, WrensAlbumInTheDemo) {
    replies.load("demo.txt");
    loginAs("Wren");
    open();
    serve();
    EXPECT_EQ(album->reserverBagId, std::optional<std::string>("B46"));
    EXPECT_EQ(label("txtCrystals"), "120");
    EXPECT_EQ(album->definitionsCnt.size(), 5u);
    openZoomedAt("POW-SPARKBOLT");
    zoomSlot(2);  // CRE-WOLF, three copies
    serve();
    EXPECT_EQ(album->lastIds, (std::vector<std::string>{"W-101", "W-102", "W-103"}));
    press("backAlchemy");
    serve();
    press("backDestroyCard");
    serve();
    EXPECT_EQ(label("alchCrystalMainValue"), "135");
    // Three copies were listed at the zoom and one was destroyed, so the count must follow without
    // the album being opened again.
    EXPECT_EQ(album->definitionsCnt.countOf("CRE-WOLF"), 2);
}

}  // namespace
}  // namespace vh::test

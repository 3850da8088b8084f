#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the first card of
// the zoomed page is the spark bolt, owned twice; the Alchemy button under
// the zoomed card, Disenchant on the panel and the panel's balance; the
// dialog of the market's gold.
constexpr DesignBox kAlchemy{10, 347, 90, 28};
constexpr DesignBox kDisenchant{272, 159, 80, 19};
constexpr DesignBox kBalance{325, 214, 75, 15};
constexpr DesignBox kDialog{150, 150, 200, 80};

class AlbumFlow : public AccountScreens {};

// From the hub: the album shows Wren's first levels, the spark bolt is
// zoomed, the alchemy panel opens and Disenchant reaches the stand-in with
// the first copy's id; the balance then shows the new points.
TEST_F(AlbumFlow, ZoomAnOwnedCardAndDisenchantIt) {
    auto& standin = startStandin({.scenario = scenario("demo.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    openFromHome(client, kAlbum, "Album");
    EXPECT_TRUE(
        standin.waitForJournal("exec,album.getdefinitions,DEMO1,NONE,\"minlevel=1&maxlevel=10\""));
    EXPECT_TRUE(waitForStill(client, kAlbumPage));
    step("album");
    // The gold of the market's sales is told first; any tap closes it.
    clickDesign(client, centreX(kDialog), centreY(kDialog));
    EXPECT_TRUE(waitForStill(client, kAlbumPage));
    clickDesign(client, centreX(kChatFold), centreY(kChatFold));
    EXPECT_TRUE(waitForStill(client, kAlbumPage));
    step("chat folded");
    clickDesign(client, centreX(kFirstGroup), centreY(kFirstGroup));
    EXPECT_TRUE(waitForStill(client, kAlbumPage));
    step("zoomed page");
    clickDesign(client, centreX(kFirstCard), centreY(kFirstCard));
    EXPECT_TRUE(standin.waitForJournal(
        "exec,album.getdefinitionids,DEMO1,NONE,\"definition=POW-SPARKBOLT\""));
    EXPECT_TRUE(waitForStill(client, kAlchemy));
    step("zoomed card");
    clickDesign(client, centreX(kAlchemy), centreY(kAlchemy));
    EXPECT_TRUE(standin.waitForJournal("exec,alchemy.getcostbyrarity,"));
    EXPECT_TRUE(waitForStill(client, kBalance));
    const Screenshot panel = shot();
    step("alchemy");
    clickDesign(client, centreX(kDisenchant), centreY(kDisenchant));
    EXPECT_TRUE(standin.waitForJournal("exec,alchemy.destroy,DEMO1,NONE,\"card_id=S-201\""));
    EXPECT_TRUE(waitForChange(client, panel, kBalance, 0.02)) << "the balance did not change";
}

}  // namespace
}  // namespace vh::e2e

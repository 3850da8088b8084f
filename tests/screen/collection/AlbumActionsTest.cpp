// The actions on a zoomed card's copies and the alchemy panel: what each
// sends, what its answer changes, and answers that come late.
#include "AlbumFixture.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An album of three cards in which A and B are owned and N is not. Here sent() hands over the
// requests made since its last call and empties the record, so a bare sent() discards requests
// that a test does not check.
class AlbumActions : public Album {
  protected:
    void SetUp() override {
        Album::SetUp();
        card("A", "3", 1, "3");
        card("B", "3", 1, "5");
        card("N", "3", 1, "1");
    }
    // The page opened at A (A, B, N) with these counts; slot 0 zoomed and
    // its ids answered.
    void zoomA(const std::string& countA, const std::vector<std::string>& ids) {
        // The count and the ids reach the album separately: the count with the definitions when it
        // opens, the ids in answer to the zoom. Callers pass both and normally keep them in step,
        // as "3" with three ids.
        openWithCounts({"A," + countA, "B,1"});
        openZoomedAt("A");
        zoomSlot(0);
        EXPECT_THAT(sent(), ElementsAre("album.getdefinitionids definition=A"));
        rows("album.getdefinitionids", ids);
    }
};

TEST_F(AlbumActions, ReserveOneOfThreeKeepsTheCardZoomedWithTwo) {
    zoomA("3", {"a1", "a2", "a3"});
    EXPECT_TRUE(shown("btnActivate"));
    EXPECT_TRUE(shown("btnSellFast"));
    EXPECT_EQ(label("zoomCardCounterTxt"), "3");
    press("btnActivate");
    EXPECT_EQ(waitText(), std::optional<std::string>("Deactivating the Card(s)..."));
    EXPECT_THAT(sent(), ElementsAre("rune.moverune bag=R1&id.0=a1&"));
    answered("rune.moverune", "rc=true&");
    EXPECT_EQ(waitText(), std::nullopt);
    EXPECT_TRUE(album->isInZoomMode);
    // The action took the first id, a1, and its answer removes that copy from both records: the
    // ids go from three to a2 and a3, the count from 3 to 2.
    EXPECT_EQ(album->lastIds, (std::vector<std::string>{"a2", "a3"}));
    EXPECT_EQ(album->definitionsCnt.countOf("A"), 2);
    EXPECT_EQ(label("zoomCardCounterTxt"), "2");
    EXPECT_TRUE(shown("zoomCardCounter"));
}

TEST_F(AlbumActions, TheLastCopyGoneGreysZoomsOutAndBackReloadsOnce) {
    struct Case {
        const char* button;
        const char* rule;
        const char* request;
    } cases[] = {{"btnActivate", "rune.moverune", "rune.moverune bag=R1&id.0=a1&"},
                 {"btnSellFast", "rune.sellrunerarity", "rune.sellrunerarity bag=R1&id.0=a1&"},
                 {"backDestroyCard", "alchemy.destroy", "alchemy.destroy card_id=a1"}};
    // The three ways to lose a copy must end alike, so they share one set of checks; the
    // disenchant button differs in that its panel has to be opened first.
    for (const auto& c : cases) {
        zoomA("1", {"a1"});
        if (std::string(c.button) == "backDestroyCard") {
            press("backAlchemy");
            runFrames(35);
            // Opening the panel asks for prices. That request is dropped here so that the next
            // check sees the action alone.
            sent();
        }
        press(c.button);
        EXPECT_THAT(sent(), ElementsAre(c.request)) << c.button;
        answered(c.rule, "rc=true&benefit=5&");
        // Gives the zoom-out time to finish before the state is checked.
        runFrames(30);
        EXPECT_FALSE(album->isInZoomMode) << c.button;
        EXPECT_TRUE(album->zoomedCards[0]->isUnknown) << c.button;
        EXPECT_FALSE(album->hasDefinition("A")) << c.button;
        EXPECT_FALSE(shown("alDestroyImage")) << c.button;
        sent();
        press("btnBack");
        runFrames(2);
        auto s = sent();
        // The card is greyed locally at first, and going back fetches the real counts. Exactly one
        // request is expected, because a second would load the same page again.
        EXPECT_EQ(std::count(s.begin(), s.end(), "album.getdefinitions minlevel=1&maxlevel=10"), 1)
            << c.button;
        rows("album.getdefinitions", {"B,1"});
        EXPECT_FALSE(album->hasDefinition("A")) << c.button;
        EXPECT_FALSE(shown("loadingQuad")) << c.button;
        // Leaves the album so that the next case opens it anew with A owned again.
        app->transitionTo("VHAlbumEx", "VHLogin");
        runFrames(2);
    }
}

TEST_F(AlbumActions, IdsOfACardZoomedOutOfBeforeTheyCameAreDropped) {
    openWithCounts({"A,1", "B,1"});
    openZoomedAt("A");
    zoomSlot(0);
    zoomOutByPanel();
    zoomSlot(1);
    EXPECT_THAT(sent(), ElementsAre("album.getdefinitionids definition=A",
                                    "album.getdefinitionids definition=B"));
    // A's ids come first, then B's.
    rows("album.getdefinitionids", {"a1"});
    // The answer holds ids but no card name, so it can be matched to its request by order alone.
    // Were a1 taken for B, the button would act on a copy of A while B is on show.
    EXPECT_TRUE(album->lastIds.empty());
    EXPECT_FALSE(shown("btnActivate"));
    rows("album.getdefinitionids", {"b1"});
    press("btnActivate");
    EXPECT_THAT(sent(), ElementsAre("rune.moverune bag=R1&id.0=b1&"));
}

TEST_F(AlbumActions, AnActionAnsweredAfterAZoomOutAppliesToItsCard) {
    zoomA("2", {"a1", "a2"});
    press("btnSellFast");
    sent();
    zoomOutByPanel();
    // Closed until the answer comes: no other card zooms.
    zoomSlot(1);
    // The sale of a1 is still unanswered, and taps stay closed although the zoom has ended.
    EXPECT_FALSE(album->isInZoomMode);
    answered("rune.sellrunerarity", "rc=true&");
    // The answer is charged to the card that was sold, not to whatever is on show: A goes from 2
    // to 1 and B keeps its 1.
    EXPECT_EQ(album->definitionsCnt.countOf("A"), 1);
    EXPECT_EQ(album->definitionsCnt.countOf("B"), 1);
    EXPECT_TRUE(album->allowClicks);
}

TEST_F(AlbumActions, ADoubleTapOnFastSellSendsOnce) {
    zoomA("3", {"a1", "a2", "a3"});
    press("btnSellFast");
    // No answer came between the two taps, so the second must be swallowed; otherwise one double
    // tap could sell twice.
    press("btnSellFast");
    EXPECT_THAT(sent(), ElementsAre("rune.sellrunerarity bag=R1&id.0=a1&"));
}

TEST_F(AlbumActions, RefusalsShowTheirTexts) {
    struct Case {
        const char* button;
        const char* rule;
        const char* error;
        std::string text;
    } cases[] = {
        {"btnActivate", "rune.moverune", "BAG_ERROR_MAXRUNES_EXCEEDED",
         "You have too many cards in Reserve. Sell some cards or send them to the Album ..."},
        {"btnSellFast", "rune.sellrunerarity", "NO_SUCH", "VHDeck.NO_SUCH"},
        {"backCreateCard", "alchemy.create", "ALC_NOT_ENOUGHT_AP",
         "You don't have enough Alchemy Points to forge this Card"},
        {"backCreateCard", "alchemy.create", "ODD_CODE", "ODD_CODE"}};
    // A refusal must cost nothing: the count and the ids both stay at 2 and taps reopen. A code
    // without a text shows as "VHDeck.NO_SUCH" after a sale but bare, as ODD_CODE, in the alchemy
    // panel.
    for (const auto& c : cases) {
        zoomA("2", {"a1", "a2"});
        if (std::string(c.button) == "backCreateCard") {
            press("backAlchemy");
            runFrames(35);
        }
        press(c.button);
        answered(c.rule, std::string("rc=false&error=") + c.error + "&");
        EXPECT_EQ(infoText(), c.text) << c.error;
        EXPECT_EQ(album->definitionsCnt.countOf("A"), 2) << c.error;
        EXPECT_EQ(album->lastIds.size(), 2u) << c.error;
        EXPECT_TRUE(album->allowClicks) << c.error;
        app->transitionTo("VHAlbumEx", "VHLogin");
        runFrames(2);
    }
}

TEST_F(AlbumActions, IdsThatCannotGoIntoARequestAreDropped) {
    // Ids are written straight into a request such as "id.0=a1&". The first one here would smuggle
    // in a second id field and the second holds a quote, so "good" alone is kept.
    zoomA("3", {"a&id.1=x", "a\"b", "good"});
    EXPECT_EQ(album->lastIds, (std::vector<std::string>{"good"}));
}

TEST_F(AlbumActions, AlchemyPricesOfAClosedPanelAreDropped) {
    zoomA("2", {"a1", "a2"});
    press("backAlchemy");
    runFrames(35);
    EXPECT_THAT(sent(), ElementsAre("alchemy.getcostbyrarity rarity=3"));
    press("backCloseAlc");
    runFrames(25);
    press("backAlchemy");
    runFrames(35);
    // Two price requests are open, one from the closed panel and one from its reopening. Answers
    // come in the order asked, so the 90 belongs to the closed panel and the labels stay blank
    // until the 100 arrives.
    answered("alchemy.getcostbyrarity", "rc=true&cost=90&benefit=10&");
    EXPECT_EQ(label("alchCrystalCreateValue"), "");
    answered("alchemy.getcostbyrarity", "rc=true&cost=100&benefit=20&");
    EXPECT_EQ(label("alchCrystalCreateValue"), "- 100");
    EXPECT_EQ(label("alchCrystalDestroyValue"), "+ 20");
    EXPECT_EQ(label("alchCrystalMainValue"), "40");
}

TEST_F(AlbumActions, ForgeOfAnUnownedCardThenItsIds) {
    openWithCounts({"A,1"});
    openZoomedAt("A");
    zoomSlot(2);  // N
    // An unowned card has no ids. There is nothing to move to Reserve, yet alchemy stays available
    // because the card can be forged.
    rows("album.getdefinitionids", {});
    EXPECT_FALSE(shown("btnActivate"));
    EXPECT_TRUE(shown("backAlchemy"));
    press("backAlchemy");
    runFrames(35);
    sent();
    // No copy: disenchanting is refused on the spot.
    press("backDestroyCard");
    EXPECT_EQ(infoText(), std::optional<std::string>("You don't have Card to disenchant"));
    EXPECT_THAT(sent(), IsEmpty());
    press("VHDialogInfo");
    runFrames(2);
    press("backCreateCard");
    EXPECT_THAT(sent(), ElementsAre("alchemy.create code=N"));
    answered("alchemy.create", "rc=true&cost=30&");
    // The answer to the forging names no copy, so the ids are asked for again. Until they come the
    // album knows that it has one N but not which.
    EXPECT_THAT(sent(), ElementsAre("player.getplayerinfo getreserveid=1",
                                    "album.getdefinitionids definition=N"));
    EXPECT_FALSE(album->lastZoomedCard->isUnknown);
    EXPECT_EQ(album->definitionsCnt.countOf("N"), 1);
    EXPECT_FALSE(shown("zoomCardCounter"));
    // Before the new copy's id comes, Disenchant does nothing.
    press("backDestroyCard");
    // The count is already 1, so the text about having no card no longer applies, but without an
    // id there is nothing to name in a request.
    EXPECT_THAT(sent(), IsEmpty());
    rows("album.getdefinitionids", {"n1"});
    EXPECT_TRUE(shown("btnActivate"));
    answered("player.getplayerinfo", "rc=true&nick=Ann&alchemy_points=10&");
    press("backDestroyCard");
    EXPECT_THAT(sent(), ElementsAre("alchemy.destroy card_id=n1"));
}

TEST_F(AlbumActions, ABurstAfterUnloadEndsQuietly) {
    zoomA("2", {"a1", "a2"});
    press("backAlchemy");
    runFrames(35);
    press("backDestroyCard");
    answered("alchemy.destroy", "rc=true&benefit=7&");
    EXPECT_TRUE(album->childByName("alchFloating"));
    // Leaves while the floating burst is still on the album. The 200 frames then give it time to
    // run out, and it must not put anything back into the unloaded album.
    app->transitionTo("VHAlbumEx", "VHLogin");
    runFrames(200);
    EXPECT_TRUE(album->isUnloaded);
    EXPECT_EQ(album->numChildren(), 0);
}

// Sell in Market opens the sell dialog over the album for the first copy;
// the sale the market took counts one copy less and its close gives the
// album its panel and taps back; selling the last copy zooms the card out.
TEST_F(AlbumActions, MarketCallBacks) {
    zoomA("2", {"a1", "a2"});
    ASSERT_TRUE(shown("btnSellMarket"));
    // Sells one copy from tap to answer. While the dialog is up the album is covered, its panel
    // hidden and its taps closed; the market's answer undoes the cover and the closed taps. The
    // price range request is left unanswered, and the dialog still sends its price of 10.
    const auto sellAt = [&](const std::string& id) {
        press("btnSellMarket");
        runFrames(1);
        EXPECT_TRUE(album->childByName("backDisableSub"));
        EXPECT_FALSE(album->cardInfo->visible());
        EXPECT_FALSE(album->allowClicks);
        EXPECT_THAT(sent(),
                    ElementsAre("market.getcardminmax definition=A&market_code=MRK-ZVK-VH-MARKET"));
        auto dialog = std::dynamic_pointer_cast<Container>(find("VHSellToMarket"));
        ASSERT_TRUE(dialog);
        // The button is looked up inside the dialog, so the press cannot land on another one of
        // the same name.
        press(dialog->childByName("btnSubmit"));
        EXPECT_THAT(sent(),
                    ElementsAre("market.sellrune price=10&market_code=MRK-ZVK-VH-MARKET&id=" + id));
        answered("market.sellrune", "rc=true&");
        EXPECT_FALSE(find("VHSellToMarket"));
        EXPECT_FALSE(album->childByName("backDisableSub"));
        EXPECT_TRUE(album->allowClicks);
    };
    sellAt("a1");
    EXPECT_EQ(album->definitionsCnt.countOf("A"), 1);
    EXPECT_TRUE(album->isInZoomMode);
    EXPECT_TRUE(album->cardInfo->visible());
    // a2 has moved up to first place after the first sale. It is the last copy, so this time the
    // zoom ends and the panel stays hidden, while taps still come back.
    sellAt("a2");
    runFrames(30);
    EXPECT_FALSE(album->isInZoomMode);
    EXPECT_FALSE(album->cardInfo->visible());
    EXPECT_TRUE(album->allowClicks);
}

}  // namespace
}  // namespace vh::test

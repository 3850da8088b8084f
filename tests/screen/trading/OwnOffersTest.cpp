#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../hub/HubFixture.h"
#include "../hub/ScenarioReplies.h"
#include "TradingFixture.h"
#include "core/NeighbourOpeners.h"
#include "core/ReplyWait.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "locale/VHLocale.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/ScreenTable.h"
#include "screens/common/VHCardInfo.h"
#include "screens/trading/MarketRules.h"
#include "screens/trading/VHInMarketEx.h"
#include "support/ScreenFixture.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kAsk = "market.getplayerrunes market_code=MRK-ZVK-VH-MARKET";

// Five cards a row at the design size, centred in the pop-up and its
// close button's overhang; a narrow pop-up still holds one.
TEST(OwnOffersRules, RowsHoldWhatThePopUpLeavesAndStayCentred) {
    const struct {
        int popupW, inset, step, columns, margin;
    } cases[] = {
        {357, 70, 55, 5, 41},
        {731, 143, 113, 5, 83},
        {60, 70, 55, 1, 2},
        {357, 70, 0, 1, 0},
    };
    for (const auto& c : cases) {
        const auto g = market::ownOffersGrid(c.popupW, c.inset, c.step);
        EXPECT_EQ(g.columns, c.columns) << c.popupW << " " << c.step;
        EXPECT_EQ(g.margin, c.margin) << c.popupW << " " << c.step;
    }
    EXPECT_EQ(market::withdrawRequest("K1"), "id=K1&toalbum=1");
    EXPECT_TRUE(market::ownOfferOf("K1", "CRE-WOLF", "not a number"));
    for (const auto& [id, code] : {std::pair{"a&b", "CRE-WOLF"},
                                   {"a=b", "CRE-WOLF"},
                                   {"a\"b", "CRE-WOLF"},
                                   {"a\nb", "CRE-WOLF"},
                                   {"", "CRE-WOLF"},
                                   {"K1", "CRE&x=1"},
                                   {"K1", "CRE=1"},
                                   {"K1", "CRE\"1"},
                                   {"K1", "CRE\n1"}}) {
        EXPECT_FALSE(market::ownOfferOf(id, code, "5")) << id << " " << code;
    }
}

// The own offers over a stand-in album (a recording GPU screen under a
// name the client knows), on a desktop
// stage; the album's two calls are counted.
class OwnOffers : public TradingFixture {
  protected:
    void SetUp() override {
        registerScreens();
        addRecordingEx("VHShopEx");
        addCards({{"CRE-WOLF", "3"}, {"POW-SPARKBOLT", "2"}, {"OBJ-IRONTOTEM", "4"}, {"ODD", "7"}});
        // The card size of this stage: five half cards a row.
        cards->wScaled = 194;
        cards->hScaled = 249;
        startForAnn(std::nullopt);
        connectWorld("W");
        app->transitionTo(std::nullopt, "VHLogin");
        app->transitionToEx("VHLogin", "VHShopEx");
        runFrames(3);
        album = app->getPreviousVHScreenEx("VHShopEx");
        ASSERT_TRUE(album);
        requests();
    }
    void TearDown() override {
        list.reset();
        album.reset();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<VHInMarketEx> open() {
        if (!album) return nullptr;
        OwnOffersCalls calls;
        calls.closed = [this] { ++closed; };
        calls.withdrawn = [this] { ++withdrawn; };
        list =
            std::dynamic_pointer_cast<VHInMarketEx>(openOwnOffers(*app, *album, std::move(calls)));
        runFrames(1);
        return list;
    }
    void offers(const std::vector<std::string>& rows) {
        deliver(collection("market.getplayerrunes", rows));
        runFrames(1);
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const auto& c : list->zoomedCards) out.push_back(c->objectId.value_or(""));
        return out;
    }
    std::shared_ptr<VHCardInstanceEx> card(const std::string& id) const {
        for (const auto& c : list->zoomedCards) {
            if (c->objectId == id) return c;
        }
        return nullptr;
    }
    std::string label(const std::string& name) const {
        auto l = std::dynamic_pointer_cast<BitmapTextField>(list->childByName(name));
        return l ? l->text() : "<none>";
    }
    bool shown(const std::string& name) const {
        auto o = list->childByName(name);
        return o && o->visible() && o->parent();
    }
    void zoom(const std::string& id) {
        press(card(id));
        runFrames(30);
    }
    void zoomOutByPanel() {
        list->setLastCardClicked(list->lastZoomedCard);
        list->zoomOutCard();
        runFrames(30);
    }
    void withdraw() {
        press("btnStopSell");
        runFrames(1);
    }

    std::shared_ptr<ScreenBase> album;
    std::shared_ptr<VHInMarketEx> list;
    int closed = 0;
    int withdrawn = 0;
};

// The list asks once, drops rows whose id or code could change a request
// and rows of no card kind, and lays the rest out five a row, each with
// its price under it.
TEST_F(OwnOffers, ListsTheOffersFiveARowWithTheirPrices) {
    ASSERT_TRUE(open());
    EXPECT_THAT(sent(), ElementsAre(kAsk));
    EXPECT_TRUE(shown("txtloadingQuad"));
    offers({"K1,CRE-WOLF,120", "K2&id=K9,CRE-WOLF,5", "K3,ODD,7", "K4,CRE-WOLF&x=1,8",
            "K5,POW-SPARKBOLT,45", "K6,OBJ-IRONTOTEM,300", "K7,CRE-WOLF,1", "K8,CRE-WOLF,2",
            "K9,CRE-WOLF,3", "K1,CRE-WOLF,999", "short,row"});
    EXPECT_FALSE(shown("txtloadingQuad"));
    EXPECT_THAT(ids(), ElementsAre("K1", "K5", "K6", "K7", "K8", "K9"));
    EXPECT_EQ(label("K1goldtxt"), "120");
    EXPECT_EQ(label("K6goldtxt"), "300");
    EXPECT_FALSE(list->childByName("K3goldtxt"));
    const auto& c = list->zoomedCards;
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_FLOAT_EQ(c[i]->y(), c[0]->y()) << i;
        EXPECT_GT(c[i]->x(), c[i - 1]->x() + c[i - 1]->width()) << i;
    }
    EXPECT_FLOAT_EQ(c[5]->x(), c[0]->x());
    EXPECT_GT(c[5]->y(), c[0]->y() + c[0]->height());
    // The icon under the card's left edge, its price beside it.
    auto icon = list->childByName("K1goldimg");
    ASSERT_TRUE(icon);
    EXPECT_FLOAT_EQ(icon->x(), c[0]->x());
    EXPECT_FLOAT_EQ(icon->y(), c[0]->y() + c[0]->height());
    EXPECT_GT(list->childByName("K1goldtxt")->x(), icon->x());
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(OwnOffers, NoOffersLeaveThePopUpEmpty) {
    ASSERT_TRUE(open());
    offers({});
    EXPECT_FALSE(shown("txtloadingQuad"));
    EXPECT_THAT(ids(), IsEmpty());
    press(list->childByName("btnClose"));
    runFrames(1);
    EXPECT_TRUE(list->isUnloaded);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(withdrawn, 0) << "nothing withdrawn, nothing to reload";
}

// A tap zooms the card beside its information with its price and Stop
// Selling; a touch that begins off the cards zooms nothing, one on the
// dimmer changes nothing; a tap on the zoomed card brings it back.
TEST_F(OwnOffers, ATapZoomsACardAndAnotherBringsItBack) {
    ASSERT_TRUE(open());
    offers({"K1,CRE-WOLF,120", "K5,POW-SPARKBOLT,45"});
    auto k5 = card("K5");
    const float x = k5->x(), y = k5->y(), w = k5->width();
    dragFinger({x - 60, y - 10}, {x + w / 2, y + 10}, 3);
    runFrames(30);
    EXPECT_FALSE(list->isInZoomMode) << "began off the cards";

    zoom("K5");
    ASSERT_EQ(list->lastZoomedCard, k5);
    EXPECT_TRUE(list->allowClicks);
    EXPECT_FLOAT_EQ(k5->width(), w * 4);
    EXPECT_TRUE(shown("btnStopSell"));
    EXPECT_TRUE(shown("backDisable"));
    EXPECT_EQ(label("txtGoldZoom"), "45");
    ASSERT_TRUE(list->cardInfo);
    EXPECT_TRUE(list->cardInfo->visible());
    tapAt({5, 5});
    runFrames(30);
    EXPECT_EQ(list->lastZoomedCard, k5) << "the dimmer takes the tap";

    zoom("K5");
    EXPECT_FALSE(list->isInZoomMode);
    EXPECT_FLOAT_EQ(k5->x(), x);
    EXPECT_FLOAT_EQ(k5->y(), y);
    EXPECT_FLOAT_EQ(k5->width(), w);
    EXPECT_FALSE(shown("btnStopSell"));
    EXPECT_FALSE(shown("txtGoldZoom"));
    EXPECT_FALSE(list->cardInfo->visible());
    EXPECT_THAT(sent(), ElementsAre(kAsk));
}

// Stop Selling sends the zoomed card's id; its answer takes that card off
// and leaves its place empty; closing afterwards reloads the album once.
TEST_F(OwnOffers, AWithdrawalLeavesAGapAndTheAlbumReloadsOnce) {
    ASSERT_TRUE(open());
    offers({"K1,CRE-WOLF,120", "K5,POW-SPARKBOLT,45", "K6,OBJ-IRONTOTEM,300"});
    sent();
    const float x6 = card("K6")->x();
    zoom("K5");
    withdraw();
    EXPECT_THAT(sent(), ElementsAre("market.unsellrune id=K5&toalbum=1"));
    EXPECT_EQ(waitText(), "Removing Card from the Market");
    EXPECT_FALSE(shown("btnStopSell"));
    EXPECT_FALSE(list->allowClicks);
    deliver("rc,market.unsellrune,0,0,\"rc=true&\"");
    runFrames(30);
    EXPECT_EQ(waitText(), std::nullopt);
    EXPECT_THAT(ids(), ElementsAre("K1", "K6"));
    EXPECT_FALSE(list->childByName("K5goldtxt"));
    EXPECT_FALSE(list->childByName("K5goldimg"));
    EXPECT_FLOAT_EQ(card("K6")->x(), x6) << "the others keep their places";
    EXPECT_FALSE(list->isInZoomMode);
    EXPECT_TRUE(list->allowClicks);
    EXPECT_TRUE(list->hasToRefreshParent);
    EXPECT_FALSE(shown("backDisable"));
    press(list->childByName("btnClose"));
    runFrames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(withdrawn, 1);
}

// Two quick withdrawals: the first card is zoomed out while its answer is
// on its way and another zoomed; that one cannot be withdrawn before the
// answer, which takes off the card it named and no other.
TEST_F(OwnOffers, AWithdrawalsAnswerTakesOffTheCardItNamed) {
    ASSERT_TRUE(open());
    offers({"K1,CRE-WOLF,120", "K5,POW-SPARKBOLT,45"});
    sent();
    zoom("K1");
    withdraw();
    zoomOutByPanel();
    EXPECT_TRUE(list->allowClicks);
    zoom("K5");
    ASSERT_EQ(list->lastZoomedCard, card("K5"));
    EXPECT_FALSE(shown("btnStopSell")) << "one withdrawal at a time";
    list->btnStopSellClicked();
    EXPECT_THAT(sent(), ElementsAre("market.unsellrune id=K1&toalbum=1"));
    deliver("rc,market.unsellrune,0,0,\"rc=true&\"");
    runFrames(30);
    EXPECT_THAT(ids(), ElementsAre("K5"));
    EXPECT_EQ(list->lastZoomedCard, card("K5")) << "the zoomed card stays zoomed";
    EXPECT_TRUE(shown("btnStopSell"));
    withdraw();
    EXPECT_THAT(sent(), ElementsAre("market.unsellrune id=K5&toalbum=1"));
    deliver("rc,market.unsellrune,0,0,\"rc=true&\"");
    runFrames(30);
    EXPECT_THAT(ids(), IsEmpty());
    EXPECT_FALSE(list->isInZoomMode);
}

// An answer that comes while its card is still flying ends the flight:
// nothing is left to move and taps come back.
TEST_F(OwnOffers, AnAnswerDuringTheFlightEndsTheZoom) {
    ASSERT_TRUE(open());
    offers({"K1,CRE-WOLF,120", "K5,POW-SPARKBOLT,45"});
    zoom("K1");
    withdraw();
    list->setLastCardClicked(list->lastZoomedCard);
    list->zoomOutCard();
    runFrames(3);
    deliver("rc,market.unsellrune,0,0,\"rc=true&\"");
    runFrames(1);
    EXPECT_THAT(ids(), ElementsAre("K5"));
    EXPECT_FALSE(list->isInZoomMode);
    EXPECT_TRUE(list->allowClicks);
    runFrames(30);
    zoom("K5");
    EXPECT_EQ(list->lastZoomedCard, card("K5"));
}

// A refusal says so by its key; the card stays zoomed and listed, Stop
// Selling hidden, until the panel zooms it out.
TEST_F(OwnOffers, ARefusalKeepsTheCard) {
    ASSERT_TRUE(open());
    offers({"K1,CRE-WOLF,120"});
    zoom("K1");
    withdraw();
    deliver("rc,market.unsellrune,0,0,\"rc=false&error=ERROR_OBJECT_NOT_EXISTS&\"");
    runFrames(1);
    EXPECT_EQ(infoText(), inDialog("VHInMarketEx.ERROR_OBJECT_NOT_EXISTS"));
    EXPECT_EQ(waitText(), std::nullopt);
    EXPECT_THAT(ids(), ElementsAre("K1"));
    EXPECT_EQ(list->lastZoomedCard, card("K1"));
    EXPECT_FALSE(shown("btnStopSell"));
    press("VHDialogInfo");
    runFrames(1);
    zoomOutByPanel();
    EXPECT_FALSE(list->isInZoomMode);
    press(list->childByName("btnClose"));
    runFrames(1);
    EXPECT_EQ(withdrawn, 0);
}

// A withdrawal the server took and never answered gives up after the reply
// wait: the player is told, Stop Selling comes back and the late answer
// takes nothing off.
TEST_F(OwnOffers, AWithdrawalUnansweredGivesUpAndCanBeTriedAgain) {
    ASSERT_TRUE(open());
    offers({"K1,CRE-WOLF,120"});
    zoom("K1");
    withdraw();
    advance(kReplyWaitMs + 100);
    runFrames(1);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_EQ(waitText(), std::nullopt);
    EXPECT_FALSE(list->withdrawing());
    EXPECT_TRUE(shown("btnStopSell"));
    deliver("rc,market.unsellrune,0,0,\"rc=true&\"");
    runFrames(1);
    EXPECT_THAT(ids(), ElementsAre("K1"));
}

// Closed while a withdrawal is unanswered: the card may have left the
// market, so the album asks again all the same.
TEST_F(OwnOffers, ClosingDuringAWithdrawalStillReloadsTheAlbum) {
    ASSERT_TRUE(open());
    offers({"K1,CRE-WOLF,120"});
    zoom("K1");
    withdraw();
    zoomOutByPanel();
    press(list->childByName("btnClose"));
    runFrames(1);
    EXPECT_EQ(waitText(), std::nullopt);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(withdrawn, 1);
    deliver("rc,market.unsellrune,0,0,\"rc=true&\"");
    runFrames(30);
    EXPECT_EQ(withdrawn, 1);
}

TEST_F(OwnOffers, HoldsNothingMoreOverManyFrames) {
    ASSERT_TRUE(open());
    offers({"K1,CRE-WOLF,120", "K5,POW-SPARKBOLT,45"});
    zoom("K1");
    expectFlatOverFrames();
}

// Over the real album: its On Sale opens the list, and closing it after a
// withdrawal has the album ask for its page again, once.
TEST_F(OwnOffers, TheAlbumAsksForItsPageOnceAfterAWithdrawal) {
    AlbumSeam::lastPendingGoldCheck = app->clock().nowMs();
    app->transitionToEx("VHShopEx", "VHAlbumEx");
    runFrames(3);
    auto realAlbum = app->getPreviousVHScreenEx("VHAlbumEx");
    ASSERT_TRUE(realAlbum);
    deliver("rc,player.getplayerinfo,0,0,\"rc=true&nick=Ann&default_vh_r_bag=R1&\"");
    deliver(collection("album.getdefinitions", {"CRE-WOLF,1"}));
    runFrames(3);
    sent();
    ASSERT_TRUE(realAlbum->childByName("btnInMarket")->visible());
    press(realAlbum->childByName("btnInMarket"));
    runFrames(1);
    list = std::dynamic_pointer_cast<VHInMarketEx>(app->getPreviousVHScreenEx("VHInMarketEx"));
    ASSERT_TRUE(list);
    EXPECT_THAT(sent(), ElementsAre(kAsk));
    offers({"K1,CRE-WOLF,120", "K5,POW-SPARKBOLT,45"});
    zoom("K1");
    withdraw();
    deliver("rc,market.unsellrune,0,0,\"rc=true&\"");
    runFrames(30);
    sent();
    press(list->childByName("btnClose"));
    runFrames(3);
    EXPECT_TRUE(list->isUnloaded);
    int pages = 0;
    for (const auto& line : sent()) pages += line.rfind("album.getdefinitions ", 0) == 0;
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(realAlbum->childByName("backDisableSub"));
}

// The scenario as the stand-in plays it: none, one, twenty, and Kestrel's
// refused withdrawal.
class OwnOffersScenario : public ServedByScenario<OwnOffers> {
  protected:
    void enter(const char* nick) {
        replies.load("market-own.txt");
        loginAs(nick);
        ASSERT_TRUE(open());
        serve();
    }
};

TEST_F(OwnOffersScenario, NoneOneAndTwenty) {
    const struct {
        const char* nick;
        size_t count;
    } cases[] = {{"Ivo", 0}, {"Juna", 1}, {"Kestrel", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nick);
        enter(c.nick);
        EXPECT_EQ(list->zoomedCards.size(), c.count);
        EXPECT_FALSE(shown("txtloadingQuad"));
        press(list->childByName("btnClose"));
        runFrames(1);
    }
}

TEST_F(OwnOffersScenario, KestrelsSecondCardStaysOnSale) {
    enter("Kestrel");
    ASSERT_EQ(list->zoomedCards.size(), 20u);
    EXPECT_EQ(label("N5goldtxt"), "2147483647");
    zoom("K2");
    withdraw();
    serve();
    EXPECT_EQ(infoText(), inDialog("VHInMarketEx.ERROR_OBJECT_NOT_EXISTS"));
    EXPECT_EQ(list->zoomedCards.size(), 20u);
    press("VHDialogInfo");
    runFrames(1);
    zoomOutByPanel();
    zoom("K3");
    withdraw();
    serve();
    EXPECT_EQ(list->zoomedCards.size(), 19u);
    EXPECT_FALSE(card("K3"));
}

}  // namespace
}  // namespace vh::test

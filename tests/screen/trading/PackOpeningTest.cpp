#include "ShopFixture.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "screens/common/VHCardInfo.h"
#include "screens/trading/ShopRules.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kInfo = "player.getplayerinfo getreserveid=1&getboards=1&getcardbacks=1";

class PackOpening : public Shop {
  protected:
    // A purchase of these cards from a shop of one pack.
    std::shared_ptr<VHShopPackBuyEx> bought(const std::vector<std::string>& rows) {
        openWithPacks({"P1,One,d,pack.png,seal.png,10,,,"});
        opening = buyPack(rows);
        return opening;
    }
    // Seconds of the virtual clock, frame by frame.
    void seconds(double s) { advance(static_cast<int64_t>(s * 1000)); }
    std::shared_ptr<VHCardInstanceEx> card(size_t i) const {
        return i < opening->activeCards.size() ? opening->activeCards[i] : nullptr;
    }
    // A touch that begins on the card (the fake card views draw no
    // picture a finger could hit).
    void tapCard(size_t i) {
        opening->cardInstanceClicked(card(i));
        runFrames(1);
    }
    void TearDown() override {
        opening.reset();
        Shop::TearDown();
    }
    std::shared_ptr<VHShopPackBuyEx> opening;
};

// The reveal on the clock: the pack fades in where the carousel showed it,
// reaches the middle at 1.3 s, loses its seal; the cards come at 2.0 s from
// the pack and stand in their places at 2.7 s; a row of no card kind and an
// id that could change a request build nothing.
TEST_F(PackOpening, TheRevealDealsThePackOnTheClock) {
    ASSERT_TRUE(
        bought({"C1,CRE,B", "C2,POW,B", "C3,OBJ,B", "C4,ODD,B", "C5&x=1,CRE,B", "C6,CRE,B"}));
    auto pack = opening->childByName("pack");
    ASSERT_TRUE(pack);
    const Point from = shop->selectedPicturePlace();
    EXPECT_FLOAT_EQ(pack->x(), from.x);
    EXPECT_FLOAT_EQ(pack->y(), from.y);
    seconds(1.35);
    EXPECT_NEAR(pack->x() + pack->width() / 2, app->stageW / 2, 1);
    EXPECT_THAT(opening->activeCards, IsEmpty());
    EXPECT_FALSE(opening->childByName("btnClose")->visible());
    seconds(0.7);
    EXPECT_TRUE(opening->childByName("btnClose")->visible());
    ASSERT_EQ(opening->activeCards.size(), 4u) << "no view for ODD nor for C5&x=1";
    seconds(0.75);
    const auto places =
        shop::dealPlaces(4, card(0)->width(), card(0)->height(), app->stageW, app->rescaleRatio);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(card(i)->x(), places[i].x) << i;
        EXPECT_FLOAT_EQ(card(i)->y(), places[i].y) << i;
        EXPECT_FLOAT_EQ(card(i)->alpha(), 1) << i;
    }
    EXPECT_EQ(card(0)->objectId, "C1");
    EXPECT_EQ(card(3)->objectId, "C6");
}

// A purchase of no rows deals nothing; Close is the way out, and it tells
// the shop once, which asks for the gold.
TEST_F(PackOpening, APackWithoutRowsClosesByItsButton) {
    ASSERT_TRUE(bought({}));
    seconds(2.8);
    EXPECT_THAT(opening->activeCards, IsEmpty());
    sent();
    press("btnClose");
    runFrames(1);
    EXPECT_TRUE(opening->isUnloaded);
    EXPECT_THAT(sent(), ElementsAre(kInfo));
    EXPECT_TRUE(shop->childByName("btnBuy")->visible()) << "the same pack can be bought again";
}

// A double tap zooms the card and leaves its tick as it was; a tap on the
// zoomed card zooms it out; taps in flight are not taken.
TEST_F(PackOpening, ADoubleTapZoomsAndKeepsTheTick) {
    ASSERT_TRUE(bought({"C1,CRE,B", "C2,POW,B"}));
    seconds(2.8);
    const float w = card(0)->width();
    tapCard(0);
    EXPECT_TRUE(card(0)->isSelected);
    EXPECT_EQ(
        std::dynamic_pointer_cast<BitmapTextField>(opening->childByName("btnMarkLabel"))->text(),
        "Unmark All");
    tapCard(0);
    EXPECT_TRUE(opening->isInZoomMode);
    EXPECT_FALSE(opening->allowClicks) << "in flight";
    seconds(0.6);
    EXPECT_NEAR(card(0)->width(), w * 2.2f, 1);
    EXPECT_TRUE(opening->cardInfo && opening->cardInfo->visible());
    tapCard(0);
    seconds(0.6);
    EXPECT_FALSE(opening->isInZoomMode);
    EXPECT_NEAR(card(0)->width(), w, 1);
    EXPECT_TRUE(card(0)->isSelected) << "the tick it had before the first tap";
}

// Mark All, then To Album: every card flies up, one move a card; the
// opening closes once all have left and been answered, and the shop asks
// for the gold.
TEST_F(PackOpening, ToAlbumSendsEachCardAndClosesAfterTheAnswers) {
    ASSERT_TRUE(bought({"C1,CRE,B", "C2,POW,B", "C3,OBJ,B"}));
    seconds(2.8);
    sent();
    press("btnMark");
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(card(i)->isSelected);
    press("btnToAlbum");
    EXPECT_THAT(sent(), ElementsAre("album.movetoalbum cardid=C1", "album.movetoalbum cardid=C2",
                                    "album.movetoalbum cardid=C3"));
    seconds(0.8);
    EXPECT_FALSE(opening->isUnloaded) << "the answers are still to come";
    answer("album.movetoalbum", "rc=true&");
    answer("album.movetoalbum", "rc=true&");
    EXPECT_FALSE(opening->isUnloaded);
    answer("album.movetoalbum", "rc=true&");
    EXPECT_TRUE(opening->isUnloaded);
    EXPECT_THAT(sent(), ElementsAre(kInfo));
}

// A refused move says why and brings the card back; Fast Sell and To
// Reserve act on the chosen cards only, and nothing chosen sends nothing.
TEST_F(PackOpening, ARefusedMoveBringsTheCardBack) {
    ASSERT_TRUE(bought({"C1,CRE,B", "C2,POW,B", "C3,OBJ,B"}));
    seconds(2.8);
    sent();
    press("btnToAlbum");
    EXPECT_THAT(sent(), IsEmpty());
    tapCard(0);
    seconds(0.6);
    tapCard(1);
    press("btnFastSell");
    EXPECT_THAT(sent(), ElementsAre("rune.sellrunerarity id.0=C1", "rune.sellrunerarity id.0=C2"));
    seconds(0.8);
    answer("rune.sellrunerarity", "rc=true&");
    answer("rune.sellrunerarity", "rc=false&error=ERROR_UNIT_IS_IN_USEIN_DUELDECK&");
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("VHDeck.ERROR_UNIT_IS_IN_USEIN_DUELDECK")));
    EXPECT_FALSE(opening->isOnScreen(*card(0)));
    EXPECT_TRUE(opening->isOnScreen(*card(1)));
    EXPECT_FLOAT_EQ(card(1)->alpha(), 1);
    EXPECT_FALSE(opening->isUnloaded);
}

// Close while cards fly: the shop is told once; a refusal that comes after
// the close shows over the shop.
TEST_F(PackOpening, CloseMidFlightTellsTheShopOnce) {
    ASSERT_TRUE(bought({"C1,CRE,B", "C2,POW,B"}));
    seconds(2.8);
    press("btnMark");
    press("btnToAlbum");
    sent();
    seconds(0.3);
    press("btnClose");
    seconds(1);
    EXPECT_TRUE(opening->isUnloaded);
    EXPECT_THAT(sent(), ElementsAre(kInfo));
    answer("album.movetoalbum", "rc=true&");
    answer("album.movetoalbum", "rc=false&error=ERROR_X&");
    EXPECT_EQ(infoText(), inDialog("VHDeck.ERROR_X"));
    EXPECT_THAT(sent(), IsEmpty());
}

// The opening over many frames holds nothing more once the stars are gone.
TEST_F(PackOpening, ADealtPackHoldsNothingMoreOverManyFrames) {
    ASSERT_TRUE(bought({"C1,CRE,B", "C2,POW,B"}));
    seconds(6);
    expectFlatOverFrames();
}

}  // namespace
}  // namespace vh::test

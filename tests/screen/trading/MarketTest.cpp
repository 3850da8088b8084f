#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../hub/HubFixture.h"
#include "../hub/ScenarioReplies.h"
#include "TradingFixture.h"
#include "core/ReplyWait.h"
#include "core/ScreenKit.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "locale/VHLocale.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/ScreenTable.h"
#include "screens/common/VHCardInfo.h"
#include "screens/trading/MarketRules.h"
#include "screens/trading/VHMarketBuyEx.h"
#include "support/ScreenFixture.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kCode = "market_code=MRK-ZVK-VH-MARKET";

// The rules as tables.
TEST(MarketRules, TheDefaultRangeFollowsTheLevel) {
    const struct {
        int level;
        const char* low;
        const char* high;
    } cases[] = {{5, "1", "5"},    {11, "1", "11"},  {60, "50", "60"},
                 {61, "50", "61"}, {90, "50", "90"}, {0, "1", "0"}};
    for (const auto& c : cases) {
        const market::LevelRange r = market::defaultRange(c.level);
        EXPECT_EQ(r.low, c.low) << c.level;
        EXPECT_EQ(r.high, c.high) << c.level;
    }
}

// Columns centre, right, left; rows by the stage's design height.
TEST(MarketRules, OfferPlacesFillColumnsByTheStageHeight) {
    const struct {
        float designH;
        size_t places;
    } cases[] = {{312.5f, 6}, {333.3f, 9}, {375, 12}, {100, 3}};
    for (const auto& c : cases) {
        const auto places = market::offerPlaces(500, c.designH);
        ASSERT_EQ(places.size(), c.places) << c.designH;
        const size_t rows = c.places / 3;
        EXPECT_FLOAT_EQ(places[0].x, 250 - 65);
        EXPECT_FLOAT_EQ(places[0].y, 250);
        EXPECT_FLOAT_EQ(places[rows].x, 250 - 65 + 150);
        EXPECT_FLOAT_EQ(places[2 * rows].x, 250 - 65 - 150);
        EXPECT_FLOAT_EQ(places[rows - 1].y, 250 + 25 * (rows - 1));
    }
}

TEST(MarketRules, PagingStopsAtTheEnds) {
    EXPECT_EQ(market::nextPage(0, 12, 30), 12);
    EXPECT_EQ(market::nextPage(24, 12, 30), 24);
    EXPECT_EQ(market::nextPage(0, 12, 12), 0);
    EXPECT_EQ(market::previousPage(12, 12), 0);
    EXPECT_EQ(market::previousPage(5, 12), 0);
    EXPECT_EQ(market::cardsPerRow(1024, 72), 13);
    EXPECT_EQ(market::cardsPerRow(100, 0), 1);
    EXPECT_EQ(market::cardsPerRow(50, 72), 1);
}

TEST(MarketRules, OffersWhoseIdWouldChangeTheRequestAreDropped) {
    EXPECT_TRUE(market::offerOf("O-1_a", "Bo", "10"));
    for (const char* id : {"", "a&b", "a=b", "a\"b", "a\nb", "a b"}) {
        EXPECT_FALSE(market::offerOf(id, "Bo", "10")) << id;
    }
}

// A held arrow: 1 at once, 10 a tick for seven ticks, then 100 a tick;
// never below 1 nor above the largest 32-bit price; a release ends it.
TEST(MarketRules, AHeldArrowStepsByOneTenThenAHundred) {
    const struct {
        int64_t from;
        bool up;
        int ticks;
        int64_t to;
    } cases[] = {
        {1, true, 0, 2},
        {10, true, 1, 21},
        {10, true, 7, 81},
        {10, true, 8, 181},
        {1, true, 9, 272},
        {50, false, 3, 19},
        {50, false, 5, 1},
        {1, false, 0, 1},
        {2147483600, true, 1, 2147483611},
        {2147483600, true, 9, 2147483647},
    };
    for (const auto& c : cases) {
        market::HoldStepper s(c.from);
        s.press(c.up);
        for (int i = 0; i < c.ticks; ++i) s.tick();
        EXPECT_EQ(s.value(), c.to) << c.from << (c.up ? " up " : " down ") << c.ticks;
        s.release();
        s.tick();
        EXPECT_EQ(s.value(), c.to) << "a released arrow stops";
    }
    // A fresh press counts its ticks afresh.
    market::HoldStepper s(1);
    s.press(true);
    for (int i = 0; i < 8; ++i) s.tick();
    s.release();
    s.press(true);
    s.tick();
    EXPECT_EQ(s.value(), 1 + 1 + 70 + 100 + 1 + 10);
    for (const char* text : {"", "-5", "0", "1x", "99999999999999999999"}) {
        EXPECT_EQ(market::HoldStepper::fromText(text).value(), 1) << text;
    }
    EXPECT_EQ(market::HoldStepper::fromText("99999999999").value(), 2147483647);
    EXPECT_EQ(market::HoldStepper::fromText("250").text(), "250");
}

// The real market over a recording hub, on a desktop stage, with cards of
// each kind and one of none.
class Market : public TradingFixture {
  protected:
    void SetUp() override {
        registerScreens();
        for (int i = 0; i < 30; ++i) {
            const char* type = i % 3 == 0 ? "2" : i % 3 == 1 ? "3" : "4";
            addCards({{"C" + std::to_string(i), type}});
        }
        addCards({{"ODD", "7"},
                  {"CRE-WOLF", "3"},
                  {"POW-SPARKBOLT", "2"},
                  {"CRE-EMBERDRAKE", "3"},
                  {"OBJ-FROSTLANTERN", "4"},
                  {"CRE-GREYWOLF", "3"},
                  {"POW-STONESKIN", "2"},
                  {"OBJ-IRONTOTEM", "4"}});
        startForAnn();
        VHMarketBuyEx::minLevelFilter = std::nullopt;
        VHMarketBuyEx::maxLevelFilter = std::nullopt;
        VHMarketBuyEx::onlyForMe = false;
        connectWorld("W");
        requests();
    }
    void TearDown() override {
        market.reset();
        VHMarketBuyEx::onlyForMe = false;
        ScreenFixture::TearDown();
    }
    // The definitions reply of codes C0..C(n-1).
    void definitionsOf(int n) {
        std::vector<std::string> rows;
        for (int i = 0; i < n; ++i) rows.push_back("C" + std::to_string(i));
        deliver(collection("market.getdefinitions", rows));
        runFrames(1);
    }
    // A first offers reply, or a later one of the same request (its header
    // states no total).
    void offers(const std::vector<std::string>& rows, bool later = false) {
        std::string text = collection("market.getcardsbycost", rows);
        if (later) {
            const std::string head = ",0," + std::to_string(rows.size()) + "@@@";
            text.replace(text.find(head), head.size(), ",0,-1@@@");
        }
        deliver(text);
        runFrames(1);
    }
    std::string gpuText(const std::string& name) const {
        auto l = market ? std::dynamic_pointer_cast<BitmapTextField>(market->childByName(name))
                        : nullptr;
        return l ? l->text() : "<none>";
    }
    // The labels of the offer places shown, in place order.
    std::vector<std::string> shownOffers() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < market->buyButtons.size(); ++i) {
            if (market->buyButtons[i]->visible()) out.push_back(market->buyTexts[i]->text());
        }
        return out;
    }
    std::string offersAsk(const std::string& code, bool forMe = false) const {
        return std::string("market.getcardsbycost ") + kCode + "&definition=" + code +
               (forMe ? "&only_forme=1" : "");
    }
    std::optional<std::string> optionText() const {
        auto d = app->getPreviousVHScreen("VHDialogOption");
        auto l = d ? std::dynamic_pointer_cast<KitLabel>(d->childByName("msgLabel")) : nullptr;
        return l ? std::optional<std::string>(l->text()) : std::nullopt;
    }
    void choose(bool confirm) {
        auto d = std::dynamic_pointer_cast<Container>(find("VHDialogOption"));
        ASSERT_TRUE(d);
        press(d->childByName(confirm ? "btnSubmit" : "btnCancel"));
        runFrames(1);
    }

    // The card views in the market's display tree, in page order (by row,
    // then from the left).
    std::vector<std::shared_ptr<VHCardInstanceEx>> cardsOnScreen() const {
        std::vector<std::shared_ptr<VHCardInstanceEx>> out;
        for (const auto& c : market->children()) {
            if (auto v = std::dynamic_pointer_cast<VHCardInstanceEx>(c)) out.push_back(v);
        }
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        return out;
    }
    std::vector<std::string> namesOnScreen() const {
        std::vector<std::string> out;
        for (const auto& c : cardsOnScreen()) out.push_back(c->name());
        return out;
    }
};

// The definitions request byte for byte: the default range, a stored one,
// and only-for-me asking every level; four cards select the third at
// once, three select nothing.
TEST_F(Market, TheDefinitionsAskTheRangeAndFourCardsSelectTheThird) {
    ASSERT_TRUE(openMarket());
    EXPECT_THAT(sent(), ElementsAre(std::string("market.getdefinitions ") + kCode +
                                    "&min_level=10&max_level=20"));
    definitionsOf(3);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(market->lastCardClicked);
    EXPECT_EQ(gpuText("txtOffers"), "- Tap on a Card to see Offers -");
    EXPECT_FALSE(market->childByName("txtLoading")->visible());

    VHMarketBuyEx::minLevelFilter = std::string("3");
    VHMarketBuyEx::maxLevelFilter = std::string("7");
    ASSERT_TRUE(openMarket());
    EXPECT_THAT(sent(), ElementsAre(std::string("market.getdefinitions ") + kCode +
                                    "&min_level=3&max_level=7"));
    definitionsOf(4);
    EXPECT_THAT(sent(), ElementsAre(offersAsk("C2")));
    EXPECT_EQ(gpuText("txtOffers"), "- For Sale -");

    VHMarketBuyEx::onlyForMe = true;
    ASSERT_TRUE(openMarket());
    EXPECT_THAT(sent(), ElementsAre(std::string("market.getdefinitions ") + kCode +
                                    "&min_level=1&max_level=200&only_forme=1"));
    definitionsOf(4);
    EXPECT_THAT(sent(), ElementsAre(offersAsk("C2", true)));
}

// A market opened again while its predecessor's definitions were on their
// way: that answer reaches neither; the new market's own fills it.
TEST_F(Market, AReopenedMarketDropsTheDefinitionsOwedToTheOldOne) {
    ASSERT_TRUE(openMarket());
    auto old = market;
    VHMarketBuyEx::minLevelFilter = std::string("2");
    VHMarketBuyEx::maxLevelFilter = std::string("9");
    // As the filters dialog reopens it.
    market = app->transitionToEx<VHMarketBuyEx>("VHMarketBuyEx", "VHMarketBuyEx");
    runFrames(1);
    ASSERT_TRUE(market);
    ASSERT_NE(old, market);
    EXPECT_TRUE(old->isUnloaded);
    EXPECT_THAT(
        sent(),
        ElementsAre(std::string("market.getdefinitions ") + kCode + "&min_level=10&max_level=20",
                    std::string("market.getdefinitions ") + kCode + "&min_level=2&max_level=9"));
    definitionsOf(5);
    EXPECT_THAT(market->definitions, IsEmpty());
    EXPECT_TRUE(market->childByName("txtLoading")->visible());
    definitionsOf(4);
    EXPECT_EQ(market->definitions.size(), 4u);
}

// Unsafe codes and a row of no card kind build no view.
TEST_F(Market, RowsOfNoKindOrUnsafeCodesBuildNothing) {
    ASSERT_TRUE(openMarket());
    deliver(collection("market.getdefinitions", {"C0", "ODD", "C1&x=1", "C1"}));
    runFrames(1);
    ASSERT_EQ(market->definitions.size(), 2u);
    EXPECT_EQ(market->definitions[1].code, "C1");
}

// Offers of one request in two replies follow each other; past the last
// place they are dropped, and an id that would change the buy request is
// dropped with its row.
TEST_F(Market, TwoOffersRepliesAreAppendedUpToThePlaces) {
    ASSERT_TRUE(openMarket());
    definitionsOf(4);
    sent();
    const size_t places = market->buyButtons.size();
    ASSERT_EQ(places, 12u);
    std::vector<std::string> first = {"O1,Bo,10", "O2&id=9,Cy,5", "O3,Di,12"};
    std::vector<std::string> more;
    for (int i = 0; i < 20; ++i) more.push_back("P" + std::to_string(i) + ",Ed,7");
    // The first reply states the whole count, the second continues it.
    std::string text = collection("market.getcardsbycost", first);
    text.replace(text.find(",0,3@@@"), 7, ",0,23@@@");
    deliver(text);
    runFrames(1);
    EXPECT_THAT(shownOffers(), ElementsAre("Bo: 10", "Di: 12"));
    offers(more, true);
    EXPECT_EQ(shownOffers().size(), places);
    EXPECT_EQ(market->buyNick.size(), places);
    EXPECT_EQ(market->offerIds[2], "P0");
}

// An offers answer owed to a selection since cleared or replaced shows
// nothing; the loading text stays until the current one comes.
TEST_F(Market, LateOffersOfAnotherSelectionAreDropped) {
    ASSERT_TRUE(openMarket());
    definitionsOf(20);
    sent();
    market->arrowRightClicked();
    runFrames(1);
    offers({"O1,Bo,10"});
    EXPECT_THAT(shownOffers(), IsEmpty()) << "owed to C2, cleared by the page change";

    market->cardTouched(market->shownCard(13));
    market->cardTouched(market->shownCard(14));
    EXPECT_THAT(sent(), ElementsAre(offersAsk("C13"), offersAsk("C14")));
    offers({"O2,Cy,5"});
    EXPECT_THAT(shownOffers(), IsEmpty()) << "owed to C13";
    EXPECT_TRUE(market->childByName("txtOffersLoading")->visible());
    offers({"O3,Di,6"});
    EXPECT_THAT(shownOffers(), ElementsAre("Di: 6"));
    EXPECT_FALSE(market->childByName("txtOffersLoading")->visible());
}

// Paging and the type filter: a page holds two rows, the right arrow stops
// at the last page of the filtered cards, a second press of a filter takes
// it off.
TEST_F(Market, PagesAndTheTypeFilter) {
    ASSERT_TRUE(openMarket());
    definitionsOf(30);
    const int page = market->cardsPerRow;
    ASSERT_GT(page, 0);
    const auto onScreen = [&] { return static_cast<int>(cardsOnScreen().size()); };
    EXPECT_EQ(onScreen(), std::min(30, page));
    market->filterClicked(0);
    EXPECT_TRUE(market->isPowFilter);
    EXPECT_EQ(onScreen(), std::min(10, page));
    for (const auto& c : cardsOnScreen()) EXPECT_TRUE(c->isPower());
    for (int i = 0; i < 5; ++i) market->arrowRightClicked();
    EXPECT_EQ(market->activeReserveIdx, ((10 - 1) / page) * page);
    market->filterClicked(2);
    EXPECT_FALSE(market->isPowFilter);
    EXPECT_TRUE(market->isObjFilter);
    EXPECT_EQ(market->activeReserveIdx, 0);
    market->filterClicked(2);
    EXPECT_FALSE(market->isObjFilter);
    EXPECT_EQ(onScreen(), std::min(30, page));
    market->arrowLeftClicked();
    EXPECT_EQ(market->activeReserveIdx, 0);
}

// The page shows the rows that pass the type filter, in list order, two
// rows of cards; the codes C0..C29 come twice, so each kind fills a page
// and a part of the next.
TEST_F(Market, ThePageShowsTheRowsOfTheFilterInOrder) {
    const auto names = [](std::initializer_list<int> codes) {
        std::vector<std::string> out;
        for (int c : codes) out.push_back("card.C" + std::to_string(c));
        return out;
    };
    const struct {
        const char* name;
        int filter;  // -1 none, else the kind's button
        int rights;
        int lefts;
        std::vector<std::string> shown;
    } cases[] = {
        {"all", -1, 0, 0, names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})},
        {"allSecond", -1, 1, 0, names({12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23})},
        {"allLast", -1, 9, 0, names({18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29})},
        {"allFirstLeft", -1, 0, 1, names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})},
        {"allBack", -1, 9, 4, names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})},
        {"powers", 0, 0, 0, names({0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 0, 3})},
        {"powersLast", 0, 3, 0, names({6, 9, 12, 15, 18, 21, 24, 27})},
        {"creaturesSecond", 1, 1, 0, names({7, 10, 13, 16, 19, 22, 25, 28})},
        {"objects", 2, 0, 0, names({2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 2, 5})},
        {"objectsBack", 2, 1, 1, names({2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 2, 5})},
    };
    // The standard card at this stage's scale, as the real services give
    // it: six cards a row.
    cards->wScaled = 194;
    cards->hScaled = 250;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openMarket());
        std::vector<std::string> rows;
        for (int i = 0; i < 60; ++i) rows.push_back("C" + std::to_string(i % 30));
        deliver(collection("market.getdefinitions", rows));
        runFrames(1);
        ASSERT_EQ(market->cardsPerRow, 12);
        if (c.filter >= 0) market->filterClicked(c.filter);
        for (int i = 0; i < c.rights; ++i) market->arrowRightClicked();
        for (int i = 0; i < c.lefts; ++i) market->arrowLeftClicked();
        runFrames(1);
        EXPECT_EQ(namesOnScreen(), c.shown);
        EXPECT_EQ(market->pageCards().size(), c.shown.size());
    }
}

// Paged across 10,000 rows, the market holds the views of the page shown
// and no other: each page's views go as it is left, so the display tree
// and the pictures asked for stay those of one page.
TEST_F(Market, PagingTenThousandRowsKeepsOnlyThePagesViews) {
    ASSERT_TRUE(openMarket());
    std::vector<std::string> rows;
    for (int i = 0; i < 10000; ++i) rows.push_back("C" + std::to_string(i % 30));
    deliver(collection("market.getdefinitions", rows));
    runFrames(1);
    ASSERT_EQ(market->definitions.size(), 10000u);
    const int page = market->cardsPerRow;
    const size_t children = market->numChildren();
    std::vector<std::weak_ptr<VHCardInstanceEx>> made;
    const auto keep = [&] {
        for (const auto& c : cardsOnScreen()) made.push_back(c);
    };
    keep();
    for (int i = 0; i < 10000 && market->activeReserveIdx + page < 10000; ++i) {
        market->arrowRightClicked();
        keep();
    }
    runFrames(1);
    const size_t lastPage = static_cast<size_t>(10000 - market->activeReserveIdx);
    ASSERT_GT(made.size(), 10000u - lastPage);
    const auto alive =
        std::count_if(made.begin(), made.end(), [](const auto& w) { return !w.expired(); });
    EXPECT_EQ(static_cast<size_t>(alive), lastPage);
    EXPECT_LE(market->numChildren(), children);
    EXPECT_EQ(cardsOnScreen().size(), lastPage);
    size_t picturesHeld = 0;
    for (const auto& r : cards->requests) picturesHeld += !r.caller.expired();
    EXPECT_LE(picturesHeld, lastPage);
    // The first page again: its rows, as new views.
    for (int i = 0; i < 10000 && market->activeReserveIdx > 0; ++i) market->arrowLeftClicked();
    EXPECT_EQ(namesOnScreen().front(), "card.C0");
    EXPECT_EQ(cardsOnScreen().size(), static_cast<size_t>(page));
}

// The card last tapped keeps its place across a page change: back on its
// page, a tap on it zooms it at once, though its view is a new one.
TEST_F(Market, TheCardLastTappedZoomsOnItsPageShownAgain) {
    ASSERT_TRUE(openMarket());
    definitionsOf(30);
    sent();
    market->cardTouched(market->shownCard(5));
    EXPECT_THAT(sent(), ElementsAre(offersAsk("C5")));
    const std::weak_ptr<VHCardInstanceEx> first = market->shownCard(5);
    market->arrowRightClicked();
    EXPECT_FALSE(market->shownCard(5));
    EXPECT_TRUE(first.expired());
    market->arrowLeftClicked();
    auto again = market->shownCard(5);
    ASSERT_TRUE(again);
    market->cardTouched(again);
    runFrames(30);
    EXPECT_TRUE(market->isInZoomMode);
    EXPECT_EQ(market->lastZoomedCard, again);
    EXPECT_THAT(sent(), IsEmpty());
}

// Buying: the question names seller and price; cancel sends nothing and
// asks again on the next press; confirm buys that offer once, then the
// gold and the offers are asked again.
TEST_F(Market, AConfirmedOfferIsBoughtOnce) {
    ASSERT_TRUE(openMarket());
    definitionsOf(4);
    sent();
    offers({"O1,Bo,10", "O2,Cy,5"});
    press("offer.1");
    runFrames(1);
    EXPECT_EQ(optionText(), inDialog("\nBuy this Card from Cy for 5 Gold Coins?"));
    choose(false);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_TRUE(market->allowClicks);
    press("offer.1");
    runFrames(1);
    market->dialogOptionClosed(true);
    market->dialogOptionClosed(true);
    EXPECT_THAT(sent(), ElementsAre("market.buyrune tobucket=1&toreserve=1&id=O2"));
    deliver("rc,market.buyrune,0,0,\"rc=true&\"");
    runFrames(1);
    EXPECT_THAT(sent(), ElementsAre("player.getplayerinfo getreserveid=1", offersAsk("C2")));
    EXPECT_EQ(infoText(),
              inDialog("\nThe Card has been bought successfully. Your Card has gone to the "
                       "Reserve Deck"));
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerGold = 495; });
    deliver("rc,player.getplayerinfo,0,0,\"rc=true&\"");
    runFrames(1);
    EXPECT_EQ(gpuText("txtGold"), "495");
    EXPECT_EQ(market->definitions.size(), 4u) << "the grid stays";
}

// A purchase the server took and never answered gives up after the reply
// wait: the player is told, the offer can be bought again and the late
// answer buys nothing.
TEST_F(Market, APurchaseUnansweredGivesUpAndCanBeTriedAgain) {
    ASSERT_TRUE(openMarket());
    definitionsOf(4);
    offers({"O1,Bo,10"});
    sent();
    press("offer.0");
    runFrames(1);
    choose(true);
    EXPECT_THAT(sent(), ElementsAre("market.buyrune tobucket=1&toreserve=1&id=O1"));
    advance(kReplyWaitMs + 100);
    runFrames(1);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_TRUE(market->allowClicks);
    deliver("rc,market.buyrune,0,0,\"rc=true&\"");
    runFrames(1);
    EXPECT_THAT(sent(), Not(Contains("player.getplayerinfo getreserveid=1")));
    press("VHDialogInfo");
    runFrames(1);
    press("offer.0");
    runFrames(1);
    EXPECT_EQ(optionText(), inDialog("\nBuy this Card from Bo for 10 Gold Coins?"));
}

// Each refusal says why in the market's words; the offers stay.
TEST_F(Market, RefusedPurchasesSayWhy) {
    const struct {
        const char* error;
        const char* shown;
    } cases[] = {
        {"ERROR_OBJECT_NOT_EXISTS", "Offer does not exists..."},
        {"ERROR_NOT_ENOUGTH_GOLD", "Not enough Gold Coins"},
        {"ERROR_OBJECT_IS_THE_SAME", "Cannot buy your own Cards"},
        {"ERROR_NOT_ENOUGTH_LEVEL", "Level 4 is required to buy Cards in the Market"},
        {"ERROR_ODD", "VHMarketBuyEx.ERROR_ODD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        ASSERT_TRUE(openMarket());
        definitionsOf(4);
        offers({"O1,Bo,10"});
        sent();
        press("offer.0");
        runFrames(1);
        choose(true);
        EXPECT_THAT(sent(), ElementsAre("market.buyrune tobucket=1&toreserve=1&id=O1"));
        deliver(std::string("rc,market.buyrune,0,0,\"rc=false&error=") + c.error + "&\"");
        runFrames(1);
        EXPECT_EQ(infoText(), inDialog(std::string("\n") + c.shown));
        EXPECT_THAT(shownOffers(), ElementsAre("Bo: 10"));
        EXPECT_TRUE(market->allowClicks);
        EXPECT_THAT(sent(), IsEmpty());
    }
}

// Back forgets the range, keeps only-for-me and returns to the hub.
TEST_F(Market, BackForgetsTheRange) {
    VHMarketBuyEx::onlyForMe = true;
    ASSERT_TRUE(openMarket());
    press("btnBack");
    runFrames(2);
    EXPECT_FALSE(VHMarketBuyEx::minLevelFilter.get());
    EXPECT_FALSE(VHMarketBuyEx::maxLevelFilter.get());
    EXPECT_TRUE(VHMarketBuyEx::onlyForMe);
    EXPECT_TRUE(market->isUnloaded);
}

TEST_F(Market, HoldsNothingMoreOverManyFrames) {
    ASSERT_TRUE(openMarket());
    definitionsOf(20);
    offers({"O1,Bo,10"});
    expectFlatOverFrames();
}

// A second tap zooms the card beside its information; the arrows wait
// while it is zoomed; a tap on it brings it back, and the next tap selects
// it again.
TEST_F(Market, ASecondTapZoomsTheCardAndATapBringsItBack) {
    ASSERT_TRUE(openMarket());
    definitionsOf(20);
    sent();
    auto card = market->shownCard(5);
    ASSERT_TRUE(card);
    const float x = card->x(), y = card->y(), w = card->width();
    market->cardTouched(card);
    EXPECT_THAT(sent(), ElementsAre(offersAsk("C5")));
    market->cardTouched(card);
    runFrames(30);
    ASSERT_TRUE(market->isInZoomMode);
    EXPECT_EQ(market->lastZoomedCard, card);
    EXPECT_FLOAT_EQ(card->width(), w * 3.2f);
    ASSERT_TRUE(market->cardInfo);
    EXPECT_TRUE(market->cardInfo->visible());
    EXPECT_TRUE(market->childByName("backDisable"));
    EXPECT_FALSE(market->childByName("selectedUnit")->visible());
    market->arrowRightClicked();
    market->filterClicked(0);
    EXPECT_EQ(market->activeReserveIdx, 0);
    EXPECT_FALSE(market->isPowFilter);

    // The grid's cards show once their pictures come, which they never do
    // here: the tap goes to the card itself.
    market->cardTouched(card);
    runFrames(30);
    EXPECT_FALSE(market->isInZoomMode);
    EXPECT_FLOAT_EQ(card->x(), x);
    EXPECT_FLOAT_EQ(card->y(), y);
    EXPECT_FLOAT_EQ(card->width(), w);
    EXPECT_FALSE(market->cardInfo->visible());
    EXPECT_FALSE(market->childByName("backDisable"));
    EXPECT_TRUE(market->childByName("selectedUnit")->visible());
    EXPECT_THAT(sent(), IsEmpty());
    market->cardTouched(card);
    EXPECT_THAT(sent(), ElementsAre(offersAsk("C5")));
    EXPECT_FALSE(market->isInZoomMode);
}

// The magnifier zooms the selected card, and nothing without one; the
// panel's close gives the card back.
TEST_F(Market, TheMagnifierZoomsTheSelectedCard) {
    ASSERT_TRUE(openMarket());
    definitionsOf(3);
    press("btnLupa");
    runFrames(30);
    EXPECT_FALSE(market->isInZoomMode);
    market->cardTouched(market->shownCard(1));
    press("btnLupa");
    runFrames(30);
    ASSERT_TRUE(market->lastZoomedCard);
    ASSERT_EQ(market->lastZoomedCard, market->shownCard(1));
    market->setLastCardClicked(market->lastZoomedCard);
    market->zoomOutCard();
    runFrames(30);
    EXPECT_FALSE(market->isInZoomMode);
    EXPECT_TRUE(market->allowClicks);
}

// Back while the card still grows: the flight ends with the screen and the
// information panel leaves the classic layer.
TEST_F(Market, BackDuringTheZoomEndsIt) {
    ASSERT_TRUE(openMarket());
    definitionsOf(4);
    market->cardTouched(market->shownCard(1));
    market->cardTouched(market->shownCard(1));
    runFrames(30);
    market->zoomOutCard();
    runFrames(3);
    market->btnBackClicked();
    runFrames(40);
    EXPECT_TRUE(market->isUnloaded);
    EXPECT_FALSE(app->classicScreens().childByName("VHCardInfo"));
}

// The market's scenario and the demo session as the stand-in plays them.
class MarketScenario : public ServedByScenario<Market> {
  protected:
    void enter(const char* file, const char* nick) {
        replies.load(file);
        loginAs(nick);
        app->globalPlayer = nick;
        ASSERT_TRUE(openMarket());
        serve();
    }
    void buy(size_t place) {
        press("offer." + std::to_string(place));
        runFrames(1);
        choose(true);
        serve();
    }
};

// Four cards, the third's 150 offers in two replies filling every place,
// and each refusal from one of its sellers.
TEST_F(MarketScenario, OneHundredAndFiftyOffersAndEveryRefusal) {
    enter("market-offers.txt", "Tamsin");
    ASSERT_EQ(market->definitions.size(), 4u);
    ASSERT_TRUE(market->lastCardClicked);
    EXPECT_EQ(market->lastCardClicked, market->shownCard(2));
    EXPECT_EQ(shownOffers().size(), market->buyButtons.size());
    const char* refusals[] = {
        "Offer does not exists...", "Not enough Gold Coins", "Cannot buy your own Cards",
        "Level 4 is required to buy Cards in the Market", "VHMarketBuyEx.ERROR_ODD"};
    for (size_t i = 0; i < 5; ++i) {
        buy(i);
        EXPECT_EQ(infoText(), inDialog(std::string("\n") + refusals[i])) << i;
        press("VHDialogInfo");
        runFrames(1);
    }
}

// Wren's visit: the ember drake's three sellers, her own card refused and
// another bought.
TEST_F(MarketScenario, WrenBuysTheEmberDrake) {
    enter("demo.txt", "Wren");
    ASSERT_EQ(market->definitions.size(), 7u);
    EXPECT_THAT(shownOffers(), ElementsAre("Brannoc: 40", "Ysolde: 55", "Pip: 90"));
    buy(2);
    EXPECT_EQ(infoText(), inDialog("\nCannot buy your own Cards"));
    press("VHDialogInfo");
    runFrames(1);
    buy(0);
    EXPECT_EQ(infoText(), inDialog("\nThe Card has been bought successfully. Your Card has gone "
                                   "to the Reserve Deck"));
}

// The bench's market as the stand-in sends it: 10,000 cards in one reply,
// paged to the last.
TEST_F(MarketScenario, TenThousandCardsPageToTheLast) {
    enter("market-10000.txt", "Tamsin");
    ASSERT_EQ(market->definitions.size(), 10000u);
    for (int i = 0; i < 10000 && market->activeReserveIdx + market->cardsPerRow < 10000; ++i) {
        market->arrowRightClicked();
    }
    EXPECT_EQ(cardsOnScreen().size(), size_t(10000 - market->activeReserveIdx));
    ASSERT_TRUE(market->shownCard(9999));
    EXPECT_EQ(market->shownCard(9999)->parent().get(), market.get());
}

}  // namespace
}  // namespace vh::test

/*
 * Checks the market's level filters and its sell dialog, from the pure rules to whole
 * conversations with a scripted server. The rule tests call the market functions directly. The
 * screen tests press buttons, compare the exact request text with sent(), feed replies through
 * answer() or deliver(), and move a virtual clock for held arrows and timeouts. The filters and
 * the last price live in static members, so a value set by one dialog carries over to the next one
 * opened; tests set them before opening a screen. The scenario tests at the end take their replies
 * from a file instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../hub/HubFixture.h"
#include "../hub/ScenarioReplies.h"
#include "TradingFixture.h"
#include "core/ReplyWait.h"
#include "core/ScreenKit.h"
#include "locale/VHLocale.h"
#include "platform/classic/InputField.h"
#include "screens/ScreenTable.h"
#include "screens/trading/MarketFormRules.h"
#include "screens/trading/VHMarketBuyEx.h"
#include "screens/trading/VHMarketFilters.h"
#include "screens/trading/VHSellToMarket.h"
#include "support/RecordingPicker.h"
#include "support/ScreenFixture.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The parameter that the market requests checked here carry, kept in one place because they are
// compared as whole strings.
constexpr const char* kCode = "market_code=MRK-ZVK-VH-MARKET";

// ----- the rules as tables

TEST(MarketFormRules, TheLevelsStayInOrderUnderThePlayersLevel) {
    // The upper level is capped by the player's level, and the lower one is kept between 1 and the
    // upper. So 25..30 at level 20 becomes 20..20, and 11..10 becomes 10..10: when the two cross,
    // the lower one gives way.
    const struct {
        int64_t from, to, level, wantFrom, wantTo;
    } cases[] = {
        {5, 10, 20, 5, 10}, {11, 10, 20, 10, 10}, {5, 4, 20, 4, 4},  {5, 30, 20, 5, 20},
        {0, 10, 20, 1, 10}, {25, 30, 20, 20, 20}, {1, 1, 200, 1, 1},
    };
    for (const auto& c : cases) {
        const auto f = market::clampLevels({c.from, c.to}, c.level);
        EXPECT_EQ(f.from, c.wantFrom) << c.from << ".." << c.to << " at " << c.level;
        EXPECT_EQ(f.to, c.wantTo) << c.from << ".." << c.to << " at " << c.level;
    }
}

// Three characters or more, once the separators are gone, and not the
// word for everybody: only then is the card offered to one player.
TEST(MarketFormRules, TheRecipientIsOneNickOfThreeCharactersOrMore) {
    // Separators are dropped before the length and the word for everybody are tested, so "a&b"
    // counts as two characters and "Every&body" still means everybody. Length is counted in
    // characters, not bytes: "Ño" takes three bytes in UTF-8 and is still too short.
    const struct {
        const char* typed;
        std::optional<std::string> recipient;
    } cases[] = {
        {"Tordek", "Tordek"},
        {"Tor&dek=\"", "Tordek"},
        {"a&b", std::nullopt},
        {"ab", std::nullopt},
        {"B", std::nullopt},
        {"", std::nullopt},
        {"Everybody", std::nullopt},
        {"Every&body", std::nullopt},
        {"Ñoñ", "Ñoñ"},
        {"Ño", std::nullopt},
        {"Bo\nb", "Bob"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(market::recipientOf(c.typed, "Everybody"), c.recipient) << c.typed;
    }
}

// A price goes only as a whole number from 1 up, a card id only as a plain
// token.
TEST(MarketFormRules, OnlyAWholePriceFromOneAndAPlainIdAreSent) {
    // The order of the parameters is part of the check, since the whole request is compared;
    // to_player is appended last and is absent when there is no recipient.
    const std::string base = std::string("&") + kCode + "&id=";
    EXPECT_EQ(market::sellRequest("250", "W-101", std::nullopt), "price=250" + base + "W-101");
    EXPECT_EQ(market::sellRequest("1", "W-101", std::string("Tordek")),
              "price=1" + base + "W-101&to_player=Tordek");
    EXPECT_EQ(market::sellRequest("2147483647", "W", std::nullopt),
              "price=2147483647" + base + "W");
    // 2147483647, the largest signed 32-bit value, passes above and the next number is refused
    // here. Signs, spaces, trailing letters and leading zeros are refused as well, not repaired.
    for (const char* price : {"", "0", "-5", "1x", " 10", "010", "2147483648", "99999999999"}) {
        EXPECT_FALSE(market::sellRequest(price, "W-101", std::nullopt)) << price;
    }
    // An id with a separator, a space or a line break is refused outright, unlike a recipient,
    // which is stripped. Otherwise a piece such as "&x=1" would be read as a parameter of its own.
    for (const char* id : {"", "a&b", "a=b", "a b", "a\"b", "a\nb"}) {
        EXPECT_FALSE(market::sellRequest("10", id, std::nullopt)) << id;
    }
    EXPECT_EQ(market::minMaxRequest("CRE-WOLF"), std::string("definition=CRE-WOLF&") + kCode);
    EXPECT_FALSE(market::minMaxRequest("CRE&x=1"));
    // The template's leading line breaks are removed, and one missing price empties the whole text
    // rather than leaving half of it.
    EXPECT_EQ(market::pricesText("\n\nMin: %1 / Max: %2", "8", "140"), "Min: 8 / Max: 140");
    EXPECT_EQ(market::pricesText("\n\nMin: %1 / Max: %2", std::nullopt, "140"), "");
}

// ----- the screens

// The real market, its filters and the sell dialog over a recording hub,
// for Ann at level 20 with 500 gold on a desktop stage.
class MarketForms : public TradingFixture {
  protected:
    void SetUp() override {
        registerScreens();
        // The real friends screen is taken out first, so the sell dialog's friends button opens
        // the recording picker under the same name.
        factory.remove("VHFriends");
        factory.addClassic("VHFriends", [log = log](Vorhast& v) {
            return std::make_shared<RecordingPicker>(&v, ScreenLayer::Classic, log);
        });
        for (int i = 0; i < 8; ++i) addCards({{"C" + std::to_string(i), "3"}});
        for (const char* code :
             {"CRE-WOLF", "POW-SPARKBOLT", "CRE-GREYWOLF", "OBJ-IRONTOTEM", "CRE-WOLF2",
              "OBJ-FROSTLANTERN", "CRE-EMBERDRAKE", "POW-STONESKIN"}) {
            // The type digit follows the first letter of the code: POW- cards get 2, OBJ- cards 4
            // and the rest, all CRE- here, 3.
            const char t = code[0] == 'P' ? '2' : code[0] == 'O' ? '4' : '3';
            addCards({{code, std::string(1, t)}});
        }
        startForAnn();
        connectWorld("W");
        requests();
    }
    void TearDown() override {
        // The shared pointers would keep screens alive past the client, so they are released
        // before the base teardown.
        market.reset();
        filters.reset();
        sell.reset();
        opener.reset();
        ScreenFixture::TearDown();
    }
    // Wraps the parameters as a server reply and runs one frame so that the client handles it.
    // answer("market.sellrune", "rc=true") delivers rc,market.sellrune,0,0,"rc=true".
    void answer(const std::string& rule, const std::string& params) {
        deliver("rc," + rule + ",0,0,\"" + params + "\"");
        runFrames(1);
    }
    // The expected request for a level range, in the exact order the client writes it. only_forme
    // is left out altogether when off, not sent as 0.
    std::string definitionsAsk(const std::string& low, const std::string& high,
                               bool forMe = false) const {
        return std::string("market.getdefinitions ") + kCode + "&min_level=" + low +
               "&max_level=" + high + (forMe ? "&only_forme=1" : "");
    }
    // The market's filters button, and the dialog it opened.
    std::shared_ptr<VHMarketFilters> openFilters() {
        press("btnFilters");
        runFrames(1);
        filters =
            std::dynamic_pointer_cast<VHMarketFilters>(app->getPreviousVHScreen("VHMarketFilters"));
        return filters;
    }
    // The market shown now: a reopened one is placed once its context came.
    std::shared_ptr<VHMarketBuyEx> currentMarket() {
        runFrames(3);
        return std::dynamic_pointer_cast<VHMarketBuyEx>(
            app->getPreviousVHScreenEx("VHMarketBuyEx"));
    }
    // Back to the hub, so the next market is the only one.
    void leaveMarket() {
        if (auto now = currentMarket()) now->btnBackClicked();
        runFrames(2);
    }
    // Accepts the question now shown. Without an option dialog the assertion fails and nothing is
    // pressed.
    void confirm() {
        auto d = std::dynamic_pointer_cast<Container>(find("VHDialogOption"));
        ASSERT_TRUE(d);
        press(d->childByName("btnSubmit"));
        runFrames(1);
    }
    // The sell dialog as the album opens it over itself, its calls noted.
    std::shared_ptr<VHSellToMarket> openSell(const std::string& card = "W-101",
                                             const std::string& code = "CRE-WOLF") {
        // Each call opens a new hub screen for the dialog to lie over, which opener keeps hold of.
        opener = app->transitionTo(std::nullopt, "VHRooms");
        SellToMarketCalls calls;
        // The callback is handed the card's code, not the id of the copy: selling W-101 of
        // CRE-WOLF notes "sold CRE-WOLF".
        calls.sold = [this](const std::string& c) { told.push_back("sold " + c); };
        calls.closed = [this] { told.push_back("closed"); };
        sell = std::dynamic_pointer_cast<VHSellToMarket>(
            openSellToMarket(*app, *opener, {card, code}, std::move(calls)));
        runFrames(1);
        return sell;
    }
    // The id is fixed to the default copy of openSell(), so this fits only dialogs opened without
    // arguments.
    std::string sellAsk(const std::string& price, const std::string& extra = "") const {
        return "market.sellrune price=" + price + "&" + kCode + "&id=W-101" + extra;
    }
    static bool shownIn(const Container& c, std::string_view name) {
        auto o = c.childByName(name);
        return o && o->visible();
    }
    static std::string textOf(const Container& c, std::string_view name) {
        auto l = std::dynamic_pointer_cast<KitLabel>(c.childByName(name));
        // The marker keeps a label that was never created apart from one with empty text.
        return l ? l->text() : "<none>";
    }
    // Holds an arrow for `ticks` ticks of the repeat, noting the value
    // at the press and after each tick.
    template <class Dialog>
    std::vector<std::string> hold(Dialog& d, void (Dialog::*down)(), void (Dialog::*up)(),
                                  int ticks, const char* field) {
        // The result has one entry more than ticks: the value right after the press, then one per
        // tick. With 0 ticks it shows a single press.
        std::vector<std::string> seen;
        (d.*down)();
        seen.push_back(textOf(d, field));
        for (int i = 0; i < ticks; ++i) {
            advance(Dialog::kStepMs);
            seen.push_back(textOf(d, field));
        }
        (d.*up)();
        return seen;
    }

    std::shared_ptr<VHMarketFilters> filters;
    std::shared_ptr<VHSellToMarket> sell;
    std::shared_ptr<ScreenBase> opener;
    // What the sell dialog reported, in order. Tests that open several dialogs clear it in
    // between.
    std::vector<std::string> told;
};

// ----- the filters

// Each arrow, held on the virtual clock: one at the press, ten a tick for
// seven ticks, a hundred from the eighth, within the clamps.
TEST_F(MarketForms, TheFiltersSteppersHoldWithinTheClamps) {
    using F = VHMarketFilters;
    struct Case {
        const char* what;
        int level;
        const char* from;
        const char* to;
        void (F::*down)();
        void (F::*up)();
        const char* field;
        int ticks;
        std::vector<std::string> seen;
        // The level that was not held. It normally stays as it was, but lowering the to-level
        // below the from-level pulls the from-level down too: 7 and 7 become 6 and 6. Raising the
        // from-level does not push the to-level up; it stops there.
        const char* otherAfter;
    };
    // The first case runs through both speeds: the press gives 2, seven ticks of ten reach 72, the
    // eighth adds a hundred for 172, and the ninth would make 272 but is cut to the player's level
    // of 200.
    const Case cases[] = {
        {"to-level up from 1 at level 200",
         200,
         "1",
         "1",
         &F::arrowUpClickedDown2,
         &F::arrowUpClickedUp2,
         "pjName2",
         9,
         {"2", "12", "22", "32", "42", "52", "62", "72", "172", "200"},
         "1"},
        {"from-level down at 1",
         20,
         "1",
         "5",
         &F::arrowDownClickedDown,
         &F::arrowDownClickedUp,
         "pjName",
         2,
         {"1", "1", "1"},
         "5"},
        {"from-level up at the to-level",
         20,
         "7",
         "7",
         &F::arrowUpClickedDown,
         &F::arrowUpClickedUp,
         "pjName",
         1,
         {"7", "7"},
         "7"},
        {"to-level down below the from-level",
         20,
         "7",
         "7",
         &F::arrowDownClickedDown2,
         &F::arrowDownClickedUp2,
         "pjName2",
         0,
         {"6"},
         "6"},
        {"to-level up at the player's level",
         20,
         "3",
         "20",
         &F::arrowUpClickedDown2,
         &F::arrowUpClickedUp2,
         "pjName2",
         1,
         {"20", "20"},
         "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The level and the stored range are set before the market and its filters open, as both
        // take their starting values from them.
        app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = c.level; });
        VHMarketBuyEx::minLevelFilter = std::string(c.from);
        VHMarketBuyEx::maxLevelFilter = std::string(c.to);
        ASSERT_TRUE(openMarket());
        ASSERT_TRUE(openFilters());
        EXPECT_TRUE(market->childByName("backDisableDeck"));
        EXPECT_EQ(hold(*filters, c.down, c.up, c.ticks, c.field), c.seen);
        // The release puts the tick count and the step back, so the next hold starts slowly again
        // instead of in hundreds.
        EXPECT_EQ(filters->cnt(), 0);
        EXPECT_EQ(filters->multiplier(), 10);
        const std::string held = textOf(*filters, c.field);
        advance(3000);
        EXPECT_EQ(textOf(*filters, c.field), held) << "a released arrow stops";
        EXPECT_EQ(textOf(*filters, std::string(c.field) == "pjName" ? "pjName2" : "pjName"),
                  c.otherAfter);
        filters->btnCancelClicked();
        leaveMarket();
    }
}

// Which Submits open the market afresh, and what it then asks; Cancel
// keeps nothing.
TEST_F(MarketForms, SubmitOpensTheMarketAfreshOnlyWhenSomethingChanged) {
    struct Case {
        const char* what;
        bool forMeAtOpening;
        int taps;        // on the only-for-me box
        bool raiseFrom;  // one press of the from-level's up arrow
        bool cancel;
        bool reopens;
        bool forMeAfter;
        const char* low;
        const char* high;
    };
    // Reopening does not depend on a net change: two taps leave the box as it was and still reopen
    // the market, and so does a box already ticked at opening. Cancel drops both the tick and the
    // raised level.
    const Case cases[] = {
        {"nothing touched", false, 0, false, false, false, false, "10", "20"},
        {"only-for-me on at opening", true, 0, false, false, true, true, "10", "20"},
        {"ticked and unticked", false, 2, false, false, true, false, "10", "20"},
        {"ticked", false, 1, false, false, true, true, "10", "20"},
        {"a level raised", false, 0, true, false, true, false, "11", "20"},
        {"Cancel after changes", false, 1, true, true, false, false, "10", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no stored minimum the market works out its own range, which for this level 20
        // player is 10 to 20.
        VHMarketBuyEx::minLevelFilter = std::nullopt;
        VHMarketBuyEx::onlyForMe = c.forMeAtOpening;
        ASSERT_TRUE(openMarket());
        // Takes the opening market's own request out of the log, so the check after the button
        // sees only what the dialog caused.
        sent();
        ASSERT_TRUE(openFilters());
        EXPECT_EQ(filters->isMusicChecked, c.forMeAtOpening);
        EXPECT_EQ(filters->fromLevel(), "10");
        EXPECT_EQ(filters->toLevel(), "20");
        for (int i = 0; i < c.taps; ++i) press(filters->childByName("muteMusicButton"));
        if (c.raiseFrom) press(filters->childByName("arrowUp"));
        press(filters->childByName(c.cancel ? "btnCancel" : "btnSubmit"));
        EXPECT_TRUE(filters->isUnloaded);
        auto now = currentMarket();
        ASSERT_TRUE(now);
        // The fixture still holds the market it opened first, so comparing pointers shows whether
        // Submit replaced it.
        EXPECT_EQ(now != market, c.reopens);
        EXPECT_EQ(market->isUnloaded, c.reopens);
        EXPECT_FALSE(now->childByName("backDisableDeck")) << "no cover is left";
        EXPECT_EQ(*VHMarketBuyEx::onlyForMe, c.forMeAfter);
        EXPECT_EQ(VHMarketBuyEx::minLevelFilter.get(), std::optional<std::string>(c.low));
        EXPECT_EQ(VHMarketBuyEx::maxLevelFilter.get(), std::optional<std::string>(c.high));
        if (c.reopens) {
            // With only-for-me on, the market asks for levels 1 to 200, while the stored range
            // keeps its narrower values.
            EXPECT_THAT(sent(), ElementsAre(c.forMeAfter ? definitionsAsk("1", "200", true)
                                                         : definitionsAsk(c.low, c.high)));
        } else {
            EXPECT_THAT(sent(), IsEmpty());
        }
        leaveMarket();
        // The setting belongs to the class and outlives this market, so it is switched off again.
        VHMarketBuyEx::onlyForMe = false;
    }
}

// A reopened market lists with the stored range; the definitions owed to
// the market it replaced fill nothing.
TEST_F(MarketForms, TheReopenedMarketIgnoresTheDefinitionsOfTheOldOne) {
    ASSERT_TRUE(openMarket());
    ASSERT_TRUE(openFilters());
    press(filters->childByName("arrowDown2"));
    press(filters->childByName("btnSubmit"));
    auto now = currentMarket();
    ASSERT_TRUE(now);
    ASSERT_NE(now, market);
    // The log was not emptied before, so it holds the old market's request and then the new one's,
    // with the to-level lowered from 20 to 19.
    EXPECT_THAT(sent(), ElementsAre(definitionsAsk("10", "20"), definitionsAsk("10", "19")));
    // Replies come in the order of the requests, so this first one belongs to the old market. It
    // has five entries and the second has two, so a list filled from the wrong reply would show by
    // its size.
    deliver(collection("market.getdefinitions", {"C0", "C1", "C2", "C3", "C4"}));
    runFrames(1);
    EXPECT_THAT(now->definitions, IsEmpty());
    deliver(collection("market.getdefinitions", {"C0", "C1"}));
    runFrames(1);
    EXPECT_EQ(now->definitions.size(), 2u);
}

// A hold ends at the release wherever the finger is lifted, and closing
// the dialog mid-hold stops its timer.
TEST_F(MarketForms, AHoldEndsAtAnyReleaseAndAtTheClose) {
    // A range of 1 to 1 under a level of 200 leaves the to-level room to climb without meeting a
    // clamp.
    VHMarketBuyEx::minLevelFilter = std::string("1");
    VHMarketBuyEx::maxLevelFilter = std::string("1");
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = 200; });
    ASSERT_TRUE(openMarket());
    ASSERT_TRUE(openFilters());
    const Rect arrow = filters->childByName("arrowUp2")->bounds(nullptr);
    const Point middle{arrow.x + arrow.width / 2, arrow.y + arrow.height / 2};
    // The finger goes down on the arrow and is lifted well away from it. The hold is too short for
    // a tick, so the level only goes from 1 to 2.
    dragFinger(middle, {middle.x + 300, middle.y + 200}, 3);
    EXPECT_FALSE(filters->isUpPressed2);
    advance(3000);
    EXPECT_EQ(filters->toLevel(), "2");
    // The longer hold lasts for one tick: the press gives 3 and the tick adds ten, which makes 13.
    dragFinger(middle, middle, 20);
    EXPECT_EQ(filters->toLevel(), "13");
    filters->arrowUpClickedDown2();
    filters->btnCancelClicked();
    EXPECT_TRUE(filters->isUnloaded);
    // The levels reached in the dialog are not stored on Cancel, so the filter is still 1 even
    // though the dialog had moved past it.
    EXPECT_EQ(VHMarketBuyEx::maxLevelFilter.get(), std::optional<std::string>("1"));
    // Time runs on well past several steps to show that the repeat did not outlive the dialog.
    advance(3000);
    EXPECT_FALSE(market->childByName("backDisableDeck"));
}

// ----- the sell dialog

// Opening asks the card's prices, shown as they come; Submit offers the
// copy at the price shown to everybody, once, and shows that it sells.
TEST_F(MarketForms, TheSaleIsAskedByteForByteAndOnce) {
    ASSERT_TRUE(openSell());
    EXPECT_THAT(sent(),
                ElementsAre(std::string("market.getcardminmax definition=CRE-WOLF&") + kCode));
    EXPECT_EQ(sell->priceText(), "10");
    EXPECT_EQ(sell->recipientText(), "Everybody");
    answer("market.getcardminmax", "rc=true&min=8&max=140");
    EXPECT_EQ(textOf(*sell, "pjName2"), "Current prices:\nMin: 8 / Max: 140");
    press(sell->childByName("btnSubmit"));
    EXPECT_THAT(sent(), ElementsAre(sellAsk("10")));
    EXPECT_TRUE(sell->selling());
    EXPECT_FALSE(shownIn(*sell, "btnSubmit"));
    EXPECT_FALSE(shownIn(*sell, "btnCancel"));
    EXPECT_TRUE(shownIn(*sell, "selling"));
    EXPECT_EQ(textOf(*sell, "selling"), "Selling Card ...");
    // The buttons are hidden by now, so the handlers are called directly: they themselves must
    // ignore a second Submit, or a Cancel, while the sale is waiting for its answer.
    sell->btnSubmitClicked();
    sell->btnCancelClicked();
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(sell->isUnloaded);
}

// Who the card goes to: one nick of three characters or more, without its
// separators; else everybody, in either language.
TEST_F(MarketForms, TheRecipientIsSentOnlyAsOneNick) {
    const struct {
        const char* language;
        const char* typed;
        const char* extra;
    } cases[] = {
        {"en", "Tordek", "&to_player=Tordek"},
        {"en", "Tor&dek=1\"", "&to_player=Tordek1"},
        {"en", "a&b", ""},
        {"en", "Bo", ""},
        {"en", "Everybody", ""},
        {"es", "Todos", ""},
        {"es", "Everybody", "&to_player=Everybody"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        VHLocale::currentLanguage = c.language;
        ASSERT_TRUE(openSell());
        // Discards the request for prices made at opening, so that the sale stands alone in the
        // next check.
        sent();
        sell->typeRecipient(c.typed);
        sell->btnSubmitClicked();
        EXPECT_THAT(sent(), ElementsAre(sellAsk("10", c.extra)));
        // A refusal ends the wait; until then Cancel would be ignored and the dialog would stay
        // open for the next case.
        answer("market.sellrune", "rc=false&error=ERROR_MAXIMUM_REACHED");
        press("VHDialogInfo");
        sell->btnCancelClicked();
    }
}

// Each refusal says why and keeps the dialog with its price, recipient and
// buttons; the last price stays the last one the market took.
TEST_F(MarketForms, EachRefusalSaysWhyAndKeepsTheDialog) {
    // An error that has no text of its own is shown as its key, as the last row expects.
    const struct {
        const char* error;
        const char* shown;
    } cases[] = {
        {"ERROR_MAXIMUM_REACHED", "Cannot sell more Cards in the Market"},
        {"ERROR_NOT_ENOUGTH_LEVEL", "Level 4 is required to sell Cards in the Market"},
        {"ERROR_UNIT_IS_IN_USEIN_DUELDECK",
         "Cannot sell card. Card is in use in one of your Duel Decks"},
        {"MARKET_ERROR_INVALID_PRICE", "Price is not valid"},
        {"ERROR_ODD", "VHSellToMarket.ERROR_ODD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        ASSERT_TRUE(openSell());
        // One press makes the price 11 while the stored last price is 10, so the checks below can
        // tell a price that was merely tried from one the market took.
        sell->arrowUpClickedDown();
        sell->arrowUpClickedUp();
        sell->typeRecipient("Tordek");
        sell->btnSubmitClicked();
        answer("market.sellrune", std::string("rc=false&error=") + c.error);
        EXPECT_EQ(infoText(),
                  inDialog(app->getNlsString(std::string("VHSellToMarket.") + c.error)));
        EXPECT_THAT(infoText().value_or(""), ::testing::HasSubstr(c.shown));
        EXPECT_FALSE(sell->isUnloaded);
        EXPECT_TRUE(shownIn(*sell, "btnSubmit"));
        EXPECT_FALSE(shownIn(*sell, "selling"));
        EXPECT_EQ(sell->priceText(), "11");
        EXPECT_EQ(sell->recipientText(), "Tordek");
        EXPECT_EQ(*VHSellToMarket::lastPrice, "10");
        // A refusal reports nothing to the opener; the only call noted is the closing that follows
        // Cancel.
        EXPECT_THAT(told, IsEmpty());
        press("VHDialogInfo");
        sell->btnCancelClicked();
        EXPECT_THAT(told, ElementsAre("closed"));
        told.clear();
        sent();
    }
}

// Only the sale's own answer ends the wait: a late prices answer leaves the
// buttons hidden. A sale taken tells the album, then closes; the next
// dialog starts at the price the market took.
TEST_F(MarketForms, ASaleTakenTellsTheAlbumAndKeepsItsPrice) {
    ASSERT_TRUE(openSell());
    // Each press is released before a tick can pass, so it counts for exactly one: 240 of them
    // take the price from 10 to 250.
    for (int i = 0; i < 240; ++i) {
        sell->arrowUpClickedDown();
        sell->arrowUpClickedUp();
    }
    ASSERT_EQ(sell->priceText(), "250");
    sell->btnSubmitClicked();
    answer("market.getcardminmax", "rc=true&min=8&max=140");
    EXPECT_TRUE(sell->selling());
    EXPECT_FALSE(shownIn(*sell, "btnSubmit"));
    // The arrows still move while the market answers; it took 250.
    sell->arrowUpClickedDown();
    sell->arrowUpClickedUp();
    answer("market.sellrune", "rc=true");
    EXPECT_TRUE(sell->isUnloaded);
    // The order matters here: the sale is reported before the closing.
    EXPECT_THAT(told, ElementsAre("sold CRE-WOLF", "closed"));
    // The price kept is the one that was sent, not the 251 showing when the answer came.
    EXPECT_EQ(*VHSellToMarket::lastPrice, "250");
    EXPECT_FALSE(app->getPreviousVHScreen("VHSellToMarket"));
    ASSERT_TRUE(openSell());
    EXPECT_EQ(sell->priceText(), "250");
}

// A prices answer after the dialog closed, or a sale's after its wait ran
// out, does nothing; the silent server is told and Submit comes back.
TEST_F(MarketForms, LateAnswersDoNothing) {
    ASSERT_TRUE(openSell());
    sell->btnCancelClicked();
    answer("market.getcardminmax", "rc=true&min=8&max=140");
    // The test still holds the closed dialog, so it can see that the late answer created no price
    // label in it.
    EXPECT_EQ(textOf(*sell, "pjName2"), "<none>");
    EXPECT_THAT(told, ElementsAre("closed"));
    told.clear();

    ASSERT_TRUE(openSell());
    sell->btnSubmitClicked();
    // Just past the reply wait, so the dialog has given up on the sale before the answer below
    // arrives.
    advance(kReplyWaitMs + 100);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_FALSE(sell->selling());
    EXPECT_TRUE(shownIn(*sell, "btnSubmit"));
    answer("market.sellrune", "rc=true");
    // The late success neither closes the dialog nor reports a sale, because no sale is being
    // waited for any more.
    EXPECT_FALSE(sell->isUnloaded);
    EXPECT_THAT(told, IsEmpty());
}

// The price stepper on the virtual clock, from 10 up, from 50 down and
// from near the largest price.
TEST_F(MarketForms, ThePriceStepperHoldsWithinOneAndTheLargestPrice) {
    using S = VHSellToMarket;
    // From 50 down, the ticks lead to 9 and the next stops at 1 instead of going below. Near the
    // top, 2147483641 plus ten is held at 2147483647, so the price never overflows 32 bits. A
    // stored price that is no number starts at 1, and the press makes it 2.
    const struct {
        const char* from;
        bool up;
        int ticks;
        std::vector<std::string> seen;
    } cases[] = {
        {"10", true, 9, {"11", "21", "31", "41", "51", "61", "71", "81", "181", "281"}},
        {"50", false, 6, {"49", "39", "29", "19", "9", "1", "1"}},
        {"1", false, 0, {"1"}},
        {"2147483600",
         true,
         5,
         {"2147483601", "2147483611", "2147483621", "2147483631", "2147483641", "2147483647"}},
        {"junk", true, 0, {"2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        VHSellToMarket::lastPrice = std::string(c.from);
        ASSERT_TRUE(openSell());
        EXPECT_EQ(hold(*sell, c.up ? &S::arrowUpClickedDown : &S::arrowDownClickedDown,
                       c.up ? &S::arrowUpClickedUp : &S::arrowDownClickedUp, c.ticks, "pjName"),
                  c.seen);
        const std::string held = sell->priceText();
        advance(3000);
        EXPECT_EQ(sell->priceText(), held);
        // A second hold is left running when the dialog closes; the clock then moves on to show
        // that the leftover repeat does no harm.
        sell->arrowUpClickedDown();
        sell->btnCancelClicked();
        advance(3000);
        EXPECT_TRUE(sell->isUnloaded);
    }
}

// The friends button borrows the picker for one friend; its choice fills
// the recipient, nothing gives everybody.
TEST_F(MarketForms, ThePickerFillsTheRecipientWithOneNick) {
    ASSERT_TRUE(openSell());
    // The picker's answer goes through the same rule as typed text: a trailing comma is dropped,
    // and a nick of one letter counts as everybody.
    for (const auto& [chosen, shown] : {std::pair{"Mira", "Mira"},
                                        {"", "Everybody"},
                                        {"Tordek,", "Tordek"},
                                        {"B", "Everybody"}}) {
        SCOPED_TRACE(chosen);
        press(sell->childByName("btnFriends"));
        auto picker =
            std::dynamic_pointer_cast<RecordingPicker>(app->getPreviousVHScreen("VHFriends"));
        ASSERT_TRUE(picker);
        // Both switches must be on while the picker is open: the first makes the friends screen a
        // picker, the second limits it to one friend.
        EXPECT_TRUE(*FriendPickerSeam::selectionMode);
        EXPECT_TRUE(*FriendPickerSeam::uniqueSelectionMode);
        EXPECT_TRUE(sell->childByName("backDisableDonate"));
        picker->choose(chosen);
        // The cover has to go once a choice is made, also an empty one, or the dialog would stay
        // dimmed.
        EXPECT_FALSE(sell->childByName("backDisableDonate"));
        EXPECT_EQ(sell->recipientText(), shown);
    }
}

// The frames are counted with an arrow held down, so the repeating timer of each dialog is running
// while the check looks for growth.
TEST_F(MarketForms, HoldNothingMoreOverManyFrames) {
    ASSERT_TRUE(openSell());
    sell->arrowUpClickedDown();
    expectFlatOverFrames();
    sell->arrowUpClickedUp();
    sell->btnCancelClicked();
    ASSERT_TRUE(openMarket());
    ASSERT_TRUE(openFilters());
    filters->arrowUpClickedDown2();
    expectFlatOverFrames();
}

// ----- the stand-in's scenario

class MarketFormsScenario : public ServedByScenario<MarketForms> {
  protected:
    void SetUp() override {
        // The base setup builds the client, so it comes before the login and before the player's
        // record is changed.
        MarketForms::SetUp();
        replies.load("market-sell.txt");
        loginAs("Wren");
        app->globalPlayer = "Wren";
        app->player().apply([&](vh::PlayerRecord& r) {
            r.globalPlayerLevel = 4;
            r.globalPlayerGold = 760;
        });
    }
};

// Only-for-me and a range of her own, each listed as the stand-in plays
// them; the offer made to Wren by name is bought and her gold follows.
TEST_F(MarketFormsScenario, WrenFiltersTheMarketAndBuys) {
    ASSERT_TRUE(openMarket());
    serve();
    EXPECT_EQ(market->definitions.size(), 5u);
    ASSERT_TRUE(openFilters());
    press(filters->childByName("muteMusicButton"));
    press(filters->childByName("btnSubmit"));
    // Submit replaced the market, so the fixture's pointer has to follow the new one; the old
    // pointer would still show the earlier list.
    market = currentMarket();
    ASSERT_TRUE(market);
    serve();
    ASSERT_EQ(market->definitions.size(), 4u);
    EXPECT_EQ(market->buyNick, (std::vector<std::string>{"Tordek", "Mira"}));
    press("offer.0");
    runFrames(1);
    confirm();
    serve();
    // Wren starts with 760 gold, so the offer cost her 40.
    EXPECT_EQ(app->globalPlayerGold, 720);
    press("VHDialogInfo");

    ASSERT_TRUE(openFilters());
    // The box is still ticked from the first round, so this tap turns it off and the level range
    // counts again.
    press(filters->childByName("muteMusicButton"));
    press(filters->childByName("arrowUp"));
    press(filters->childByName("arrowDown2"));
    press(filters->childByName("btnSubmit"));
    market = currentMarket();
    ASSERT_TRUE(market);
    // At level 4 the range starts as 1 to 4, and one press on each arrow narrows it to 2 to 3.
    EXPECT_THAT(sentRequests(), ElementsAre(definitionsAsk("2", "3")));
    // The request has been read by the check above, so its reply is fetched from the script by its
    // text instead of through serve().
    replies.answer(definitionsAsk("2", "3"), [&](const std::string& b) { serverSends(b); });
    runFrames(3);
    EXPECT_EQ(market->definitions.size(), 2u);
}

// Every refusal of a sale by its price, then a sale that goes.
TEST_F(MarketFormsScenario, EverySaleRefusalThenASale) {
    VHSellToMarket::lastPrice = std::string("1");
    ASSERT_TRUE(openSell("S-201", "POW-SPARKBOLT"));
    serve();
    EXPECT_EQ(textOf(*sell, "pjName2"), "Current prices:\nMin: 8 / Max: 140");
    // The script answers by price, so the order of this list is tied to the prices: 1 meets the
    // first refusal and 5 the last.
    const char* refusals[] = {
        "VHSellToMarket.MARKET_ERROR_INVALID_PRICE", "VHSellToMarket.ERROR_MAXIMUM_REACHED",
        "VHSellToMarket.ERROR_NOT_ENOUGTH_LEVEL", "VHSellToMarket.ERROR_UNIT_IS_IN_USEIN_DUELDECK",
        "VHSellToMarket.ERROR_ODD"};
    for (const char* key : refusals) {
        SCOPED_TRACE(key);
        sell->btnSubmitClicked();
        serve();
        EXPECT_EQ(infoText(), inDialog(app->getNlsString(key)));
        press("VHDialogInfo");
        // The next price is needed to get a different answer. After five refusals the price is 6,
        // which the market takes.
        sell->arrowUpClickedDown();
        sell->arrowUpClickedUp();
    }
    sell->btnSubmitClicked();
    serve();
    EXPECT_TRUE(sell->isUnloaded);
    EXPECT_THAT(told, ElementsAre("sold POW-SPARKBOLT", "closed"));
    EXPECT_EQ(*VHSellToMarket::lastPrice, "6");
}

}  // namespace
}  // namespace vh::test

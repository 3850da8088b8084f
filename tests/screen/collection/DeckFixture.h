#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../hub/HubFixture.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "locale/VHLocale.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/ScreenTable.h"
#include "screens/collection/VHDeckEx.h"
#include "support/PlaceholderMedia.h"
#include "support/ScreenFixture.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {

// The real deck manager over a recording hub, with card views of powers
// P1 P2, creatures C1 C2 C3 and objects O1 O2, and a world connection as
// Ann; her duel deck bag is 45, her reserve bag 46.
class Deck : public ScreenFixture {
  protected:
    void SetUp() override {
        VHLocale::currentLanguage = "en";
        addAllScreens(factory);
        addRecording("VHLogin");
        addRecording("VHRooms");
        for (const char* code : {"P1", "P2"})
            views->add(code, {{"TYPE", "2"}, {"IMGNAME", "p.jpg"}});
        for (const char* code : {"C1", "C2", "C3"}) {
            views->add(code, {{"TYPE", "3"}, {"IMGNAME", "c.jpg"}});
        }
        for (const char* code : {"O1", "O2"})
            views->add(code, {{"TYPE", "4"}, {"IMGNAME", "o.jpg"}});
        cardViews = views;
        content = placeholderMedia(loop, clock, http);
        media = content.layer;
        beforeStart();
        startClient(1000, 750);
        content.host->attach(app, *content.layer);
        reachFirstContext();
        app->globalPlayer = "Ann";
        connectWorld("W");
        app->transitionTo(std::nullopt, "VHLogin");
        requests();
    }
    void TearDown() override {
        deck.reset();
        ScreenFixture::TearDown();
    }

    // Where a test changes the screens the client is built with.
    virtual void beforeStart() {}

    std::vector<std::string> sent() { return ruleAndParams(requests()); }
    void answer(const std::string& rule, const std::string& params) {
        deliver("rc," + rule + ",0,0,\"" + params + "\"");
    }
    // A page of rows stating `total` (-1: none).
    void page(const std::string& rule, int total, const std::vector<std::string>& rs) {
        std::string text = collection(rule, rs);
        const std::string head = "col," + rule + ",a,b,c,0," + std::to_string(rs.size());
        text.replace(0, head.size(), "col," + rule + ",a,b,c,0," + std::to_string(total));
        deliver(text);
    }
    // n reserve rows "id,code,46,new" with ids from `first`, codes cycling.
    static std::vector<std::string> reserveRows(int n, int first = 100,
                                                const std::vector<std::string>& codes = {"C1"}) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(std::to_string(first + i) + "," +
                          codes[static_cast<size_t>(i) % codes.size()] + ",46,0");
        }
        return out;
    }

    std::shared_ptr<VHDeckEx> open() {
        deck = app->transitionToEx<VHDeckEx>(std::nullopt, "VHDeckEx");
        runFrames(1);
        return deck;
    }
    // Opens the screen and answers its loading chain: the duel deck rows,
    // its maximum and one reserve page stating its count.
    void load(const std::vector<std::string>& active, const std::vector<std::string>& reserve,
              const std::string& max = "40") {
        loadActive(active, max);
        page("rune.getallreserverunes", static_cast<int>(reserve.size()), reserve);
        sent();
        audio->clearEffects();
    }
    // The same up to the reserve, which is still to come.
    void loadActive(const std::vector<std::string>& active, const std::string& max = "40") {
        ASSERT_TRUE(open());
        sent();
        answer("player.getplayerinfo",
               "rc=true&nick=Ann&default_vh_bag=45&default_vh_r_bag=46&"
               "default_vh_bag_deck_config=DEFAULT&");
        sent();
        page("rune.getbagrunes", static_cast<int>(active.size()), active);
        sent();
        answer("rune.getmaxbagunits", "rc=true&max=" + max + "&");
    }
    std::string label(const std::string& name) const {
        auto l = std::dynamic_pointer_cast<BitmapTextField>(deck->childByName(name));
        return l ? l->text() : "<none>";
    }
    bool shown(const std::string& name) const {
        auto o = deck->childByName(name);
        return o && o->visible();
    }
    // The ids of a row in its order.
    static std::string ids(const std::optional<VHDeckEx::Row>& row) {
        if (!row) return "<absent>";
        std::string out;
        row->forEach([&](const DeckCard& c) { out += (out.empty() ? "" : " ") + c.id; });
        return out;
    }
    VHDeckEx::Card card(const std::string& id) const { return deck->cardById(id); }
    // The view of a row's copy, made as a touch or a move would.
    VHDeckEx::Card viewAt(const DeckCard& c) const { return deck->cardById(c.id); }
    // A touch on the screen at a stage point, beginning on `on` when given.
    void touch(TouchPhase phase, float x, float y, const VHDeckEx::Card& on = nullptr) {
        Event e(EventType::Touch, true);
        e.phase = phase;
        e.stagePoint = {x, y};
        e.target = on;
        deck->onTouch(e);
    }
    // A drag of the card from its centre by (dx, dy), released there.
    void drag(const VHDeckEx::Card& c, float dx, float dy) {
        const float x = c->x() + c->width() / 2;
        const float y = c->y() + c->height() / 2;
        touch(TouchPhase::Began, x, y, c);
        touch(TouchPhase::Moved, x + dx, y + dy, c);
        touch(TouchPhase::Ended, x + dx, y + dy, c);
    }
    void tap(const VHDeckEx::Card& c) { drag(c, 0, 0); }
    // On the screen for the player: a view kept off the page is held hidden
    // among the screen's children.
    bool onPage(const VHDeckEx::Card& c) const { return c && c->parent() == deck && c->visible(); }
    // Drags the card until the touch is `offLine` from the drop line and
    // lets go; a reserve card is first brought onto the page it is on.
    void dropAt(const VHDeckEx::Card& c, float offLine) {
        for (int page = 0; deck->isReserveCard(c) && !onPage(c) && page < 10; ++page) {
            deck->activeReserveIdx = page * deck->cardsPerRow;
            deck->reorderReserveCards();
        }
        const float x = c->x() + c->width() / 2;
        const float y = c->y() + c->height() / 2;
        touch(TouchPhase::Began, x, y, c);
        touch(TouchPhase::Moved, x, dropLine() + offLine, c);
        touch(TouchPhase::Ended, x, dropLine() + offLine, c);
    }
    // Reserve cards on the screen: none until the reserve is laid out.
    size_t reserveOnScreen() const {
        size_t n = 0;
        if (deck->reserveCards) {
            deck->reserveCards->forEach([&](const DeckCard& card) {
                if (onPage(card.view)) ++n;
            });
        }
        return n;
    }
    float dropLine() const { return deck->back->y() + deck->back->height(); }

    PlaceholderMedia content;
    std::shared_ptr<FakeCardServices> views = std::make_shared<FakeCardServices>();
    std::shared_ptr<VHDeckEx> deck;
};

}  // namespace vh::test

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/cardtypes/CardKinds.h"
#include "screen/duel/TableFixture.h"

namespace vh::test {

// The table with its real layouts, turns, counters and life; the steps of
// the other areas it calls write their name to the log.
class TurnsDuel : public TableDuel {
  public:
    using TableDuel::TableDuel;
    void processDuelRunning(const APIPackage& p) override { VHDuelEx::processDuelRunning(p); }
    void reorderPlayingCards(const std::string& n, const CardView& f, bool a, bool b,
                             bool c) override {
        VHDuelEx::reorderPlayingCards(n, f, a, b, c);
    }
    void reorderHandCards(const std::string& n, const CardView& f) override {
        VHDuelEx::reorderHandCards(n, f);
    }
    void setPowerSelectionMode(bool on, const CardView&, int, bool) override {
        calls.push_back(on ? "setPowerSelectionMode on" : "setPowerSelectionMode off");
    }
    void setSelectedHandUnit(const CardView&, bool, bool) override {
        calls.push_back("setSelectedHandUnit");
    }
    void showMulliganControls() override { calls.push_back("showMulliganControls"); }
    void zoomOut() override { calls.push_back("zoomOut"); }
    void btnCloseSelectorsClicked() override { calls.push_back("btnCloseSelectorsClicked"); }
    void showEffectPlayerLifeLose(const std::string& n, const std::string& amount) override {
        calls.push_back("lose " + n + " " + amount);
        VHDuelEx::showEffectPlayerLifeLose(n, amount);
    }
    void showEffectPlayerLifeIncrease(const std::string& n, const std::string& amount) override {
        calls.push_back("gain " + n + " " + amount);
        VHDuelEx::showEffectPlayerLifeIncrease(n, amount);
    }
};

// A table of "Hero" (below) against "Rival" (above) at a stage size, with
// cards of the three kinds the tests lay out.
class TurnsTable : public TableScreens {
  protected:
    void SetUp() override {}
    void open(float w = 800, float h = 500, const std::string& cardSize = "CS_BIG") {
        makeDuel = [](Vorhast& v) { return std::make_shared<TurnsDuel>(&v); };
        // The duel builds the cards it draws and the opponent invokes.
        cardViews = cardServices;
        start(w, h);
        app->setPreference("so.data.cardsize", cardSize);
        cardServices->add(
            "POW-A", {{"TYPE", "2"}, {"SKILLCODE[0]", "SKILL-P-POWER"}, {"SKILLVALUE[0]", "1"}});
        cardServices->add(
            "OBJ-A", {{"TYPE", "4"}, {"SKILLCODE[0]", "SKILL-O-ACTPOWER"}, {"SKILLVALUE[0]", "1"}});
        cardServices->add("CRE-A", {{"TYPE", "3"},
                                    {"SKILLCODE[0]", "SKILL-C-ATTACK"},
                                    {"SKILLVALUE[0]", "3"},
                                    {"SKILLCODE[1]", "SKILL-C-DEFENSE"},
                                    {"SKILLVALUE[1]", "0"}});
        duel = openTable();
        ASSERT_TRUE(duel);
        turns = std::dynamic_pointer_cast<TurnsDuel>(duel);
        ASSERT_TRUE(turns);
        requests();
    }
    // Both seats filled, the local player below (or an observer watching
    // the two).
    void seatBoth(bool observing = false) {
        if (observing) {
            players({row("Watched"), row("Rival")});
        } else {
            apply(answer("duel.getduelinfo", "player_creator=Hero&"));
            players({row("Hero"), row("Rival")});
        }
    }
    void run() { apply(event("duel.evt.duelrunning", "")); }
    // A built card of that code on the screen, at the origin.
    VHDuelEx::CardView card(const std::string& code, const std::string& id) {
        auto view = makeCardView(cardServices, code);
        view->contructCard(code);
        view->objectId = id;
        view->setPosition(0, 0);
        view->setWidth(duel->cardsW);
        view->setHeight(duel->cardsH);
        duel->addChild(view);
        return view;
    }
    VHDuelEx::CardView onBoard(int seat, const std::string& code, const std::string& id) {
        auto c = card(code, id);
        duel->playerCards[static_cast<size_t>(seat)].push_back(c);
        return c;
    }
    VHDuelEx::CardView inHand(int seat, const std::string& code, const std::string& id) {
        auto c = card(code, id);
        duel->playerHandCards[static_cast<size_t>(seat)].push_back(c);
        return c;
    }
    // Places the board at once, as the board replay does.
    void layAtOnce(int seat) {
        duel->reorderInmediate = true;
        duel->reorderPlayingCards(duel->nick[static_cast<size_t>(seat)], nullptr, false, true,
                                  true);
    }
    size_t soundCount(const std::string& sound) const {
        const auto& e = audio->effects();
        return static_cast<size_t>(std::count(e.begin(), e.end(), sound) +
                                   std::count(e.begin(), e.end(), "?" + sound));
    }
    size_t named(const std::string& name) const {
        size_t n = 0;
        for (const auto& c : duel->children()) n += c && c->name() == name;
        return n;
    }

    std::shared_ptr<TurnsDuel> turns;
};

}  // namespace vh::test

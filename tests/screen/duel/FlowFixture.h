#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cardtypes/CardKinds.h"
#include "platform/anim/AnimClock.h"
#include "platform/runtime/Random.h"
#include "screen/duel/DuelFixture.h"

namespace vh::test {

// The real duel whose neighbours' steps (layouts, floaters, payment, the
// tutorial, skill balls) write their name to a log. A board layout with a
// focus card stands in for the real one as far as the pump goes: 0.4 s of
// move, then clicks and the pump come back.
class FlowProbe : public VHDuelEx {
  public:
    using VHDuelEx::VHDuelEx;
    std::vector<std::string> calls;
    std::vector<CardView> valueChecks;
    bool standInLayout = true;
    // The floaters and the skill balls are the duel's own, still logged.
    bool realFloaters = false;
    bool realVisuals = false;

    void reorderPlayingCards(const std::string& n, const CardView& focus, bool powersOnly, bool a,
                             bool b) override {
        note("reorderPlayingCards " + n + (focus ? " " + focus->objectId.value_or("?") : " -") +
             flags({powersOnly, a, b}));
        if (!focus || !standInLayout) return;
        auto layout = duelWait(0.4, guarded([](VHDuelEx& d) {
                                   d.setAcceptClicks(true);
                                   d.setTimerRulesState(true);
                               }));
        pausePumpFor(layout);
    }
    void rearrangePlayingCards(const std::string& n) override {
        note("rearrangePlayingCards " + n);
    }
    void reorderHandCards(const std::string& n, const CardView& focus) override {
        note("reorderHandCards " + n + (focus ? " " + focus->objectId.value_or("?") : " -"));
    }
    void commitPaneMove(bool, bool) override { note("commitPaneMove"); }
    void discountCard(int seat, const std::string& n, bool up) override {
        note("discountCard " + std::to_string(seat) + " " + n + (up ? " up" : " down"));
    }
    void processDuelRunning(const APIPackage&) override { note("processDuelRunning"); }
    void initializeValueTrigger(const CardView& c) override {
        note("initializeValueTrigger " + c->objectId.value_or("-"));
        if (realFloaters) VHDuelEx::initializeValueTrigger(c);
    }
    bool checkValueTrigger(const CardView& c) override {
        valueChecks.push_back(c);
        return realFloaters && VHDuelEx::checkValueTrigger(c);
    }
    bool invokeCardWithPower(const CardView& c, bool activation) override {
        note("invokeCardWithPower " + c->objectId.value_or("-") + (activation ? " 1" : " 0"));
        return true;
    }
    void launchTutorialStepDelayed() override {
        note("launchTutorialStepDelayed " + launchTutorialStepDelayedExec);
    }
    void setPowerSelectionMode(bool on, const CardView&, int energy, bool powersOnly) override {
        note("setPowerSelectionMode" + flags({on}) + " " + std::to_string(energy) +
             flags({powersOnly}));
    }
    void showLocaleMagicEvent(const std::optional<std::string>& sourceId,
                              const std::optional<std::string>& sourceNick,
                              const std::optional<std::string>& targetId,
                              const std::optional<std::string>& targetNick,
                              const std::string& kind) override {
        note("showLocaleMagicEvent " + sourceId.value_or("-") + " " + targetNick.value_or("-") +
             " " + kind);
        if (realVisuals)
            VHDuelEx::showLocaleMagicEvent(sourceId, sourceNick, targetId, targetNick, kind);
    }
    void hideSelectors() override { note("hideSelectors"); }
    void setEventText(const std::string& t, int colour) override {
        note("setEventText " + t);
        VHDuelEx::setEventText(t, colour);
    }
    size_t count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    bool called(const std::string& call) const { return count(call) > 0; }

  private:
    void note(std::string call) { calls.push_back(std::move(call)); }
    static std::string flags(std::initializer_list<bool> values) {
        std::string out;
        for (bool v : values) out += v ? " 1" : " 0";
        return out;
    }
};

// Draws that always fall in the middle: the middle variant of a sound.
class MiddleDraws : public Random {
  public:
    double value = 0.5;
    double next() override { return value; }
};

// A duel D1 that "Hero" (seat 0) plays against "Rival" (seat 1), set up and
// pumping, with a small catalogue: a power, two creatures and an object.
class FlowTable : public DuelScreens {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        factory.addGpu("VHDuelEx", [](Vorhast& v) { return std::make_shared<FlowProbe>(&v); });
        cardViews = cardServices;
        cardServices->add("POW-A", {{"TYPE", "2"}, {"NAME.en", "Ember"}});
        cardServices->add("CRE-A", {{"TYPE", "3"}, {"NAME.en", "Wolf"}});
        cardServices->add("CRE-WOLFSHEPHERD", {{"TYPE", "3"}, {"NAME.en", "Shepherd"}});
        cardServices->add("OBJ-A", {{"TYPE", "4"}, {"NAME.en", "Lantern"}});
        startClient(1024, 768);
        reachFirstContext();
        app->unloadScreen("VHLogin");
        connectWorld();
        app->globalPlayer = "Hero";
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 10; });
        cardServices->player = "Hero";
        open();
    }
    void open(bool observer = false) {
        auto s = app->transitionToEx(std::nullopt, "VHDuelEx", true, [](ScreenBase& screen) {
            if (auto d = dynamic_cast<VHDuelEx*>(&screen)) d->duelId = "D1";
        });
        duel = std::dynamic_pointer_cast<FlowProbe>(s);
        ASSERT_TRUE(duel);
        pump();
        seat(*duel);
        duel->isObserver = observer;
        duel->flowDraws = draws;
        duel->initializedBaseData = true;
        duel->playerCards.assign(2, {});
        duel->playerHandCards.assign(2, {});
        duel->setTimerRulesState(true);
        duel->calls.clear();
        requests();
    }
    // A card of that code in a seat's hand (or board), on the screen.
    VHDuelEx::CardView held(const std::string& id, const std::string& code, int seatIndex = 0,
                            bool onBoard = false) {
        auto card = makeCardView(cardServices, code);
        card->contructCard(code);
        card->objectId = id.empty() ? std::nullopt : std::optional<std::string>(id);
        card->ownerName = seatIndex == 0 ? "Hero" : "Rival";
        card->setVisible(true);
        card->refreshMainValues();
        duel->addChild(card);
        auto& lists = onBoard ? duel->playerCards : duel->playerHandCards;
        lists[static_cast<size_t>(seatIndex)].push_back(card);
        return card;
    }
    void apply(const std::string& message) { duel->processRule(APIPackage(message)); }
    // Milliseconds from now until the pump runs again (up to the limit).
    int64_t untilResumed(int64_t limitMs = 4000) {
        const int64_t start = clock.nowMs();
        while (duel->isPumpPaused() && clock.nowMs() - start < limitMs) advance(10);
        return clock.nowMs() - start;
    }
    // The ids of a card list.
    static std::vector<std::string> ids(const VHDuelEx::CardList& cards) {
        std::vector<std::string> out;
        for (const auto& c : cards) out.push_back(c ? c->objectId.value_or("-") : "null");
        return out;
    }
    bool played(std::string_view prefix) const {
        for (const auto& e : audio->effects()) {
            if (e.starts_with(prefix) || e.starts_with('?' + std::string(prefix))) return true;
        }
        return false;
    }
    // The duel's requests since the last call, as "rule params".
    std::vector<std::string> sent() { return sentRequests(); }

    std::shared_ptr<FlowProbe> duel;
    std::shared_ptr<MiddleDraws> draws = std::make_shared<MiddleDraws>();
};

}  // namespace vh::test

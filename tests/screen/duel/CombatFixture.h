#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/cardtypes/CardKinds.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "screen/duel/DuelFixture.h"

namespace vh::test {

// The real duel with its own combat and magic, whose calls into the other
// areas of the duel (layout, card flow, controls, tutorial) are written to
// a log instead.
class CombatDuel : public VHDuelEx {
  public:
    using VHDuelEx::VHDuelEx;
    std::vector<std::string> calls;
    // The controls' own no-defence answer instead of its log line.
    bool realNoDefender = false;
    // The card flow's destroys and the board layout run as well as logged.
    bool realNeighbours = false;

    void destroyCard(const std::optional<std::string>& id,
                     const std::optional<std::string>& nick) override {
        note("destroyCard " + id.value_or(""));
        if (realNeighbours) VHDuelEx::destroyCard(id, nick);
    }
    void completeDestroyCard(const CardView& card) override {
        note("completeDestroyCard " + card->objectId.value_or(""));
        if (realNeighbours) VHDuelEx::completeDestroyCard(card);
    }
    void reorderPlayingCards(const std::string& n, const CardView& focus, bool a, bool b,
                             bool c) override {
        note("reorderPlayingCards " + n + (focus ? " " + focus->objectId.value_or("") : ""));
        if (realNeighbours) VHDuelEx::reorderPlayingCards(n, focus, a, b, c);
    }
    void rearrangePlayingCards(const std::string& n) override {
        note("rearrangePlayingCards " + n);
        if (realNeighbours) VHDuelEx::rearrangePlayingCards(n);
    }
    void reorderHandCards(const std::string& n, const CardView&) override {
        note("reorderHandCards " + n);
    }
    void btnNoDefenderClicked() override {
        note("btnNoDefenderClicked");
        if (realNoDefender) VHDuelEx::btnNoDefenderClicked();
    }
    void btnCloseSelectorsClicked() override { note("btnCloseSelectorsClicked"); }
    void discountCard(int seat, const std::string& n, bool up) override {
        note("discountCard " + std::to_string(seat) + " " + n + (up ? " up" : " down"));
    }
    void fetchCardInfo(const std::optional<std::string>& id) override {
        note("fetchCardInfo " + id.value_or(""));
    }
    void launchTutorialStep(const std::string& code) override {
        VHDuelEx::launchTutorialStep(code);
        note("launchTutorialStep " + code);
    }
    void tutorialStepDone(const std::string& code) override { note("tutorialStepDone " + code); }

    size_t count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

  private:
    void note(std::string call) { calls.push_back(std::move(call)); }
};

// A running duel of "Hero" (below, level 12, a player) against "Rival", both
// at 20 life, with creatures laid by hand on the boards.
class CombatScreens : public DuelScreens {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        addAllScreens(factory);
        factory.addGpu("VHDuelEx", [](Vorhast& v) { return std::make_shared<CombatDuel>(&v); });
        startClient(1024, 768);
        reachFirstContext();
        connectWorld();
        app->globalPlayer = "Hero";
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 12; });
        cardServices->player = "Hero";
        freshDuel();
    }

    // A new duel screen in place of the last one, running, nothing on its boards.
    void freshDuel() {
        if (duel) duel->unLoad();
        duel = std::dynamic_pointer_cast<CombatDuel>(
            app->transitionToEx(std::nullopt, "VHDuelEx", true, [](ScreenBase& screen) {
                if (auto d = dynamic_cast<VHDuelEx*>(&screen)) d->duelId = "D1";
            }));
        ASSERT_TRUE(duel);
        pump();
        requests();
        seat(*duel);
        duel->isObserver = false;
        duel->isRunning = true;
        duel->initializedBaseData = true;
        duel->playerMaxLife = {20, 20};
        duel->playerCards.assign(2, {});
        duel->playerHandCards.assign(2, {});
        duel->combatRandom = std::make_shared<SeededRandom>(7);
        audio->setAcceptAnyEffect(true);
        audio->clearEffects();
        duel->calls.clear();
    }

    // A creature of that seat on its board, with skills (code, value).
    VHDuelEx::CardView creature(const std::string& id, int seatIndex,
                                const CardSkills& skills = {}) {
        auto card = makeCardView(cardServices, "CRE-TEST");
        card->contructCard("CRE-TEST");
        card->objectId = id;
        card->ownerName = seatIndex == 0 ? "Hero" : "Rival";
        card->skills = skills;
        card->setWidth(app->scaleVNumber(95));
        card->setHeight(app->scaleVNumber(122));
        card->setPosition(app->scaleVNumber(150 + 60 * static_cast<float>(ownCount(seatIndex))),
                          app->scaleVNumber(seatIndex == 0 ? 240 : 20));
        duel->addChild(card);
        duel->playerCards[static_cast<size_t>(seatIndex)].push_back(card);
        return card;
    }
    size_t ownCount(int seatIndex) const {
        return duel->playerCards[static_cast<size_t>(seatIndex)].size();
    }

    void attack(const std::string& who, const std::string& id, const std::string& more = "") {
        deliver(
            event("duel.evt.vorhast.attack", "duelid=D1&nick=" + who + "&id=" + id + "&" + more));
    }
    void result(const std::string& params) {
        deliver(event("duel.evt.vorhast.combatresult", "duelid=D1&" + params));
    }
    // Steps of 10 ms until the condition holds (at most `limit` ms); the ms taken.
    template <class F>
    int64_t until(F condition, int64_t limit = 10000) {
        const int64_t start = clock.nowMs();
        while (!condition() && clock.nowMs() - start < limit) advance(10);
        return clock.nowMs() - start;
    }
    bool played(const std::string& sound) const {
        const auto& e = audio->effects();
        return std::find(e.begin(), e.end(), sound) != e.end() ||
               std::find(e.begin(), e.end(), "?" + sound) != e.end();
    }
    // The names of the balls on the screen ("<code or kind>:<target>").
    std::vector<std::string> balls() const {
        std::vector<std::string> names;
        for (const auto& child : duel->children()) {
            if (child->name().find(':') != std::string::npos) names.push_back(child->name());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::shared_ptr<DisplayObject>> named(const std::string& name) const {
        std::vector<std::shared_ptr<DisplayObject>> found;
        for (const auto& child : duel->children()) {
            if (child->name() == name) found.push_back(child);
        }
        return found;
    }
    float s(float v) const { return app->scaleVNumber(v); }

    std::shared_ptr<CombatDuel> duel;
};

}  // namespace vh::test

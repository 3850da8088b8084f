#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cards/CardDefinition.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "screens/ScreenTable.h"
#include "screens/duel/VHDuelEx.h"
#include "standin/Scenario.h"
#include "support/ScreenFixture.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {

// Card views on the game's own catalogue, for a duel of real cards as
// `player`: a card the services do not know would be a free creature.
inline std::shared_ptr<FakeCardServices> catalogueCardViews(const std::string& player) {
    std::ifstream in(VH_CARD_CONFIG_DIR "/cards3.txt", std::ios::binary);
    std::stringstream catalogue;
    catalogue << in.rdbuf();
    auto services = std::make_shared<FakeCardServices>();
    services->player = player;
    services->cards = parseCardCatalogue(catalogue.str());
    return services;
}

// Every card of the table shown: there is no content host, and a card
// shows once its picture came.
inline void showEveryCard(const VHDuelEx& duel) {
    for (const auto& list : {duel.playerHandCards, duel.playerCards}) {
        for (const auto& seat : list) {
            for (const auto& c : seat) {
                if (c && !c->isDestroyed) c->setVisible(true);
            }
        }
    }
}

// The real duel screen whose handlers of later steps write their name to a
// log instead of doing nothing, so a test sees which one the dispatch chose.
class ProbeDuel : public VHDuelEx {
  public:
    using VHDuelEx::VHDuelEx;
    std::vector<std::string> calls;

    void processDuelInfo(const APIPackage&) override { note("processDuelInfo"); }
    void processDuelPlayers(const APIPackage&) override { note("processDuelPlayers"); }
    void setRankedState(const APIPackage&) override { note("setRankedState"); }
    void processDuelRunning(const APIPackage&) override { note("processDuelRunning"); }
    void setActivePlayer(const std::string& n, const std::optional<std::string>&) override {
        note("setActivePlayer " + n);
    }
    void processPlayerSkills(const APIPackage&) override { note("processPlayerSkills"); }
    void processTotalCards(const APIPackage&) override { note("processTotalCards"); }
    CardView processNewCard(const std::optional<std::string>&, const std::optional<std::string>&,
                            const std::optional<std::string>&, bool,
                            const std::optional<std::string>&) override {
        note("processNewCard");
        return nullptr;
    }
    CardView processInvokeCard(const std::optional<std::string>&, const std::optional<std::string>&,
                               const std::optional<std::string>&, bool) override {
        note("processInvokeCard");
        return nullptr;
    }
    void destroyCard(const std::optional<std::string>&,
                     const std::optional<std::string>&) override {
        note("destroyCard");
    }
    void completeDestroyCard(const CardView&) override { note("completeDestroyCard"); }
    void processActivateCard(const APIPackage&) override { note("processActivateCard"); }
    void processDeActivateCard(const APIPackage&) override { note("processDeActivateCard"); }
    void processDiscountPowerUse(const APIPackage&) override { note("processDiscountPowerUse"); }
    void processSetCriaturePv(const APIPackage&) override { note("processSetCriaturePv"); }
    void processRuneInjectRefresh(const APIPackage&) override { note("processRuneInjectRefresh"); }
    void processAttack(const APIPackage&) override { note("processAttack"); }
    void processCombatResult(const APIPackage&) override { note("processCombatResult"); }
    void processEffectAvoided(const APIPackage&) override { note("processEffectAvoided"); }
    void processMagicEvent(const APIPackage&) override { note("processMagicEvent"); }
    void processInitPlayerPv(const std::optional<std::string>&,
                             const std::optional<std::string>&) override {
        note("processInitPlayerPv");
    }
    void processSetPlayerPv(const std::optional<std::string>&, const std::optional<std::string>& pv,
                            bool) override {
        note("processSetPlayerPv " + pv.value_or(""));
    }
    void loadDuelResults() override { note("loadDuelResults"); }
    void reorderHandCards(const std::string&, const CardView&) override {
        note("reorderHandCards");
    }
    void setEventText(const std::string& t, int) override { note("setEventText " + t); }
    void hideSendingCommand() override { note("hideSendingCommand"); }
    void btnZoomClicked() override { note("btnZoomClicked"); }
    void hideSelectors() override { note("hideSelectors"); }
    void processActivatedSelector(const APIPackage&) override { note("processActivatedSelector"); }
    void processSelectorRefresh(const APIPackage&) override { note("processSelectorRefresh"); }
    void processRemovedSelector(const APIPackage&) override { note("processRemovedSelector"); }
    void unloadMulligan() override { note("unloadMulligan"); }

    // How many times a call was made.
    size_t count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

  private:
    void note(std::string call) { calls.push_back(std::move(call)); }
};

// A client in the world as the player "Hero", its duel screen made by the
// factory as a probe.
class DuelScreens : public ScreenFixture {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        factory.addGpu("VHDuelEx", [](Vorhast& v) { return std::make_shared<ProbeDuel>(&v); });
        startClient(1024, 768);
        reachFirstContext();
        connectWorld();
        app->globalPlayer = "Hero";
        cardServices->player = "Hero";
        requests();
    }

    // A duel opened as every opener does: its id given before it starts.
    std::shared_ptr<ProbeDuel> openDuel(const std::string& id = "D1") {
        auto s = app->transitionToEx(std::nullopt, "VHDuelEx", true, [id](ScreenBase& screen) {
            if (auto d = dynamic_cast<VHDuelEx*>(&screen)) d->duelId = id;
        });
        return std::dynamic_pointer_cast<ProbeDuel>(s);
    }
    // Seats "Hero" below and "Rival" above.
    static void seat(VHDuelEx& duel) {
        duel.nick = {"Hero", "Rival"};
        duel.nickTeam = {"T1", "T2"};
    }
    // A card view of that id owned by that seat's player, on its board.
    VHDuelEx::CardView boardCard(VHDuelEx& duel, const std::string& id, int seatIndex = 0) {
        auto card = std::make_shared<VHCardInstanceEx>(cardServices);
        card->objectId = id;
        card->ownerName = seatIndex == 0 ? "Hero" : "Rival";
        if (duel.playerCards.size() < 2) duel.playerCards.assign(2, {});
        duel.playerCards[static_cast<size_t>(seatIndex)].push_back(card);
        return card;
    }
    // The rule names of the requests written since the last call.
    std::vector<std::string> requestRules() {
        std::vector<std::string> rules;
        for (const auto& line : requests()) {
            auto first = line.find(',');
            auto second = line.find(',', first + 1);
            rules.push_back(line.substr(first + 1, second - first - 1));
        }
        return rules;
    }
    // Lets the pump run: ms of virtual time, frame after frame.
    void pump(int64_t ms = 40) { advance(ms); }

    static std::string event(const std::string& rule, const std::string& params) {
        return strip(standin::eventMessage(rule, params));
    }
    static std::string answer(const std::string& rule, const std::string& params) {
        return strip(standin::answerMessage(rule, params));
    }
    static std::string collection(const std::string& rule,
                                  const std::vector<std::vector<std::string>>& rows) {
        return strip(standin::collectionMessage(rule, static_cast<int>(rows.size()), rows));
    }
    static std::string strip(std::string message) {
        if (message.size() >= 3 && message.ends_with("@#@")) message.resize(message.size() - 3);
        return message;
    }

    std::shared_ptr<FakeCardServices> cardServices = std::make_shared<FakeCardServices>();
};

// One duel "D1" opened and past its first request.
class OneDuel : public DuelScreens {
  protected:
    void SetUp() override {
        DuelScreens::SetUp();
        duel = openDuel();
        ASSERT_TRUE(duel);
        pump();
        requests();
        duel->calls.clear();
    }
    std::shared_ptr<ProbeDuel> duel;
};

}  // namespace vh::test

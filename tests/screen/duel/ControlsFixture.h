#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/cardtypes/CardKinds.h"
#include "core/cardtypes/VHCardPowerEx.h"
#include "platform/display/Event.h"
#include "screen/duel/TableFixture.h"
#include "screens/common/VHCardInfo.h"

namespace vh::test {

using ControlsSkills = std::vector<std::pair<std::string, std::string>>;

// A card of a kind ("2" power, "3" creature, "4" object) with skills, shown
// on the duel screen and in no seat's list yet.
inline VHDuelEx::CardView controlsCard(FakeCardServices& catalogue,
                                       const std::shared_ptr<FakeCardServices>& services,
                                       VHDuelEx& duel, const std::string& id,
                                       const std::string& type, const ControlsSkills& skills,
                                       int seatIndex = 0) {
    const std::string code = "DEF-" + id;
    CardDefinition::Items items{{"TYPE", type}};
    for (size_t i = 0; i < skills.size(); ++i) {
        items.emplace_back("SKILLCODE[" + std::to_string(i) + "]", skills[i].first);
        items.emplace_back("SKILLVALUE[" + std::to_string(i) + "]", skills[i].second);
    }
    catalogue.add(code, items);
    auto card = makeCardView(services, code);
    card->contructCard(code);
    card->objectId = id;
    card->ownerName = seatIndex == 0 ? "Hero" : "Rival";
    card->setVisible(true);
    card->refreshMainValues();
    duel.addChild(card);
    return card;
}

// The real table of "D1" on Hero's turn, with cards put straight into the
// hands and boards, touched by hand-made touch events on the virtual clock.
class ControlsTable : public Table {
  protected:
    void SetUp() override {
        Table::SetUp();
        seat(*duel);
        duel->activePlayer = "Hero";
        duel->isObserver = false;
        duel->maxCriatures = duel->maxObjects = 5;
        duel->calls.clear();
        sent();
    }

    using Skills = ControlsSkills;
    VHDuelEx::CardView makeCard(const std::string& id, const std::string& type,
                                const Skills& skills, int seatIndex = 0) {
        return controlsCard(*cardServices, cardServices, *duel, id, type, skills, seatIndex);
    }
    VHDuelEx::CardView inHand(const std::string& id, const std::string& type,
                              const Skills& skills = {}) {
        auto card = makeCard(id, type, skills);
        // In the raised pane: its top below the pane's top.
        card->setPosition(200, duel->backCardsIns->y() + 5);
        duel->playerHandCards[0].push_back(card);
        return card;
    }
    VHDuelEx::CardView onBoard(const std::string& id, const std::string& type,
                               const Skills& skills = {}, int seatIndex = 0) {
        auto card = makeCard(id, type, skills, seatIndex);
        card->setPosition(300, seatIndex == 0 ? 300 : 100);
        duel->playerCards[static_cast<size_t>(seatIndex)].push_back(card);
        return card;
    }

    static Event touch(TouchPhase phase, const std::shared_ptr<DisplayObject>& target, Point at) {
        Event e(EventType::Touch, true);
        e.phase = phase;
        e.target = target;
        e.stagePoint = at;
        return e;
    }
    static Point middle(const DisplayObject& o) {
        return {o.x() + o.width() / 2, o.y() + o.height() / 2};
    }
    // A touch start and end on the card, then `ms` of virtual time.
    void tap(const VHDuelEx::CardView& card, int64_t msAfter = 100) {
        auto began = touch(TouchPhase::Began, card, middle(*card));
        duel->onTouch(began);
        auto ended = touch(TouchPhase::Ended, card, middle(*card));
        duel->onTouch(ended);
        advance(msAfter);
    }
    void doubleTap(const VHDuelEx::CardView& card) {
        tap(card, 100);
        tap(card, 100);
    }
    // The rules of the requests written since the last call, in order.
    std::vector<std::string> rulesSent() {
        std::vector<std::string> rules;
        for (const auto& line : sent()) rules.push_back(line.substr(0, line.find(' ')));
        return rules;
    }
};

}  // namespace vh::test

#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/cardtypes/CardKinds.h"
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "locale/VHLocale.h"
#include "screen/duel/DuelFixture.h"

namespace vh::test {

// The tutorial boxes shown, bottom to top, by step code.
inline std::vector<std::string> tutorialBoxes(Vorhast& app) {
    std::vector<std::string> codes;
    for (const auto& child : app.classicScreens().children()) {
        if (auto box = std::dynamic_pointer_cast<VHTutorialMsg>(child))
            codes.push_back(box->stepCode);
    }
    return codes;
}

// The real duel screen whose neighbours' steps that the tutorial calls (the
// combat's next stage, the hand card's frame, the pane) write to a log.
class TutorDuel : public VHDuelEx {
  public:
    using VHDuelEx::VHDuelEx;
    std::vector<std::string> calls;

    void completeDefenseMove2() override {
        calls.push_back(avoidTutoPartDefenseMove ? "completeDefenseMove2 again"
                                                 : "completeDefenseMove2");
    }
    void setSelectedHandUnit(const CardView& card, bool, bool) override {
        calls.push_back("setSelectedHandUnit " + card->objectId.value_or(""));
    }
    void btnPaneMoveClicked(bool) override {
        calls.push_back("btnPaneMoveClicked");
        isPaneDown = !isPaneDown;
    }
    size_t count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
};

// A level-1 "Hero" who owns the duel "D1" against "Rival", with the
// starter cards in the catalogue: a power, the two wolves, the shepherd and
// a ranged creature.
class TutorScreens : public DuelScreens {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        factory.addGpu("VHDuelEx", [](Vorhast& v) { return std::make_shared<TutorDuel>(&v); });
        startClient(1024, 768);
        reachFirstContext();
        // Taps reach the boxes and the table with no window over them.
        app->unloadScreen("VHLogin");
        connectWorld();
        audio->setAcceptAnyEffect(true);
        app->globalPlayer = "Hero";
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 1; });
        cardServices->player = "Hero";
        const auto creature = [this](const std::string& code, const char* attack, const char* life,
                                     const char* armour, const char* range) {
            cardServices->add(code, {{"TYPE", "3"},
                                     {"SKILLCODE[0]", "SKILL-C-ATTACK"},
                                     {"SKILLVALUE[0]", attack},
                                     {"SKILLCODE[1]", "SKILL-C-PV"},
                                     {"SKILLVALUE[1]", life},
                                     {"SKILLCODE[2]", "SKILL-C-DEFENSE"},
                                     {"SKILLVALUE[2]", armour},
                                     {"SKILLCODE[3]", "SKILL-C-RANGE"},
                                     {"SKILLVALUE[3]", range}});
        };
        creature("CRE-WOLF", "2", "3", "0", "0");
        creature("CRE-WOLF2", "3", "2", "0", "0");
        creature("CRE-WOLFSHEPHERD", "1", "4", "0", "2");
        creature("CRE-ARCHER", "2", "2", "0", "3");
        cardServices->add("POW-FIRE", {{"TYPE", "2"}});
        duel = openTutor();
        ASSERT_TRUE(duel);
        pump();
        requests();
        seat(*duel);
        duel->isObserver = false;
        duel->isDuelOwner = true;
        duel->playerHandCards.assign(2, {});
        duel->playerCards.assign(2, {});
    }

    std::shared_ptr<TutorDuel> openTutor(const std::string& id = "D1") {
        auto s = app->transitionToEx(std::nullopt, "VHDuelEx", true, [id](ScreenBase& screen) {
            if (auto d = dynamic_cast<VHDuelEx*>(&screen)) d->duelId = id;
        });
        return std::dynamic_pointer_cast<TutorDuel>(s);
    }
    // A card view of that code, on the screen at (x, y), in a seat's hand
    // or on its board.
    VHDuelEx::CardView card(const std::string& id, const std::string& code, bool inHand,
                            int seatIndex = 0, float x = 100, float y = 400) {
        auto view = makeCardView(cardServices, code);
        view->contructCard(code);
        view->objectId = id;
        view->ownerName = seatIndex == 0 ? "Hero" : "Rival";
        view->setPosition(x, y);
        duel->addChild(view);
        auto& list = inHand ? duel->playerHandCards : duel->playerCards;
        list[static_cast<size_t>(seatIndex)].push_back(view);
        return view;
    }
    std::vector<std::string> boxes() const { return tutorialBoxes(*app); }
    std::shared_ptr<VHTutorialMsg> box() const { return classic<VHTutorialMsg>("VHTutorialMsg"); }
    bool marked(const std::string& name) const {
        auto mark = duel->childByName(name);
        return mark && mark->visible();
    }
    void skip(bool confirm = true) {
        press("muteMusicButton");
        press(confirm ? "btnSubmit" : "btnCancel");
    }
    static void text(const char* key, const char* en) { VHLocale::store(key, "en", en); }

    std::shared_ptr<TutorDuel> duel;
};

}  // namespace vh::test

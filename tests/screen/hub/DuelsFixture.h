#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HubFixture.h"
#include "core/DuelScreen.h"
#include "core/NeighbourOpeners.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "screens/ScreenTable.h"
#include "screens/duel/VHDuelEx.h"
#include "screens/hub/VHDuelResult.h"
#include "screens/hub/VHDuels.h"
#include "screens/hub/VHMachViewEx.h"
#include "screens/hub/VHNewDuel.h"
#include "screens/hub/VHRooms.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// The duel screen as the list hands over to it: it records the id it was
// given before it started.
class RecordingDuel : public DuelScreen {
  public:
    RecordingDuel(Vorhast* app, std::shared_ptr<CallLog> log) : DuelScreen(app), log_(log) {}
    void startLoad() override {
        log_->push_back("VHDuelEx.startLoad(" + duelId.value_or("-") + ")");
    }

  private:
    std::shared_ptr<CallLog> log_;
};

// A duel the result lies over: it records how the result closed it.
class ClosingDuel : public VHDuelEx {
  public:
    using VHDuelEx::VHDuelEx;
    void resultsClosed(bool followTutorial) override { closed = followTutorial ? 1 : 0; }
    int closed = -1;
};

// The friend picker as the creation dialog borrows it: linked, and closed
// by the test with a choice.
class RecordingPicker : public RecordingScreen, public FriendPicker {
  public:
    using RecordingScreen::RecordingScreen;
    void whenChosen(std::function<void(const std::string&)> onClosed) override {
        closed = std::move(onClosed);
        note("linkPickerOwner");
    }
    void closeWith(const std::string& chosen) {
        if (closed) closed(chosen);
    }
    std::function<void(const std::string&)> closed;
};

// The client at the hub's place with the real list, dialog and result, a
// recording duel screen and hub, a world connection and a player Ann.
class Duels : public HubList {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        addRecording("VHLogin");
        addRecording("VHRooms");
        if (withPicker) {
            factory.addClassic("VHFriends", [log = log](Vorhast& v) {
                return std::make_shared<RecordingPicker>(&v, ScreenLayer::Classic, log);
            });
        } else {
            factory.remove("VHFriends");
        }
        factory.addGpu("VHDuelEx", [log = log](Vorhast& v) {
            return std::make_shared<RecordingDuel>(&v, log);
        });
        startAsAnn();
    }
    std::shared_ptr<VHDuels> open(int level = 5) {
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = level; });
        list = std::dynamic_pointer_cast<VHDuels>(app->transitionTo(std::nullopt, "VHDuels"));
        return list;
    }
    std::vector<std::string> sent() { return ruleAndParams(requests()); }
    // A list reply of rows, each a text of columns joined by commas.
    void rows(const std::vector<std::string>& rs) { deliver(collection("duel.getduels", rs)); }
    bool handedOver(const std::string& id) const {
        return std::find(log->begin(), log->end(), "VHDuelEx.startLoad(" + id + ")") != log->end();
    }
    int handOvers() const {
        return static_cast<int>(std::count_if(log->begin(), log->end(), [](const std::string& l) {
            return l.rfind("VHDuelEx.startLoad(", 0) == 0;
        }));
    }

    bool withPicker = true;
    std::shared_ptr<VHDuels> list;
};

}  // namespace vh::test

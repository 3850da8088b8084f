#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../hub/HubFixture.h"
#include "core/NeighbourOpeners.h"
#include "screens/ScreenTable.h"
#include "screens/common/SubWindowHost.h"
#include "screens/social/VHFriends.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// An opener of the social pop-ups: it records the closing calls it gets
// back through its link, so each opener's part is played by it.
class RecordingOpener : public RecordingScreen, public SubWindowHost {
  public:
    using RecordingScreen::RecordingScreen;
    void subWindowClosed() override { note("subWindowClosed"); }
};

// The client with the real friends list and mail over a recording hub and
// character sheet, a world connection and a player Ann.
class FriendsAndMail : public HubList {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        addRecording("VHLogin");
        factory.addClassic("VHRooms", [log = log](Vorhast& v) {
            return std::make_shared<RecordingOpener>(&v, ScreenLayer::Classic, log);
        });
        factory.addClassic("VHPJView", [log = log](Vorhast& v) {
            return std::make_shared<RecordingSheet>(&v, ScreenLayer::Classic, log);
        });
        startAsAnn();
        opener =
            std::dynamic_pointer_cast<RecordingOpener>(app->transitionTo(std::nullopt, "VHRooms"));
        requests();
        log->clear();
    }
    // The list as the hub opens it, linked to the recording hub.
    std::shared_ptr<VHFriends> openList() {
        friends =
            std::dynamic_pointer_cast<VHFriends>(app->transitionTo(std::nullopt, "VHFriends"));
        if (friends) friends->linkHub(opener);
        return friends;
    }
    // The picker as a screen borrows it; its choice is kept in `chosen`.
    std::shared_ptr<VHFriends> openPicker(bool unique = false) {
        chosen.reset();
        const bool opened = openFriendPicker(*app, *opener, {.selection = true, .unique = unique},
                                             [this](const std::string& c) {
                                                 chosen = c;
                                                 log->push_back("friendsClosed(" + c + ")");
                                             });
        friends = opened ? classic<VHFriends>("VHFriends") : nullptr;
        return friends;
    }
    std::vector<std::string> sent() { return ruleAndParams(requests()); }
    void rows(const std::string& rule, const std::vector<std::string>& rs) {
        deliver(collection(rule, rs));
    }
    // n friends F0, F1 ... in state 1.
    static std::vector<std::string> many(int n, const std::string& prefix = "F") {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i) + ",1");
        return out;
    }
    // The nicks the rows show, in order.
    std::string shown() const {
        std::string out;
        for (const auto& slot : friends->duels) {
            if (slot->visible()) out += (out.empty() ? "" : " ") + slot->duelId;
        }
        return out;
    }
    std::string marked() const {
        std::string out;
        for (const auto& slot : friends->duels) {
            if (slot->visible() && slot->isSelected) out += (out.empty() ? "" : " ") + slot->duelId;
        }
        return out;
    }
    bool shownNamed(std::string_view name) const {
        auto o = friends->childByName(name);
        return o && o->visible();
    }
    std::string label(std::string_view name) const {
        auto l = std::dynamic_pointer_cast<KitLabel>(friends->childByName(name));
        return l ? l->text() : "";
    }
    // Presses a row's button by name.
    void pressRow(size_t row, std::string_view button) {
        press(friends->duels.at(row)->childByName(button));
    }

    std::shared_ptr<RecordingOpener> opener;
    std::shared_ptr<VHFriends> friends;
    std::optional<std::string> chosen;
};

}  // namespace vh::test

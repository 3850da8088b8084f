#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/RecordingChats.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// A client past its first GPU context, with recording screens for the names
// the core's tests open.
class CoreScreens : public ScreenFixture {
  protected:
    void SetUp() override { startAt(1024, 768); }
    void startAt(float w, float h, BuildSettings flags = {}) {
        for (auto n : {"VHLogin", "VHRooms", "VHPlayers", "VHKingdom", "VHChatBallon", "VHNews",
                       "VHPJView", "VHMatchPop"}) {
            addRecording(n);
        }
        factory.addClassic("VHChat", [log = log](Vorhast& v) {
            return std::make_shared<RecordingChatPanel>(&v, log);
        });
        factory.addClassic("VHSimpleChat", [log = log](Vorhast& v) {
            return std::make_shared<RecordingSimpleChat>(&v, log);
        });
        for (auto n : {"VHDuelEx", "VHShopEx", "VHDeckEx", "VHMachViewEx"}) addRecordingEx(n);
        addScreens();
        startClient(w, h, flags);
        reachFirstContext();
        log->clear();
        seamLog->clear();
        audio->clearEffects();
    }
    // A test's own screens, registered over the recording ones.
    virtual void addScreens() {}
    // Null for a screen that is no recording one (the chat panels).
    std::shared_ptr<RecordingScreen> open(std::string_view name) {
        return std::dynamic_pointer_cast<RecordingScreen>(app->transitionTo(std::nullopt, name));
    }
    std::shared_ptr<RecordingScreenEx> openEx(std::string_view name) {
        return std::static_pointer_cast<RecordingScreenEx>(app->transitionToEx(std::nullopt, name));
    }
    size_t count(const std::string& line) const {
        return static_cast<size_t>(std::count(log->begin(), log->end(), line));
    }
    size_t sounds(const std::string& name) const {
        const auto& played = audio->effects();
        return static_cast<size_t>(std::count(played.begin(), played.end(), name));
    }
    static int indexOf(const CallLog& l, const std::string& line) {
        auto it = std::find(l.begin(), l.end(), line);
        return it == l.end() ? -1 : static_cast<int>(it - l.begin());
    }
};

}  // namespace vh::test

#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../hub/HubFixture.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "screens/ScreenTable.h"
#include "screens/progress/VHSkillSlot.h"
#include "screens/progress/VHSkills.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// The client with the real training camp over a recording hub, a world
// connection and a player Ann at level 3 with 10 learn points whose
// forbidden skills are known (Mulligan is one).
class Skills : public ScreenFixture {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        addRecording("VHLogin");
        addRecording("VHRooms");
        addRecording("VHSimpleChat");
        start(500, 375);
    }
    void start(float w, float h) {
        startClient(w, h);
        reachFirstContext();
        app->globalPlayer = "Ann";
        app->player().apply([](PlayerRecord& r) {
            r.globalPlayerLevel = 3;
            r.globalPlayerLearnPoints = 10;
            r.globalForbidenSkills.emplace();
            (*r.globalForbidenSkills)["SKILL-A-MULLIGAN"] = "1";
        });
        connectWorld("W");
        app->transitionTo(std::nullopt, "VHRooms");
        requests();
        log->clear();
    }
    // The screen as the hub's Train opens it.
    std::shared_ptr<VHSkills> open() {
        screen = std::dynamic_pointer_cast<VHSkills>(app->transitionTo("VHRooms", "VHSkills"));
        return screen;
    }
    std::vector<std::string> sent() { return sentRequests(); }
    void answer(const std::string& rule, const std::string& params) {
        deliver("rc," + rule + ",0,0,\"" + params + "\"");
        runFrames(1);
    }
    void refuse(const std::string& rule, const std::string& params) {
        deliver("rc," + rule + ",0,0,\"rc=false&" + params + "\"");
        runFrames(1);
    }
    void rows(const std::string& rule, const std::vector<std::string>& rs) {
        deliver(collection(rule, rs));
        runFrames(1);
    }
    // The Avatar list answered with Health learned at 4 (id 77); the first
    // row is then chosen and its information asked.
    void openWithHealth() {
        open();
        rows("skill.getplayerskillsvalues", {"77,SKILL-A-PV,4"});
        sent();
    }
    std::shared_ptr<VHSkillSlot> row(const std::string& code) const {
        return screen->getSkillByCode(code);
    }
    std::string label(std::string_view name) const {
        auto l = std::dynamic_pointer_cast<KitLabel>(screen->childByName(name));
        return l ? l->text() : "";
    }
    bool shown(std::string_view name) const {
        auto o = screen->childByName(name);
        return o && o->visible();
    }
    void choose(const std::string& code) {
        press(row(code));
        runFrames(1);
    }
    // Time for the ball to arrive and its burst to fade.
    void letBallArrive() { advance(2500); }

    std::shared_ptr<VHSkills> screen;
};

}  // namespace vh::test

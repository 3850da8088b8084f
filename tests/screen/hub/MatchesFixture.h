#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HubFixture.h"
#include "ScenarioReplies.h"
#include "core/DuelScreen.h"
#include "core/NeighbourOpeners.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "screens/ScreenTable.h"
#include "screens/hub/VHDuels.h"
#include "screens/hub/VHMachViewEx.h"
#include "screens/hub/VHMatchPop.h"
#include "screens/hub/VHMatches.h"
#include "screens/hub/VHRooms.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// The client with the real tournament list, banner and bracket, a recording
// hub and conquest map, a world connection and a player Ann at level 5 in
// ROOM-A.
class Matches : public HubList {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        addRecording("VHLogin");
        if (recordHub) addRecording("VHRooms");
        addRecordingEx("VHConquestMapEx");
        startAsAnn();
    }
    std::shared_ptr<VHMatches> open(int level = 5) {
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = level; });
        list = std::dynamic_pointer_cast<VHMatches>(app->transitionTo(std::nullopt, "VHMatches"));
        return list;
    }
    // The bracket as the banner opens it: over what is shown, given its id.
    std::shared_ptr<VHMachViewEx> bracketOf(const std::string& id) {
        bracket = std::dynamic_pointer_cast<VHMachViewEx>(
            app->transitionToEx(std::nullopt, "VHMachViewEx", true, [id](ScreenBase& s) {
                if (auto b = dynamic_cast<VHMachViewEx*>(&s)) b->matchId = id;
            }));
        return bracket;
    }
    std::vector<std::string> sent() { return ruleAndParams(requests()); }
    bool played(const std::string& effect) const {
        const auto& fx = audio->effects();
        return std::find(fx.begin(), fx.end(), effect) != fx.end();
    }
    void push(const std::string& rule, const std::string& params) {
        deliver("exec," + rule + ",0,0,\"" + params + "\"");
    }
    // A collection of rows, each a text of columns joined by commas.
    void rows(const std::string& rule, const std::vector<std::string>& rs) {
        deliver(collection(rule, rs));
    }

    // Plays a stand-in scenario (a file of its folder, or a text): every
    // request the client writes is answered by its blocks; a block's delay
    // lets the client run meanwhile, and what it writes then is answered at
    // once, as the stand-in server answers while a block waits.
    void load(const std::string& file) { replies.load(file); }
    void play(const std::string& text) { replies.parse(text); }
    std::vector<std::string> serve(int rounds = 6) {
        std::vector<std::string> all;
        for (int i = 0; i < rounds && answerPending(all); ++i) runFrames(3);
        return all;
    }
    bool answerPending(std::vector<std::string>& all) {
        auto lines = sentRequests();
        for (const auto& line : lines) {
            all.push_back(line);
            replies.answer(
                line, [&](const std::string& bytes) { serverSends(bytes); },
                [&](int64_t ms) {
                    advance(ms);
                    answerPending(all);
                });
        }
        return !lines.empty();
    }

    ScenarioReplies replies;

  public:
    // A tournament row: id, players, levels, minutes, state and room.
    static std::string match(const std::string& id, const std::string& state,
                             const std::string& lo = "1", const std::string& hi = "99",
                             const std::string& minutes = "12", const std::string& room = "ROOM-A",
                             const std::string& players = "8") {
        return id + ",," + players + ",," + lo + "," + hi + ",," + minutes + ",," + state + ",," +
               room;
    }

  protected:
    bool recordHub = true;
    std::shared_ptr<VHMatches> list;
    std::shared_ptr<VHMachViewEx> bracket;
};

}  // namespace vh::test

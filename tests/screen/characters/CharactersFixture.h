#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/ReplyWait.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "locale/VHLocale.h"
#include "platform/system/HeadlessSystem.h"
#include "screens/ScreenTable.h"
#include "screens/characters/VHPlayers.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// The client with every registered screen, the login screen as a recording
// one, and an account connection whose session id has come.
class Characters : public ScreenFixture {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        addRecording("VHLogin");
        system = headless;
        startClient(1024, 768, flags);
        reachFirstContext();
        app->serverIP = "account.test";
        app->serverPort = 7001;
        app->serverIPSecondary = "world.test";
        app->serverPortSecondary = 7002;
        app->globalUser = "ann";
        app->globalPassword = "pw";
        app->connectPrimary();
        runFrames(1);
        serverSends("ACC@#@");
        audio->clearEffects();
    }
    std::shared_ptr<VHPlayers> openPlayers() {
        // A list already open is left, as a reload leaves it.
        const char* from = app->getPreviousVHScreen("VHPlayers") ? "VHPlayers" : "VHLogin";
        auto p = std::dynamic_pointer_cast<VHPlayers>(app->transitionTo(from, "VHPlayers"));
        runFrames(1);
        return p;
    }
    // The list with Ann, her slot tapped and the world login answered so.
    std::shared_ptr<VHPlayers> logInAnn(const std::string& answer = "rc=true&") {
        auto list = openPlayers();
        reply(playersReply({"Ann"}));
        press("submitButton1");
        serverSends("W@#@");
        reply("rc,rlogin,0,0,\"" + answer + "\"");
        return list;
    }
    // The list's answer with one row per nick ("nick|profession").
    static std::string playersReply(const std::vector<std::string>& rows) {
        std::string text = "col,player.getuserplayers,0,0,0,0," + std::to_string(rows.size());
        for (const auto& r : rows) {
            auto bar = r.find('|');
            std::string nick = r.substr(0, bar);
            std::string prof = bar == std::string::npos ? "PRF-WIZARD" : r.substr(bar + 1);
            text += "@@@0,0,0,0,0,0,\"7\",\"" + nick + "\",\"a\",\"b\",\"c\",\"d\",\"e\",\"" +
                    prof + "\"";
        }
        return text + "@@@";
    }
    // The current connection's server says this (an answer or a collection).
    void reply(const std::string& text) { serverSends(text + "@#@"); }
    // The request lines of that rule written since the last look.
    std::vector<std::string> sent(const std::string& rule) {
        for (auto& l : requests()) written_.push_back(l);
        std::vector<std::string> out;
        for (const auto& l : written_) {
            if (l.rfind("exec," + rule + ",", 0) == 0) out.push_back(l);
        }
        return out;
    }
    void forget() {
        requests();
        written_.clear();
    }
    // The two ways an answer fails to come: the connection is cut, or the
    // server keeps it and says nothing past the reply wait.
    struct Failure {
        const char* what;
        std::function<void()> fail;
    };
    std::vector<Failure> answerFailures() {
        return {{"the connection is cut",
                 [this] {
                     tcp->last()->peerClose();
                     runFrames(1);
                 }},
                {"the server goes silent", [this] { advance(kReplyWaitMs + 100); }}};
    }
    std::string labelText(std::string_view name) const {
        auto l = std::dynamic_pointer_cast<KitLabel>(find(name));
        return l ? l->text() : "<none>";
    }
    bool shown(std::string_view name) const {
        auto o = find(name);
        return o && o->visible();
    }
    size_t sounds(const std::string& name) const {
        const auto& played = audio->effects();
        return static_cast<size_t>(std::count(played.begin(), played.end(), name));
    }

    // The build the client runs as (this build's by default).
    BuildSettings flags;
    std::shared_ptr<HeadlessSystem> headless = std::make_shared<HeadlessSystem>();

  private:
    std::vector<std::string> written_;
};

}  // namespace vh::test

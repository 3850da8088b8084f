/*
 * Sets up a client with the real chat panel and plays its server for the tests. SetUp registers
 * the screens, connects a world and puts a login screen beneath. open() then shows the panel and
 * fills chat, which rowTexts(), bubbleTexts() and shown() use without a null check, so a test
 * calls open() or sets chat first. push(), answer() and players() deliver a server text and run
 * one frame before the test looks at the result.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/DuelScreen.h"
#include "core/Vorhast.h"
#include "platform/classic/InputField.h"
#include "platform/classic/Sprite.h"
#include "screens/ScreenTable.h"
#include "screens/social/VHChat.h"
#include "screens/social/VHChatBallon.h"
#include "screens/social/VHSimpleChat.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// A duel table that notes the duel it was opened on.
class HandedDuel : public DuelScreen {
  public:
    using DuelScreen::DuelScreen;
    // Notes the id in place of the real loading. An empty startedOn means either that no load
    // began or that no duel id was set.
    void startLoad() override { startedOn = duelId.value_or(""); }
    std::string startedOn;
};

// The real chat panel, compact chat and balloon over a recording login
// and duel screen, a world connection and a player Ann.
class Chat : public ScreenFixture {
  public:
    // A player of the room as the server lists them.
    struct Row {
        std::string nick;
        std::string level = "5";
        std::string clan;
        std::string state = "1";
    };

  protected:
    void SetUp() override {
        addAllScreens(factory);
        // Registered after the full set so that these names give the recording screens; with
        // another table class the cast in duel() would yield null.
        addRecording("VHLogin");
        factory.addGpu("VHDuelEx", [](Vorhast& v) { return std::make_shared<HandedDuel>(&v); });
        startClient(screenW, screenH);
        reachFirstContext();
        app->globalPlayer = "Ann";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = 5;
            r.globalLastRoom = "CRM-ZVK-VH-MAIN";
        });
        connectWorld("W");
        // The screen beneath listens, as every screen the chat opens over.
        app->setActualListener(app->transitionTo(std::nullopt, "VHLogin"));
        requests();
    }
    // The panel shown, its first list request taken.
    std::shared_ptr<VHChat> open() {
        app->showChat();
        runFrames(1);
        chat = std::dynamic_pointer_cast<VHChat>(app->globalVHChat);
        sentRequests();
        return chat;
    }
    void push(const std::string& rule, const std::string& params) {
        deliver("exec," + rule + ",0,0,\"" + params + "\"");
        runFrames(1);
    }
    void answer(const std::string& rule, const std::string& params) {
        deliver("rc," + rule + ",0,0,\"" + params + "\"");
        runFrames(1);
    }
    // The header carries the row count, and each row ends in @@@. Bob with the defaults becomes
    // 0,0,0,0,0,0,"Bob","x","x","5","x","","1"@@@, so nick, level, clan and state sit at columns
    // 6, 9, 11 and 12, counted from 0.
    void players(const std::vector<Row>& rows) {
        std::string text =
            "col,cityroom.getcityroomplayers,0,0,0,0," + std::to_string(rows.size()) + "@@@";
        for (const auto& r : rows) {
            text += "0,0,0,0,0,0,\"" + r.nick + "\",\"x\",\"x\",\"" + r.level + "\",\"x\",\"" +
                    r.clan + "\",\"" + r.state + "\"@@@";
        }
        deliver(text);
        runFrames(1);
    }
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> out;
        for (const auto& label : chat->playerCodes) out.push_back(label->text());
        return out;
    }
    std::vector<std::string> bubbleTexts() const {
        std::vector<std::string> out;
        for (const auto& b : chat->msgs) out.push_back(b.text->text());
        return out;
    }
    std::shared_ptr<HandedDuel> duel() const {
        return std::dynamic_pointer_cast<HandedDuel>(app->getPreviousVHScreenEx("VHDuelEx"));
    }
    // False for a hidden child and also for a name the panel has no child for.
    bool shown(std::string_view name) const {
        auto o = chat->childByName(name);
        return o && o->visible();
    }
    // The space ends the rule name, so a count of cityroom.say passes over "cityroom.saytoclan
    // text=hi".
    size_t count(const std::vector<std::string>& sent, std::string_view rule) const {
        return static_cast<size_t>(std::count_if(sent.begin(), sent.end(), [&](const auto& s) {
            return s.rfind(std::string(rule) + " ", 0) == 0;
        }));
    }

    // SetUp reads both sizes, so a derived fixture changes them before it calls Chat::SetUp.
    float screenW = 800;
    float screenH = 600;
    std::shared_ptr<VHChat> chat;
};

}  // namespace vh::test

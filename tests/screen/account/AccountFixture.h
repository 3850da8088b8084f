#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/VHStockDialog.h"
#include "platform/classic/InputField.h"
#include "platform/display/Stage.h"
#include "screens/ScreenTable.h"
#include "screens/account/NewUserGreeter.h"
#include "screens/account/VHLogin.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// The character list as the login screen meets it: it records its life
// and the greeting.
class RecordingPlayers : public RecordingScreen, public NewUserGreeter {
  public:
    RecordingPlayers(Vorhast* app, std::shared_ptr<CallLog> log)
        : RecordingScreen(app, ScreenLayer::Classic, log), log_(std::move(log)) {}
    void showNewUserMessage() override { log_->push_back("VHPlayers.showNewUserMessage"); }

  private:
    std::shared_ptr<CallLog> log_;
};

// The client's first screen, the login, on a 1024 x 768 device, with the
// server map on the web host and the account server on the headless socket.
class AccountScreens : public ScreenFixture {
  protected:
    static constexpr const char* kMap = "@@content.host,acct.host,7001,843,world.host,7002,844@@\n";

    void SetUp() override { start(); }
    void start() {
        addAllScreens(factory);
        addRecording("VHRooms");
        factory.addClassic("VHPlayers", [log = log](Vorhast& v) {
            return std::make_shared<RecordingPlayers>(&v, log);
        });
        http->setBody(serverMapURL, kMap);
        startClient(1024, 768);
        reachFirstContext();
        login = std::dynamic_pointer_cast<VHLogin>(app->getPreviousVHScreen("VHLogin"));
        ASSERT_TRUE(login);
        audio->clearEffects();
    }
    // Past the opening pause and the fade.
    void pastIntro() { advance(900); }
    std::shared_ptr<InputField> field(std::string_view name) {
        return std::dynamic_pointer_cast<InputField>(find(name));
    }
    void fill(const std::string& user, const std::string& pass) {
        login->userName->setInputText(user);
        login->passWord->setInputText(pass);
    }
    // The session id on the newest connection, then the lines written.
    std::vector<std::string> sessionAndRequests(const std::string& sid = "SID") {
        runFrames(3);
        serverSends(sid + "@#@");
        return requests();
    }
    void reply(const std::string& rule, const std::string& params) {
        serverSends("rc," + rule + ",x,y,\"" + params + "\"@#@");
    }
    std::string status() {
        return std::dynamic_pointer_cast<KitLabel>(find("statusLabel"))->text();
    }
    std::string text(const char* key) { return app->getNlsString(key); }
    // The text of the information dialog on top, or "" when none is open.
    std::string infoText() { return dialogText("VHDialogInfo"); }
    // The same of the wait box.
    std::string waitText() { return dialogText("VHDialogWait"); }
    std::string dialogText(const char* dialog) {
        auto d = app->getPreviousVHScreen(dialog);
        if (!d) return "";
        auto l = std::dynamic_pointer_cast<KitLabel>(d->childByName("msgLabel"));
        return l ? l->text() : "";
    }
    // A text as an information dialog shows it.
    static std::string shown(const std::string& t) { return VHStockDialog::dropLeadingBreak(t); }
    void closeInfo() {
        if (auto d = app->getPreviousVHScreen("VHDialogInfo")) press(d->childByName("box"));
        runFrames(1);
    }
    void key(int32_t code) {
        Event e(EventType::KeyDown);
        e.keyCode = code;
        stage->dispatchEvent(e);
    }
    size_t count(const std::string& line) const {
        return static_cast<size_t>(std::count(log->begin(), log->end(), line));
    }

    std::shared_ptr<VHLogin> login;
};

}  // namespace vh::test

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "e2e/support/E2eTest.h"

namespace vh::e2e {
namespace {

using namespace std::chrono_literals;

// The login form of a 1000 x 750 window, whose stage is the whole 500 x 375
// design: the form sits 31.25 units under its place on the shortest stage.
constexpr double kFormTop = 156.25;
constexpr DesignBox kUserField{200, kFormTop + 4, 196, 24};
constexpr DesignBox kPasswordField{200, kFormTop + 34, 196, 24};
constexpr DesignBox kForm{92, kFormTop - 8, 316, 142};
constexpr DesignBox kStatusLine{0, 351, 500, 22};
// Where a stock dialog shows, centred on the stage, clear of the form's
// fields; a click in it closes an information box.
constexpr DesignBox kDialogMiddle{90, 176, 320, 24};
// The character list's first two slots.
constexpr DesignBox kFirstSlot{50, 170, 120, 80};
constexpr DesignBox kSecondSlot{190, 170, 120, 80};

double centreX(DesignBox b) {
    return b.x + b.width / 2;
}
double centreY(DesignBox b) {
    return b.y + b.height / 2;
}

class AccountFlow : public E2eTest {
  protected:
    // Starts the client and waits until its login form has faded in.
    ClientRun& openLogin(const Standin& standin) {
        auto& client = startClient(standin.mapUrl());
        EXPECT_TRUE(display().waitForPicture(client.window, 30s)) << "the window stayed blank";
        // The splash first, then the form fading in over the backdrop.
        EXPECT_TRUE(waitForStill(client, kForm, 800ms, 40s)) << "the login never settled";
        step("login");
        return client;
    }

    void typeInto(const ClientRun& client, DesignBox field, const std::string& text) {
        clickDesign(client, centreX(field), centreY(field));
        display().type(text);
    }

    void logIn(const ClientRun& client, const std::string& user, const std::string& password) {
        typeInto(client, kUserField, user);
        typeInto(client, kPasswordField, password);
        display().key("Return");
    }
};

// A wrong password is refused with the server's reason in a box and on the
// status line, and nothing past the login is asked; the right one, typed
// over it, opens the character list.
TEST_F(AccountFlow, AWrongPasswordIsRefusedAndTheRightOneOpensTheList) {
    auto& standin = startStandin();
    ASSERT_TRUE(standin.ok());
    auto& client = openLogin(standin);
    logIn(client, "demo@vorhast.test", "wrongpass");
    ASSERT_TRUE(standin.waitForJournal(
        "account 1 exec,login,DEMO1,NONE,\"user=demo@vorhast.test&pass=wrongpass\""));
    // The box with the reason over the form, and the reason on the status
    // line in place of the prompt.
    const Screenshot typed = shot();
    EXPECT_TRUE(waitForChange(client, typed, kDialogMiddle, 0.2)) << "no box showed the refusal";
    EXPECT_TRUE(waitForStill(client, kStatusLine));
    step("refused");
    const Screenshot refused = shot();
    EXPECT_GT(changedShare(client, typed, refused, kStatusLine), 0.01);
    // The box goes at a click; the form stays with what was typed.
    clickDesign(client, centreX(kDialogMiddle), centreY(kDialogMiddle));
    EXPECT_TRUE(waitForChange(client, refused, kDialogMiddle, 0.2)) << "the box stayed";
    EXPECT_TRUE(waitForStill(client, kForm));
    EXPECT_LT(changedShare(client, typed, shot(), kUserField), 0.02);
    for (const auto& line : standin.journal()) {
        EXPECT_EQ(line.find("player.getuserplayers"), std::string::npos) << line;
    }

    clickDesign(client, centreX(kPasswordField), centreY(kPasswordField));
    // The click puts the caret where it lands, inside the centred text.
    display().key("End");
    for (int i = 0; i < 12; ++i) display().key("BackSpace");
    display().type("demo1234");
    display().key("Return");
    EXPECT_TRUE(standin.waitForJournal(
        "account 2 exec,login,DEMO2,NONE,\"user=demo@vorhast.test&pass=demo1234\""));
    EXPECT_TRUE(standin.waitForJournal("account 2 exec,player.getuserplayers,DEMO2"));
    // The list in place of the form, its first slot filled with the demo
    // character.
    EXPECT_TRUE(waitForChange(client, typed, kFirstSlot, 0.3)) << "no character list";
    EXPECT_TRUE(waitForStill(client, kSecondSlot));
    step("character list");
}

}  // namespace
}  // namespace vh::e2e

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

using namespace std::chrono_literals;

class AccountFlow : public AccountScreens {};

// A wrong password is refused with the server's reason in a box and on the
// status line, and nothing past the login is asked; the right one, typed
// over it, opens the character list.
TEST_F(AccountFlow, AWrongPasswordIsRefusedAndTheRightOneOpensTheList) {
    auto& standin = startStandin();
    ASSERT_TRUE(standin.ok());
    auto& client = openLogin(standin);
    // The form as it opened, before anything was asked: the refusal may be
    // on screen by the time the journal is read, on a slow build.
    const Screenshot prompt = shot();
    typeInto(client, kUserField, "demo@vorhast.test");
    typeInto(client, kPasswordField, "wrongpass");
    EXPECT_TRUE(waitForStill(client, kForm));
    const Screenshot typed = shot();
    display().key("Return");
    ASSERT_TRUE(standin.waitForJournal(
        "account 1 exec,login,DEMO1,NONE,\"user=demo@vorhast.test&pass=wrongpass\""));
    // The box with the reason over the form, and the reason on the status
    // line in place of the prompt.
    EXPECT_TRUE(waitForChange(client, prompt, kDialogMiddle, 0.2)) << "no box showed the refusal";
    EXPECT_TRUE(waitForStill(client, kStatusLine));
    step("refused");
    const Screenshot refused = shot();
    EXPECT_GT(changedShare(client, prompt, refused, kStatusLine), 0.01);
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

// The demo character enters the world: the world server, and it alone,
// hears the world login, and the hub shows.
TEST_F(AccountFlow, TheDemoCharacterEntersTheWorld) {
    auto& standin = startStandin();
    ASSERT_TRUE(standin.ok());
    auto& client = openLogin(standin);
    openList(standin, client, "demo@vorhast.test", "demo1234");
    enterWorld(standin, client, kFirstSlot, "Wren");
    // Only the world server hears the world login.
    for (const auto& line : standin.journal()) {
        if (line.find("exec,rlogin,") != std::string::npos) {
            EXPECT_TRUE(line.starts_with("world ")) << line;
        }
    }
    EXPECT_TRUE(standin.waitForJournal("world 1 exec,player.getplayerliveevents,"));
}

// An address the servers do not know is offered a registration; the
// password typed again creates the account, which then logs in by itself
// and finds no character.
TEST_F(AccountFlow, ANewAddressRegistersAndLogsIn) {
    auto& standin = startStandin();
    ASSERT_TRUE(standin.ok());
    auto& client = openLogin(standin);
    const Screenshot form = shot();
    logIn(client, "wanderer@vorhast.test", "northwind7");
    EXPECT_TRUE(standin.waitForJournal(
        "account 1 exec,login,DEMO1,NONE,\"user=wanderer@vorhast.test&pass=northwind7\""));
    EXPECT_TRUE(waitForChange(client, form, kRegistration, 0.3)) << "no registration";
    EXPECT_TRUE(waitForStill(client, kRegistration));
    step("registration");
    typeInto(client, kRetypedPassword, "northwind7");
    clickDesign(client, centreX(kRegistrationSubmit), centreY(kRegistrationSubmit));
    EXPECT_TRUE(
        standin.waitForJournal("exec,createuser,DEMO1,NONE,\"nick=wanderer@vorhast.test&"
                               "pass=northwind7&email=wanderer@vorhast.test&"));
    // The login again, as the new account, and its empty list.
    EXPECT_TRUE(standin.waitForJournal(
        "exec,login,DEMO2,NONE,\"user=wanderer@vorhast.test&pass=northwind7\""));
    EXPECT_TRUE(standin.waitForJournal("account 2 exec,player.getuserplayers,DEMO2"));
    EXPECT_TRUE(waitForChange(client, form, kFirstSlot, 0.3)) << "no character list";
    EXPECT_TRUE(waitForStill(client, kSecondSlot));
    step("the new account's list");
}

// A character made in the list's empty slot, after the demo account's two,
// is asked of the account server with the chosen profession, shows in the
// list that reloads, and enters the world under its own name.
TEST_F(AccountFlow, ANewCharacterIsCreatedAndEntersTheWorld) {
    auto& standin = startStandin();
    ASSERT_TRUE(standin.ok());
    auto& client = openLogin(standin);
    openList(standin, client, "demo@vorhast.test", "demo1234");
    const Screenshot list = shot();
    clickDesign(client, centreX(kThirdSlot), centreY(kThirdSlot));
    EXPECT_TRUE(waitForChange(client, list, kCreation, 0.3)) << "no creation dialog";
    EXPECT_TRUE(waitForStill(client, kCreation));
    step("creation");
    typeInto(client, kCharacterName, "Ashe");
    step("named");
    clickDesign(client, centreX(kCreationSubmit), centreY(kCreationSubmit));
    EXPECT_TRUE(standin.waitForJournal(
        "account 1 exec,player.rcreateplayer,DEMO1,NONE,\"nick=Ashe&profession=PRF-WARLORD&"));
    // The list asks again and fills the third slot.
    EXPECT_TRUE(waitForChange(client, list, kThirdSlot, 0.2));
    EXPECT_TRUE(waitForStill(client, kThirdSlot));
    step("list with the new character");
    int lists = 0;
    for (const auto& line : standin.journal()) {
        if (line.find("exec,player.getuserplayers,") != std::string::npos) ++lists;
    }
    EXPECT_EQ(lists, 2);
    enterWorld(standin, client, kThirdSlot, "Ashe");
}

}  // namespace
}  // namespace vh::e2e

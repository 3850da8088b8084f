#include <chrono>
#include <string>

#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

using namespace std::chrono_literals;

// One name for each build of this file: the keyring's and the sandbox's.
#if VH_E2E_WITH_KEYRING
#define VH_REMEMBER_FLOW RememberedWithAKeyring
#else
#define VH_REMEMBER_FLOW RememberedWithoutAKeyring
#endif

class VH_REMEMBER_FLOW : public AccountScreens {};

// With "Remember me" ticked, as it starts, a login that went through is
// there again when the client starts anew in the same home: the address
// from the preferences, the password from the keyring. Without a keyring
// (the e2e sandbox has no session bus) only the address comes back.
TEST_F(VH_REMEMBER_FLOW, ALoginIsRememberedAcrossARestart) {
    auto& standin = startStandin();
    ASSERT_TRUE(standin.ok());
    auto& first = openLogin(standin);
    const Screenshot empty = shot();
    typeInto(first, kUserField, "demo@vorhast.test");
    typeInto(first, kPasswordField, "demo1234");
    // Away from the password, so no caret shows in it.
    clickDesign(first, centreX(kUserField) + 90, centreY(kUserField));
    const Screenshot typed = shot();
    display().key("Return");
    ASSERT_TRUE(standin.waitForJournal("exec,player.getuserplayers,"));
    EXPECT_TRUE(waitForChange(first, typed, kSecondSlot, 0.3)) << "no character list";
    const auto exit = first.process->stop();
    EXPECT_TRUE(exit.clean());

    auto& second = openLogin(standin);
    EXPECT_LT(changedShare(second, typed, shot(), kUserField), 0.02) << "the address was lost";
#if VH_E2E_WITH_KEYRING
    EXPECT_TRUE(waitForChange(second, empty, kPasswordField, 0.01)) << "no password came back";
    EXPECT_LT(changedShare(second, typed, shot(), kPasswordField), 0.02);
    step("remembered");
    // Enter sends what the form holds: the password the keyring kept.
    display().key("Return");
    EXPECT_TRUE(standin.waitForJournal(
        "account 2 exec,login,DEMO2,NONE,\"user=demo@vorhast.test&pass=demo1234\""));
#else
    EXPECT_LT(changedShare(second, empty, shot(), kPasswordField), 0.01)
        << "a password came back with no keyring";
    step("remembered");
#endif
}

}  // namespace
}  // namespace vh::e2e

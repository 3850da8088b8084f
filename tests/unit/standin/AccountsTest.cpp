/*
 * Drives the account rules as a client would, through answer() with a rule and a parameter string,
 * and compares whole reply messages. An Accounts object remembers who logged in last, the accounts
 * and characters it holds and whether a reset code is pending, so the order of calls decides the
 * replies. Each test begins from a fresh demo() and changes it step by step.
 */
#include "standin/Accounts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/Scenario.h"

namespace vh::standin {
namespace {

// Two accounts with one character each give the tests a nick that is already taken and a character
// that belongs to someone else.
Accounts demo() {
    return Accounts({{"demo@x.test", "pw1", {{"Wren", "PRF-WIZARD"}}},
                     {"other@x.test", "pw2", {{"Bo", "PRF-ALCHEMIST"}}}});
}

// A session walks through the account screens in order; each step's reply
// depends on what the steps before it left behind.
TEST(Accounts, KeepTheStateOfASessionFromStepToStep) {
    struct Step {
        const char* rule;
        const char* params;
        std::string reply;
    };
    auto refused = [](const char* rule, const char* error) {
        return answerMessage(rule, std::string("rc=false&error=") + error + "&");
    };
    auto ok = [](const char* rule, const std::string& more = "") {
        return answerMessage(rule, "rc=true&" + more);
    };
    const std::vector<Step> steps = {
        {"login", "user=new@x.test&pass=secret", refused("login", "ERROR_USER_DOESNOT_EXISTS")},
        {"createuser", "nick=new@x.test&pass=secret&email=new@x.test&locale=en&platform=pc",
         ok("createuser")},
        {"createuser", "nick=new@x.test&pass=other&email=new@x.test&locale=en&platform=pc",
         refused("createuser", "ERROR_OBJECT_ALREADY_EXISTS")},
        {"login", "user=new@x.test&pass=wrong", refused("login", "ERROR_LOGIN_AUTHFAILED")},
        {"login", "user=new@x.test&pass=secret", ok("login", "user=new@x.test&")},
        {"user.setuserlocale", "locale=es", ok("user.setuserlocale")},
        {"player.getuserplayers", "", collectionMessage("player.getuserplayers", 0, {})},
        {"player.rcreateplayer", "nick=Wren&profession=PRF-WARLORD&city=CITY-VORHAST",
         refused("player.rcreateplayer", "ERROR_OBJECT_ALREADY_EXISTS")},
        {"player.rcreateplayer", "nick=Ash&profession=PRF-WARLORD&city=CITY-VORHAST",
         ok("player.rcreateplayer")},
        {"player.rcreateplayer", "nick=Elm&profession=PRF-WIZARD&city=CITY-VORHAST",
         ok("player.rcreateplayer")},
        {"player.getuserplayers", "",
         collectionMessage("player.getuserplayers", 2,
                           {{"1", "Ash", "", "", "", "", "", "PRF-WARLORD"},
                            {"2", "Elm", "", "", "", "", "", "PRF-WIZARD"}})},
        {"player.rdeleteplayer", "nick=Ash", ok("player.rdeleteplayer")},
        {"player.rdeleteplayer", "nick=Ash",
         refused("player.rdeleteplayer", "ERROR_OBJECT_NOT_EXISTS")},
        // The world login checks the account again and the character is its own.
        {"rlogin", "fetchmatch=1&isvhmode=1&islight=1&nick=Elm&user=new@x.test&pass=bad",
         refused("rlogin", "ERROR_LOGIN_AUTHFAILED")},
        {"rlogin", "fetchmatch=1&isvhmode=1&islight=1&nick=Wren&user=new@x.test&pass=secret",
         refused("rlogin", "ERROR_PLAYER_DOESNOT_EXISTS")},
        {"rlogin", "fetchmatch=1&isvhmode=1&islight=1&nick=Elm&user=new@x.test&pass=secret",
         ok("rlogin", "profession=PRF-WIZARD&")},
        {"player.getplayerliveevents", "hasattacks=1", ok("player.getplayerliveevents")},
    };
    // One object serves the whole table; a fresh one per step would lose the account made by
    // createuser.
    Accounts accounts = demo();
    for (const auto& step : steps) {
        auto reply = accounts.answer(step.rule, step.params);
        // Stops at the first unanswered rule, as the reply is dereferenced next and the later
        // steps build on this one.
        ASSERT_TRUE(reply) << step.rule;
        EXPECT_EQ(*reply, step.reply) << step.rule << " " << step.params;
    }
    EXPECT_FALSE(accounts.answer("duel.start", "")) << "a rule it does not keep is not answered";
}

TEST(Accounts, RecoverAPasswordWithTheCodeTheyMailed) {
    Accounts accounts = demo();
    const std::string rule = "user.resetpasswithcode";
    auto reset = [&](const std::string& email, const std::string& code) {
        return *accounts.answer(rule,
                                "newpass=fresh&code=" + code + "&email=" + email + "&locale=en");
    };
    auto refusedWith = [&](const char* error) {
        return answerMessage(rule, std::string("rc=false&error=") + error + "&");
    };
    // The right code is refused while none has been generated for the account, so knowing the
    // constant is not enough.
    EXPECT_EQ(reset("demo@x.test", std::string(Accounts::kResetCode)),
              refusedWith("PASS_CODE_NOT_INITIALIZED"));
    EXPECT_EQ(*accounts.answer("user.generateresetcode", "email=nobody@x.test&locale=en"),
              answerMessage("user.generateresetcode", "rc=false&error=ERROR_OBJECT_NOT_EXISTS&"));
    EXPECT_EQ(*accounts.answer("user.sendpasswordtoemail", "email=demo@x.test&locale=en"),
              answerMessage("user.sendpasswordtoemail", "rc=true&"));
    EXPECT_EQ(*accounts.answer("user.generateresetcode", "email=demo@x.test&locale=en"),
              answerMessage("user.generateresetcode", "rc=true&"));
    // A wrong code leaves the pending one in place: the correct code still works two calls later.
    EXPECT_EQ(reset("demo@x.test", "654321"), refusedWith("PASS_CODE_NO_MATCH"));
    EXPECT_EQ(reset("nobody@x.test", std::string(Accounts::kResetCode)),
              refusedWith("ERROR_OBJECT_NOT_EXISTS"));
    EXPECT_EQ(reset("demo@x.test", std::string(Accounts::kResetCode)),
              answerMessage(rule, "rc=true&"));
    // The reset replaces the password, so pw1 stops working and fresh takes over.
    EXPECT_EQ(*accounts.answer("login", "user=demo@x.test&pass=pw1"),
              answerMessage("login", "rc=false&error=ERROR_LOGIN_AUTHFAILED&"));
    EXPECT_EQ(*accounts.answer("login", "user=demo@x.test&pass=fresh"),
              answerMessage("login", "rc=true&user=demo@x.test&"));
    EXPECT_EQ(reset("demo@x.test", std::string(Accounts::kResetCode)),
              refusedWith("PASS_CODE_NOT_INITIALIZED"))
        << "a code is used once";
}

TEST(Accounts, CharactersBelongToTheLastAccountThatLoggedIn) {
    Accounts accounts = demo();
    EXPECT_EQ(*accounts.answer("player.getuserplayers", ""),
              collectionMessage("player.getuserplayers", 0, {}))
        << "no login, no characters";
    EXPECT_EQ(*accounts.answer("player.rcreateplayer", "nick=Ash&profession=PRF-WIZARD"),
              answerMessage("player.rcreateplayer", "rc=false&error=ERROR_LOGIN_AUTHFAILED&"));
    // Moves the session from nobody to Bo's account. The reply is not checked here, but the list
    // further down would lack Bo if the login had failed.
    accounts.answer("login", "user=other@x.test&pass=pw2");
    EXPECT_EQ(*accounts.answer("player.rdeleteplayer", "nick=Wren"),
              answerMessage("player.rdeleteplayer", "rc=false&error=ERROR_OBJECT_NOT_EXISTS&"))
        << "another account's character is not deleted";
    EXPECT_EQ(*accounts.answer("player.getuserplayers", ""),
              collectionMessage("player.getuserplayers", 1,
                                {{"1", "Bo", "", "", "", "", "", "PRF-ALCHEMIST"}}));
    EXPECT_EQ(accounts.snapshot()[0].characters.size(), 1u);
}

}  // namespace
}  // namespace vh::standin

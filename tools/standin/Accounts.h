#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vh::standin {

// A character as the account server lists it.
struct Character {
    std::string nick;
    std::string profession;
};

// An account the stand-in starts with or was asked to create.
struct Account {
    std::string email;
    std::string password;
    std::vector<Character> characters;
};

// The bookkeeping a believable session needs behind the account and world
// servers: accounts with their passwords and characters, who logged in, and
// the reset code of a password recovery. It answers the requests of the
// account screens and of the world login from that state and nothing else;
// it judges no name, counts no slot and plays no game. Both servers share
// one, each from its own thread, so every call takes its lock.
class Accounts {
  public:
    // The code a password recovery "mails"; written in the journal too.
    static constexpr std::string_view kResetCode = "123456";

    explicit Accounts(std::vector<Account> start = {});

    // The reply to a request of one of the rules it keeps, or nothing for a
    // rule it does not keep. `params` is the request's parameter text.
    std::optional<std::string> answer(std::string_view rule, std::string_view params);

    std::vector<Account> snapshot() const;

  private:
    std::string login(const std::map<std::string, std::string, std::less<>>& p);
    std::string createUser(const std::map<std::string, std::string, std::less<>>& p);
    std::string resetWithCode(const std::map<std::string, std::string, std::less<>>& p);
    std::string listCharacters();
    std::string createCharacter(const std::map<std::string, std::string, std::less<>>& p);
    std::string deleteCharacter(const std::map<std::string, std::string, std::less<>>& p);
    std::string worldLogin(const std::map<std::string, std::string, std::less<>>& p);
    Account* find(std::string_view email);

    mutable std::mutex mutex_;
    std::vector<Account> accounts_;
    // The account of the last login. One client at a time uses a stand-in,
    // and a deletion may travel on an account connection that was opened
    // again without a login, so the login is not tied to its connection.
    std::string current_;
    // E-mail address to its reset code, once one was asked for.
    std::map<std::string, std::string, std::less<>> resetCodes_;
};

// The pairs of a parameter text "k1=v1&k2=v2"; a pair without "=" has an
// empty value.
std::map<std::string, std::string, std::less<>> paramsOf(std::string_view text);

}  // namespace vh::standin

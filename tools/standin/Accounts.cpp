/*
 * Answers the account and world requests from one list of accounts held in memory. A request
 * enters through answer, which splits its parameter text into pairs, takes the lock and hands the
 * pairs to the method for its rule; the result is a reply with rc=true, one with rc=false and an
 * error name, or nothing for a rule not handled here. The login rule stores the account's address
 * in current_, and the character list, creation and deletion work on that account, so a login has
 * to come before them. The world login names its own account and leaves current_ alone.
 */
#include "standin/Accounts.h"

#include <algorithm>

#include "standin/Scenario.h"

namespace vh::standin {

namespace {

using Params = std::map<std::string, std::string, std::less<>>;

// An absent parameter reads the same as an empty one, so the callers cannot tell the two apart.
std::string value(const Params& p, std::string_view key) {
    auto it = p.find(key);
    return it == p.end() ? std::string() : it->second;
}

std::string refused(std::string_view rule, std::string_view error) {
    return answerMessage(rule, "rc=false&error=" + std::string(error) + "&");
}

std::string accepted(std::string_view rule, std::string_view more = {}) {
    return answerMessage(rule, "rc=true&" + std::string(more));
}

}  // namespace

// Cuts at each & and then at the first = of the pair, skipping empty pairs: "a=1&&b&c=x=y" gives a
// as 1, b as empty and c as x=y. A repeated key keeps its last value, and nothing is
// percent-decoded.
Params paramsOf(std::string_view text) {
    Params params;
    while (true) {
        size_t amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            params[std::string(pair.substr(0, eq))] =
                eq == std::string_view::npos ? "" : std::string(pair.substr(eq + 1));
        }
        if (amp == std::string_view::npos) return params;
        text.remove_prefix(amp + 1);
    }
}

Accounts::Accounts(std::vector<Account> start) : accounts_(std::move(start)) {}

std::vector<Account> Accounts::snapshot() const {
    std::lock_guard lock(mutex_);
    return accounts_;
}

// The pointer leads into accounts_, so it holds only under the lock and until an account is added,
// which may move them all.
Account* Accounts::find(std::string_view email) {
    auto it = std::find_if(accounts_.begin(), accounts_.end(),
                           [&](const Account& a) { return a.email == email; });
    return it == accounts_.end() ? nullptr : &*it;
}

std::optional<std::string> Accounts::answer(std::string_view rule, std::string_view params) {
    const Params p = paramsOf(params);
    // Held until the reply is built. The private methods rely on it and must not lock again or
    // call snapshot, since a std::mutex cannot be taken twice by one thread.
    std::lock_guard lock(mutex_);
    if (rule == "login") return login(p);
    if (rule == "createuser") return createUser(p);
    if (rule == "user.setuserlocale") return accepted(rule);
    if (rule == "user.generateresetcode" || rule == "user.sendpasswordtoemail") {
        const std::string email = value(p, "email");
        if (!find(email)) return refused(rule, "ERROR_OBJECT_NOT_EXISTS");
        if (rule == "user.generateresetcode") resetCodes_[email] = std::string(kResetCode);
        return accepted(rule);
    }
    if (rule == "user.resetpasswithcode") return resetWithCode(p);
    if (rule == "player.getuserplayers") return listCharacters();
    if (rule == "player.rcreateplayer") return createCharacter(p);
    if (rule == "player.rdeleteplayer") return deleteCharacter(p);
    if (rule == "rlogin") return worldLogin(p);
    if (rule == "player.getplayerliveevents") return accepted(rule);
    return std::nullopt;
}

std::string Accounts::login(const Params& p) {
    const Account* account = find(value(p, "user"));
    if (!account) return refused("login", "ERROR_USER_DOESNOT_EXISTS");
    if (account->password != value(p, "pass")) return refused("login", "ERROR_LOGIN_AUTHFAILED");
    current_ = account->email;
    return accepted("login", "user=" + account->email + "&");
}

// The new account starts without characters and is not logged in: current_ keeps its earlier value
// until a login succeeds.
std::string Accounts::createUser(const Params& p) {
    const std::string email = value(p, "email");
    if (find(email)) return refused("createuser", "ERROR_OBJECT_ALREADY_EXISTS");
    accounts_.push_back({email, value(p, "pass"), {}});
    return accepted("createuser");
}

std::string Accounts::resetWithCode(const Params& p) {
    const std::string rule = "user.resetpasswithcode";
    Account* account = find(value(p, "email"));
    if (!account) return refused(rule, "ERROR_OBJECT_NOT_EXISTS");
    auto code = resetCodes_.find(account->email);
    if (code == resetCodes_.end()) return refused(rule, "PASS_CODE_NOT_INITIALIZED");
    if (code->second != value(p, "code")) return refused(rule, "PASS_CODE_NO_MATCH");
    account->password = value(p, "newpass");
    // A code works once: after a change another must be asked for, while a wrong code leaves the
    // stored one in place for a new try.
    resetCodes_.erase(code);
    return accepted(rule);
}

std::string Accounts::listCharacters() {
    std::vector<std::vector<std::string>> rows;
    if (const Account* account = find(current_)) {
        // The list reads the nick from column 1 and the profession from
        // column 7; the others are left empty.
        for (const Character& c : account->characters) {
            // Rows number from 1 because the size is read before the row is added.
            rows.push_back(
                {std::to_string(rows.size() + 1), c.nick, "", "", "", "", "", c.profession});
        }
    }
    return collectionMessage("player.getuserplayers", static_cast<int>(rows.size()), rows);
}

std::string Accounts::createCharacter(const Params& p) {
    const std::string rule = "player.rcreateplayer";
    Account* account = find(current_);
    if (!account) return refused(rule, "ERROR_LOGIN_AUTHFAILED");
    const std::string nick = value(p, "nick");
    // A nick must be unique across all accounts, not just within the current one.
    const bool taken = std::any_of(accounts_.begin(), accounts_.end(), [&](const Account& a) {
        return std::any_of(a.characters.begin(), a.characters.end(),
                           [&](const Character& c) { return c.nick == nick; });
    });
    if (taken) return refused(rule, "ERROR_OBJECT_ALREADY_EXISTS");
    account->characters.push_back({nick, value(p, "profession")});
    return accepted(rule);
}

std::string Accounts::deleteCharacter(const Params& p) {
    const std::string rule = "player.rdeleteplayer";
    Account* account = find(current_);
    if (!account) return refused(rule, "ERROR_LOGIN_AUTHFAILED");
    const std::string nick = value(p, "nick");
    if (std::erase_if(account->characters, [&](const Character& c) { return c.nick == nick; }) ==
        0) {
        return refused(rule, "ERROR_OBJECT_NOT_EXISTS");
    }
    return accepted(rule);
}

std::string Accounts::worldLogin(const Params& p) {
    const Account* account = find(value(p, "user"));
    if (!account || account->password != value(p, "pass")) {
        return refused("rlogin", "ERROR_LOGIN_AUTHFAILED");
    }
    const std::string nick = value(p, "nick");
    auto it = std::find_if(account->characters.begin(), account->characters.end(),
                           [&](const Character& c) { return c.nick == nick; });
    if (it == account->characters.end()) return refused("rlogin", "ERROR_PLAYER_DOESNOT_EXISTS");
    return accepted("rlogin", "profession=" + it->profession + "&");
}

}  // namespace vh::standin

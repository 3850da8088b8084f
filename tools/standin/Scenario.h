#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/Accounts.h"

namespace vh::standin {

// One thing the stand-in server does for a client, in order.
struct Action {
    enum class Kind {
        Send,   // bytes written as they are (a message already ends in "@#@")
        Delay,  // wait before the following actions
        Split,  // the next Send goes out in pieces of `amount` bytes, one write each
        Close,  // close the connection
    };
    Kind kind = Kind::Send;
    std::string bytes;
    int64_t amount = 0;
};

// When a rule applies: its request rule, and parameters that must be present
// (with an exact value when one is given).
struct Rule {
    std::string rule;
    std::map<std::string, std::optional<std::string>> params;
    // Used up after this many matches; 0 for no limit.
    int times = 0;
    // The character whose world login the block waits for (an `as` section);
    // empty for every connection.
    std::string character;
    std::vector<Action> actions;
};

// The actions run when a connection opens, after the session id; for every
// connection or only for the n-th (from 1).
struct ConnectStep {
    int connection = 0;  // 0: every connection
    // The connection gets no session id (a server that fails before it).
    bool silent = false;
    std::vector<Action> actions;
};

// A duel the stand-in's duel director plays against the player: its
// scripted opponent, both seats' cards and how the opponent plays.
struct DuelScript {
    std::string opponent;
    int level = 1;
    std::string profession;
    // Parameters the request that opens the duel (its creation or a join)
    // must hold for this script to play it; none for any duel.
    std::map<std::string, std::string> conditions;
    // The character whose duels it plays (an `as` section); empty for all.
    std::string character;
    // The cards in the order each seat draws them.
    std::vector<std::string> opponentDeck;
    std::vector<std::string> playerDeck;
    int hand = 5;          // cards the player starts with
    int opponentHand = 5;  // and the opponent
    int life = 20;         // each seat's life at the start
    int turnSeconds = 60;  // the time a turn is given
    int paceMs = 600;      // between the opponent's moves, so each one can be followed
    // A trainer brings its creatures out without paying for them and gives
    // up once it has no card left to play.
    bool trainer = false;
};

// What the stand-in server answers, read from a scenario text. The format is
// described in tools/standin/SCENARIOS.md.
struct Scenario {
    // The session id sent first on every connection; "{n}" becomes the
    // connection's number (from 1).
    std::string session = "SID{n}";
    std::vector<ConnectStep> onConnect;
    std::vector<Rule> rules;
    // Whether the servers keep accounts and answer the account and world
    // login rules from them when no block matches; the accounts it starts
    // with.
    bool keepsAccounts = false;
    std::vector<Account> accounts;
    // The duels the world server's duel director plays, in the order they
    // are tried.
    std::vector<DuelScript> duels;

    // What the rows of a scenario's collections and its generated events
    // may weigh in all, each column or event counting its text and its
    // string: "rows" and "events" multiply a line by its count, so a count
    // alone could ask for any amount of memory. The
    // largest scenario's ten thousand rows weigh about 7 MiB.
    static constexpr size_t kRowWeightLimit = size_t{32} << 20;

    // Parses a scenario text; on a malformed line gives nothing and the
    // reason with its line number in `error`. `rowWeightLimit` lets a caller
    // that parses many texts (the fuzzer) refuse large collections sooner.
    static std::optional<Scenario> parse(std::string_view text, std::string* error = nullptr,
                                         size_t rowWeightLimit = kRowWeightLimit);
    static std::optional<Scenario> load(const std::string& path, std::string* error = nullptr);

    std::string sessionFor(int connection) const;

    // The first block that answers a request of that rule and parameter
    // text on a connection where `character` logged in to the world (empty
    // before a world login), counting its use in `uses` (one count per
    // block); none when no block matches or the matching ones are used up.
    const Rule* ruleFor(std::string_view rule, std::string_view params, std::vector<int>& uses,
                        std::string_view character = {}) const;
};

// The three wire forms, for scenarios and tests that build replies in code.
// Each ends with the message separator "@#@".
std::string answerMessage(std::string_view rule, std::string_view params);
std::string eventMessage(std::string_view rule, std::string_view params);
std::string collectionMessage(std::string_view rule, int total,
                              const std::vector<std::vector<std::string>>& rows);

// Undoes the escapes of a scenario's raw bytes: \0 \n \r \t \\ and \xHH.
std::optional<std::string> unescapeBytes(std::string_view text);

}  // namespace vh::standin

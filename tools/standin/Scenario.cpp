/*
 * Turns a line-based scenario text into the actions, rules, accounts and duels of a Scenario, and
 * picks the rule that answers a request. load reads a file and passes its text to parse, which
 * goes through the lines once: a line's first word decides what it does, and a few locals remember
 * the block that later lines add to. Replies become finished wire bytes while parsing, so ruleFor
 * only has to match and count. Those counts live in a vector the caller owns, so matching leaves
 * the Scenario itself unchanged.
 */
#include "standin/Scenario.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

namespace vh::standin {

namespace {

// Counts a string object for each column besides its text, so empty columns weigh something too:
// "ab", "" and "c" weigh 3 + 3 * sizeof(std::string).
size_t weightOf(const std::vector<std::string>& columns) {
    size_t weight = 0;
    for (const auto& c : columns) weight += c.size() + sizeof(std::string);
    return weight;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // getline leaves the '\r' of a CRLF line end in place; dropping it here makes such a file
    // parse like one with plain LF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits off the first blank-separated word.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    // `rest` is left trimmed, so callers can use rest.empty() to see whether another word follows.
    // With nothing left the word comes back empty, which they take as a missing argument.
    rest = end == std::string_view::npos ? std::string_view() : trim(rest.substr(end));
    return word;
}

// The whole text has to be one decimal number of zero or more. "12x" stops from_chars before the
// end, "" and "+5" are invalid to it, and a number beyond int64_t sets `ec`, so all of these give
// nullopt.
std::optional<int64_t> toNumber(std::string_view text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// A number kept in an int (a connection, a count, a total): one beyond its
// range is refused rather than wrapped into another value.
std::optional<int> toInt(std::string_view text) {
    auto n = toNumber(text);
    if (!n || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*n);
}

std::vector<std::string> splitColumns(std::string_view text) {
    std::vector<std::string> columns;
    // An empty text has no columns, but empty parts around commas are kept: "a,,b" gives three
    // columns and "a," gives two.
    if (text.empty()) return columns;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        columns.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) return columns;
        start = comma + 1;
    }
}

// "{i}" in a generated row or event becomes its number from 1.
void number(std::string& text, int i) {
    // Each replacement takes away one '{' and adds only digits, so the search from the front comes
    // to an end. "card{i}-{i}" with 12 becomes "card12-12".
    for (size_t at; (at = text.find("{i}")) != std::string::npos;) {
        text.replace(at, 3, std::to_string(i));
    }
}

// Answers and pushes share this layout and differ only in `head`: "rc", "foo" and "a=1" give
// rc,foo,0,0,"a=1"@#@.
std::string wireForm(std::string_view head, std::string_view rule, std::string_view params) {
    std::string out(head);
    out.append(",").append(rule).append(",0,0,\"").append(params).append("\"@#@");
    return out;
}

}  // namespace

std::string answerMessage(std::string_view rule, std::string_view params) {
    return wireForm("rc", rule, params);
}

std::string eventMessage(std::string_view rule, std::string_view params) {
    return wireForm("exec", rule, params);
}

// "@@@" ends the header and each row, "@#@" the message: rule foo, total 7 and one row of a and b
// give col,foo,0,0,0,0,7@@@0,0,0,0,0,0,"a","b"@@@@#@. The total is written as given and need not
// equal rows.size(), so one page can state the total of all pages.
std::string collectionMessage(std::string_view rule, int total,
                              const std::vector<std::vector<std::string>>& rows) {
    std::string out = "col,";
    out.append(rule).append(",0,0,0,0,").append(std::to_string(total)).append("@@@");
    for (const auto& row : rows) {
        out.append("0,0,0,0,0,0");
        for (const auto& column : row) out.append(",\"").append(column).append("\"");
        out.append("@@@");
    }
    out.append("@#@");
    return out;
}

// One bad escape fails the whole text: a backslash at the very end, an unknown letter, or \x
// without two hex digits gives nullopt, not the part decoded so far.
std::optional<std::string> unescapeBytes(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '0':
                out.push_back('\0');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case 'x': {
                // `i` is on the 'x', so both digits exist only if i + 2 is a valid index. In
                // "\x41" i is 1 and the size 4, so the check passes and the byte 0x41 comes out.
                if (i + 2 >= text.size()) return std::nullopt;
                unsigned value = 0;
                auto first = text.data() + i + 1;
                auto [end, ec] = std::from_chars(first, first + 2, value, 16);
                // from_chars stops at the first character that is no hex digit, so "\x4g" reads
                // the 4 and is then refused by the check on `end`.
                if (ec != std::errc() || end != first + 2) return std::nullopt;
                out.push_back(static_cast<char>(value));
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Only the first "{n}" is replaced: the default "SID{n}" gives "SID3" for connection 3. An id
// without the mark is the same on every connection.
std::string Scenario::sessionFor(int connection) const {
    std::string id = session;
    size_t at = id.find("{n}");
    if (at != std::string::npos) id.replace(at, 3, std::to_string(connection));
    return id;
}

// `actions`, `collection` and `duel` point into vectors of `scenario`, whose elements may move on
// a push_back. Each pointer is therefore set anew or dropped before it could be used after one; a
// new kind of block has to keep to that. An error on any line gives up everything parsed so far.
std::optional<Scenario> Scenario::parse(std::string_view text, std::string* error,
                                        size_t rowWeightLimit) {
    Scenario scenario;
    std::vector<Action>* actions = nullptr;  // the block being filled
    std::string* collection = nullptr;       // a collection taking rows
    std::vector<std::vector<std::string>> rows;
    std::string collectionRule;
    int collectionTotal = 0;
    std::string section;         // the character of an `as` section, if any
    DuelScript* duel = nullptr;  // a duel taking its settings
    size_t rowWeight = 0;        // of every collection's rows so far
    // The rows become bytes only here, once a line that is no row or the end of the text closes
    // the collection. With none open it does nothing, so it can be called for each such line.
    auto endCollection = [&] {
        if (!collection) return;
        *collection = collectionMessage(collectionRule, collectionTotal, rows);
        collection = nullptr;
        rows.clear();
    };

    int lineNumber = 0;
    std::istringstream in{std::string(text)};
    for (std::string raw; std::getline(in, raw);) {
        ++lineNumber;
        auto fail = [&](const std::string& why) {
            if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        std::string_view rest = trim(raw);
        // Skipped before endCollection is reached, so blank lines and comments may stand between
        // the rows of a collection. A '#' further along a line is part of its text.
        if (rest.empty() || rest.front() == '#') continue;
        std::string_view word = nextWord(rest);

        if (word == "row") {
            if (!collection) return fail("row outside a collection");
            rows.push_back(splitColumns(rest));
            // A single row is not checked against the limit, since it costs the text a line of its
            // own, but it does leave less room for `rows` and `events`.
            rowWeight += weightOf(rows.back());
            continue;
        }
        if (word == "rows") {
            // Many rows of one shape: "{i}" in a column becomes the row's
            // number from 1.
            if (!collection) return fail("rows outside a collection");
            auto count = toInt(nextWord(rest));
            if (!count || *count < 0) return fail("rows needs a count");
            const auto shape = splitColumns(rest);
            // The numbers make a row a few bytes heavier than its shape.
            const size_t perRow =
                weightOf(shape) + 10 * shape.size() + sizeof(std::vector<std::string>);
            // Dividing the room left, rather than multiplying the count, keeps a huge count from
            // overflowing. std::min stops the subtraction from wrapping when single rows have
            // already passed the limit, and perRow is above zero because it includes a vector's
            // size. With 1000 bytes left and 150 per row, 6 rows pass and 7 are refused.
            if (static_cast<size_t>(*count) >
                (rowWeightLimit - std::min(rowWeight, rowWeightLimit)) / perRow)
                return fail("rows past the scenario's limit");
            rowWeight += static_cast<size_t>(*count) * perRow;
            for (int i = 1; i <= *count; ++i) {
                auto columns = shape;
                for (auto& c : columns) number(c, i);
                rows.push_back(std::move(columns));
            }
            continue;
        }
        // Has to run before anything is added to `actions`: `collection` points into that vector's
        // last element, which a push_back could move.
        endCollection();

        // The first word that is no duel setting ends the duel's block and is then handled by the
        // words below. A `deck` line after that is refused.
        if (duel) {
            if (word == "deck" || word == "against") {
                auto& cards = word == "deck" ? duel->opponentDeck : duel->playerDeck;
                // The deck may have been copied from the duel before, so the line replaces it
                // instead of adding to it.
                cards.clear();
                while (!rest.empty()) cards.emplace_back(nextWord(rest));
                if (cards.empty()) return fail(std::string(word) + " needs card codes");
                continue;
            }
            if (word == "hand") {
                // The player's opening hand, then the opponent's if it differs.
                auto own = toInt(nextWord(rest));
                // `hand 5` gives both seats 5 cards, `hand 5 7` gives the opponent 7; a third word
                // stays in `rest` and fails the line.
                auto other = rest.empty() ? own : toInt(nextWord(rest));
                if (!own || !other || !rest.empty()) return fail("hand needs one or two numbers");
                duel->hand = *own;
                duel->opponentHand = *other;
                continue;
            }
            if (word == "life" || word == "turn" || word == "pace") {
                auto n = toInt(rest);
                // Zero is refused for life and turn but allowed for pace, where it sets no pause
                // between moves.
                if (!n || (word != "pace" && *n == 0))
                    return fail(std::string(word) + " needs a number");
                (word == "life"   ? duel->life
                 : word == "turn" ? duel->turnSeconds
                                  : duel->paceMs) = *n;
                continue;
            }
            if (word == "trainer" && rest.empty()) {
                duel->trainer = true;
                continue;
            }
            duel = nullptr;
        }

        if (word == "session") {
            if (rest.empty()) return fail("session needs an id");
            scenario.session = std::string(rest);
        } else if (word == "accounts") {
            // Turns the accounts on even with none to start with. Clearing `actions` here, as
            // other headings do, makes a reply word fail until the next `when` or `connect` opens
            // a block.
            scenario.keepsAccounts = true;
            actions = nullptr;
        } else if (word == "account") {
            std::string_view email = nextWord(rest);
            std::string_view password = nextWord(rest);
            if (email.empty() || password.empty() || !rest.empty())
                return fail("account needs an e-mail address and a password");
            scenario.keepsAccounts = true;
            scenario.accounts.push_back({std::string(email), std::string(password), {}});
            actions = nullptr;
        } else if (word == "character") {
            std::string_view nick = nextWord(rest);
            std::string_view profession = nextWord(rest);
            if (nick.empty() || profession.empty() || !rest.empty())
                return fail("character needs a nick and a profession");
            // A character joins the account declared last, so one has to come before it.
            if (scenario.accounts.empty()) return fail("character before any account");
            scenario.accounts.back().characters.push_back(
                {std::string(nick), std::string(profession)});
            actions = nullptr;
        } else if (word == "connect") {
            // The number and `silent` may come in either order, and the last of several numbers
            // counts. Without a number the step keeps 0 and applies to every connection.
            ConnectStep step;
            while (!rest.empty()) {
                std::string_view word2 = nextWord(rest);
                if (word2 == "silent") {
                    step.silent = true;
                    continue;
                }
                auto n = toInt(word2);
                if (!n || *n == 0) return fail("connect takes a connection number from 1");
                step.connection = *n;
            }
            scenario.onConnect.push_back(std::move(step));
            actions = &scenario.onConnect.back().actions;
        } else if (word == "duel") {
            DuelScript script;
            if (!scenario.duels.empty()) {
                // A script without cards or numbers of its own plays with the
                // one before it: a session's opponents seldom differ in more.
                const DuelScript& before = scenario.duels.back();
                script.opponentDeck = before.opponentDeck;
                script.playerDeck = before.playerDeck;
                script.hand = before.hand;
                script.opponentHand = before.opponentHand;
                script.life = before.life;
                script.turnSeconds = before.turnSeconds;
                script.paceMs = before.paceMs;
            }
            // The names, level, conditions and trainer flag are not carried over from the duel
            // before: they come from this line, the current section or a `trainer` line.
            script.character = section;
            script.opponent = std::string(nextWord(rest));
            auto level = toInt(nextWord(rest));
            script.profession = std::string(nextWord(rest));
            if (script.opponent.empty() || !level || script.profession.empty())
                return fail("duel needs an opponent's nick, level and profession");
            script.level = *level;
            while (!rest.empty()) {
                std::string_view condition = nextWord(rest);
                size_t eq = condition.find('=');
                // The first '=' splits, so "a=b=c" has the key "a" and the value "b=c". "a=" asks
                // for an empty value, while "=b" names no key and is refused.
                if (eq == std::string_view::npos || eq == 0)
                    return fail("a duel's condition is KEY=VALUE");
                script.conditions[std::string(condition.substr(0, eq))] =
                    std::string(condition.substr(eq + 1));
            }
            scenario.duels.push_back(std::move(script));
            duel = &scenario.duels.back();
            actions = nullptr;
        } else if (word == "as") {
            std::string_view nick = nextWord(rest);
            if (nick.empty() || !rest.empty()) return fail("as needs a nick, or * for everyone");
            // Copied into each later `when` and `duel` until the next `as`. The empty string that
            // `*` gives is what ruleFor takes as no restriction.
            section = nick == "*" ? std::string() : std::string(nick);
            actions = nullptr;
        } else if (word == "when") {
            Rule rule;
            rule.character = section;
            rule.rule = std::string(nextWord(rest));
            if (rule.rule.empty()) return fail("when needs a rule");
            while (!rest.empty()) {
                std::string_view condition = nextWord(rest);
                // A bare `times` is a keyword that takes the next word as its count, so it cannot
                // ask for a parameter of that name; "times=3" is an ordinary condition.
                if (condition == "times") {
                    auto n = toInt(nextWord(rest));
                    if (!n || *n == 0) return fail("times needs a count from 1");
                    rule.times = *n;
                    continue;
                }
                size_t eq = condition.find('=');
                if (eq == std::string_view::npos) {
                    // A bare KEY asks only that the parameter is there, whatever its value, unlike
                    // "KEY=", which wants it empty.
                    rule.params[std::string(condition)] = std::nullopt;
                } else {
                    rule.params[std::string(condition.substr(0, eq))] =
                        std::string(condition.substr(eq + 1));
                }
            }
            scenario.rules.push_back(std::move(rule));
            actions = &scenario.rules.back().actions;
        } else {
            if (!actions) {
                // Appended rather than "'" + word: GCC 12 at -O3 misreads the
                // insert at the front of a temporary (-Wrestrict).
                std::string message = "'";
                return fail(message.append(word).append("' before any when or connect"));
            }
            Action action;
            if (word == "answer" || word == "event") {
                std::string_view rule = nextWord(rest);
                if (rule.empty()) return fail(std::string(word) + " needs a rule");
                action.bytes =
                    word == "answer" ? answerMessage(rule, rest) : eventMessage(rule, rest);
            } else if (word == "events") {
                // Many pushes of one shape sent at once, "{i}" in the
                // parameters becoming each one's number from 1; they weigh
                // in with the rows, each its text and a string.
                auto count = toInt(nextWord(rest));
                std::string_view rule = nextWord(rest);
                if (!count || rule.empty()) return fail("events needs a count and a rule");
                const size_t perEvent = eventMessage(rule, rest).size() + 10 + sizeof(std::string);
                if (static_cast<size_t>(*count) >
                    (rowWeightLimit - std::min(rowWeight, rowWeightLimit)) / perEvent)
                    return fail("events past the scenario's limit");
                rowWeight += static_cast<size_t>(*count) * perEvent;
                for (int i = 1; i <= *count; ++i) {
                    std::string params(rest);
                    number(params, i);
                    // All the messages form a single Send, so a `split` before it cuts the joined
                    // bytes, not each message.
                    action.bytes.append(eventMessage(rule, params));
                }
            } else if (word == "collection") {
                std::string_view rule = nextWord(rest);
                // "-1": a later page of a paged answer, which states no total.
                const std::string_view totalWord = nextWord(rest);
                // toInt refuses negative numbers, so "-1" is let through by its text and "-2"
                // still fails.
                auto total = totalWord == "-1" ? std::optional<int>(-1) : toInt(totalWord);
                if (rule.empty() || !total) return fail("collection needs a rule and a total");
                collectionRule = std::string(rule);
                collectionTotal = *total;
                // Pushed while still empty so that `collection` has a place to point to;
                // endCollection fills in the bytes. The `continue` avoids the push at the end of
                // the loop, which would add the action a second time.
                actions->push_back(action);
                collection = &actions->back().bytes;
                continue;
            } else if (word == "raw") {
                auto bytes = unescapeBytes(rest);
                if (!bytes) return fail("bad escape in raw bytes");
                action.bytes = *bytes;
            } else if (word == "zero") {
                // Built with a count, because a string made from the literal "\0" would be empty.
                action.bytes = std::string(1, '\0');
            } else if (word == "delay" || word == "split") {
                auto n = toNumber(rest);
                // A split needs a piece size of at least 1, as 0 stands for no splitting when the
                // server cuts a Send; a delay of 0 is fine.
                if (!n || (word == "split" && *n == 0))
                    return fail(std::string(word) + " needs a number");
                action.kind = word == "delay" ? Action::Kind::Delay : Action::Kind::Split;
                action.amount = *n;
            } else if (word == "close") {
                action.kind = Action::Kind::Close;
            } else {
                return fail("unknown word '" + std::string(word) + "'");
            }
            actions->push_back(std::move(action));
        }
    }
    // Without this a collection whose rows end the text would be left with empty bytes.
    endCollection();
    return scenario;
}

std::optional<Scenario> Scenario::load(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), error);
}

// Blocks are tried in the scenario's order, so a specific block has to stand before a general one.
// A used-up block is passed over and a later one takes its place: with `when foo times 2` and then
// `when foo`, two requests get the first block and the following ones the second.
const Rule* Scenario::ruleFor(std::string_view rule, std::string_view params,
                              std::vector<int>& uses, std::string_view character) const {
    // Lets a caller start with an empty vector; counts already in it are kept.
    uses.resize(rules.size(), 0);
    const auto given = paramsOf(params);
    for (size_t i = 0; i < rules.size(); ++i) {
        const Rule& r = rules[i];
        if (r.rule != rule) continue;
        if (!r.character.empty() && r.character != character) continue;
        if (r.times > 0 && uses[i] >= r.times) continue;
        bool matches = std::all_of(r.params.begin(), r.params.end(), [&](const auto& want) {
            auto it = given.find(want.first);
            // Parameters the block does not name are ignored, and a block without conditions
            // matches any request of its rule.
            return it != given.end() && (!want.second || *want.second == it->second);
        });
        if (!matches) continue;
        // Counted only after every condition held, so a request that fails one does not use the
        // block up.
        ++uses[i];
        return &r;
    }
    return nullptr;
}

}  // namespace vh::standin

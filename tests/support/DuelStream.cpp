/*
 * Makes message texts to feed a duel, and splits a scenario's sends into such texts. Each call of
 * next settles on a rule, a form, parameters and rows, either parsed from a recorded message or
 * drawn from the tables below, then damages them and joins them into one message. The object holds
 * just the recorded texts, so what varies between calls comes from the caller's random source.
 */
#include "support/DuelStream.h"

#include <algorithm>
#include <utility>

#include "api/APIPackage.h"
#include "screens/duel/VHDuelEx.h"
#include "standin/Scenario.h"

namespace vh::test {

namespace {

// Scales one draw to an index below n: with n 8, a draw of 0.5 gives 4. The min keeps a draw of
// 1.0 in range. For n 0 it returns 0 without drawing, so a caller that indexes with the result
// must check for an empty list first.
size_t pick(Random& random, size_t n) {
    return n == 0 ? 0
                  : std::min(n - 1, static_cast<size_t>(random.next() * static_cast<double>(n)));
}

// Keys the duel reads, so that made-up packages reach its branches.
constexpr const char* kKeys[] = {"nick",
                                 "id",
                                 "runeid",
                                 "cardid",
                                 "duelid",
                                 "team",
                                 "time",
                                 "pv",
                                 "delay",
                                 "msg",
                                 "count",
                                 "ids",
                                 "magiccode",
                                 "error",
                                 "handrune",
                                 "freezed",
                                 "rc",
                                 "kicked_nick",
                                 "unfreeze.0",
                                 "freezed.0",
                                 "definition_code",
                                 "iscritical",
                                 "default_vh_bag_deck_config_id"};
constexpr const char* kValues[] = {"Hero",
                                   "Rival",
                                   "D1",
                                   "R1",
                                   "R2",
                                   "R3",
                                   "T1",
                                   "T2",
                                   "true",
                                   "1",
                                   "0",
                                   "45",
                                   "-1",
                                   "SKILL-O-RECALL",
                                   "SKILL-O-RUNEDESTR",
                                   "R1,R2",
                                   "DUEL_ALREADY_STARTED",
                                   "ERROR_WRONG_STATE"};

// Six of the eight cases replace the value and the other two keep it, so about a quarter pass
// unchanged. The long string has 4000 to 7999 characters, and the digit strings lie outside the
// 64-bit and 32-bit integer ranges. The key matters just for the foreign name: "duelid" gets "D9",
// any other key "Nobody".
std::string bent(Random& random, const std::string& key, std::string value) {
    switch (pick(random, 8)) {
        case 0:
            return "";
        case 1:
            return std::string(4000 + pick(random, 4000), 'x');
        case 2:
            return "99999999999999999999";
        case 3:
            return "not-a-number";
        case 4:
            return key == "duelid" ? "D9" : "Nobody";
        case 5:
            return "-2147483649";
        default:
            return value;
    }
}

}  // namespace

DuelStream::DuelStream(std::vector<std::string> recorded) : recorded_(std::move(recorded)) {}

std::string DuelStream::next(Random& random) const {
    // Built on the first call from a duel screen without an app and kept for later ones, so the
    // rules drawn are those the duel itself registers.
    static const auto table = VHDuelEx(nullptr).replies.rules();
    std::string rule;
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<std::vector<std::string>> rows;
    // 0 is an event, 1 an answer and 2 a collection. A recorded message replaces this draw with
    // its own form.
    int form = static_cast<int>(pick(random, 3));
    if (!recorded_.empty() && random.next() < 0.5) {
        APIPackage p(recorded_[pick(random, recorded_.size())]);
        rule = p.rule().value_or("");
        form = p.isCollection() ? 2 : (p.isExec() ? 0 : 1);
        for (const auto& [k, v] : p.getDictionary()) params.emplace_back(k, v);
        for (int i = 0; i < p.getRowCnt(); ++i) {
            const auto& row = *p.getRow(i);
            rows.emplace_back(row.begin(), row.end());
        }
    } else {
        rule = table[pick(random, table.size())];
        // Gives 0 to 4 parameters, and the same key may come up more than once.
        for (size_t n = pick(random, 5); n > 0; --n) {
            params.emplace_back(kKeys[pick(random, std::size(kKeys))],
                                kValues[pick(random, std::size(kValues))]);
        }
        for (size_t n = pick(random, 4); n > 0; --n) {
            std::vector<std::string> row;
            // A row gets 0 to 13 cells, so rows too short for their reader, even empty ones, turn
            // up.
            for (size_t c = pick(random, 14); c > 0; --c) {
                row.emplace_back(kValues[pick(random, std::size(kValues))]);
            }
            rows.push_back(std::move(row));
        }
    }
    // Bend it: drop some parameters, swap two values, bend one value.
    std::erase_if(params, [&](const auto&) { return random.next() < 0.15; });
    // Both picks may hit the same entry, which then changes nothing.
    if (params.size() > 1 && random.next() < 0.2) {
        std::swap(params[pick(random, params.size())].second,
                  params[pick(random, params.size())].second);
    }
    // Every parameter left goes through bent, while a cell below does so in one of ten draws.
    for (auto& [k, v] : params) v = bent(random, k, v);
    for (auto& row : rows) {
        // The new size is below the old one, so a row of 5 cells ends with 0 to 4 and resize never
        // adds empty cells.
        if (!row.empty() && random.next() < 0.2) row.resize(pick(random, row.size()));
        for (auto& c : row) {
            if (random.next() < 0.1) c = bent(random, "", c);
        }
    }
    std::string text;
    for (const auto& [k, v] : params) text += k + "=" + v + "&";
    // Events and answers carry the parameters and leave the rows out; a collection carries the
    // rows and leaves the parameters out.
    std::string message =
        form == 0   ? standin::eventMessage(rule, text)
        : form == 1 ? standin::answerMessage(rule, text)
                    : standin::collectionMessage(rule, static_cast<int>(rows.size()), rows);
    // Recorded messages come without the separator, so a built one drops its own to match.
    if (message.ends_with("@#@")) message.resize(message.size() - 3);
    return message;
}

std::vector<std::string> scenarioMessages(const standin::Scenario& scenario) {
    std::vector<std::string> messages;
    const auto take = [&](const std::vector<standin::Action>& actions) {
        for (const auto& a : actions) {
            if (a.kind != standin::Action::Kind::Send) continue;
            std::string_view rest = a.bytes;
            // Each separator ends one message: "A@#@B@#@C" gives "A" and "B", and the tail "C" is
            // left out because nothing ends it.
            for (size_t end; (end = rest.find("@#@")) != std::string_view::npos;) {
                messages.emplace_back(rest.substr(0, end));
                rest.remove_prefix(end + 3);
            }
        }
    };
    for (const auto& step : scenario.onConnect) take(step.actions);
    for (const auto& rule : scenario.rules) take(rule.actions);
    return messages;
}

}  // namespace vh::test

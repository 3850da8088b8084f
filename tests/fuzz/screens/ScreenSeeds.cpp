// Writes the screen targets' seeds from the stand-in's scenarios: the
// replies each scenario gives a screen, laid out as the target reads its
// bytes, so that fuzzing starts from sessions a server really plays instead
// of from a handful of hand-made inputs.
// Usage: fuzz_screen_seeds SCENARIO_DIR OUT_DIR
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "api/APIPackage.h"
#include "platform/runtime/Random.h"
#include "standin/Scenario.h"
#include "support/DuelStream.h"

namespace {

namespace fs = std::filesystem;
using vh::standin::Scenario;

// libFuzzer's own length limit when nothing sets one: a longer seed would
// raise it for the whole run, and long inputs make every run slower (the
// duel lists' scenario has a list of ten thousand rows).
constexpr size_t kMaxSeedBytes = 4096;

// The messages of every block for one of these rules, in the file's order,
// each block's messages kept together; every message ends in "@#@".
std::vector<std::vector<std::string>> blocksFor(const Scenario& s,
                                                const std::set<std::string_view>& rules) {
    std::vector<std::vector<std::string>> blocks;
    for (const auto& rule : s.rules) {
        if (!rules.count(rule.rule)) continue;
        std::vector<std::string> messages;
        for (const auto& a : rule.actions) {
            if (a.kind != vh::standin::Action::Kind::Send) continue;
            std::string_view rest = a.bytes;
            for (size_t end; (end = rest.find("@#@")) != std::string_view::npos;) {
                messages.emplace_back(rest.substr(0, end + 3));
                rest.remove_prefix(end + 3);
            }
        }
        if (!messages.empty()) blocks.push_back(std::move(messages));
    }
    return blocks;
}

// The messages joined, as many as fit in `room`; a collection that does not
// fit whole keeps the rows that do.
std::string joined(const std::vector<std::vector<std::string>>& blocks, size_t room) {
    std::string text;
    for (const auto& block : blocks) {
        for (const auto& m : block) {
            if (text.size() + m.size() <= room) {
                text += m;
                continue;
            }
            const size_t left = room - text.size();
            const size_t lastRow = left > 6 ? m.rfind("@@@", left - 6) : std::string::npos;
            if (m.starts_with("col,") && lastRow != std::string::npos) {
                text += m.substr(0, lastRow + 3) + "@#@";
            }
            return text;
        }
    }
    return text;
}

// The level the scenario's player record gives, or `fallback`.
int levelOf(const Scenario& s, int fallback) {
    for (const auto& block : blocksFor(s, {"player.getplayerinfo"})) {
        for (const auto& m : block) {
            vh::APIPackage p(m.substr(0, m.size() - 3));
            if (auto level = p.getParam("level")) return std::max(1, std::atoi(level->c_str()));
        }
    }
    return fallback;
}

// The targets that feed the first half of their text before the player's
// move and the second half after it: both halves end in a separator and the
// shorter is padded with a filler message, which frames into nothing a
// screen reads, so the split falls between them.
std::string evenParts(std::vector<std::string> parts) {
    size_t longest = 0;
    for (const auto& part : parts) longest = std::max(longest, part.size());
    std::string text;
    for (auto& part : parts) {
        part += "@#@";
        part.resize(longest + 3, 'x');
        text += part;
    }
    return text;
}
std::string halves(std::string first, std::string second) {
    return evenParts({std::move(first), std::move(second)});
}

void write(const fs::path& dir, const std::string& name, const std::string& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

// The open-duel list: a level byte and a move byte, then the lists, then the
// answers to the move (and the result the duel's end brings).
void duelListSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto lists = blocksFor(s, {"duel.getduels"});
    const auto answers =
        blocksFor(s, {"cityroom.switchprincipalroom", "duel.join", "duel.joinasobserver",
                      "duel.createduel", "duel.getduelresultsext", "player.getplayerinfo"});
    // Only a scenario of the list or of a duel's result plays these screens.
    if (lists.empty() && blocksFor(s, {"duel.getduelresultsext"}).empty()) return;
    const auto level = static_cast<uint8_t>(levelOf(s, 3) - 1);
    // The list asks twice (free duels and running ones): each pair of lists
    // is one opening.
    for (size_t pair = 0; pair == 0 || pair * 2 < std::min<size_t>(lists.size(), 6); ++pair) {
        const std::vector<std::vector<std::string>> opening(
            lists.begin() + static_cast<long>(std::min(lists.size(), pair * 2)),
            lists.begin() + static_cast<long>(std::min(lists.size(), pair * 2 + 2)));
        const std::string first = joined(opening, kMaxSeedBytes / 2 - 8);
        const std::string second = joined(answers, kMaxSeedBytes / 2 - 8);
        for (uint8_t move = 0; move < 6; ++move) {
            // The move byte's upper bits: watching, and a tournament duel.
            const uint8_t choice = static_cast<uint8_t>(move | (pair % 2 ? 8 : 0));
            // The target reads these two bytes as text too: a separator
            // after them keeps them out of the first list's message.
            const std::string control =
                std::string{static_cast<char>(level), static_cast<char>(choice)} + "@#@";
            write(out / "fuzz_duel_list",
                  name + "-" + std::to_string(pair) + "-" + std::to_string(move),
                  halves(control + first, second));
        }
    }
}

// The tournament list and the bracket: a mode byte (level, move, the form of
// the bracket's bytes), then the lists, then the answers and the bracket's.
void matchesSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto lists =
        blocksFor(s, {"match.getmatches", "match.getlastmatches", "match.getnextofficalround"});
    const auto answers =
        blocksFor(s, {"cityroom.switchprincipalroom", "match.join", "match.joinasobserver",
                      "match.unjoinasobserver", "match.ismatchplayer", "match.getmatchinfo",
                      "match.getsiegeinfo", "match.getmatchduelrounds", "match.getmatchduelround"});
    // Only a scenario of the list or of a bracket plays these screens.
    if (lists.empty() && blocksFor(s, {"match.getmatchinfo"}).empty()) return;
    const int level = levelOf(s, 3);
    const std::string first = joined(lists, kMaxSeedBytes / 2 - 8);
    const std::string second = joined(answers, kMaxSeedBytes / 2 - 8);
    for (int move = 0; move < 5; ++move) {
        const auto mode = static_cast<uint8_t>((level - 1) % 10 + move * 16);
        write(out / "fuzz_matches", name + "-" + std::to_string(move),
              std::string(1, static_cast<char>(mode)) + halves(first, second));
    }
}

// The mailbox and the friends list: a mode byte (a kingdom or not, the
// bytes as they come, the move), then the mail lists, then the answers and
// the friend lists.
void mailSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto lists = blocksFor(s, {"message.rgetmessages"});
    const auto answers =
        blocksFor(s, {"message.rmarkasviewed", "message.rdelete", "message.rcreatemessage",
                      "clan.rgetclaninfo", "clan.racceptinvitation", "clan.racceptrequestentry",
                      "player.getfriends", "player.addfriend", "player.removeplayertag"});
    // Only a scenario of the mailbox plays these screens.
    if (lists.empty()) return;
    const std::string first = joined(lists, kMaxSeedBytes / 2 - 8);
    const std::string second = joined(answers, kMaxSeedBytes / 2 - 8);
    for (int move = 0; move < 4; ++move) {
        // Bit 1 clear: the target feeds the bytes as the server framed them.
        const auto mode = static_cast<uint8_t>(1 + move * 4 + (move % 2) * 16);
        write(out / "fuzz_mail", name + "-" + std::to_string(move),
              std::string(1, static_cast<char>(mode)) + halves(first, second));
    }
}

// The kingdoms: a mode byte (the player's role, the bytes as the server
// framed them, the move between the halves), then the members and the
// kingdom's information, then the list's search and the actions' answers.
void kingdomsSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto lists = blocksFor(s, {"clan.rgetclanmembers", "clan.rgetclaninfo"});
    const auto answers =
        blocksFor(s, {"clan.rsearchclan", "clan.rpromoteplayer", "clan.rdemoteplayer",
                      "clan.rexcludeplayer", "clan.rleaveclan", "clan.rrequestclanentry"});
    // Only a scenario of the kingdoms plays these screens.
    if (blocksFor(s, {"clan.rgetclanmembers"}).empty()) return;
    const std::string first = joined(lists, kMaxSeedBytes / 2 - 8);
    const std::string second = joined(answers, kMaxSeedBytes / 2 - 8);
    for (int move = 0; move < 8; ++move) {
        // Bits 0 and 1: the role; bit 2 clear: the bytes as framed.
        const auto mode = static_cast<uint8_t>((move & 3) | (move << 3));
        write(out / "fuzz_kingdoms", name + "-" + std::to_string(move),
              std::string(1, static_cast<char>(mode)) + halves(first, second));
    }
}

// The album: a mode byte (the tab, the bytes as the server framed them, a
// zoom and the action taken on it), then the owned counts, then the ids and
// the actions' and alchemy's answers.
void albumSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto lists = blocksFor(s, {"album.getdefinitions", "market.takependinggold"});
    const auto answers =
        blocksFor(s, {"album.getdefinitionids", "rune.moverune", "rune.sellrunerarity",
                      "alchemy.getcostbyrarity", "alchemy.destroy", "alchemy.create"});
    // Only a scenario of the album plays it.
    if (blocksFor(s, {"album.getdefinitions"}).empty()) return;
    const std::string first = joined(lists, kMaxSeedBytes / 2 - 8);
    const std::string second = joined(answers, kMaxSeedBytes / 2 - 8);
    for (int move = 0; move < 6; ++move) {
        // Bit 3 clear: the bytes as framed; bit 4: a zoom; bits 5 to 7: the action.
        const auto mode = static_cast<uint8_t>(move | 16 | (move << 5));
        write(out / "fuzz_album", name + "-" + std::to_string(move),
              std::string(1, static_cast<char>(mode)) + halves(first, second));
    }
}

// The kingdom form, the invitation and the donation: a mode byte (the
// screen and the moves), then the information and the answers of the
// scenarios that play the three; the target takes the first third of them
// as the emblems' body, which no picture gets past, as a broken emblem.
void kingdomFormsSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto lists = blocksFor(s, {"clan.rgetclaninfo"});
    const auto answers = blocksFor(s, {"clan.rcreateclan", "clan.rupdateclan",
                                       "clan.rsendinvitation", "player.givegoldtoclan"});
    // Only a scenario of the forms plays these screens.
    if (answers.empty()) return;
    const std::string first = joined(lists, kMaxSeedBytes / 2 - 8);
    const std::string second = joined(answers, kMaxSeedBytes / 2 - 8);
    for (int move = 0; move < 8; ++move) {
        // Bits 0 and 1: the screen; bit 2 clear: the bytes as framed.
        const auto mode = static_cast<uint8_t>((move & 3) | ((move >> 2) << 3));
        write(out / "fuzz_kingdom_forms", name + "-" + std::to_string(move),
              std::string(1, static_cast<char>(mode)) + halves(first, second));
    }
}

// The deck manager: a mode byte (the bytes as framed, the player's move
// between the halves), then the player information, the duel deck, its
// maximum and the reserve pages, then the answers to the moves.
void deckSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto lists = blocksFor(s, {"player.getplayerinfo", "rune.getbagrunes",
                                     "rune.getmaxbagunits", "rune.getallreserverunes"});
    const auto answers = blocksFor(s, {"rune.moverune", "rune.sellrunerarity", "album.movetoalbum",
                                       "player.learnskillcostmultiple", "player.learnskill"});
    // Only a scenario of the deck manager plays this screen.
    if (blocksFor(s, {"rune.getbagrunes"}).empty()) return;
    const std::string first = joined(lists, kMaxSeedBytes / 2 - 8);
    const std::string second = joined(answers, kMaxSeedBytes / 2 - 8);
    for (int move = 0; move < 8; ++move) {
        // Bits 0 and 1 clear: the bytes as framed; bits 2 to 4: the move.
        const auto mode = static_cast<uint8_t>(move << 2);
        write(out / "fuzz_deck", name + "-" + std::to_string(move),
              std::string(1, static_cast<char>(mode)) + halves(first, second));
    }
    // The zoom (move 7) with an age line the scenario gives as its answer.
    for (const auto& block : blocksFor(s, {"rune.getruneinfo"})) {
        const std::string& m = block.front();
        const size_t open = m.find('"');
        const size_t close = m.rfind('"');
        if (open == std::string::npos || close <= open) continue;
        write(out / "fuzz_deck", name + "-7-age",
              std::string(1, static_cast<char>(7 << 2)) +
                  halves(first, m.substr(open + 1, close - open - 1)));
        break;
    }
    // The saved decks: both rows first (the target names the bags itself,
    // and a scenario's many player records would leave them no room), then
    // the list's rows as the screen reads them after its head, then the
    // answers to a switch, a copy or a delete and the lists that follow.
    const auto rowsFirst =
        blocksFor(s, {"rune.getbagrunes", "rune.getmaxbagunits", "rune.getallreserverunes"});
    const auto configs = blocksFor(s, {"rune.getdeckconfigs"});
    if (configs.empty()) return;
    const std::string& list = configs.front().front();
    const size_t rowsAt = list.find("@@@");
    if (rowsAt == std::string::npos) return;
    const std::string rows = list.substr(rowsAt + 3, list.size() - rowsAt - 6);
    const std::pair<int, const char*> moves[] = {
        {8, "rune.activatedeckconfig"}, {9, "rune.copydeckconfig"}, {10, "rune.deletedeckconfig"}};
    for (const auto& [move, rule] : moves) {
        auto replies = blocksFor(s, {rule});
        replies.insert(replies.end(), configs.begin() + 1, configs.end());
        // The second slot, Wolves typed for a copy.
        const auto mode = static_cast<uint8_t>((move + 12) << 2);
        write(out / "fuzz_deck", name + "-" + std::to_string(move),
              std::string(1, static_cast<char>(mode)) +
                  evenParts({joined(rowsFirst, kMaxSeedBytes / 4 - 8), "",
                             rows.substr(0, kMaxSeedBytes / 4 - 8),
                             joined(replies, kMaxSeedBytes / 4 - 8)}));
    }
}

// The shop: a mode byte (the section, the halves as framed or as rows,
// the moves in the pack opening), then a section's list, then the
// purchases' and the card moves' answers.
void shopSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const char* const lists[] = {"shop.getpacks", "shop.getboards", "shop.getcardbacks"};
    const auto answers = blocksFor(s, {"shop.buypack", "shop.buyboard", "shop.buycardback",
                                       "album.movetoalbum", "rune.sellrunerarity"});
    // Only a scenario of the shop plays this screen.
    if (blocksFor(s, {"shop.getpacks"}).empty()) return;
    const std::string second = joined(answers, kMaxSeedBytes / 2 - 8);
    for (int section = 0; section < 3; ++section) {
        const std::string first = joined(blocksFor(s, {lists[section]}), kMaxSeedBytes / 2 - 8);
        for (int move = 0; move < 4; ++move) {
            // Bits 2 and 3 clear: both halves as the server framed them.
            const auto mode = static_cast<uint8_t>(section | (move << 4));
            write(out / "fuzz_shop", name + "-" + std::to_string(section) + std::to_string(move),
                  std::string(1, static_cast<char>(mode)) + halves(first, second));
        }
    }
}

// The market and the own offers: a mode byte (the screen, the halves as
// framed, the taps), then the screen's list, then the offers and the
// purchase's or the withdrawal's answers.
void marketSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto grid = blocksFor(s, {"market.getdefinitions"});
    const auto own = blocksFor(s, {"market.getplayerrunes"});
    // Only a scenario of the market plays these screens.
    if (grid.empty() && own.empty()) return;
    const auto buying = blocksFor(s, {"market.getcardsbycost", "market.buyrune"});
    const auto withdrawing = blocksFor(s, {"market.unsellrune"});
    for (int screen = 0; screen < 2; ++screen) {
        const auto& list = screen == 0 ? grid : own;
        if (list.empty()) continue;
        const std::string first = joined(list, kMaxSeedBytes / 2 - 8);
        const std::string second =
            joined(screen == 0 ? buying : withdrawing, kMaxSeedBytes / 2 - 8);
        for (int taps = 0; taps < 4; ++taps) {
            // Bits 1 and 2 clear: both halves as the server framed them.
            const auto mode = static_cast<uint8_t>(screen | (taps << 3));
            write(out / "fuzz_market", name + "-" + std::to_string(screen) + std::to_string(taps),
                  std::string(1, static_cast<char>(mode)) + halves(first, second));
        }
    }
}

// The chat: a mode byte (a duel holding the panel or not, the player's
// move and the row it picks), then the room's player lists and the lines,
// joins and challenges pushed with them, then the answers to what the
// player sends.
void chatSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto lists = blocksFor(s, {"cityroom.getcityroomplayers"});
    const auto answers = blocksFor(
        s, {"cityroom.switchprincipalroom", "cityroom.say", "cityroom.saytoclan", "duel.say",
            "cityroom.whisper", "security.addban", "security.removeban", "player.silenceplayer",
            "player.unsilenceplayer", "duel.createduel", "cityroom.sendchallenge", "duel.join"});
    // Only a scenario of the chat plays this screen.
    if (lists.empty()) return;
    const std::string first = joined(lists, kMaxSeedBytes / 2 - 8);
    const std::string second = joined(answers, kMaxSeedBytes / 2 - 8);
    for (int move = 0; move < 8; ++move) {
        // Bit 0: a duel holds the panel on odd moves; bits 1 to 3: the move.
        const auto mode = static_cast<uint8_t>((move << 1) | (move & 1));
        write(out / "fuzz_chat", name + "-" + std::to_string(move),
              std::string(1, static_cast<char>(mode)) + halves(first, second));
    }
}

// The rankings and their prizes: a mode byte (a kingdom or not, the
// ranking, the move), then the season and the tables, then the own rows
// and the prizes.
void rankingsSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto lists =
        blocksFor(s, {"top.rgetcurrentseason", "top.rgetvalues", "top.rgetclanvalues"});
    const auto answers = blocksFor(s, {"top.rgetmypos", "top.rgetmyclanpos", "match.getmatchprizes",
                                       "top.rgetseasonprizes", "top.rseasondays"});
    // Only a scenario of the rankings plays these screens.
    if (blocksFor(s, {"top.rgetcurrentseason"}).empty()) return;
    const std::string first = joined(lists, kMaxSeedBytes / 2 - 8);
    const std::string second = joined(answers, kMaxSeedBytes / 2 - 8);
    for (int move = 0; move < 8; ++move) {
        const auto mode = static_cast<uint8_t>(1 + (move % 2) * 2 + move * 4);
        write(out / "fuzz_rankings", name + "-" + std::to_string(move),
              std::string(1, static_cast<char>(mode)) + halves(first, second));
    }
}

// The character sheet: a mode byte (the player's own sheet or another's,
// with a kingdom), then the profile's answers, the places and the mission
// lists with their pay-outs, each a third of the rest.
void sheetSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    // Only a scenario of the sheet plays it.
    if (blocksFor(s, {"player.getplayerstats"}).empty()) return;
    const size_t room = kMaxSeedBytes / 3 - 8;
    const std::string profile =
        joined(blocksFor(s, {"player.getplayerinfo", "player.isfriend", "player.getplayerstats",
                             "player.addfriend", "clan.rsendinvitation"}),
               room);
    const std::string places = joined(blocksFor(s, {"top.rgetmypos"}), room);
    const std::string missions =
        joined(blocksFor(s, {"player.getplayerquests", "player.payquest"}), room);
    for (int who = 0; who < 4; ++who) {
        const auto mode = static_cast<uint8_t>(1 + who * 2);
        write(out / "fuzz_sheet", name + "-" + std::to_string(who),
              std::string(1, static_cast<char>(mode)) + evenParts({profile, places, missions}));
    }
}

// The training camp: a mode byte (the level, the bytes as they come), then
// the lists' and the actions' answers.
void skillsSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto answers =
        blocksFor(s, {"skill.getplayerskillsvalues", "player.getskillwisdom",
                      "skill.getplayerskillinfo", "player.learnskillcost", "player.learnskill",
                      "skill.promoteplayerskill", "player.resetplayercost", "player.resetplayer"});
    // Only a scenario of the training camp plays this screen.
    if (blocksFor(s, {"skill.getplayerskillsvalues"}).empty()) return;
    const std::string all = joined(answers, kMaxSeedBytes - 8);
    for (uint8_t level = 0; level < 4; ++level) {
        write(out / "fuzz_skills", name + "-" + std::to_string(level),
              std::string(1, static_cast<char>(level)) + all);
    }
}

// The conquest map: a mode byte that takes the bytes as a status reply's
// parameters (with the alert after each reply, and the player in a kingdom
// or not), then the parameters of the scenario's status replies, up to
// three of them split by 0xFF.
void conquestSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    std::string params;
    int n = 0;
    for (const auto& block : blocksFor(s, {"city.getconstructionsstatus"})) {
        for (const auto& m : block) {
            const size_t open = m.find('"');
            const size_t close = m.rfind('"');
            if (open == std::string::npos || close <= open) continue;
            const std::string one = m.substr(open + 1, close - open - 1);
            if (params.size() + one.size() + 1 >= kMaxSeedBytes - 1 || n == 3) break;
            params += (params.empty() ? "" : "\xFF") + one;
            ++n;
        }
    }
    if (params.empty()) return;
    for (uint8_t mode : {1, 3, 9, 13}) {
        write(out / "fuzz_conquest_map", name + "-" + std::to_string(mode),
              std::string(1, static_cast<char>(mode)) + params);
    }
}

// The conquest pop-ups: a mode byte that takes the bytes as the replies'
// parameters, for production, the live sieges or the information (and the
// limited list, boxes and a go-to), then up to three of the scenario's
// replies of that rule split by 0xFF.
void conquestListsSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const char* rules[] = {"player.getplayerproduction", "player.getplayerliveevents",
                           "city.getconstructionstatus"};
    for (int screen = 0; screen < 3; ++screen) {
        std::string params;
        int n = 0;
        for (const auto& block : blocksFor(s, {rules[screen]})) {
            for (const auto& m : block) {
                const size_t open = m.find('"');
                const size_t close = m.rfind('"');
                if (open == std::string::npos || close <= open) continue;
                const std::string one = m.substr(open + 1, close - open - 1);
                // The alert form is the core's, not the list's.
                if (one.find("isonlyattacks") != std::string::npos) continue;
                if (params.size() + one.size() + 1 >= kMaxSeedBytes - 1 || n == 3) break;
                params += (params.empty() ? "" : "\xFF") + one;
                ++n;
            }
        }
        if (params.empty()) continue;
        for (int flags : {4, 4 + 8, 4 + 16, 4 + 32}) {
            const int mode = (screen << 6) | flags;
            write(out / "fuzz_conquest_lists",
                  name + "-" + std::to_string(screen) + "-" + std::to_string(flags),
                  std::string(1, static_cast<char>(mode)) + params);
        }
    }
}

// The campaign map: a mode byte that asks for the rows as they are after
// the reply's head (and which map is forced), then the quest reply's rows.
void campaignSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto replies = blocksFor(s, {"player.getplayerquests"});
    int n = 0;
    for (const auto& block : replies) {
        for (const auto& m : block) {
            const size_t head = m.find("@@@");
            if (head == std::string::npos) continue;
            std::string rows = m.substr(head + 3, m.size() - 3 - (head + 3));
            if (rows.size() >= kMaxSeedBytes) rows.resize(kMaxSeedBytes - 1);
            for (uint8_t forced = 0; forced < 3; ++forced) {
                write(out / "fuzz_campaign_quests",
                      name + "-" + std::to_string(n) + "-" + std::to_string(forced),
                      std::string(1, static_cast<char>(4 + forced)) + rows);
            }
            ++n;
        }
    }
}

// Draws that make the duel stream pick one recorded message and send it
// unbent: the first draws choose the recorded table and the message, every
// later one the least bending. It counts the draws it gave.
class PlannedDraws final : public vh::Random {
  public:
    explicit PlannedDraws(double index) : index_(index) {}
    double next() override {
        const int at = count_++;
        if (at == 0) return 0;  // the form: any, the message's own wins
        if (at == 1) return 0;  // from the recorded duel
        if (at == 2) return index_;
        return 255.0 / 256;
    }
    int count() const { return count_; }

  private:
    double index_;
    int count_ = 0;
};

// Pieces of the recorded duel replayed in its order, each message followed
// by a pause of about 50 ms: the duel's first messages (its information and
// seats), then ten in a row from a later point. A whole duel in one input
// would make every run of the fuzzer as long; it joins pieces by itself.
void duelStreamSeeds(const Scenario& s, const fs::path& out) {
    const auto recorded = vh::test::scenarioMessages(s);
    const vh::test::DuelStream stream(recorded);
    // The draws that send each message; none for one the stream cannot send
    // as it was.
    std::vector<std::string> sends;
    for (size_t i = 0; i < recorded.size(); ++i) {
        // The draw that picks message i of n; a byte is a draw of byte / 256.
        const int b = static_cast<int>((i * 256 + recorded.size() - 1) / recorded.size());
        PlannedDraws draws(b / 256.0);
        const std::string sent = stream.next(draws);
        std::string bytes;
        if (b <= 255 && vh::APIPackage(sent).rule() == vh::APIPackage(recorded[i]).rule()) {
            bytes = {'\0', '\0', static_cast<char>(b)};
            bytes.append(static_cast<size_t>(draws.count() - 3), static_cast<char>(255));
            bytes += static_cast<char>(64);
        }
        sends.push_back(std::move(bytes));
    }
    constexpr size_t kOpening = 3;
    constexpr size_t kPiece = 10;
    for (size_t from = kOpening; from < sends.size(); from += kPiece / 2) {
        std::string bytes;
        for (size_t i = 0; i < kOpening; ++i) bytes += sends[i];
        for (size_t i = from; i < std::min(sends.size(), from + kPiece); ++i) bytes += sends[i];
        write(out / "fuzz_duel_stream", "duel-recorded-" + std::to_string(from), bytes);
    }
}

}  // namespace

// The market's filters and the sell dialog: a mode byte (the pop-up, the
// bytes as framed, the arrows held) and a moves byte (the player's level,
// how long each arrow is held), then the definitions of the market and of
// the market the filters open afresh, or the card's prices and the sale's
// answers, of the scenarios that play the market's forms.
void marketFormsSeeds(const Scenario& s, const std::string& name, const fs::path& out) {
    const auto prices = blocksFor(s, {"market.getcardminmax"});
    const auto sales = blocksFor(s, {"market.sellrune"});
    // Only a scenario of the sell dialog plays these pop-ups.
    if (sales.empty()) return;
    const auto lists = blocksFor(s, {"market.getdefinitions"});
    const std::string filtersFirst = joined(lists, kMaxSeedBytes / 2 - 8);
    const std::string sellFirst = joined(prices, kMaxSeedBytes / 2 - 8);
    const std::string sellSecond = joined(sales, kMaxSeedBytes / 2 - 8);
    for (int move = 0; move < 8; ++move) {
        // Bit 0: the pop-up; bit 1 clear: the bytes as framed.
        const bool selling = move & 1;
        const auto mode = static_cast<uint8_t>((selling ? 1 : 0) | ((move >> 1) << 2));
        const auto moves = static_cast<uint8_t>(3 + move * 37);
        write(out / "fuzz_market_forms", name + "-" + std::to_string(move),
              std::string(1, static_cast<char>(mode)) + std::string(1, static_cast<char>(moves)) +
                  (selling ? halves(sellFirst, sellSecond) : halves(filtersFirst, filtersFirst)));
    }
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCENARIO_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path in = argv[1];
    const fs::path out = argv[2];
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(in)) {
        if (e.path().extension() == ".txt") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string error;
        const auto scenario = Scenario::load(file.string(), &error);
        if (!scenario) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
        const std::string name = file.stem().string();
        duelListSeeds(*scenario, name, out);
        matchesSeeds(*scenario, name, out);
        mailSeeds(*scenario, name, out);
        chatSeeds(*scenario, name, out);
        kingdomsSeeds(*scenario, name, out);
        kingdomFormsSeeds(*scenario, name, out);
        deckSeeds(*scenario, name, out);
        shopSeeds(*scenario, name, out);
        marketSeeds(*scenario, name, out);
        sheetSeeds(*scenario, name, out);
        rankingsSeeds(*scenario, name, out);
        campaignSeeds(*scenario, name, out);
        conquestSeeds(*scenario, name, out);
        conquestListsSeeds(*scenario, name, out);
        skillsSeeds(*scenario, name, out);
        albumSeeds(*scenario, name, out);
        marketFormsSeeds(*scenario, name, out);
        if (name == "duel-recorded") duelStreamSeeds(*scenario, out);
    }
    return 0;
}

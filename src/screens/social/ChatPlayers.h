#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vh::social {

// One player of the room list; every field as the server sent it.
struct VHChatPlayer {
    // The nick; no two records of a list share one.
    std::string code;
    std::string level;
    // The player state code, shown as an icon (`stateIcon`).
    std::string state;
    // The kingdom's id; empty without a kingdom.
    std::string clanId;
};

// The state a player who has just joined the room is given.
inline constexpr std::string_view kJoinedState = "1";

// Trainers are the nicks that begin "TRAIN"; they are listed last.
bool isTrainer(std::string_view nick);
// The picture of a player state code: "1" a sphere, "2" a sword, "6" the
// tournament icon, "7" or "8" a magnifier, anything else a red sphere.
std::string_view stateIcon(std::string_view state);
// A row's text: the nick, a trainer's as `trainerText`, then "(level)".
std::string rowText(const VHChatPlayer& player, std::string_view trainerText);

// The players of the current room keyed by nick: the human players, the
// latest added first, then the trainers in the order they were added. A
// nick already listed keeps its place and takes the new level, state and
// kingdom, so a reply of any length merges in time linear in its rows.
class ChatPlayerList {
  public:
    void merge(VHChatPlayer player);
    // False when the nick is not listed.
    bool remove(std::string_view nick);
    bool setState(std::string_view nick, std::string_view state);
    void clear();

    size_t size() const { return humans_.size() + trainers_.size(); }
    bool empty() const { return size() == 0; }
    // The player at a place of the list's order, from 0.
    const VHChatPlayer& at(size_t index) const;
    std::optional<size_t> indexOf(std::string_view nick) const;

  private:
    struct Place {
        bool trainer = false;
        size_t slot = 0;  // in its section's vector
    };
    // Humans are kept oldest first, so a new one is appended; the list
    // reads them backwards.
    std::vector<VHChatPlayer> humans_;
    std::vector<VHChatPlayer> trainers_;
    std::unordered_map<std::string, Place> places_;
};

// What one page of the player list shows.
struct PlayerPage {
    static constexpr size_t kRows = 10;
    // The list index of the first row and how many rows show a player.
    size_t first = 0;
    size_t count = 0;
    bool up = false;
    bool down = false;
    // The row of the selected player while it is on the page; the mark,
    // Challenge and Sheet show exactly then.
    std::optional<size_t> selectedRow;
};

// The player list with its page and its selection, kept by nick so that
// paging, joins and leaves never move it to another player.
class ChatPlayers {
  public:
    ChatPlayerList players;
    // The list index of the page's first row: 0, kRows, 2 kRows...; kept
    // when players join or leave, so a page may come out empty.
    size_t playersIdx = 0;
    // The selected player's nick; empty for none.
    std::string selectedPlayerCode;

    PlayerPage page() const;
    // The player a row of the page shows; none for an empty row.
    const VHChatPlayer* atRow(size_t row) const;
    // Selects the row's player; false (nothing changes) on an empty row.
    bool select(size_t row);
    // The list moves by a page: down only while players follow the page,
    // up never below the first. False when the page stays.
    bool nextPage();
    bool previousPage();
    // The room's list and the selection emptied; the page stays.
    void clear();
    // The player left; the selection goes with them.
    bool remove(std::string_view nick);
    // The row of the page that shows that nick, if one does.
    std::optional<size_t> rowOf(std::string_view nick) const;
};

}  // namespace vh::social

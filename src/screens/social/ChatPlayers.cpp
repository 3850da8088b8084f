/*
 * Holds the room's players in two vectors, one of humans and one of trainers, and finds a nick
 * through a map that records its section and slot. A change that moves a record must also correct
 * that map, as lookups trust its slots. Paging works on top of this in list indices, which `at`
 * and `indexOf` translate to and from slots, while the selection stays a nick and is turned into a
 * row afresh for each page.
 */
#include "screens/social/ChatPlayers.h"

#include <algorithm>
#include <utility>

namespace vh::social {

bool isTrainer(std::string_view nick) {
    return nick.substr(0, 5) == "TRAIN";
}

std::string_view stateIcon(std::string_view state) {
    if (state == "1") return "ext/skills_sphere2.png";
    if (state == "2") return "ext/state_sword_attack.png";
    if (state == "6") return "ext/state_match_icon.png";
    if (state == "7" || state == "8") return "ext/state_lupa.png";
    return "ext/skills_sphere2_red.png";
}

std::string rowText(const VHChatPlayer& player, std::string_view trainerText) {
    std::string out = isTrainer(player.code) ? std::string(trainerText) : player.code;
    out.append("(").append(player.level).append(")");
    return out;
}

// The section follows from the nick alone, so a listed nick never has to change vectors and its
// record is overwritten in place.
void ChatPlayerList::merge(VHChatPlayer player) {
    if (auto it = places_.find(player.code); it != places_.end()) {
        auto& section = it->second.trainer ? trainers_ : humans_;
        section[it->second.slot] = std::move(player);
        return;
    }
    const bool trainer = isTrainer(player.code);
    auto& section = trainer ? trainers_ : humans_;
    // Must run before the `push_back`: the section's size is still the new slot, and `code` has
    // not been moved away yet.
    places_.emplace(player.code, Place{trainer, section.size()});
    section.push_back(std::move(player));
}

bool ChatPlayerList::remove(std::string_view nick) {
    auto it = places_.find(std::string(nick));
    if (it == places_.end()) return false;
    auto& section = it->second.trainer ? trainers_ : humans_;
    // Copied out because the erase below invalidates `it`.
    const size_t slot = it->second.slot;
    places_.erase(it);
    section.erase(section.begin() + static_cast<std::ptrdiff_t>(slot));
    // The records behind the gap moved down by one: removing slot 1 of four turns slots 2 and 3
    // into 1 and 2.
    for (size_t i = slot; i < section.size(); ++i) places_[section[i].code].slot = i;
    return true;
}

bool ChatPlayerList::setState(std::string_view nick, std::string_view state) {
    auto it = places_.find(std::string(nick));
    if (it == places_.end()) return false;
    auto& section = it->second.trainer ? trainers_ : humans_;
    section[it->second.slot].state = std::string(state);
    return true;
}

void ChatPlayerList::clear() {
    humans_.clear();
    trainers_.clear();
    places_.clear();
}

// With three humans, index 0 reads slot 2 and index 3 the first trainer; an index past the end
// makes `trainers_.at` throw.
const VHChatPlayer& ChatPlayerList::at(size_t index) const {
    if (index < humans_.size()) return humans_[humans_.size() - 1 - index];
    return trainers_.at(index - humans_.size());
}

std::optional<size_t> ChatPlayerList::indexOf(std::string_view nick) const {
    auto it = places_.find(std::string(nick));
    if (it == places_.end()) return std::nullopt;
    if (it->second.trainer) return humans_.size() + it->second.slot;
    return humans_.size() - 1 - it->second.slot;
}

PlayerPage ChatPlayers::page() const {
    PlayerPage page;
    page.first = playersIdx;
    const size_t total = players.size();
    // The comparison guards an unsigned subtraction, as the page may start past a list that has
    // shrunk; index 20 of 23 players gives 3 rows.
    page.count = playersIdx < total ? std::min(PlayerPage::kRows, total - playersIdx) : 0;
    page.up = playersIdx > 0;
    page.down = playersIdx + PlayerPage::kRows < total;
    if (!selectedPlayerCode.empty()) page.selectedRow = rowOf(selectedPlayerCode);
    return page;
}

// The pointer leads into the list's vectors, so a later merge, remove or clear can leave it
// dangling.
const VHChatPlayer* ChatPlayers::atRow(size_t row) const {
    if (row >= PlayerPage::kRows || playersIdx + row >= players.size()) return nullptr;
    return &players.at(playersIdx + row);
}

bool ChatPlayers::select(size_t row) {
    const VHChatPlayer* player = atRow(row);
    if (!player) return false;
    selectedPlayerCode = player->code;
    return true;
}

bool ChatPlayers::nextPage() {
    // With 20 players the page at 10 is the last, since 20 >= 20; a 21st lets it move on to 20.
    if (playersIdx + PlayerPage::kRows >= players.size()) return false;
    playersIdx += PlayerPage::kRows;
    return true;
}

bool ChatPlayers::previousPage() {
    if (playersIdx == 0) return false;
    playersIdx -= std::min(playersIdx, PlayerPage::kRows);
    return true;
}

void ChatPlayers::clear() {
    players.clear();
    selectedPlayerCode.clear();
}

bool ChatPlayers::remove(std::string_view nick) {
    if (!players.remove(nick)) return false;
    if (selectedPlayerCode == nick) selectedPlayerCode.clear();
    return true;
}

std::optional<size_t> ChatPlayers::rowOf(std::string_view nick) const {
    auto index = players.indexOf(nick);
    if (!index || *index < playersIdx || *index >= playersIdx + PlayerPage::kRows)
        return std::nullopt;
    return *index - playersIdx;
}

}  // namespace vh::social

// Bytes become the server's side of a session with the mailbox and the
// friends list, through the real client: the first byte chooses what the
// player does between the two halves (page, refresh, write, mark all), the
// rest arrives on the world connection as whatever packages it frames into,
// or as the rows of a mail list or a friend list. Then every loaded mail is
// opened, Accept and Delete pressed on it, and every friend chosen in the
// picker. Nothing may crash, no row may show past its pool and the list
// never holds one id twice.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "ScreenRun.h"
#include "core/ReplyWait.h"
#include "screens/social/VHFriends.h"
#include "screens/social/VHMessages.h"

namespace {

template <class Rows>
void expectUnique(const Rows& rows) {
    std::set<std::string> keys;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!keys.insert(rows.at(i).at(0)).second) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static vh::fuzz::PlainClient shared;
    auto& app = shared.client.app;
    auto& clock = shared.run.clock;
    const auto frame = [&] { shared.client.frame(); };
    vh::fuzz::ScreenRun in(shared.client, data, size);
    if (!in.begin()) return 0;
    const uint8_t mode = in.mode;
    const std::string& text = in.text;
    app->player().apply([&](vh::PlayerRecord& r) {
        r.globalKingdomId = (mode & 1) ? std::optional<std::string>("K7") : std::nullopt;
    });

    const auto feed = [&](std::string_view part) { in.feed(part); };
    // The bytes as they come, or as the rows of the list the screen asked for.
    const auto feedAs = [&](const char* rule, std::string_view part) {
        in.feedAs(mode & 2, rule, part);
    };

    auto box =
        std::dynamic_pointer_cast<vh::VHMessages>(app->transitionTo(std::nullopt, "VHMessages"));
    if (!box) std::abort();
    feedAs("message.rgetmessages", in.part(0, 2));
    switch ((mode >> 2) % 4) {
        case 0:
            box->scrollerDownRClicked();
            break;
        case 1:
            box->btnRefreshClicked();
            break;
        case 2:
            box->btnCreateClicked();
            box->btnClanClicked();
            break;
        default:
            box->btnMarkAllClicked();
            box->dialogOptionClosed(true);
            break;
    }
    feedAs("message.rgetmessages", in.part(1, 2));
    if (box->isUnloaded) return 0;
    expectUnique(box->serverMatches);
    std::vector<std::string> ids;
    for (size_t i = 0; i < box->serverMatches.size() && i < 64; ++i) {
        ids.push_back(box->serverMatches.at(i).at(0));
    }
    for (const auto& id : ids) {
        if (box->isUnloaded) break;
        box->viewMessage(id);
        feed(in.part(0, 2));
        box->btnOkClicked();
        box->btnDeleteClicked();
        feed(in.part(1, 2));
        box->btnBackClicked();
    }
    clock.advance(vh::kReplyWaitMs + 1);
    frame();
    app->unloadAllScreens();

    vh::FriendPickerSeam::selectionMode = (mode & 16) != 0;
    vh::FriendPickerSeam::uniqueSelectionMode = (mode & 32) != 0;
    auto friends =
        std::dynamic_pointer_cast<vh::VHFriends>(app->transitionTo(std::nullopt, "VHFriends"));
    if (!friends) std::abort();
    feedAs("player.getfriends", text);
    if (!friends->isUnloaded) {
        expectUnique(friends->serverMatches);
        for (int page = 0; page < 3; ++page) {
            for (const auto& slot : friends->duels) {
                if (!slot->visible()) continue;
                slot->btnSelectButtonClicked();
                slot->btnRemoveButtonClicked();
            }
            friends->scrollerDownRClicked();
        }
        if (friends->duels.size() != vh::VHFriends::kPerPage) std::abort();
    }
    feed(text);
    clock.advance(vh::kReplyWaitMs + 1);
    frame();
    app->unloadAllScreens();
    return 0;
}

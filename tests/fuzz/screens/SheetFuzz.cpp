// Bytes become the server's side of a session with an open character
// sheet, through the real client: the first byte chooses whose sheet it is
// (the player's own, another player's, a trainer's), the opener (the hub or
// the friends list), the player's kingdom and whether the bytes come as
// they frame or as the rows of the mission list. Between the parts every
// button of every view is pressed: the offers, the rankings, the missions
// with their pages, rewards and web pages, Back and Close. Nothing may
// crash and no page may show more missions than its rows.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ClientLoop.h"
#include "core/NeighbourOpeners.h"
#include "core/ReplyWait.h"
#include "screens/progress/VHPJView.h"

namespace {

// The client, built once.
struct SheetClient {
    vh::fuzz::ClientLoop run;
    vh::fuzz::SharedClient client{run, {}};
};

void expectWhole(const vh::VHPJView& sheet) {
    if (sheet.questCodes.size() > vh::VHPJView::kMissionRows) std::abort();
    if (sheet.questIdx > sheet.serverQuest.size()) std::abort();
    if (sheet.topTypes.size() != 12) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    static SheetClient shared;
    auto& c = shared.client;
    auto& app = c.app;
    auto& clock = shared.run.clock;
    const auto frame = [&] { c.frame(); };
    const vh::fuzz::RunScope scope(c);
    auto socket = c.begin();
    if (!socket) return 0;
    app->globalPlayer = "Wren";
    app->player().apply([mode](vh::PlayerRecord& r) {
        r.globalKingdomId = (mode & 1) ? std::optional<std::string>("K7") : std::nullopt;
    });

    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t third = text.size() / 3;
    auto feed = [&](std::string_view part) {
        socket->pushData(std::string(part) + "@#@");
        for (int i = 0; i < 3; ++i) frame();
    };
    const char* const nicks[] = {"Wren", "Bob", "TRAINERVH2", "xTRAINy"};
    const std::string nick = nicks[(mode >> 1) % 4];
    auto opener = app->transitionTo(std::nullopt, (mode & 8) ? "VHFriends" : "VHRooms");
    if (!opener) std::abort();
    auto sheet =
        std::dynamic_pointer_cast<vh::VHPJView>(vh::openCharacterSheet(*app, *opener, nick));
    if (!sheet) std::abort();
    feed(std::string_view(text).substr(0, third));
    if (!sheet->isUnloaded) {
        sheet->btnAddFriendClicked();
        sheet->btnInviteClicked();
        sheet->btnTopsClicked();
        feed(std::string_view(text).substr(third, third));
        sheet->btnBackClicked();
        sheet->btnMissionsClicked();
        const std::string_view rest = std::string_view(text).substr(2 * third);
        if (mode & 16) {
            feed(std::string("col,player.getplayerquests,0,0,0,0,1@@@") + std::string(rest));
        } else {
            feed(rest);
        }
    }
    for (int page = 0; page < 3 && !sheet->isUnloaded; ++page) {
        expectWhole(*sheet);
        for (size_t row = 0; row < vh::VHPJView::kMissionRows; ++row) {
            sheet->btnGetPrizeClicked(row);
            sheet->btnGoClicked(row);
            sheet->dialogClosed();
        }
        feed(std::string_view(text).substr(0, third));
        if (sheet->isUnloaded) break;
        (mode & 32) ? sheet->scrollLClicked() : sheet->scrollRClicked();
    }
    if (!sheet->isUnloaded) {
        expectWhole(*sheet);
        sheet->btnBackClicked();
        sheet->btnCloseClicked();
    }
    if (!sheet->isUnloaded) std::abort();
    clock.advance(vh::kReplyWaitMs + 1);
    frame();
    app->unloadAllScreens();
    return 0;
}

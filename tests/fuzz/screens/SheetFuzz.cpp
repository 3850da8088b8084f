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

#include "ScreenRun.h"
#include "core/NeighbourOpeners.h"
#include "core/ReplyWait.h"
#include "screens/progress/VHPJView.h"

namespace {

void expectWhole(const vh::VHPJView& sheet) {
    if (sheet.questCodes.size() > vh::VHPJView::kMissionRows) std::abort();
    if (sheet.questIdx > sheet.serverQuest.size()) std::abort();
    if (sheet.topTypes.size() != 12) std::abort();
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
    app->globalPlayer = "Wren";
    app->player().apply([mode](vh::PlayerRecord& r) {
        r.globalKingdomId = (mode & 1) ? std::optional<std::string>("K7") : std::nullopt;
    });

    const auto feed = [&](std::string_view part) { in.feed(part, 3); };
    const char* const nicks[] = {"Wren", "Bob", "TRAINERVH2", "xTRAINy"};
    const std::string nick = nicks[(mode >> 1) % 4];
    auto opener = app->transitionTo(std::nullopt, (mode & 8) ? "VHFriends" : "VHRooms");
    if (!opener) std::abort();
    auto sheet =
        std::dynamic_pointer_cast<vh::VHPJView>(vh::openCharacterSheet(*app, *opener, nick));
    if (!sheet) std::abort();
    feed(in.part(0, 3));
    if (!sheet->isUnloaded) {
        sheet->btnAddFriendClicked();
        sheet->btnInviteClicked();
        sheet->btnTopsClicked();
        feed(in.part(1, 3));
        sheet->btnBackClicked();
        sheet->btnMissionsClicked();
        const std::string_view rest = in.part(2, 3);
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
        feed(in.part(0, 3));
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

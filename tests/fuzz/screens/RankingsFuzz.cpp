// Bytes become the server's side of a session with the player and kingdom
// rankings and the prizes pop-up, through the real client: the first byte
// chooses the ranking, whether the player has a kingdom and the moves made
// between the two halves of the rest (codes, scope, seasons, pages, a row,
// help), which arrive on the world connection as whatever packages they
// frame into; then the prizes open over the ranking and both halves come
// again. Nothing may crash, no page may show past its ten rows and the
// prizes' classic layer comes back when they close.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ScreenRun.h"
#include "screens/progress/VHPrizesEx.h"
#include "screens/progress/VHTops.h"

namespace {

void expectWhole(const vh::RankingPopUp& ranking) {
    if (ranking.buttons.size() != vh::progress::kRowsPerPage) std::abort();
    size_t shown = 0;
    for (const auto& b : ranking.buttons) shown += b->visible();
    if (ranking.idxTopPos % vh::progress::kRowsPerPage != 0) std::abort();
    if (shown > ranking.serverResults.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static vh::fuzz::PlainClient shared;
    auto& app = shared.client.app;
    const auto frame = [&] { shared.client.frame(); };
    vh::fuzz::ScreenRun in(shared.client, data, size);
    if (!in.begin()) return 0;
    const uint8_t mode = in.mode;
    app->player().apply([&](vh::PlayerRecord& r) {
        r.globalKingdomId = (mode & 1) ? std::optional<std::string>("K7") : std::nullopt;
    });

    const auto feed = [&](std::string_view part) { in.feed(part); };

    auto ranking =
        app->transitionTo<vh::RankingPopUp>(std::nullopt, (mode & 2) ? "VHTopsKingdom" : "VHTops");
    if (!ranking) std::abort();
    feed(in.part(0, 2));
    if (ranking->isUnloaded) return 0;
    expectWhole(*ranking);
    switch ((mode >> 2) % 8) {
        case 0:
            ranking->btnRTopClicked();
            break;
        case 1:
            ranking->btnLTopClicked();
            ranking->btnScopeClicked();
            break;
        case 2:
            ranking->btnRSeasonClicked();
            ranking->btnLSeasonClicked();
            ranking->btnRSeasonClicked();
            break;
        case 3:
            ranking->scrollerDownRClicked();
            ranking->scrollerDownRClicked();
            ranking->scrollerDownLClicked();
            break;
        case 4:
            ranking->btnPlayerInfoClicked(mode % 10);
            break;
        case 5:
            ranking->btnHelpClicked();
            break;
        case 6:
            ranking->btnScopeClicked();
            ranking->btnScopeClicked();
            break;
        default:
            ranking->btnPrizesClicked();
            break;
    }
    feed(in.part(1, 2));
    if (ranking->isUnloaded) return 0;
    expectWhole(*ranking);
    ranking->btnPrizesClicked();
    feed(in.text);
    if (auto prizes =
            std::dynamic_pointer_cast<vh::VHPrizesEx>(app->getPreviousVHScreenEx("VHPrizesEx"))) {
        if (prizes->cards.size() > 3) std::abort();
        prizes->btnExitClicked();
        if (!app->visible()) std::abort();
    }
    if (!ranking->isUnloaded) {
        expectWhole(*ranking);
        ranking->scrollerDownRClicked();
        ranking->btnCancelClicked();
    }
    frame();
    app->unloadAllScreens();
    return 0;
}

// Bytes become the server's side of a session with the open-duel list and
// then the duel result, through the real client: the first bytes choose
// what the player does (join, watch, search, create, refresh, page), the
// rest arrives on the world connection as whatever packages it frames into.
// Nothing may crash, and no package may reach past a row's end or hand over
// twice.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "ScreenRun.h"
#include "core/DuelScreen.h"
#include "core/ReplyWait.h"
#include "screens/hub/VHDuelResult.h"
#include "screens/hub/VHDuels.h"

namespace {

// What the result reads of the duel it lies over, as the duel screen answers
// it: whether the player only watched, and the tournament match. A whole
// duel screen, made for each input only to answer these two and never
// shown, was a twentieth of a run.
class ReadDuel final : public vh::DuelScreen {
  public:
    using DuelScreen::DuelScreen;
    bool watching() const override { return observer; }
    std::optional<std::string> tournamentMatch() const override { return match; }
    bool observer = false;
    std::optional<std::string> match;
};

// The client, built once.
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vh::fuzz::PlainClient shared;
    auto& c = shared.client;
    auto& app = c.app;
    // The first bytes choose and are the server's side too.
    vh::fuzz::ScreenRun in(c, data, size, 0);
    if (!in.begin()) return 0;
    app->player().apply(
        [&](vh::PlayerRecord& r) { r.globalPlayerLevel = size > 0 ? 1 + data[0] % 60 : 3; });

    // The list's requests go out first, so the bytes can answer them.
    auto list = std::dynamic_pointer_cast<vh::VHDuels>(app->transitionTo(std::nullopt, "VHDuels"));
    if (!list) std::abort();
    const auto feed = [&](std::string_view part) {
        in.feed(part, 0);
        c.frame(100);
    };
    feed(in.part(0, 2));
    const uint8_t choice = size > 1 ? data[1] : 0;
    if (!list->isUnloaded && !list->duels.empty()) {
        switch (choice % 6) {
            case 0:
                list->duels[0]->btnActionClicked();
                break;
            case 1:
                list->duels[0]->btnActionObvClicked();
                break;
            case 2:
                list->btnSearchClicked();
                break;
            case 3:
                list->btnCreateClicked();
                break;
            case 4:
                list->btnRefreshClicked();
                break;
            default:
                list->scrollerDownRClicked();
                break;
        }
    }
    feed(in.part(1, 2));
    c.frame(vh::kReplyWaitMs + 1);
    app->unloadAllScreens();

    // The result over a duel that is not shown, as it reads that duel.
    auto duel = std::make_shared<ReadDuel>(app.get());
    duel->observer = choice & 8;
    if (choice & 16) duel->match = "MATCH-0001";
    auto result = std::dynamic_pointer_cast<vh::VHDuelResult>(
        app->transitionTo(std::nullopt, "VHDuelResult"));
    if (!result) std::abort();
    result->fetchResults(duel, "D1");
    feed(in.part(1, 2));
    return 0;
}

// Bytes become the server's side of a session with the tournament list and
// then the bracket, through the real client: the first byte chooses what
// the player does on the list (subscribe, view, page, switch views), the
// rest arrives on the world connection as whatever packages it frames into,
// first for the list, then for the bracket, whose pushes and replies come
// as they are or as rows of a round. Nothing may crash, no life bar may
// grow negative and the bracket never shows a match it was not opened for.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ScreenRun.h"
#include "core/ReplyWait.h"
#include "platform/gpu/GpuImage.h"
#include "screens/hub/VHMachViewEx.h"
#include "screens/hub/VHMatches.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static vh::fuzz::PlainClient shared;
    auto& c = shared.client;
    auto& app = c.app;
    auto& clock = shared.run.clock;
    const auto frame = [&] { c.frame(); };
    vh::fuzz::ScreenRun in(c, data, size);
    if (!in.begin()) return 0;
    const uint8_t mode = in.mode;
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = 1 + mode % 10; });

    const auto feed = [&](std::string_view part) { in.feed(part); };

    auto list =
        std::dynamic_pointer_cast<vh::VHMatches>(app->transitionTo(std::nullopt, "VHMatches"));
    if (!list) std::abort();
    feed(in.part(0, 2));
    if (!list->isUnloaded && !list->duels.empty()) {
        switch ((mode >> 4) % 5) {
            case 0:
                list->duels[0]->btnActionClicked();
                break;
            case 1:
                list->btnHistoricalClicked();
                break;
            case 2:
                list->scrollerDownRClicked();
                break;
            case 3:
                list->btnInProgressClicked();
                break;
            default:
                list->duels[0]->btnPrizesClicked();
                break;
        }
    }
    feed(in.part(1, 2));
    clock.advance(vh::kReplyWaitMs + 1);
    frame();
    app->unloadAllScreens();

    auto bracket = std::dynamic_pointer_cast<vh::VHMachViewEx>(
        app->transitionToEx(std::nullopt, "VHMachViewEx", true, [](vh::ScreenBase& s) {
            if (auto b = dynamic_cast<vh::VHMachViewEx*>(&s)) b->matchId = "M1";
        }));
    if (!bracket) std::abort();
    if (mode & 8) {
        // The bytes as the rows of a round after a started match's answer.
        feed("rc,match.getmatchinfo,0,0,\"rc=true&state=5&players=9&ac_players=3&round=2&\"");
        feed("col,match.getmatchduelrounds,0,0,0,0,1@@@" + std::string(in.text));
    } else {
        feed(in.text);
    }
    // Four seconds, long enough for a flashed message to fly in and out,
    // in steps as long as its tweens allow.
    for (int i = 0; i < 8; ++i) c.frame(500);
    for (int n : vh::VHMachViewEx::kBoxes) {
        const auto* b = bracket->box(n);
        if (b && b->life && b->life->width() < 0) std::abort();
    }
    if (bracket->matchId != "M1") std::abort();
    return 0;
}

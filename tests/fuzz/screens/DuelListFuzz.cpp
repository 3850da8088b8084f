// Bytes become the server's side of a session with the open-duel list and
// then the duel result: the first bytes choose what the player does (join,
// watch, search, create, refresh, page), the rest arrives on the world
// connection as whatever packages it frames into. Nothing may crash, and no
// package may reach past a row's end or hand over twice.
#include <cstdint>
#include <memory>
#include <string>

#include "PackagedKit.h"
#include "core/Vorhast.h"
#include "platform/anim/AnimClock.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/runtime/TimerService.h"
#include "screens/duel/VHDuelEx.h"
#include "screens/hub/VHDuelResult.h"
#include "screens/hub/VHDuels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vh::VirtualClock clock;
    vh::TimerService timers(clock);
    vh::HeadlessTcpFactory tcp;
    vh::HeadlessHttpClient http(&clock);
    vh::VorhastScreenPlatform platform;
    platform.gpuClock = std::make_shared<vh::AnimClock>();
    platform.kit = vh::fuzz::packagedKit();
    auto app = std::make_shared<vh::Vorhast>(vh::Vorhast::Services{clock, timers, tcp, http},
                                             std::move(platform));
    app->globalPlayer = "Hero";
    app->globalLastRoom = "ROOM-A";
    app->globalPlayerLevel = size > 0 ? 1 + data[0] % 60 : 3;
    app->serverIPSecondary = "world.test";
    app->serverPortSecondary = 7002;
    app->connectSecondary();
    auto socket = tcp.last();
    if (!socket) return 0;
    socket->acceptConnect();
    socket->pushData("S@#@");
    socket->poll();

    // The list's requests go out first, so the bytes can answer them.
    auto list = std::make_shared<vh::VHDuels>(app.get());
    list->startLoad();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t half = text.size() / 2;
    auto feed = [&](std::string_view part) {
        socket->pushData(std::string(part) + "@#@");
        socket->poll();
        clock.advance(100);
        timers.update();
    };
    feed(std::string_view(text).substr(0, half));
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
    feed(std::string_view(text).substr(half));
    clock.advance(vh::VHDuels::kReplyWaitMs + 1);
    timers.update();
    if (!list->isUnloaded) list->unLoad();

    auto duel = std::make_shared<vh::VHDuelEx>(app.get());
    duel->isObserver = choice & 8;
    if (choice & 16) duel->matchId = "MATCH-0001";
    auto result = std::make_shared<vh::VHDuelResult>(app.get());
    result->startAnim();
    result->parentDuel = duel;
    result->fetchResults("D1");
    feed(std::string_view(text).substr(half));
    result->unLoad();
    return 0;
}

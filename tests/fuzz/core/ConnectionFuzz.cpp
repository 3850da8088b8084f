// Arbitrary server bytes, cut into arbitrary reads, must never crash the
// connection or break its bounds, whatever the screens do with the packages
// (send more requests, reset, reconnect). The first byte picks the phase and
// seeds the cuts, the breaks (writes fail from then on) and the time that
// passes between reads, so delayed reconnections come too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/net/GameConnection.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/runtime/TimerService.h"
#include "support/ConnectionHooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    vh::VirtualClock clock;
    vh::TimerService timers(clock);
    vh::HeadlessTcpFactory tcp;
    vh::HeadlessHttpClient http(&clock);
    vh::ConnectionSettings settings;
    vh::test::ConnectionHooks hooks;
    vh::GameConnection app({clock, timers, tcp, http}, settings, hooks);
    app.setMaxCarriedMessageBytes(256);
    settings.globalPlayer = "p";
    settings.notifyOnError = mode & 1;
    settings.tryReconnect = mode & 2;
    hooks.hasListener = [] { return true; };
    hooks.handlePackage = [&](const vh::APIPackage& p) {
        const std::string rule = p.rule().value_or("");
        if (rule.starts_with("s")) app.sendRequest(rule, "k=v&");
        if (rule == "reset") app.resetToInitalStatus();
        if (rule == "world") app.connectSecondary();
        if (rule == "account") app.connectPrimary();
    };
    if (mode & 4) {
        app.connectSecondary();
    } else {
        app.connectPrimary();
    }
    tcp.poll();

    uint32_t seed = mode * 2654435761u + 7;
    size_t pos = 0;
    while (pos < stream.size()) {
        seed = seed * 1103515245u + 12345u;
        const size_t len = 1 + (seed >> 16) % 64;
        if (!app.isOpen() && !app.reconnectionPending()) app.connectSecondary();
        auto conn = tcp.last();
        if ((seed >> 8) % 16 == 0) conn->breakConnection();
        conn->pushData(std::string(stream.substr(pos, len)));
        tcp.poll();
        tcp.poll();
        if ((seed >> 12) % 8 == 0) app.sendRequest("world.ping", "");
        clock.advance((seed >> 20) % 4096);
        timers.update();
        pos += len;

        const auto& queue = app.queuedRequests();
        if (queue.size() > vh::GameConnection::kMaxQueueLength) std::abort();
        // One server's requests only, and one world login at most: only the
        // reconnection queues one here.
        int logins = 0;
        for (const auto& q : queue) {
            if (q.server != queue.front().server) std::abort();
            if (q.rule == "rlogin" && ++logins > 1) std::abort();
        }
        if (app.lastTruncated().size() > 256) std::abort();
        if (app.sessionId().find("@#@") != std::string::npos) std::abort();
    }
    return 0;
}

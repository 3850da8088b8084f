#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/APIPackage.h"
#include "core/ReplyFramer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TcpConnection.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Timer.h"
#include "platform/runtime/TimerService.h"

namespace vh {

// The application object: there is exactly one. It holds the connection to
// the game servers and its request queue, and (in the parts built on top of
// it) the screen switcher, the global state, preferences and sound. The
// system keeps this state class-wide; here it lives on the one instance, so
// a fresh Vorhast always starts from the initial values.
class Vorhast {
  public:
    // The platform services the application runs on; they must outlive it.
    struct Services {
        const Clock& clock;
        TimerService& timers;
        TcpFactory& tcp;
        HttpClient& http;
    };

    // What the connection needs from the screen side of the application,
    // which is built elsewhere: the listener pair of the screen switcher, the
    // global reply handling, the active classic screen and the reset of the
    // display. An unset hook means "no such screen" and does nothing.
    struct ConnectionHooks {
        // Whether a classic or GPU screen holds the listener role.
        std::function<bool()> hasListener;
        // The global handling and routing of one package.
        std::function<void(const APIPackage&)> handlePackage;
        // notifyConnectionError of the active classic listener, when there is
        // one (a GPU listener is not told).
        std::function<void()> notifyConnectionError;
        // The display part of a reset: unload all screens and both chat
        // panels, remove whatever the application still shows, open the
        // login screen with no screen being left and show on it the
        // information dialog with the text of `messageKey`.
        std::function<void(const std::string& messageKey)> showLoginAfterReset;
        // Whether the GPU listener, the classic listener, the hub or the chat
        // panel knows the application object.
        std::function<bool()> screensKnowApplication;
    };

    // One request waiting for the session id.
    struct QueuedRequest {
        std::string rule;
        std::string params;
        bool operator==(const QueuedRequest&) const = default;
    };

    static constexpr size_t kMaxQueuedRequests = 10;
    static constexpr int64_t kPingerDelayMs = 300000;
    static constexpr int64_t kInternetCheckDelayMs = 2000;
    static constexpr const char* kConnectionResetMessage = "MSG_CONNECTRESETED";

    explicit Vorhast(Services services);
    ~Vorhast();
    Vorhast(const Vorhast&) = delete;
    Vorhast& operator=(const Vorhast&) = delete;

    ConnectionHooks connectionHooks;

    // --- Connection and request line -------------------------------------

    // Close any connection and open one to the account server or the world
    // server. Requests made meanwhile wait for the session id.
    void connectPrimary();
    void connectSecondary();
    // Close the connection (it reports nothing more) and forget the session
    // id. The queue stays: a reconnection fills it just before.
    void disconnectAll();
    // Send a request; failures are never reported to the caller.
    void sendRequest(const std::string& rule, const std::string& params);
    void sendRequestStatic(const std::string& rule, const std::string& params);
    // The world login parameter text.
    std::string getSecondaryLoginRequest() const;
    // Start the keep-alive once; later calls do nothing.
    void initPinger();
    void pingerActions();
    // Probe the web host 2000 ms from now (restarting a pending delay).
    void checkInternetConnectionDelayed();
    void internetTimeActions();
    void checkInternetConnection();
    // A connection failure or close; also run when the queue overflows.
    void sockectErr();
    // The connection's security error: nothing to do.
    void securityError() {}
    // Drop everything and return to the login screen.
    void resetToInitalStatus();
    // The application object as the screens know it, or null.
    Vorhast* getParentVorhastFromLocal();
    // The bytes of one arrival.
    void socketData(std::string_view bytes);

    // The unfinished tail of the world connection's last read.
    const std::string& lastTruncated() const { return framer_.carriedTail(); }
    // The largest unfinished message carried between reads; past it the
    // connection counts as failed.
    void setMaxCarriedMessageBytes(size_t bytes) { framer_ = ReplyFramer(bytes); }

    // --- Connection state -------------------------------------------------

    std::shared_ptr<TcpConnection> socket;
    std::string sessionId;
    std::deque<QueuedRequest> ruleQueue;
    bool firstRead = true;
    bool connectedPrimary = false;
    bool connectedSecondary = false;
    bool notifyOnError = false;
    bool tryReconnect = false;
    bool tryReconnectRetried = false;
    std::unique_ptr<Timer> pinger;
    std::unique_ptr<Timer> internetTime;

    // Server addresses (from the server map) and the connectivity probe
    // address ("checkconn.txt" on the web host; no probe while empty).
    std::string serverIP;
    int serverPort = 0;
    std::string serverIPSecondary;
    int serverPortSecondary = 0;
    int policyPort = 0;
    std::string baseURLCheckInternet;

    // --- Global player state read by the world login ------------------------

    std::optional<std::string> globalUser;
    std::optional<std::string> globalPassword;
    std::optional<std::string> globalPlayer;

  private:
    void connectTo(const std::string& host, int port, bool secondary);
    void takeSessionId(const std::string& id);
    void handleMessage(const std::string& text);
    // The carried-over message grew past its cap: this connection is
    // treated as failed, as if the server had closed it.
    void dropOverflowingConnection();

    Services services_;
    ReplyFramer framer_;
    // Bumped whenever the connection is closed or replaced, so the rest of an
    // arrival that belonged to the old connection is dropped.
    uint64_t connectionSerial_ = 0;
    std::vector<HttpClient::RequestId> probes_;
};

}  // namespace vh

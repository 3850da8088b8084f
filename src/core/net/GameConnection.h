#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/APIPackage.h"
#include "core/AnswerLedger.h"
#include "core/ReplyFramer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TcpConnection.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Timer.h"
#include "platform/runtime/TimerService.h"

namespace vh {

// What the connection tells the screen side of the client. It is told, never
// asked to install anything on itself, so a test can stand in for the whole
// screen side with one small object.
class ConnectionListener {
  public:
    virtual ~ConnectionListener() = default;
    // Whether a classic or GPU screen holds the reply listener role; without
    // one, replies are dropped, but for answers whose request named their
    // handler.
    virtual bool hasReplyListener() = 0;
    // The global handling and routing of one package.
    virtual void packageArrived(const APIPackage& package) = 0;
    // The connection failed while failures are reported to screens.
    virtual void connectionFailed() = 0;
    // The display part of a reset: everything of the lost session goes and
    // the login screen shows the text of `messageKey`.
    virtual void sessionLost(const std::string& messageKey) = 0;
};

// Where the connection goes and how its failures are met: the fields the
// screens and the server map set, by the names the rest of the game uses.
struct ConnectionSettings {
    // Server addresses (from the server map) and the connectivity probe
    // address ("checkconn.txt" on the web host; no probe while empty).
    std::string serverIP;
    int serverPort = 0;
    std::string serverIPSecondary;
    int serverPortSecondary = 0;
    int policyPort = 0;
    std::string baseURLCheckInternet;
    // Login phase: failures are reported to the active classic screen.
    bool notifyOnError = false;
    // Playing phase: a request that cannot be written reconnects once.
    bool tryReconnect = false;
    bool tryReconnectRetried = false;
    // The player's account and character, read by the world login.
    std::optional<std::string> globalUser;
    std::optional<std::string> globalPassword;
    std::optional<std::string> globalPlayer;
};

// The one connection to the game servers: the request line, the session id
// and the queue before it, the framing of replies, the reconnection in the
// playing phase, the keep-alive and the connectivity probe.
class GameConnection {
  public:
    // The platform services it runs on; they must outlive it.
    struct Services {
        const Clock& clock;
        TimerService& timers;
        TcpFactory& tcp;
        HttpClient& http;
    };

    // The two game servers.
    enum class Server { Account, World };

    // One request waiting for the session id.
    struct QueuedRequest {
        std::string rule;
        std::string params;
        RequestTag tag;
        // The server it was asked of: the other one would take it for its
        // own (a world login, password and all, on the account server).
        // None before any connection was opened; the first one takes it.
        std::optional<Server> server;
        // Put back by a flush that a failed write cut short: it was let in
        // before, so it takes none of the room new requests have.
        bool putBack = false;
        // The same request on the line; who asked for it does not change it.
        bool operator==(const QueuedRequest& o) const {
            return rule == o.rule && params == o.params;
        }
    };

    // Requests that may wait for a session id; one more is too many.
    static constexpr size_t kMaxQueuedRequests = 10;
    // However long reconnections keep failing, the queue holds no more: the
    // world login with a full queue put back behind it, and the room for new
    // requests that any reconnection leaves (all but the world login and the
    // failed request).
    static constexpr size_t kMaxQueueLength = 2 * kMaxQueuedRequests - 1;
    // The wait before a reconnection when the one before it failed at once,
    // doubled after each further such failure up to the longest.
    static constexpr int64_t kReconnectDelayMs = 1000;
    static constexpr int64_t kMaxReconnectDelayMs = 30000;
    static constexpr int64_t kPingerDelayMs = 300000;
    static constexpr int64_t kInternetCheckDelayMs = 2000;
    static constexpr const char* kConnectionResetMessage = "MSG_CONNECTRESETED";
    // A server that takes the connection but sends no session id within
    // this time counts as failed: requests would wait for it for good.
    static constexpr int64_t kSessionIdTimeoutMs = 20000;
    // How long a text that the network may have split waits for its rest
    // (see socketData) before it is handled as it stands.
    static constexpr int64_t kRestOfReadWaitMs = 250;
    // Idle probes on the game connection, so a peer that went silent is
    // noticed within about a minute and a half.
    static constexpr TcpConnection::KeepAlive kKeepAlive{30, 20, 3};

    GameConnection(Services services, ConnectionSettings& settings, ConnectionListener& listener);
    ~GameConnection();
    GameConnection(const GameConnection&) = delete;
    GameConnection& operator=(const GameConnection&) = delete;

    // Close any connection and open one to the account server or the world
    // server. Requests made meanwhile wait for the session id.
    void connectPrimary();
    void connectSecondary();
    // Close the connection (it reports nothing more) and forget the session
    // id. The queue stays: a reconnection fills it just before.
    void disconnectAll();
    // Send a request; failures are never reported to the caller. The tag
    // says who asked and why, so the answer can be told apart later.
    void sendRequest(const std::string& rule, const std::string& params, RequestTag tag = {});
    // The owner asks again: its requests of that rule already on their way
    // or still waiting for the session id are answered stale.
    void markStale(const std::string& rule, const RequestOwner& owner);
    // Which request each answer belongs to, and the one being dispatched.
    const AnswerLedger& answers() const { return answers_; }
    // The world login parameter text.
    std::string getSecondaryLoginRequest() const;
    // The account login parameter text for that account and password.
    static std::string primaryLoginParams(std::string_view user, std::string_view password);
    // Start the keep-alive once; later calls do nothing.
    void initPinger();
    void pingerActions();
    // Probe the web host 2000 ms from now (restarting a pending delay).
    void checkInternetConnectionDelayed();
    void internetTimeActions();
    void checkInternetConnection();
    // A connection failure or close; also run when the queue overflows.
    void sockectErr();
    // Drop everything and return to the login screen.
    void resetToInitalStatus();
    // The bytes of one arrival. On the account server, and for the session
    // id on either, a text that ends neither with "@#@" nor with a zero byte
    // may have been split by the network: it waits kRestOfReadWaitMs for
    // its rest, then is handled as it stands. The world server's messages
    // after the session id wait for their rest for as long as it takes.
    void socketData(std::string_view bytes);

    const std::string& sessionId() const { return sessionId_; }
    bool connectedPrimary() const { return connectedPrimary_; }
    bool connectedSecondary() const { return connectedSecondary_; }
    // Whether a connection object exists (open, opening, or failed and not
    // yet replaced).
    bool isOpen() const { return socket_ != nullptr; }
    const std::deque<QueuedRequest>& queuedRequests() const { return ruleQueue_; }
    // Whether a reconnection is waiting for its delay.
    bool reconnectionPending() const { return reconnectTimer_ != nullptr; }
    // Whether a connectivity probe is waiting for its delay.
    bool internetCheckPending() const { return internetTime_ != nullptr; }

    // The unfinished tail of the world connection's last read.
    std::string_view lastTruncated() const { return framer_.carriedTail(); }
    // The largest unfinished message carried between reads; past it the
    // connection counts as failed.
    void setMaxCarriedMessageBytes(size_t bytes) { framer_ = ReplyFramer(bytes); }

  private:
    void connectTo(Server server, bool byReconnection);
    // A write failed while playing: the world login and the failed request
    // wait for a new world connection, opened at once or, when the last
    // reconnection failed at once, after a growing delay.
    void reconnect(QueuedRequest failed);
    // Whether `request` is a world login that the one at the front of the
    // queue already stands for; it then gives that one its tag if it has
    // none, so its answer still reaches whoever asked.
    bool foldIntoWorldLogin(QueuedRequest& request);
    // A connection object exists, or a reconnection waits to make one: the
    // player is still connected as far as the keep-alive and the probe go.
    bool hasConnection() const { return socket_ || reconnectTimer_; }
    void takeSessionId(const std::string& message);
    void handleMessage(const ReplyText& text);
    // The carried-over message grew past its cap, or no session id came in
    // time: this connection is treated as failed, as if the server had
    // closed it.
    void dropFailingConnection();
    // Hands on the framed messages: the first of a connection is its
    // session id. False when their handling closed or replaced the
    // connection, so the rest of the arrival belongs to the old one.
    bool handleFramed(const std::vector<ReplyText>& messages, uint64_t serial);
    // The wait for the rest of a split text ran out.
    void handleRestOfReadAsItStands();
    // The connection ended while a text waited for its rest, which can no
    // longer come: the half is never handed to a screen.
    void dropWaitingText();
    // Closes the socket and makes everything still on its way from it (the
    // rest of an arrival, late events, answers) belong to nobody.
    void silence();
    // Runs one call into the screen side; a failure inside it drops what it
    // was handling and never reaches the platform's event delivery.
    template <typename Fn>
    void tell(Fn&& fn);

    Services services_;
    ConnectionSettings& settings_;
    ConnectionListener& listener_;
    std::shared_ptr<TcpConnection> socket_;
    std::string sessionId_;
    std::deque<QueuedRequest> ruleQueue_;
    bool firstRead_ = true;
    bool connectedPrimary_ = false;
    bool connectedSecondary_ = false;
    std::unique_ptr<Timer> pinger_;
    std::unique_ptr<Timer> internetTime_;
    // The open connection was opened by a reconnection and its queue has not
    // gone out yet: a write failing now means the reconnection failed at once.
    bool reconnecting_ = false;
    // The wait before the next reconnection; 0 while none failed at once.
    int64_t reconnectDelayMs_ = 0;
    std::unique_ptr<Timer> reconnectTimer_;
    std::unique_ptr<Timer> sessionIdTimer_;
    // Runs while a split text waits for its rest.
    std::unique_ptr<Timer> restTimer_;
    ReplyFramer framer_;
    // Bumped whenever the connection is closed or replaced, so the rest of an
    // arrival that belonged to the old connection is dropped.
    uint64_t connectionSerial_ = 0;
    // The server of the connection opened last. Requests made until the
    // next one opens are still the ones its screens asked of it.
    std::optional<Server> askedServer_;
    std::vector<HttpClient::RequestId> probes_;
    AnswerLedger answers_;
};

}  // namespace vh

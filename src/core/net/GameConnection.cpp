#include "core/net/GameConnection.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/runtime/Guarded.h"
#include "utils/RequestText.h"
#include "utils/TextNumbers.h"

namespace vh {

GameConnection::GameConnection(Services services, ConnectionSettings& settings,
                               ConnectionListener& listener)
    : services_(services), settings_(settings), listener_(listener) {}

GameConnection::~GameConnection() {
    // Nothing the platform still holds may call back into a destroyed
    // connection: the socket's handlers go, pending probes are cancelled,
    // and the timers stop with their owners.
    disconnectAll();
    for (auto id : probes_) services_.http.cancel(id);
}

template <typename Fn>
void GameConnection::tell(Fn&& fn) {
    runGuarded([&] { fn(listener_); });
}

namespace {
constexpr const char* kWorldLoginRule = "rlogin";
}  // namespace

void GameConnection::connectPrimary() {
    connectTo(Server::Account, false);
}

void GameConnection::connectSecondary() {
    connectTo(Server::World, false);
}

void GameConnection::connectTo(Server server, bool byReconnection) {
    disconnectAll();
    reconnecting_ = byReconnection;
    // A screen that connects starts afresh; only a chain of reconnections
    // failing at once waits longer each time.
    if (!byReconnection) reconnectDelayMs_ = 0;
    // What waits for the other server can never be sent: this server would
    // take it for its own. The rest is this connection's.
    std::erase_if(ruleQueue_,
                  [&](const QueuedRequest& q) { return q.server && q.server != server; });
    for (auto& q : ruleQueue_) q.server = server;
    askedServer_ = server;
    // This platform has no socket policy to load before connecting.
    socket_ = services_.tcp.create();
    const uint64_t serial = connectionSerial_;
    TcpConnection::Handlers handlers;
    // The world's replies after the session id are the long ones: they are
    // read straight into the framer's buffer. The rest is read as it comes.
    handlers.readRoom = [this, serial]() -> std::span<char> {
        if (serial != connectionSerial_ || askedServer_ != Server::World || firstRead_) return {};
        return framer_.readRoom();
    };
    handlers.onData = [this, serial](std::string_view bytes) {
        if (serial == connectionSerial_) socketData(bytes);
    };
    handlers.onClose = [this, serial] {
        if (serial != connectionSerial_) return;
        dropWaitingText();
        sockectErr();
    };
    handlers.onIoError = [this, serial](const std::string&) {
        if (serial != connectionSerial_) return;
        dropWaitingText();
        sockectErr();
    };
    socket_->setHandlers(std::move(handlers));
    socket_->setKeepAlive(kKeepAlive);
    (server == Server::World ? connectedSecondary_ : connectedPrimary_) = true;
    firstRead_ = true;
    // Every connection starts with empty buffers: bytes or a tail left by
    // the previous one would corrupt its first messages.
    framer_.reset();
    sessionIdTimer_ = std::make_unique<Timer>(services_.timers, kSessionIdTimeoutMs, 1);
    sessionIdTimer_->onTick([this, serial] {
        if (serial == connectionSerial_ && sessionId_.empty()) dropFailingConnection();
    });
    sessionIdTimer_->start();
    if (server == Server::World) {
        socket_->connect(settings_.serverIPSecondary, settings_.serverPortSecondary);
    } else {
        socket_->connect(settings_.serverIP, settings_.serverPort);
    }
}

void GameConnection::silence() {
    ++connectionSerial_;
    // The old connection's requests are never answered on a new one.
    answers_.clear();
    sessionIdTimer_.reset();
    restTimer_.reset();
    if (socket_) {
        socket_->clearHandlers();
        socket_->close();
    }
}

void GameConnection::disconnectAll() {
    // A reconnection waiting for its delay is part of the connection.
    reconnectTimer_.reset();
    reconnecting_ = false;
    silence();
    socket_.reset();
    sessionId_.clear();
    connectedPrimary_ = false;
    connectedSecondary_ = false;
}

void GameConnection::sendRequest(const std::string& rule, const std::string& params,
                                 RequestTag tag) {
    if (!sessionId_.empty()) {
        // Never logged: parameter texts carry passwords.
        std::string line;
        line.reserve(rule.size() + sessionId_.size() + params.size() + 16);
        line.append("exec,").append(rule).append(",").append(sessionId_).append(",NONE,\"");
        line.append(params).append("\"\n");
        if (socket_ && socket_->write(line) && socket_->flush()) {
            answers_.recordRequest(rule, std::move(tag));
            return;
        }
        if (settings_.tryReconnect) reconnect({rule, params, std::move(tag), Server::World});
        // Without it the request is dropped; the connection's own failure
        // event reports the loss.
        return;
    }
    ruleQueue_.push_back({rule, params, std::move(tag), askedServer_});
    const auto putBack =
        static_cast<size_t>(std::ranges::count_if(ruleQueue_, &QueuedRequest::putBack));
    if (ruleQueue_.size() > std::min(kMaxQueuedRequests + putBack, kMaxQueueLength)) {
        ruleQueue_.clear();
        sockectErr();
    }
}

void GameConnection::reconnect(QueuedRequest failed) {
    settings_.tryReconnectRetried = true;
    sessionId_.clear();
    const bool failedAtOnce = reconnecting_;
    ruleQueue_.push_front({kWorldLoginRule, getSecondaryLoginRequest(), {}, Server::World});
    if (!foldIntoWorldLogin(failed)) ruleQueue_.push_back(std::move(failed));
    if (!failedAtOnce) {
        reconnectDelayMs_ = 0;
        connectTo(Server::World, true);
        return;
    }
    // A server that takes each connection and loses its first write would
    // otherwise be asked again at once, in every frame, for ever.
    disconnectAll();
    askedServer_ = Server::World;
    reconnectDelayMs_ = reconnectDelayMs_ == 0
                            ? kReconnectDelayMs
                            : std::min(reconnectDelayMs_ * 2, kMaxReconnectDelayMs);
    reconnectTimer_ = std::make_unique<Timer>(services_.timers, reconnectDelayMs_, 1);
    reconnectTimer_->onTick([this] { connectTo(Server::World, true); });
    reconnectTimer_->start();
}

bool GameConnection::foldIntoWorldLogin(QueuedRequest& request) {
    if (request.rule != kWorldLoginRule || ruleQueue_.empty() ||
        ruleQueue_.front().rule != kWorldLoginRule) {
        return false;
    }
    RequestTag& kept = ruleQueue_.front().tag;
    if (kept.owner.expired() && kept.purpose.empty()) kept = std::move(request.tag);
    return true;
}

void GameConnection::markStale(const std::string& rule, const RequestOwner& owner) {
    answers_.markStale(rule, owner);
    for (auto& q : ruleQueue_) {
        if (q.rule == rule) AnswerLedger::markStale(q.tag, owner);
    }
}

std::string GameConnection::getSecondaryLoginRequest() const {
    // The nick comes from the server's character list and the others from
    // whatever stored them; none may add a parameter or end the request.
    auto value = [](const std::optional<std::string>& v) {
        return withoutRequestSeparators(v.value_or(""));
    };
    std::string text = "fetchmatch=1&isvhmode=1&islight=1&nick=";
    text.append(value(settings_.globalPlayer));
    text.append("&user=").append(value(settings_.globalUser));
    text.append("&pass=").append(value(settings_.globalPassword));
    return text;
}

std::string GameConnection::primaryLoginParams(std::string_view user, std::string_view password) {
    return "user=" + withoutRequestSeparators(user) + "&pass=" + withoutRequestSeparators(password);
}

namespace {

// Whether the text held back so far and the next read hold a separator
// between them.
bool holdsSeparator(std::string_view held, std::string_view next) {
    if (next.find(ReplyFramer::kSeparator) != std::string_view::npos) return true;
    std::string seam(held.substr(held.size() - std::min<size_t>(held.size(), 2)));
    seam.append(next.substr(0, 2));
    return seam.find(ReplyFramer::kSeparator) != std::string::npos;
}

}  // namespace

void GameConnection::socketData(std::string_view bytes) {
    settings_.tryReconnectRetried = false;
    const uint64_t serial = connectionSerial_;
    std::vector<ReplyText> messages;
    if (framer_.isInReadRoom(bytes)) {
        // Every message may be cut here, so a zero byte changes nothing but
        // ends the transmission: the framer leaves them out as it checks.
        bool framed = false;
        try {
            framed = framer_.frameRead(bytes.size(), messages);
        } catch (...) {
            // As below.
        }
        if (!framed) {
            dropFailingConnection();
            return;
        }
        if (handleFramed(messages, serial)) restTimer_.reset();
        return;
    }
    const auto transmissions = ReplyFramer::splitTransmissions(bytes);
    bool handedOn = false;
    for (size_t i = 0; i < transmissions.size(); ++i) {
        const std::string_view transmission = transmissions[i];
        // A zero byte after it ends a transmission for certain.
        const bool endedByZero = i + 1 < transmissions.size();
        // The world connection carries unfinished messages over for good
        // once its session id came; before it only the id itself waits,
        // briefly, and the messages after it in that read are whole. The
        // account server's last message of a read waits briefly. Which
        // server this is stays fixed for the connection's life: a queue
        // overflow clears connectedSecondary while the socket stays open,
        // and its later replies must not be cut into pieces.
        bool mayBeCut = false;
        if (askedServer_ == Server::World && !firstRead_) {
            mayBeCut = true;
        } else if (!endedByZero) {
            mayBeCut = askedServer_ != Server::World ||
                       !holdsSeparator(framer_.carriedTail(), transmission);
        }
        messages.clear();
        bool framed = false;
        try {
            framed = framer_.frame(transmission, mayBeCut, messages);
        } catch (...) {
            // Out of memory on a hostile arrival: as bad as an endless one.
        }
        if (!framed) {
            dropFailingConnection();
            return;
        }
        handedOn = handedOn || !messages.empty();
        if (!handleFramed(messages, serial)) return;
    }
    const bool waiting =
        !framer_.carriedTail().empty() && (firstRead_ || askedServer_ != Server::World);
    if (!waiting) {
        restTimer_.reset();
    } else if (!restTimer_ || handedOn) {
        // A new text waits: it has the whole wait for its rest.
        restTimer_ = std::make_unique<Timer>(services_.timers, kRestOfReadWaitMs, 1);
        restTimer_->onTick([this, serial] {
            if (serial == connectionSerial_) handleRestOfReadAsItStands();
        });
        restTimer_->start();
    }
}

bool GameConnection::handleFramed(const std::vector<ReplyText>& messages, uint64_t serial) {
    for (const auto& message : messages) {
        if (firstRead_) {
            takeSessionId(std::string(message.view()));
        } else {
            handleMessage(message);
        }
        if (serial != connectionSerial_) return false;
    }
    return true;
}

void GameConnection::dropWaitingText() {
    if (!restTimer_) return;
    restTimer_.reset();
    framer_.reset();
}

void GameConnection::handleRestOfReadAsItStands() {
    restTimer_.reset();
    std::vector<ReplyText> messages;
    bool framed = false;
    try {
        framed = framer_.frame("", false, messages);
    } catch (...) {
        // As in socketData: out of memory counts as an endless message.
    }
    if (!framed) {
        dropFailingConnection();
        return;
    }
    handleFramed(messages, connectionSerial_);
}

namespace {

// The id stands as a field of every request line, between commas, ahead of
// the quoted parameters: a comma, a quote or a control byte in it would
// change every line's fields or end the line early.
bool fitsARequestLine(std::string_view id) {
    return std::none_of(id.begin(), id.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == ',' || c == '"' || byte < 0x20 || byte == 0x7f;
    });
}

}  // namespace

void GameConnection::takeSessionId(const std::string& message) {
    // Servers add line endings at will; they are no part of the id.
    const std::string_view id = withoutOuterBlanks(message);
    if (id.empty() || !fitsARequestLine(id)) {
        // As a server that never sent one: no request is written with it,
        // and none waits for ever for an id that is not there.
        dropFailingConnection();
        return;
    }
    sessionId_ = id;
    firstRead_ = false;
    sessionIdTimer_.reset();
    std::deque<QueuedRequest> waiting;
    waiting.swap(ruleQueue_);
    for (auto& request : waiting) {
        if (sessionId_.empty()) {
            // A write failed and a reconnection began: the rest waits behind
            // the world login and the failed request, in order, without
            // counting against the cap that guards new requests. Only the
            // reconnection's server may have it, and it logs in once.
            if (request.server != askedServer_ || foldIntoWorldLogin(request)) continue;
            request.putBack = true;
            ruleQueue_.push_back(std::move(request));
        } else {
            sendRequest(request.rule, request.params, std::move(request.tag));
        }
    }
    // The whole queue went out: the reconnection, if this was one, worked.
    if (!sessionId_.empty()) {
        reconnecting_ = false;
        reconnectDelayMs_ = 0;
    }
}

void GameConnection::handleMessage(const ReplyText& text) {
    const bool listening = [&] {
        try {
            return listener_.hasReplyListener();
        } catch (...) {
            return false;
        }
    }();
    try {
        APIPackage package(text);
        // Every answer takes its request off the ledger, heard or not, or
        // the later answers of its rule would be paired one request off.
        auto delivery = answers_.deliver(package);
        // An answer with a handler of its own needs no listener.
        const bool asked = delivery.match() && delivery.match()->isAsked();
        if (listening || asked) tell([&](ConnectionListener& l) { l.packageArrived(package); });
    } catch (...) {
        // A package that cannot even be built is dropped alone.
    }
}

void GameConnection::dropFailingConnection() {
    silence();
    framer_.reset();
    // The connection object and the session id stay, as after a close by the
    // server: the next request fails to be written and, while playing,
    // starts the reconnection.
    sockectErr();
}

void GameConnection::sockectErr() {
    connectedPrimary_ = false;
    connectedSecondary_ = false;
    // The screen hears of the failure and the player asks again: a login
    // left waiting would go out beside the new one on the next connection.
    if (askedServer_ == Server::Account && sessionId_.empty()) {
        std::erase_if(ruleQueue_,
                      [](const QueuedRequest& q) { return q.server == Server::Account; });
    }
    if (settings_.notifyOnError) {
        tell([](ConnectionListener& l) { l.connectionFailed(); });
    } else if (settings_.tryReconnect && settings_.tryReconnectRetried) {
        resetToInitalStatus();
    }
    // Otherwise the next request (the keep-alive at the latest) fails to be
    // written and reconnects.
}

void GameConnection::resetToInitalStatus() {
    connectedPrimary_ = false;
    connectedSecondary_ = false;
    tell([](ConnectionListener& l) { l.sessionLost(kConnectionResetMessage); });
    disconnectAll();
    firstRead_ = true;
    settings_.tryReconnect = false;
    settings_.tryReconnectRetried = false;
    settings_.globalUser.reset();
    settings_.globalPassword.reset();
    settings_.globalPlayer.reset();
    ruleQueue_.clear();
}

void GameConnection::initPinger() {
    if (pinger_) return;
    pinger_ = std::make_unique<Timer>(services_.timers, kPingerDelayMs);
    pinger_->onTick([this] { pingerActions(); });
    pinger_->start();
}

void GameConnection::pingerActions() {
    if (hasConnection()) sendRequest("world.ping", "");
}

void GameConnection::checkInternetConnectionDelayed() {
    internetTime_.reset();
    internetTime_ = std::make_unique<Timer>(services_.timers, kInternetCheckDelayMs, 1);
    internetTime_->onTick([this] { internetTimeActions(); });
    internetTime_->start();
}

void GameConnection::internetTimeActions() {
    internetTime_.reset();
    checkInternetConnection();
}

void GameConnection::checkInternetConnection() {
    if (settings_.baseURLCheckInternet.empty()) return;
    // The time stamp keeps caches from answering for the host.
    const std::string url =
        settings_.baseURLCheckInternet + "?" + std::to_string(services_.clock.epochMs());
    auto id = std::make_shared<HttpClient::RequestId>(0);
    HttpClient::Handlers handlers;
    handlers.onComplete = [this, id](const HttpResult& result) {
        std::erase(probes_, *id);
        if (!result.ok() && !settings_.notifyOnError && hasConnection()) resetToInitalStatus();
    };
    *id = services_.http.get(url, std::move(handlers));
    probes_.push_back(*id);
}

}  // namespace vh

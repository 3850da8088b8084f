// The connection of the application object to the game servers: the request
// line, the session id and the queue before it, the framing of replies, the
// reconnection in the playing phase, the keep-alive and the reset.
#include <string>

#include "core/Vorhast.h"
#include "platform/runtime/Guarded.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

// Runs one hook; a failure inside it drops what it was handling and never
// reaches the platform's event delivery.
template <typename Fn, typename... Args>
void callHook(const Fn& hook, Args&&... args) {
    if (hook) runGuarded([&] { hook(std::forward<Args>(args)...); });
}

}  // namespace

void Vorhast::connectPrimary() {
    connectTo(serverIP, serverPort, false);
}

void Vorhast::connectSecondary() {
    connectTo(serverIPSecondary, serverPortSecondary, true);
}

void Vorhast::connectTo(const std::string& host, int port, bool secondary) {
    disconnectAll();
    // This platform has no socket policy to load before connecting.
    socket = services_.tcp.create();
    const uint64_t serial = connectionSerial_;
    TcpConnection::Handlers handlers;
    handlers.onData = [this, serial](std::string_view bytes) {
        if (serial == connectionSerial_) socketData(bytes);
    };
    handlers.onClose = [this, serial] {
        if (serial == connectionSerial_) sockectErr();
    };
    handlers.onIoError = [this, serial](const std::string&) {
        if (serial == connectionSerial_) sockectErr();
    };
    socket->setHandlers(std::move(handlers));
    (secondary ? connectedSecondary : connectedPrimary) = true;
    toWorldServer_ = secondary;
    firstRead = true;
    // Every connection starts with empty buffers: bytes or a tail left by
    // the previous one would corrupt its first messages.
    framer_.reset();
    socket->connect(host, port);
}

void Vorhast::disconnectAll() {
    ++connectionSerial_;
    if (socket) {
        socket->clearHandlers();
        socket->close();
        socket.reset();
    }
    sessionId.clear();
    connectedPrimary = false;
    connectedSecondary = false;
}

void Vorhast::sendRequest(const std::string& rule, const std::string& params) {
    sendRequestStatic(rule, params);
}

void Vorhast::sendRequestStatic(const std::string& rule, const std::string& params) {
    if (!sessionId.empty()) {
        // Never logged: parameter texts carry passwords.
        std::string line;
        line.reserve(rule.size() + sessionId.size() + params.size() + 16);
        line.append("exec,").append(rule).append(",").append(sessionId).append(",NONE,\"");
        line.append(params).append("\"\n");
        if (socket && socket->write(line) && socket->flush()) return;
        if (tryReconnect) {
            tryReconnectRetried = true;
            sessionId.clear();
            ruleQueue.push_back({"rlogin", getSecondaryLoginRequest()});
            ruleQueue.push_back({rule, params});
            connectSecondary();
        }
        // Without it the request is dropped; the connection's own failure
        // event reports the loss.
        return;
    }
    ruleQueue.push_back({rule, params});
    if (ruleQueue.size() > kMaxQueuedRequests + requeuedRequests) {
        ruleQueue.clear();
        requeuedRequests = 0;
        sockectErr();
    }
}

std::string Vorhast::getSecondaryLoginRequest() const {
    // The nick comes from the server's character list and the others from
    // whatever stored them; none may add a parameter or end the request.
    auto value = [](const std::optional<std::string>& v) {
        return withoutRequestSeparators(v.value_or(""));
    };
    std::string text = "fetchmatch=1&isvhmode=1&islight=1&nick=";
    text.append(value(globalPlayer));
    text.append("&user=").append(value(globalUser));
    text.append("&pass=").append(value(globalPassword));
    return text;
}

void Vorhast::socketData(std::string_view bytes) {
    tryReconnectRetried = false;
    const uint64_t serial = connectionSerial_;
    std::vector<ReplyText> messages;
    for (std::string_view transmission : ReplyFramer::splitTransmissions(bytes)) {
        // Only the world connection carries unfinished messages over, and
        // never in the read that brings the session id. Which server this
        // is stays fixed for the connection's life: a queue overflow clears
        // connectedSecondary while the socket stays open, and its later
        // replies must not be cut into pieces.
        const bool mayBeCut = !firstRead && toWorldServer_;
        messages.clear();
        bool framed = false;
        try {
            framed = framer_.frame(transmission, mayBeCut, messages);
        } catch (...) {
            // Out of memory on a hostile arrival: as bad as an endless one.
        }
        if (!framed) {
            dropOverflowingConnection();
            return;
        }
        for (const auto& message : messages) {
            if (firstRead) {
                takeSessionId(std::string(message.view()));
            } else {
                handleMessage(message);
            }
            // The handling closed or replaced the connection: the rest of
            // this arrival belongs to the old one.
            if (serial != connectionSerial_) return;
        }
    }
}

void Vorhast::takeSessionId(const std::string& id) {
    sessionId = id;
    firstRead = false;
    std::deque<QueuedRequest> waiting;
    waiting.swap(ruleQueue);
    requeuedRequests = 0;
    for (auto& request : waiting) {
        if (sessionId.empty()) {
            // A write failed and a reconnection began: the rest waits behind
            // the world login and the failed request, in order, without
            // counting against the cap that guards new requests.
            ruleQueue.push_back(std::move(request));
            ++requeuedRequests;
        } else {
            sendRequestStatic(request.rule, request.params);
        }
    }
}

void Vorhast::handleMessage(const ReplyText& text) {
    const bool listening = [&] {
        try {
            return connectionHooks.hasListener && connectionHooks.hasListener();
        } catch (...) {
            return false;
        }
    }();
    if (!listening) return;
    try {
        APIPackage package(text);
        callHook(connectionHooks.handlePackage, package);
    } catch (...) {
        // A package that cannot even be built is dropped alone.
    }
}

void Vorhast::dropOverflowingConnection() {
    ++connectionSerial_;
    if (socket) {
        socket->clearHandlers();
        socket->close();
    }
    framer_.reset();
    // The connection object and the session id stay, as after a close by the
    // server: the next request fails to be written and, while playing,
    // starts the reconnection.
    sockectErr();
}

void Vorhast::sockectErr() {
    connectedPrimary = false;
    connectedSecondary = false;
    if (notifyOnError) {
        callHook(connectionHooks.notifyConnectionError);
    } else if (tryReconnect && tryReconnectRetried) {
        resetToInitalStatus();
    }
    // Otherwise the next request (the keep-alive at the latest) fails to be
    // written and reconnects.
}

void Vorhast::resetToInitalStatus() {
    connectedPrimary = false;
    connectedSecondary = false;
    callHook(connectionHooks.showLoginAfterReset, std::string(kConnectionResetMessage));
    disconnectAll();
    firstRead = true;
    tryReconnect = false;
    tryReconnectRetried = false;
    globalUser.reset();
    globalPassword.reset();
    globalPlayer.reset();
    ruleQueue.clear();
    requeuedRequests = 0;
}

void Vorhast::initPinger() {
    if (pinger) return;
    pinger = std::make_unique<Timer>(services_.timers, kPingerDelayMs);
    pinger->onTick([this] { pingerActions(); });
    pinger->start();
}

void Vorhast::pingerActions() {
    if (socket) sendRequest("world.ping", "");
}

void Vorhast::checkInternetConnectionDelayed() {
    internetTime.reset();
    internetTime = std::make_unique<Timer>(services_.timers, kInternetCheckDelayMs, 1);
    internetTime->onTick([this] { internetTimeActions(); });
    internetTime->start();
}

void Vorhast::internetTimeActions() {
    internetTime.reset();
    checkInternetConnection();
}

void Vorhast::checkInternetConnection() {
    if (baseURLCheckInternet.empty()) return;
    // The time stamp keeps caches from answering for the host.
    const std::string url = baseURLCheckInternet + "?" + std::to_string(services_.clock.epochMs());
    auto id = std::make_shared<HttpClient::RequestId>(0);
    HttpClient::Handlers handlers;
    handlers.onComplete = [this, id](const HttpResult& result) {
        std::erase(probes_, *id);
        if (!result.ok() && !notifyOnError && socket) resetToInitalStatus();
    };
    *id = services_.http.get(url, std::move(handlers));
    probes_.push_back(*id);
}

Vorhast* Vorhast::getParentVorhastFromLocal() {
    bool known = false;
    try {
        known = connectionHooks.screensKnowApplication && connectionHooks.screensKnowApplication();
    } catch (...) {
    }
    return known ? this : nullptr;
}

}  // namespace vh

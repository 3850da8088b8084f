/*
 * Drives one non-blocking socket per connection through resolving, connecting and open, advancing
 * in poll(). connect() only records the request; pollResolving() fetches the addresses,
 * pollConnecting() works through them until one answers, and pollOpen() sends the queue and then
 * reads into the handlers. A handler may close or reconnect from inside its call, and the attempt
 * counter tells the running code that this happened. The factory holds weak references and polls
 * whichever connections are still owned elsewhere.
 */
#include "platform/net/SocketTcp.h"
#include "platform/runtime/Guarded.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vh {
namespace {

std::string errorText(int error) {
    return std::strerror(error);
}

}  // namespace

SocketTcpConnection::~SocketTcpConnection() {
    closeSocket();
}

namespace {

void applyKeepAlive(int fd, const std::optional<TcpConnection::KeepAlive>& k) {
    if (fd < 0 || !k) return;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &k->idleSeconds, sizeof k->idleSeconds);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &k->intervalSeconds, sizeof k->intervalSeconds);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &k->probes, sizeof k->probes);
}

}  // namespace

void SocketTcpConnection::setKeepAlive(KeepAlive keepAlive) {
    keepAlive_ = keepAlive;
    applyKeepAlive(fd_, keepAlive_);
}

std::optional<TcpConnection::KeepAlive> SocketTcpConnection::socketKeepAlive() const {
    int on = 0;
    socklen_t length = sizeof on;
    if (fd_ < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_KEEPALIVE, &on, &length) != 0 || !on)
        return std::nullopt;
    KeepAlive k;
    // getsockopt overwrites length with the size it filled in, so it is set again before each
    // call.
    length = sizeof k.idleSeconds;
    ::getsockopt(fd_, IPPROTO_TCP, TCP_KEEPIDLE, &k.idleSeconds, &length);
    length = sizeof k.intervalSeconds;
    ::getsockopt(fd_, IPPROTO_TCP, TCP_KEEPINTVL, &k.intervalSeconds, &length);
    length = sizeof k.probes;
    ::getsockopt(fd_, IPPROTO_TCP, TCP_KEEPCNT, &k.probes, &length);
    return k;
}

void SocketTcpConnection::connect(const std::string& host, int port) {
    closeSocket();
    ++attempt_;
    queue_.clear();
    addresses_.clear();
    nextAddress_ = 0;
    lastError_.clear();
    // One deadline covers the lookup and every address tried: with the default 20000 ms, a lookup
    // that takes 15 s leaves 5 s for connecting.
    deadline_ = std::chrono::steady_clock::now() + options_.connectTimeout;
    lookup_ = HostResolver::resolve(host, port);
    state_ = State::Resolving;
}

bool SocketTcpConnection::write(std::string_view bytes) {
    if (state_ != State::Open) return false;
    queue_.append(bytes);
    return true;
}

bool SocketTcpConnection::flush() {
    if (state_ != State::Open) return false;
    if (!sendQueued()) {
        // The failure is known now, so the caller hears it from this call;
        // the handler hears it on the next poll like every other failure.
        state_ = State::Closed;
        closeSocket();
        return false;
    }
    return true;
}

void SocketTcpConnection::close() {
    ++attempt_;
    closeSocket();
    lookup_.reset();
    queue_.clear();
    // Drops a failure that flush() found but poll() has not reported yet, so it is not reported
    // after close().
    lastError_.clear();
    state_ = State::Closed;
}

void SocketTcpConnection::closeSocket() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void SocketTcpConnection::fail(std::string message) {
    // Callers may pass lastError_ itself, but message is a copy, so clearing it here keeps the
    // text and stops the next poll() from reporting the same failure twice.
    lastError_.clear();
    closeSocket();
    lookup_.reset();
    queue_.clear();
    state_ = State::Closed;
    ++attempt_;
    // Everything is reset before the handler runs, since it may call connect() and the new
    // attempt's state must not be overwritten afterwards.
    if (auto handler = handlers_.onIoError) runGuarded([&] { handler(message); });
}

void SocketTcpConnection::poll() {
    auto self = shared_from_this();
    if (state_ == State::Closed && !lastError_.empty()) {
        // A failure found by flush() is reported here, outside the caller.
        std::string message = std::move(lastError_);
        lastError_.clear();
        if (auto handler = handlers_.onIoError) runGuarded([&] { handler(message); });
        return;
    }
    // Each test reads state_ afresh, so one poll can go from a finished lookup to an open socket,
    // and a handler that closed or reconnected skips the stages that no longer apply.
    if (state_ == State::Resolving) pollResolving();
    if (state_ == State::Connecting) pollConnecting();
    if (state_ == State::Open) pollOpen();
}

void SocketTcpConnection::pollResolving() {
    if (!lookup_->done()) {
        if (std::chrono::steady_clock::now() >= deadline_) fail("Name lookup timed out");
        return;
    }
    addresses_ = lookup_->addresses();
    const std::string error = lookup_->error();
    lookup_.reset();
    if (addresses_.empty()) {
        fail(error.empty() ? "Host not found" : error);
        return;
    }
    state_ = State::Connecting;
    if (!tryNextAddress()) fail(lastError_.empty() ? "Connection failed" : lastError_);
}

bool SocketTcpConnection::tryNextAddress() {
    closeSocket();
    while (nextAddress_ < addresses_.size()) {
        const auto& address = addresses_[nextAddress_++];
        const int fd =
            ::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            lastError_ = errorText(errno);
            continue;
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        applyKeepAlive(fd, keepAlive_);
        const int rc =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length);
        // EINPROGRESS is the normal answer of a non-blocking connect; pollConnecting() learns the
        // outcome.
        if (rc == 0 || errno == EINPROGRESS) {
            fd_ = fd;
            return true;
        }
        // errno is read before ::close(), which may change it.
        lastError_ = errorText(errno);
        ::close(fd);
    }
    return false;
}

void SocketTcpConnection::pollConnecting() {
    pollfd pfd{fd_, POLLOUT, 0};
    const int ready = ::poll(&pfd, 1, 0);
    if (ready == 0) {
        if (std::chrono::steady_clock::now() >= deadline_) fail("Connection timed out");
        return;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // A failed connect also ends the wait for writability, so SO_ERROR decides between success and
    // failure.
    if (ready < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        error = errno;
    }
    if (error != 0) {
        lastError_ = errorText(error);
        if (!tryNextAddress()) fail(lastError_);
        return;
    }
    // An earlier address may have left its error here; kept, it would make poll() report an I/O
    // error after the peer closes normally.
    lastError_.clear();
    state_ = State::Open;
    if (auto handler = handlers_.onConnect) runGuarded(handler);
}

void SocketTcpConnection::pollOpen() {
    const unsigned attempt = attempt_;
    if (!queue_.empty() && !sendQueued()) {
        fail(lastError_.empty() ? "Write failed" : lastError_);
        return;
    }
    char buffer[16384];
    size_t total = 0;
    // The limit is tested before each read: with the default of 1048576 bytes and full reads into
    // the 16384-byte buffer, the loop ends after 64 of them.
    while (attempt_ == attempt && state_ == State::Open && total < options_.maxReadPerPoll) {
        std::span<char> room(buffer);
        if (auto offer = handlers_.readRoom) {
            runGuarded([&] {
                if (const std::span<char> offered = offer(); !offered.empty()) room = offered;
            });
        }
        const ssize_t n = ::recv(fd_, room.data(), room.size(), MSG_DONTWAIT);
        if (n > 0) {
            total += static_cast<size_t>(n);
            if (auto handler = handlers_.onData) {
                runGuarded([&] { handler(std::string_view(room.data(), static_cast<size_t>(n))); });
            }
            continue;
        }
        // An empty offer is not used as room, so 0 means the peer ended its stream, not a
        // zero-length read.
        if (n == 0) {
            closeSocket();
            queue_.clear();
            state_ = State::Closed;
            ++attempt_;
            if (auto handler = handlers_.onClose) runGuarded(handler);
            return;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        fail(errorText(errno));
        return;
    }
}

bool SocketTcpConnection::sendQueued() {
    while (!queue_.empty()) {
        // MSG_NOSIGNAL turns a write to a vanished peer into an EPIPE error instead of a SIGPIPE,
        // which by default ends the process.
        const ssize_t n = ::send(fd_, queue_.data(), queue_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            queue_.erase(0, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full send buffer is no failure: what is left stays queued for the next flush() or
        // poll().
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        lastError_ = n < 0 ? errorText(errno) : "Write failed";
        return false;
    }
    return true;
}

std::shared_ptr<TcpConnection> SocketTcpFactory::create() {
    auto connection = std::make_shared<SocketTcpConnection>(options_);
    connections_.push_back(connection);
    return connection;
}

void SocketTcpFactory::poll() {
    // Connections the client dropped are forgotten; those made by a handler
    // during this turn wait for the next one.
    std::vector<std::shared_ptr<SocketTcpConnection>> live;
    std::vector<std::weak_ptr<SocketTcpConnection>> kept;
    for (auto& weak : connections_) {
        if (auto connection = weak.lock()) {
            live.push_back(connection);
            kept.push_back(weak);
        }
    }
    // Replaced before polling, so that a create() from a handler appends to the new list instead
    // of being overwritten.
    connections_ = std::move(kept);
    for (auto& connection : live) connection->poll();
}

}  // namespace vh

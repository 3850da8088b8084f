#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HostResolver.h"
#include "platform/net/TcpConnection.h"
#include "platform/runtime/Pollable.h"

namespace vh {

// A TCP connection on a non-blocking socket. connect() only starts the work;
// resolving, connecting, reading and sending advance in poll(), which never
// waits. Bytes written are queued and pushed by flush() or the next poll().
class SocketTcpConnection final : public TcpConnection,
                                  public Pollable,
                                  public std::enable_shared_from_this<SocketTcpConnection> {
  public:
    struct Options {
        // How long resolving and connecting may take before the attempt
        // counts as failed, instead of the system's minutes.
        std::chrono::milliseconds connectTimeout{20000};
        // The most bytes read in one poll, so a flood cannot stall a frame;
        // the rest is read on the next poll.
        size_t maxReadPerPoll = 1 << 20;
    };

    SocketTcpConnection() : SocketTcpConnection(Options{}) {}
    explicit SocketTcpConnection(Options options) : options_(options) {}
    ~SocketTcpConnection() override;
    SocketTcpConnection(const SocketTcpConnection&) = delete;
    SocketTcpConnection& operator=(const SocketTcpConnection&) = delete;

    void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
    void clearHandlers() override { handlers_ = {}; }
    void connect(const std::string& host, int port) override;
    void setKeepAlive(KeepAlive keepAlive) override;
    // The probes the open socket has, as the system reports them; none
    // without a socket or with probes off.
    std::optional<KeepAlive> socketKeepAlive() const;
    bool connected() const override { return state_ == State::Open; }
    bool write(std::string_view bytes) override;
    bool flush() override;
    void close() override;
    void poll() override;

  private:
    enum class State { Idle, Resolving, Connecting, Open, Closed };

    void pollResolving();
    void pollConnecting();
    void pollOpen();
    // Starts a non-blocking connect to the next address; false when none is
    // left.
    bool tryNextAddress();
    // Sends what the queue holds; false when the socket failed.
    bool sendQueued();
    void fail(std::string message);
    void closeSocket();

    Options options_;
    State state_ = State::Idle;
    Handlers handlers_;
    int fd_ = -1;
    std::optional<KeepAlive> keepAlive_;
    // Bumped on every connect() and close(); a handler that changes the
    // connection ends the delivery of what belonged to the earlier attempt.
    unsigned attempt_ = 0;
    std::shared_ptr<HostResolver::Lookup> lookup_;
    std::vector<HostResolver::Address> addresses_;
    size_t nextAddress_ = 0;
    std::string lastError_;
    std::chrono::steady_clock::time_point deadline_{};
    std::string queue_;
};

// Makes socket connections and polls the live ones each frame.
class SocketTcpFactory final : public TcpFactory, public Pollable {
  public:
    SocketTcpFactory() = default;
    explicit SocketTcpFactory(SocketTcpConnection::Options options) : options_(options) {}
    std::shared_ptr<TcpConnection> create() override;
    void poll() override;

  private:
    SocketTcpConnection::Options options_;
    std::vector<std::weak_ptr<SocketTcpConnection>> connections_;
};

}  // namespace vh

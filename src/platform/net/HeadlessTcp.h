#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/TcpConnection.h"
#include "platform/runtime/Pollable.h"

namespace vh {

// A scripted connection for tests. The test queues what the "server" does
// (accept or refuse the connect, send byte chunks, close, break) and reads
// what the client wrote. Like a real socket, everything scripted reaches the
// handlers only from inside poll(), in the order it was scripted.
class HeadlessTcpConnection final : public TcpConnection,
                                    public Pollable,
                                    public std::enable_shared_from_this<HeadlessTcpConnection> {
  public:
    // How a connect() is answered when the test scripts nothing for it.
    enum class ConnectMode { Accept, Refuse, Manual };

    explicit HeadlessTcpConnection(ConnectMode mode = ConnectMode::Accept) : mode_(mode) {}

    // TcpConnection
    void setHandlers(Handlers handlers) override;
    void clearHandlers() override;
    void connect(const std::string& host, int port) override;
    void setKeepAlive(KeepAlive keepAlive) override { keepAlive_ = keepAlive; }
    bool connected() const override { return state_ == State::Open; }
    bool write(std::string_view bytes) override;
    bool flush() override;
    void close() override;

    // Pollable: delivers what the test scripted, and sends queued bytes.
    void poll() override;

    // Scripting, as the far side or the network.
    void acceptConnect();
    void refuseConnect(std::string message = "Connection refused");
    void pushData(std::string bytes);
    void peerClose();
    // The connection breaks: from now on write() and flush() fail at once and
    // the next poll reports the I/O error.
    void breakConnection(std::string message = "Broken pipe");

    // What the client did.
    const std::string& host() const { return host_; }
    // What the client asked of idle probes; none while it asked nothing.
    const std::optional<KeepAlive>& keepAlive() const { return keepAlive_; }
    int port() const { return port_; }
    int connectCount() const { return connectCount_; }
    bool closedByClient() const { return closedByClient_; }
    bool hasHandlers() const { return hasHandlers_; }
    // Bytes the client flushed (or that poll() sent for it).
    const std::string& sent() const { return sent_; }
    // Returns the bytes sent since the last call.
    std::string takeSent();
    // Bytes written but not yet flushed.
    const std::string& pending() const { return pending_; }

  private:
    enum class State { Idle, Connecting, Open, Closed };
    struct Event {
        enum Kind { Connect, Refuse, Data, Close, Error } kind;
        std::string text;
    };

    void deliver(const Event& event);
    void deliverData(std::string_view bytes);

    ConnectMode mode_;
    State state_ = State::Idle;
    Handlers handlers_;
    bool hasHandlers_ = false;
    // Bumped by every connect() and close() so scripted events of an earlier
    // attempt never reach a later one.
    unsigned attempt_ = 0;
    std::deque<std::pair<unsigned, Event>> events_;
    std::string host_;
    std::optional<KeepAlive> keepAlive_;
    int port_ = 0;
    int connectCount_ = 0;
    bool closedByClient_ = false;
    bool broken_ = false;
    std::string pending_;
    std::string sent_;
    size_t taken_ = 0;
};

// Makes scripted connections and keeps them so a test can reach the one the
// code under test created. Polling the factory polls every live connection.
class HeadlessTcpFactory final : public TcpFactory, public Pollable {
  public:
    using ConnectMode = HeadlessTcpConnection::ConnectMode;

    std::shared_ptr<TcpConnection> create() override;
    void poll() override;

    // How connections made from now on answer connect() by default.
    void setConnectMode(ConnectMode mode) { mode_ = mode; }

    // Every connection made, oldest first (the factory keeps them alive so a
    // test can inspect one the client already dropped).
    const std::vector<std::shared_ptr<HeadlessTcpConnection>>& connections() const {
        return connections_;
    }
    // The newest connection, or null before the first create().
    std::shared_ptr<HeadlessTcpConnection> last() const;

  private:
    ConnectMode mode_ = ConnectMode::Accept;
    std::vector<std::shared_ptr<HeadlessTcpConnection>> connections_;
};

}  // namespace vh

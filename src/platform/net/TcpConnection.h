#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vh {

// One client TCP connection, polled by the frame loop. Name resolution and
// connecting never block; results arrive through the handlers on a later
// poll. After close() or clearHandlers() nothing more is reported.
class TcpConnection {
  public:
    struct Handlers {
        std::function<void()> onConnect;
        // Raw bytes as they arrived (at the start of the room offered, when
        // one was); framing and decoding are the caller's.
        std::function<void(std::string_view bytes)> onData;
        // The peer closed the connection.
        std::function<void()> onClose;
        // Connecting failed, or reading or writing failed.
        std::function<void(const std::string& message)> onIoError;
        // Where the next read may land: a caller that gathers the bytes
        // offers its own buffer so they are not copied there again. Empty,
        // or not set, reads into the connection's own buffer.
        std::function<std::span<char>()> readRoom;
    };

    // Probes of an idle connection: without them a peer that vanished is
    // noticed only after the system's retries, about a quarter of an hour.
    struct KeepAlive {
        int idleSeconds = 0;
        int intervalSeconds = 0;
        int probes = 0;
        bool operator==(const KeepAlive&) const = default;
    };

    virtual ~TcpConnection() = default;
    virtual void setHandlers(Handlers handlers) = 0;
    virtual void clearHandlers() = 0;
    virtual void connect(const std::string& host, int port) = 0;
    // Applies to the socket of this connect() and of every later one.
    virtual void setKeepAlive(KeepAlive keepAlive) = 0;
    virtual bool connected() const = 0;
    // Queues bytes to send. Returns false at once when the connection is not
    // open (never connected, closed by either side, or failed).
    virtual bool write(std::string_view bytes) = 0;
    // Pushes queued bytes to the socket without blocking; false when the
    // connection is gone.
    virtual bool flush() = 0;
    virtual void close() = 0;
};

// Makes connections; the real one makes sockets, the headless one scripted
// connections for tests.
class TcpFactory {
  public:
    virtual ~TcpFactory() = default;
    virtual std::shared_ptr<TcpConnection> create() = 0;
};

}  // namespace vh

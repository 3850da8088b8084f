#include "platform/net/HeadlessTcp.h"

#include <algorithm>

namespace vh {

void HeadlessTcpConnection::setHandlers(Handlers handlers) {
    handlers_ = std::move(handlers);
    hasHandlers_ = true;
}

void HeadlessTcpConnection::clearHandlers() {
    handlers_ = {};
    hasHandlers_ = false;
}

void HeadlessTcpConnection::connect(const std::string& host, int port) {
    ++attempt_;
    host_ = host;
    port_ = port;
    ++connectCount_;
    closedByClient_ = false;
    broken_ = false;
    pending_.clear();
    state_ = State::Connecting;
    if (mode_ == ConnectMode::Accept) {
        acceptConnect();
    } else if (mode_ == ConnectMode::Refuse) {
        refuseConnect();
    }
}

bool HeadlessTcpConnection::write(std::string_view bytes) {
    if (state_ != State::Open || broken_) {
        return false;
    }
    pending_.append(bytes);
    return true;
}

bool HeadlessTcpConnection::flush() {
    if (state_ != State::Open || broken_) {
        return false;
    }
    sent_ += pending_;
    pending_.clear();
    return true;
}

void HeadlessTcpConnection::close() {
    if (state_ == State::Open || state_ == State::Connecting) {
        closedByClient_ = true;
    }
    ++attempt_;
    state_ = State::Closed;
    pending_.clear();
    events_.clear();
}

void HeadlessTcpConnection::acceptConnect() {
    events_.push_back({attempt_, {Event::Connect, {}}});
}

void HeadlessTcpConnection::refuseConnect(std::string message) {
    events_.emplace_back(attempt_, Event{Event::Refuse, std::move(message)});
}

void HeadlessTcpConnection::pushData(std::string bytes) {
    // Built in place: a braced pair would copy the bytes, megabytes at times.
    events_.emplace_back(attempt_, Event{Event::Data, std::move(bytes)});
}

void HeadlessTcpConnection::peerClose() {
    events_.push_back({attempt_, {Event::Close, {}}});
}

void HeadlessTcpConnection::breakConnection(std::string message) {
    if (state_ == State::Open) {
        broken_ = true;
    }
    events_.emplace_back(attempt_, Event{Event::Error, std::move(message)});
}

std::string HeadlessTcpConnection::takeSent() {
    std::string out = sent_.substr(taken_);
    taken_ = sent_.size();
    return out;
}

void HeadlessTcpConnection::poll() {
    // A handler may close, reconnect or drop this connection; keep it alive
    // for the rest of the turn and stop at the first change of attempt.
    auto self = shared_from_this();
    const unsigned attempt = attempt_;
    while (!events_.empty() && attempt_ == attempt) {
        auto [eventAttempt, event] = std::move(events_.front());
        events_.pop_front();
        if (eventAttempt == attempt_) {
            deliver(event);
        }
    }
    if (state_ == State::Open && !broken_ && !pending_.empty()) {
        sent_ += pending_;
        pending_.clear();
    }
}

void HeadlessTcpConnection::deliver(const Event& event) {
    // Handlers are copied so that one clearing or replacing them mid-call
    // does not destroy the function that is running.
    switch (event.kind) {
        case Event::Connect:
            if (state_ != State::Connecting) return;
            state_ = State::Open;
            if (auto h = handlers_.onConnect) h();
            break;
        case Event::Refuse:
            if (state_ != State::Connecting) return;
            state_ = State::Closed;
            if (auto h = handlers_.onIoError) h(event.text);
            break;
        case Event::Data:
            deliverData(event.text);
            break;
        case Event::Close:
            if (state_ != State::Open) return;
            state_ = State::Closed;
            pending_.clear();
            if (auto h = handlers_.onClose) h();
            break;
        case Event::Error:
            if (state_ != State::Open && state_ != State::Connecting) return;
            state_ = State::Closed;
            pending_.clear();
            if (auto h = handlers_.onIoError) h(event.text);
            break;
    }
}

void HeadlessTcpConnection::deliverData(std::string_view bytes) {
    // Into a room offered as a socket reads: as many reads as it takes, and
    // none after a handler closed or reconnected.
    const unsigned attempt = attempt_;
    do {
        if (state_ != State::Open || attempt_ != attempt) return;
        std::span<char> room;
        if (auto offer = handlers_.readRoom) room = offer();
        std::string_view read = bytes;
        if (!room.empty()) {
            read = bytes.substr(0, room.size());
            std::copy(read.begin(), read.end(), room.begin());
            read = std::string_view(room.data(), read.size());
        }
        bytes.remove_prefix(read.size());
        if (auto h = handlers_.onData) h(read);
    } while (!bytes.empty());
}

std::shared_ptr<TcpConnection> HeadlessTcpFactory::create() {
    auto connection = std::make_shared<HeadlessTcpConnection>(mode_);
    connections_.push_back(connection);
    return connection;
}

void HeadlessTcpFactory::poll() {
    // A handler may create new connections; poll only those that existed
    // when the turn began, by index, since the vector may grow.
    const size_t count = connections_.size();
    for (size_t i = 0; i < count; ++i) {
        auto connection = connections_[i];
        connection->poll();
    }
}

std::shared_ptr<HeadlessTcpConnection> HeadlessTcpFactory::last() const {
    return connections_.empty() ? nullptr : connections_.back();
}

}  // namespace vh

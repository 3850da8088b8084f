/*
 * Plays a Scenario to TCP clients on the loopback address from a single thread. run is its loop:
 * it takes over what other threads injected, sends what is due, polls, then accepts and reads.
 * Connect steps, injected items and answers to request lines all go through schedule, which queues
 * them per client with a due time, and sendDue writes them out later. The mutex guards the request
 * log and the injected items, which callers share; the clients belong to the thread until stop has
 * joined it.
 */
#include "standin/StandinServer.h"

#include "standin/DuelDirector.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <optional>

namespace vh::standin {

namespace {

// A steady clock, so that setting the system time neither holds back nor hurries the scheduled
// actions.
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void setNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

}  // namespace

// A request is four fields, each ended by a comma, and then the parameters, which may hold commas
// themselves. exec,foo,SID1,0,"a,b" gives the rule foo, the session id SID1 and the parameters
// a,b; the fourth field is read and dropped. Fewer than four commas or another first word gives
// nullopt.
std::optional<StandinServer::Request> StandinServer::parseRequestLine(const std::string& line) {
    StandinServer::Request request;
    request.line = line;
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    for (int i = 0; i < 4; ++i) {
        size_t comma = rest.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        fields.push_back(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    if (fields[0] != "exec") return std::nullopt;
    request.rule = std::string(fields[1]);
    request.sessionId = std::string(fields[2]);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        rest = rest.substr(1, rest.size() - 2);
    }
    request.params = std::string(rest);
    return request;
}

// The state of one connection. Only the server thread touches it, or stop after the join, so its
// fields need no lock. An `fd` of -1 marks a closed client that waits for run to remove it.
struct StandinServer::Client {
    int fd = -1;
    int number = 0;
    std::string in;
    std::string out;
    std::deque<Outgoing> pending;
    int64_t cursorMs = 0;  // when the last scheduled action is due
    bool closing = false;  // close once `out` is sent
    // Who logged in to the world on this connection, for `as` sections.
    std::string character;
};

// uses_ is sized from the member, as the parameter has been moved from by then; this needs
// scenario_ to be declared before uses_ in the class.
StandinServer::StandinServer(Scenario scenario, std::shared_ptr<Accounts> accounts)
    : scenario_(std::move(scenario)),
      accounts_(std::move(accounts)),
      uses_(scenario_.rules.size(), 0) {}

void StandinServer::setJournal(std::shared_ptr<Journal> journal, std::string name) {
    journal_ = std::move(journal);
    journalName_ = std::move(name);
}

void StandinServer::setDirector(std::unique_ptr<DuelDirector> director) {
    director_ = std::move(director);
}

void StandinServer::note(const Client& client, std::string_view text) {
    if (!journal_) return;
    std::string line = std::to_string(client.number);
    journal_->write(journalName_, line.append(" ").append(text));
}

// Destroying a std::thread that is still joinable ends the program, so the thread has to be joined
// first.
StandinServer::~StandinServer() {
    stop();
}

bool StandinServer::start(int port, std::string* error) {
    auto fail = [&](const char* what) {
        // The message is built before the close, which could change errno.
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        return false;
    };
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return fail("socket");
    int yes = 1;
    // Allows a fixed port to be bound again soon after a run whose connections are still in
    // TIME_WAIT.
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        return fail("bind");
    }
    if (::listen(listenFd_, 16) != 0) return fail("listen");
    socklen_t len = sizeof addr;
    // With port 0 the system chose the port at bind, so the real number is read back.
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    setNonBlocking(listenFd_);
    if (::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) return fail("pipe");
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

// Joins the thread before touching the clients and descriptors it uses. A second call finds no
// thread, no clients and descriptors of -1, so it does nothing.
void StandinServer::stop() {
    if (thread_.joinable()) {
        stopping_ = true;
        wake();
        thread_.join();
    }
    for (auto& client : clients_) closeClient(*client);
    clients_.clear();
    for (int* fd : {&listenFd_, &wakeFds_[0], &wakeFds_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

// Returns a copy, since the server thread may add to the list as soon as the lock is released.
std::vector<StandinServer::Request> StandinServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void StandinServer::push(std::string bytes, int connection) {
    {
        std::lock_guard lock(mutex_);
        injected_.push_back({std::move(bytes), connection, false});
    }
    wake();
}

void StandinServer::closeConnections(int connection) {
    {
        std::lock_guard lock(mutex_);
        injected_.push_back({{}, connection, true});
    }
    wake();
}

// Writes a byte to the pipe that run polls, so pushed items and a stop need not wait for the poll
// to time out. The result can be ignored: if the pipe is full, unread bytes are already there to
// wake the loop.
void StandinServer::wake() {
    if (wakeFds_[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] auto n = ::write(wakeFds_[1], &byte, 1);
    }
}

void StandinServer::run() {
    while (!stopping_) {
        const int64_t now = nowMs();
        // What tests pushed from their own thread.
        std::vector<Injected> injected;
        {
            // Swapping the list out keeps the lock short; scheduling then runs without it.
            std::lock_guard lock(mutex_);
            injected.swap(injected_);
        }
        for (auto& item : injected) {
            // An item reaches the connections open at this moment and is not kept for later ones.
            // Connection 0 means all of them.
            for (auto& client : clients_) {
                if (client->fd < 0 || (item.connection != 0 && item.connection != client->number)) {
                    continue;
                }
                Action action;
                action.kind = item.close ? Action::Kind::Close : Action::Kind::Send;
                action.bytes = item.bytes;
                schedule(*client, {action}, now);
            }
        }
        for (auto& client : clients_) sendDue(*client, now);
        // Closed clients are removed only here, before the poll list is built, so that entry i of
        // `fds` belongs to client i - 2 for the rest of the pass.
        std::erase_if(clients_, [](const auto& c) { return c->fd < 0; });

        std::vector<pollfd> fds;
        fds.push_back({wakeFds_[0], POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        int64_t timeout = 200;
        for (auto& client : clients_) {
            short events = POLLIN;
            if (!client->out.empty()) events |= POLLOUT;
            fds.push_back({client->fd, events, 0});
            if (!client->pending.empty()) {
                // Wakes in time for the earliest action: the front of `pending` is the next one
                // due, and one already overdue gives 0. With nothing due sooner the loop still
                // turns every 200 ms.
                timeout =
                    std::min(timeout, std::max<int64_t>(0, client->pending.front().dueMs - now));
            }
        }
        if (::poll(fds.data(), fds.size(), static_cast<int>(timeout)) < 0 && errno != EINTR) break;

        if (fds[0].revents & POLLIN) {
            char buffer[64];
            while (::read(wakeFds_[0], buffer, sizeof buffer) > 0) {
            }
        }
        const int64_t after = nowMs();
        // New clients go to the end of clients_, beyond the entries of `fds`, so accepting first
        // does not shift the pairs read below. Their first bytes go out on the next pass.
        if (fds[1].revents & POLLIN) accept(after);
        for (size_t i = 2; i < fds.size(); ++i) {
            Client& client = *clients_[i - 2];
            if (client.fd < 0) continue;
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readFrom(client, after);
        }
    }
}

// Takes all waiting connections; the listening socket does not block, so accept4 fails once none
// is left. Numbers count up from 1 and are not used again after a close.
void StandinServer::accept(int64_t now) {
    while (true) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        int yes = 1;
        // Turns off the joining of small writes, which would merge the pieces of a Split again.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto client = std::make_unique<Client>();
        client->fd = fd;
        client->number = ++accepted_;
        ++open_;
        note(*client, "open");
        auto applies = [&](const ConnectStep& step) {
            return step.connection == 0 || step.connection == client->number;
        };
        // One silent step that applies is enough to hold back the session id; the actions of all
        // applying steps still run.
        const bool silent =
            std::any_of(scenario_.onConnect.begin(), scenario_.onConnect.end(),
                        [&](const auto& step) { return applies(step) && step.silent; });
        if (!silent) {
            Action session;
            session.bytes = scenario_.sessionFor(client->number) + "@#@";
            schedule(*client, {session}, now);
        }
        for (const auto& step : scenario_.onConnect) {
            if (applies(step)) schedule(*client, step.actions, now);
        }
        clients_.push_back(std::move(client));
    }
}

// Gives each action a due time and moves the client's cursor to the last one, so that later
// replies queue behind earlier ones. After a delay of 500 at time 1000 the cursor is at 1500, and
// a reply scheduled at 1200 is due at 1500 too. This keeps `pending` sorted by time, which sendDue
// and the poll timeout rely on.
void StandinServer::schedule(Client& client, const std::vector<Action>& actions, int64_t now) {
    int64_t at = std::max(now, client.cursorMs);
    size_t splitNext = 0;
    for (const auto& action : actions) {
        switch (action.kind) {
            case Action::Kind::Delay:
                at += action.amount;
                break;
            case Action::Kind::Split:
                splitNext = static_cast<size_t>(action.amount);
                break;
            case Action::Kind::Close:
                client.pending.push_back({{}, at, true});
                break;
            case Action::Kind::Send:
                if (splitNext == 0) {
                    client.pending.push_back({action.bytes, at, false});
                    break;
                }
                // A Send of 10 bytes after a Split of 4 becomes pieces of 4, 4 and 2 bytes, each
                // due kSplitGapMs after the one before. The Split then ends, so the next Send is
                // whole again.
                for (size_t pos = 0; pos < action.bytes.size(); pos += splitNext) {
                    if (pos > 0) at += kSplitGapMs;
                    client.pending.push_back({action.bytes.substr(pos, splitNext), at, false});
                }
                splitNext = 0;
                break;
        }
    }
    client.cursorMs = at;
}

// Reads until the socket has nothing left. Whole lines are answered as they come, and the rest
// waits in `in`: after "abc\nde" the line "abc" is answered and "de" is kept.
void StandinServer::readFrom(Client& client, int64_t now) {
    char buffer[65536];
    while (client.fd >= 0) {
        ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            client.in.append(buffer, static_cast<size_t>(n));
            size_t start = 0;
            for (size_t lf; (lf = client.in.find('\n', start)) != std::string::npos;
                 start = lf + 1) {
                answer(client, client.in.substr(start, lf - start), now);
            }
            client.in.erase(0, start);
            // Checked after the finished lines are gone, so the limit holds for the unfinished
            // line alone.
            if (client.in.size() > kMaxLine) closeClient(client);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        closeClient(client);  // the client closed, or the socket failed
    }
}

// Every line is recorded, including one that does not parse, which has only its text and
// connection filled in and gets no reply. The scenario's rules are asked first, then the director,
// then the accounts; the first to answer ends the search, and a request none of them knows stays
// without a reply.
void StandinServer::answer(Client& client, const std::string& line, int64_t now) {
    auto request = parseRequestLine(line);
    Request recorded = request.value_or(Request{});
    recorded.connection = client.number;
    recorded.line = line;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(recorded);
    }
    note(client, line);
    if (!request) return;
    // Set before the rules are searched, so a block in the character's `as` section can already
    // answer the login itself. A login without a nick clears the name.
    if (request->rule == "rlogin") {
        const auto params = paramsOf(request->params);
        const auto nick = params.find("nick");
        client.character = nick == params.end() ? std::string() : nick->second;
    }
    if (const Rule* rule =
            scenario_.ruleFor(request->rule, request->params, uses_, client.character)) {
        schedule(client, rule->actions, now);
        return;
    }
    if (director_) {
        if (auto actions = director_->answer(request->rule, request->params, client.character)) {
            schedule(client, *actions, now);
            return;
        }
    }
    if (!accounts_) return;
    if (auto reply = accounts_->answer(request->rule, request->params)) {
        Action send;
        send.bytes = std::move(*reply);
        schedule(client, {send}, now);
    }
}

// Moves what is due into `out`, then writes as much as the socket takes. A Close stops the taking
// of later items, but the connection closes only when the bytes queued before it are sent.
void StandinServer::sendDue(Client& client, int64_t now) {
    if (client.fd < 0) return;
    while (!client.closing && !client.pending.empty() && client.pending.front().dueMs <= now) {
        Outgoing item = std::move(client.pending.front());
        client.pending.pop_front();
        if (item.close) {
            client.closing = true;
        } else {
            client.out += item.bytes;
        }
    }
    while (!client.out.empty()) {
        // MSG_NOSIGNAL turns a write to a client that has gone into an error; otherwise SIGPIPE
        // would end the program.
        ssize_t n = ::send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            client.out.erase(0, static_cast<size_t>(n));
            continue;
        }
        // The socket is full: the rest stays in `out`, which makes run poll for POLLOUT and try
        // again.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        closeClient(client);
        return;
    }
    if (client.closing) closeClient(client);
}

// Leaves the object in clients_, since callers may be looping over that vector or still hold a
// reference; run or stop removes it. The check on `fd` makes a second call harmless, so open_ goes
// down once per connection.
void StandinServer::closeClient(Client& client) {
    if (client.fd < 0) return;
    ::close(client.fd);
    client.fd = -1;
    note(client, "closed");
    client.pending.clear();
    client.out.clear();
    --open_;
}

}  // namespace vh::standin

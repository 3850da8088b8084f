#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "standin/Accounts.h"
#include "standin/Journal.h"
#include "standin/Scenario.h"

namespace vh::standin {

class DuelDirector;

// A loopback game server for tests and local runs. It sends each new
// connection a session id, reads request lines, answers them from its
// scenario and records everything it received. It decides nothing beyond
// its scenario. It runs its own thread with a poll loop, so a test can drive
// the client's frame loop on the test thread meanwhile.
class StandinServer {
  public:
    // One request line as received.
    struct Request {
        int connection = 0;  // from 1, in the order of acceptance
        std::string rule;
        std::string sessionId;
        std::string params;  // the parameter text without its quotes
        std::string line;    // the whole line without its line feed
    };

    // The fields of a request line (exec,<rule>,<session id>,NONE,"<params>");
    // none for a line of another form.
    static std::optional<Request> parseRequestLine(const std::string& line);

    // Pause between the pieces of a split message, so that each piece
    // leaves in a write, and normally arrives in a read, of its own.
    static constexpr int64_t kSplitGapMs = 15;
    // A request line longer than this closes the connection.
    static constexpr size_t kMaxLine = 4u * 1024u * 1024u;

    // With `accounts`, a request no block of the scenario matches is answered
    // from the accounts when it is one of their rules; servers that share
    // them see each other's registrations and characters.
    explicit StandinServer(Scenario scenario, std::shared_ptr<Accounts> accounts = nullptr);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Listens on 127.0.0.1 at `port` (0 picks a free one) and starts the
    // thread; false with a reason when the port cannot be opened.
    bool start(int port = 0, std::string* error = nullptr);
    // Writes the connections opened and closed and every request line to the
    // journal under `name` ("account 2 exec,login,..."). Set before start.
    void setJournal(std::shared_ptr<Journal> journal, std::string name);
    // Plays the scenario's duels: it answers, after the scenario's blocks
    // and before the accounts, the requests of the duels it holds. Set
    // before start.
    void setDirector(std::unique_ptr<DuelDirector> director);
    void stop();
    int port() const { return port_; }

    std::vector<Request> requests() const;
    // Connections accepted so far, and those still open.
    int connectionCount() const { return accepted_.load(); }
    int openConnections() const { return open_.load(); }

    // Sends bytes (a pushed event, a zero byte, anything) to connection n,
    // or to every open connection when n is 0.
    void push(std::string bytes, int connection = 0);
    // Closes connection n, or every open connection when n is 0.
    void closeConnections(int connection = 0);

  private:
    struct Outgoing {
        std::string bytes;
        int64_t dueMs = 0;
        bool close = false;
    };
    struct Client;
    struct Injected {
        std::string bytes;
        int connection = 0;
        bool close = false;
    };

    void run();
    void accept(int64_t now);
    void schedule(Client& client, const std::vector<Action>& actions, int64_t now);
    void readFrom(Client& client, int64_t now);
    void answer(Client& client, const std::string& line, int64_t now);
    void sendDue(Client& client, int64_t now);
    void closeClient(Client& client);
    void wake();

    void note(const Client& client, std::string_view text);

    Scenario scenario_;
    std::shared_ptr<Accounts> accounts_;
    std::unique_ptr<DuelDirector> director_;
    std::shared_ptr<Journal> journal_;
    std::string journalName_;
    std::vector<int> uses_;  // matches per rule, on the server thread
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> open_{0};

    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<Injected> injected_;

    std::vector<std::unique_ptr<Client>> clients_;
};

}  // namespace vh::standin

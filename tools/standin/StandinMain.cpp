// vh_standin_server --scenario FILE [options]: the account server, the world
// server and the web host of a session on 127.0.0.1, until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "standin/ContentServer.h"
#include "standin/DuelDirector.h"
#include "standin/StandinServer.h"

namespace {

// A signal handler may write a volatile sig_atomic_t, while locking, printing or stopping threads
// is not allowed there. The handler therefore only sets the flag, and main does the shutdown.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) {
    g_stop = 1;
}

constexpr const char* kUsage =
    "usage: vh_standin_server --scenario FILE [options]\n"
    "  --scenario FILE     what the account and world servers answer\n"
    "  --account-port N    port of the account server (default: a free one)\n"
    "  --world-port N      port of the world server (default: a free one)\n"
    "  --http-port N       port of the web host (default: a free one)\n"
    "  --content DIR       a content tree served under /" VH_STANDIN_CONTENT_FOLDER
    "/; given again,\n"
    "                      a file comes from the first tree that has it\n"
    "                      (default: the build's content tree, then its assets)\n"
    "  --map MODE          what the server map address gives: ok (default),\n"
    "                      invalid, error (status 500) or silent (no answer)\n"
    "  --journal FILE      append every connection and request received\n"
    "  --cards FILE        the card source the duel director reads the cards'\n"
    "                      numbers from (default: the project's assets/cards/cards.txt)\n"
    "Prints the server map's address, the emblems' address and the servers'\n"
    "ports, then \"ready\".\n";

// Exit status 2 means a wrong command line; a file that cannot be used or a port that cannot be
// opened gives 1.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

bool readPort(const char* text, int& port) {
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    // `end` must have reached the terminator, so "80x" fails, and the empty text is caught by its
    // first character. A number too large for long comes back as LONG_MAX and fails the range
    // check. 0 passes and asks for a free port.
    if (*text == '\0' || *end != '\0' || n < 0 || n > 65535) return false;
    port = static_cast<int>(n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is printed: whoever reads "ready" may stop it at once.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::string scenarioPath;
    std::string journalPath;
    std::string cardsPath = VH_STANDIN_CARD_SOURCE;
    std::vector<std::string> contentDirs;
    int accountPort = 0;
    int worldPort = 0;
    int httpPort = 0;
    // Held as an optional because mapModeNamed gives nothing for an unknown name. That case
    // returns at once, so *mapMode further down has a value.
    auto mapMode = std::optional(vh::standin::ContentServer::MapMode::Ok);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tested before the check for a value, since these are the only options that take none.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // The other options come in pairs with a value, so an option at the end of the line
        // without one shows the usage.
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--scenario") {
            scenarioPath = value;
        } else if (arg == "--journal") {
            journalPath = value;
        } else if (arg == "--cards") {
            cardsPath = value;
        } else if (arg == "--content") {
            contentDirs.push_back(value);
        } else if (arg == "--map") {
            mapMode = vh::standin::ContentServer::mapModeNamed(value);
            if (!mapMode) return usage();
        } else if (arg == "--account-port") {
            if (!readPort(value, accountPort)) return usage();
        } else if (arg == "--world-port") {
            if (!readPort(value, worldPort)) return usage();
        } else if (arg == "--http-port") {
            if (!readPort(value, httpPort)) return usage();
        } else {
            return usage();
        }
    }
    if (scenarioPath.empty()) return usage();
    // The default trees are used only if no --content was given; a single one replaces both of
    // them.
    if (contentDirs.empty()) contentDirs = {VH_STANDIN_CONTENT_DIR, VH_STANDIN_PACKAGED_DIR};

    std::string error;
    auto scenario = vh::standin::Scenario::load(scenarioPath, &error);
    if (!scenario) {
        std::fprintf(stderr, "%s: %s\n", scenarioPath.c_str(), error.c_str());
        return 1;
    }
    auto journal = std::make_shared<vh::standin::Journal>(journalPath);
    if (!journal->ok()) {
        std::fprintf(stderr, "cannot write %s\n", journalPath.c_str());
        return 1;
    }
    // The two servers share the accounts: a character made on the account
    // server is the one the world server lets in.
    std::shared_ptr<vh::standin::Accounts> accounts;
    if (scenario->keepsAccounts)
        accounts = std::make_shared<vh::standin::Accounts>(scenario->accounts);
    // Each server gets its own copy of the scenario and keeps its own match counts and connection
    // numbers. A block with `times 1` can therefore answer once on the account server and once on
    // the world server.
    vh::standin::StandinServer account(*scenario, accounts);
    vh::standin::StandinServer world(*scenario, accounts);
    // The card file is opened only for a scenario with duels, so a wrong --cards path does not
    // matter to the others.
    if (!scenario->duels.empty()) {
        std::ifstream cards(cardsPath, std::ios::binary);
        if (!cards) {
            std::fprintf(stderr, "cannot read %s\n", cardsPath.c_str());
            return 1;
        }
        std::ostringstream source;
        source << cards.rdbuf();
        // Only the world server gets a director, so a duel request on the account server is never
        // passed to one.
        world.setDirector(std::make_unique<vh::standin::DuelDirector>(
            scenario->duels, vh::standin::readCardBook(source.str())));
    }
    // Journals and director are set before start, because the server threads read them without a
    // lock.
    account.setJournal(journal, "account");
    world.setJournal(journal, "world");
    // If the second start fails, returning is enough: the destructor of the first server stops its
    // thread.
    if (!account.start(accountPort, &error) || !world.start(worldPort, &error)) {
        std::fprintf(stderr, "cannot listen: %s\n", error.c_str());
        return 1;
    }
    // Built only after both servers have started, as a port given as 0 becomes a real number in
    // start, and the web host is handed the numbers.
    vh::standin::ContentServer web({account.port(), world.port()}, *mapMode, contentDirs,
                                   VH_STANDIN_CONTENT_FOLDER, journal);
    if (!web.start(httpPort, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("map http://127.0.0.1:%d/servermap2.txt\n", web.port());
    // The emblems' address, which the map does not carry: the client takes
    // it as --emblem-url.
    std::printf("emblems http://127.0.0.1:%d/" VH_STANDIN_CONTENT_FOLDER "/clanlogos/\n",
                web.port());
    std::printf("account 127.0.0.1:%d\nworld 127.0.0.1:%d\nready\n", account.port(), world.port());
    // Output to a pipe is held back in a buffer, so without the flush a program waiting for
    // "ready" would not see it while this one sleeps.
    std::fflush(stdout);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Stopped in the reverse of the order they were started.
    web.stop();
    world.stop();
    account.stop();
    return 0;
}

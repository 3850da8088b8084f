/*
 * Starts a program by fork and exec with its output sent to files, and ends it by signals.
 * running() is the one place that reaps the child and records its exit in exit_; waitExit, signal
 * and stop go through it, so a recorded exit is still there for later calls. runCommand wraps one
 * such child to collect its output as a string.
 */
#include "e2e/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace vh::e2e {

namespace {

// A path that does not open leaves `fd` as it was inherited. O_APPEND lets two descriptors opened
// on one path add to the file rather than overwrite each other.
void redirect(const std::filesystem::path& path, int fd) {
    const int to = path.empty() ? ::open("/dev/null", O_WRONLY)
                                : ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (to >= 0) {
        ::dup2(to, fd);
        ::close(to);
    }
}

}  // namespace

ChildProcess::ChildProcess(Options options) {
    if (options.command.empty()) return;
    // Everything the child needs is made before the fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // An inherited entry whose name is overridden is dropped, so that the child does not see
        // the name twice.
        if (!options.env.contains(entry.substr(0, entry.find('=')))) envText.push_back(entry);
    }
    for (const auto& [key, value] : options.env) envText.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (auto& a : options.command) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int keep = options.keepFd;

    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // A test process that dies before it could stop its children takes
        // them along rather than leaving servers and displays behind.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before the prctl took effect, no death signal will come; the changed
        // parent id shows it.
        if (::getppid() != parent) ::_exit(127);
        redirect(options.out, STDOUT_FILENO);
        redirect(options.err, STDERR_FILENO);
        // Clears close-on-exec, which would otherwise close the descriptor at the exec.
        if (keep >= 0) ::fcntl(keep, F_SETFD, 0);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess() {
    stop();
}

bool ChildProcess::running() {
    if (pid_ <= 0 || exit_) return false;
    int status = 0;
    pid_t got = ::waitpid(pid_, &status, WNOHANG);
    if (got == 0) return true;
    Exit e;
    // When waitpid fails neither line applies, and the default status of -1 is recorded, which
    // clean() rejects.
    if (got == pid_ && WIFEXITED(status)) e.status = WEXITSTATUS(status);
    if (got == pid_ && WIFSIGNALED(status)) e.signal = WTERMSIG(status);
    exit_ = e;
    return false;
}

std::optional<ChildProcess::Exit> ChildProcess::waitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exit_;
}

void ChildProcess::signal(int sig) {
    // Once reaped, the child's pid may belong to another process, so running() is asked first.
    if (running()) ::kill(pid_, sig);
}

ChildProcess::Exit ChildProcess::stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0) return {};
    signal(SIGTERM);
    if (auto e = waitExit(grace)) return *e;
    signal(SIGKILL);
    return waitExit(std::chrono::seconds(5)).value_or(Exit{});
}

std::optional<std::string> runCommand(const std::vector<std::string>& command,
                                      const std::map<std::string, std::string>& env,
                                      std::chrono::milliseconds timeout) {
    char name[] = "/tmp/vh-e2e-out.XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    const std::filesystem::path out = name;
    std::optional<ChildProcess::Exit> exit;
    {
        // The inner scope ends the child before the file is read, also when the wait timed out.
        ChildProcess child({command, env, out, {}, -1});
        exit = child.waitExit(timeout);
    }
    std::ifstream in(out);
    std::ostringstream text;
    text << in.rdbuf();
    std::filesystem::remove(out);
    if (!exit || !exit->clean()) return std::nullopt;
    return text.str();
}

}  // namespace vh::e2e

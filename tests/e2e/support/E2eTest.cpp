#include "e2e/support/E2eTest.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "core/stage/StageGeometry.h"
#include "e2e/support/Patience.h"

namespace vh::e2e {

void E2eTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    workDir_ = std::filesystem::path(VH_E2E_ARTIFACTS) /
               (std::string(info->test_suite_name()) + "." + info->name());
    // Clears what a failed run of the same test left, since the folder's name is the same each
    // time.
    std::filesystem::remove_all(workDir_);
    std::filesystem::create_directories(workDir_ / "steps");
    home_ = workDir_ / "home";
    for (const char* sub : {".config", ".local/share", ".local/state", ".cache", "run"})
        std::filesystem::create_directories(home_ / sub);
    // The XDG runtime directory has to be accessible to its owner alone.
    std::filesystem::permissions(home_ / "run", std::filesystem::perms::owner_all);
}

void E2eTest::TearDown() {
    // Taken before anything is stopped, while the client's window can still be on the display.
    if (HasFailure()) step("at the failure");
    // The client first, while the servers it talks to are still there.
    clientRuns_.clear();
    standin_.reset();
    display_.reset();
    // Asked again here, so a failure reported during the teardown also keeps the folder.
    if (HasFailure()) {
        std::cerr << "e2e: the steps' screenshots and the logs are in " << workDir_ << "\n";
    } else {
        std::filesystem::remove_all(workDir_);
    }
}

// A display that fails to start is kept and not tried again: the failure is reported once and
// later calls return the same object.
VirtualDisplay& E2eTest::display() {
    if (!display_) {
        display_ = std::make_unique<VirtualDisplay>(workDir_);
        EXPECT_TRUE(display_->ok()) << "Xvfb did not start; see " << workDir_ / "xvfb.log";
    }
    return *display_;
}

Standin& E2eTest::startStandin(Standin::Options options) {
    // The one before goes first: a test has one stand-in at a time.
    standin_.reset();
    standin_ = std::make_unique<Standin>(workDir_, std::to_string(++standins_), std::move(options));
    EXPECT_TRUE(standin_->ok()) << "the stand-in did not start; see " << workDir_;
    return *standin_;
}

ClientRun& E2eTest::startClient(const std::string& mapUrl, const std::vector<std::string>& extra) {
    VirtualDisplay& screen = display();
    const std::string n = std::to_string(++clients_);
    std::vector<std::string> command = {VH_E2E_CLIENT, "--server-map", mapUrl, "--size",
                                        "1000x750"};
    command.insert(command.end(), extra.begin(), extra.end());
    // Held by pointer, so that the returned reference stays valid when clientRuns_ grows with
    // another client.
    auto run = std::make_unique<ClientRun>();
    const std::string h = home_.string();
    run->process = std::make_unique<ChildProcess>(
        ChildProcess::Options{command,
                              {{"DISPLAY", screen.name()},
                               {"HOME", h},
                               {"XDG_CONFIG_HOME", h + "/.config"},
                               {"XDG_DATA_HOME", h + "/.local/share"},
                               {"XDG_STATE_HOME", h + "/.local/state"},
                               {"XDG_CACHE_HOME", h + "/.cache"},
                               {"XDG_RUNTIME_DIR", h + "/run"},
                               {"SDL_AUDIODRIVER", "dummy"}},
                              workDir_ / ("client-" + n + "-out.txt"),
                              workDir_ / ("client-" + n + "-err.txt")});
    auto window = screen.waitForWindow(run->process->pid(), std::chrono::seconds(30));
    // EXPECT records the failure and goes on: the caller still gets a run, with its window left at
    // the default.
    EXPECT_TRUE(window) << "the client showed no window";
    if (window) run->window = *window;
    // No screenshot here: saving one takes long enough to miss a brief
    // splash that the test may be waiting for.
    clientRuns_.push_back(std::move(run));
    return *clientRuns_.back();
}

namespace {

// Where a place of the design lands in the client's window.
std::pair<int, int> inWindow(const ClientRun& client, double x, double y) {
    // The result is relative to the window. The stage is shifted sideways by displacementW, while
    // no such shift is added vertically.
    const auto stage = StageGeometry::fromScreen(client.window.width, client.window.height);
    return {static_cast<int>(stage.displacementW + stage.scaleVNumber(x)),
            static_cast<int>(stage.scaleVNumber(y))};
}

}  // namespace

void E2eTest::clickDesign(const ClientRun& client, double x, double y) {
    const auto [px, py] = inWindow(client, x, y);
    EXPECT_TRUE(display().click(client.window, px, py)) << "xdotool could not click";
}

void E2eTest::doubleClickDesign(const ClientRun& client, double x, double y) {
    const auto [px, py] = inWindow(client, x, y);
    EXPECT_TRUE(display().doubleClick(client.window, px, py)) << "xdotool could not click";
}

void E2eTest::dragDesign(const ClientRun& client, double fromX, double fromY, double toX,
                         double toY) {
    EXPECT_TRUE(
        display().drag(client.window, inWindow(client, fromX, fromY), inWindow(client, toX, toY)))
        << "xdotool could not drag";
}

void E2eTest::step(const std::string& name) {
    // Does not start a display just to photograph it, so a test that never used one gets no steps
    // and no gaps in the numbering.
    if (!display_ || !display_->ok()) return;
    const std::string number = std::to_string(++steps_);
    // The leading zero keeps the files in order by name up to 99: a first step "login sent"
    // becomes "01-login-sent.png".
    std::string file = std::string(number.size() < 2 ? "0" : "") + number + "-" + name + ".png";
    for (char& c : file) {
        if (c == ' ' || c == '/') c = '-';
    }
    display_->screenshot().savePng(workDir_ / "steps" / file);
}

Screenshot E2eTest::shot() {
    return display().screenshot();
}

double E2eTest::changedShare(const ClientRun& client, const Screenshot& a, const Screenshot& b,
                             DesignBox box) const {
    // Scaled pictures and text land a level or two apart between redraws.
    constexpr int kTolerance = 40;
    const auto stage = StageGeometry::fromScreen(client.window.width, client.window.height);
    // Unlike the clicks, screenshots are addressed in display pixels, so the window's own position
    // is added.
    const int left =
        client.window.x + static_cast<int>(stage.displacementW + stage.scaleVNumber(box.x));
    const int top = client.window.y + static_cast<int>(stage.scaleVNumber(box.y));
    // At least one pixel each way, so that a tiny box neither compares nothing nor divides by zero
    // below.
    const int width = std::max(1, static_cast<int>(stage.scaleVNumber(box.width)));
    const int height = std::max(1, static_cast<int>(stage.scaleVNumber(box.height)));
    int changed = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const Rgb p = a.at(x, y);
            const Rgb q = b.at(x, y);
            // The largest difference of the three channels decides: (10,10,10) against (50,10,10)
            // gives 40 and counts as equal, against (51,10,10) it gives 41 and counts as changed.
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (d > kTolerance) ++changed;
        }
    }
    return static_cast<double>(changed) / (static_cast<double>(width) * height);
}

bool E2eTest::waitForChange(const ClientRun& client, const Screenshot& from, DesignBox box,
                            double share, std::chrono::milliseconds timeout) {
    const Deadline deadline(timeout);
    // The test comes after the comparison, so even a timeout of zero looks at the screen once.
    do {
        if (changedShare(client, from, shot(), box) >= share) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (!deadline.passed());
    return false;
}

bool E2eTest::waitForStill(const ClientRun& client, DesignBox box, std::chrono::milliseconds still,
                           std::chrono::milliseconds timeout) {
    const Deadline deadline(timeout);
    // `last` is replaced only when a change is seen, not on each round. A slow drift thus adds up
    // against one reference picture until it passes the threshold, instead of slipping by in small
    // steps.
    Screenshot last = shot();
    auto since = std::chrono::steady_clock::now();
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Screenshot now = shot();
        // A box of 100 x 100 pixels may have 20 changed ones and still count as still; the 21st
        // makes a share of 0.0021 and starts the wait over.
        if (changedShare(client, last, now, box) > 0.002) {
            last = std::move(now);
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since >= still) {
            return true;
        }
    } while (!deadline.passed());
    return false;
}

}  // namespace vh::e2e

#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/support/ChildProcess.h"
#include "e2e/support/Standin.h"
#include "e2e/support/VirtualDisplay.h"

namespace vh::e2e {

// A place of the 500 x 375 design, in its units.
struct DesignBox {
    double x = 0, y = 0, width = 0, height = 0;
};

// The real client binary in a window of its own display.
struct ClientRun {
    std::unique_ptr<ChildProcess> process;
    WindowBox window;
};

// An end-to-end test: its own display, stand-in and client, each stopped by
// process id when the test ends, and its own home. Every step leaves a
// screenshot; when the test fails they stay with its log (the client's and
// the stand-in's output and journal) in the folder the failure names, and
// otherwise the folder goes.
//
// A flow through the screens is a few lines on top of this:
//   auto& standin = startStandin();
//   auto& client = startClient(standin.mapUrl());
//   clickDesign(client, 250, 160);  // the user field, in design units
//   display().type("demo@vorhast.test");
//   display().key("Return");
//   step("login sent");
//   EXPECT_TRUE(standin.waitForJournal("exec,login,"));
class E2eTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Started on first use; a failure to start fails the test.
    VirtualDisplay& display();
    Standin& startStandin(Standin::Options options = {});
    // Starts the client against the server map at `mapUrl` in the test's
    // home and waits for its window.
    ClientRun& startClient(const std::string& mapUrl, const std::vector<std::string>& extra = {});
    // A click at a place of the 500 x 375 design, where the client's stage
    // puts it in its window: the places the screens' layouts are written in.
    void clickDesign(const ClientRun& client, double x, double y);
    // A double click and a drag between places of the design, the same way.
    void doubleClickDesign(const ClientRun& client, double x, double y);
    void dragDesign(const ClientRun& client, double fromX, double fromY, double toX, double toY);
    // A screenshot named after the step, in order.
    void step(const std::string& name);

    // What the screen shows now.
    Screenshot shot();
    // The share of the pixels of `box` in the client's window that differ
    // between two screenshots by more than the small shifts of a redraw.
    double changedShare(const ClientRun& client, const Screenshot& a, const Screenshot& b,
                        DesignBox box) const;
    // Waits until at least `share` of `box` differs from `from`.
    bool waitForChange(const ClientRun& client, const Screenshot& from, DesignBox box, double share,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Waits until `box` has looked the same for `still`: whatever moved
    // into it has settled.
    bool waitForStill(const ClientRun& client, DesignBox box,
                      std::chrono::milliseconds still = std::chrono::milliseconds(600),
                      std::chrono::milliseconds timeout = std::chrono::seconds(20));

    const std::filesystem::path& home() const { return home_; }
    const std::filesystem::path& workDir() const { return workDir_; }

  private:
    std::filesystem::path workDir_;
    std::filesystem::path home_;
    int steps_ = 0;
    int clients_ = 0;
    int standins_ = 0;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<Standin> standin_;
    std::vector<std::unique_ptr<ClientRun>> clientRuns_;
};

}  // namespace vh::e2e

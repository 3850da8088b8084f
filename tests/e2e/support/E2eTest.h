#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/support/ChildProcess.h"
#include "e2e/support/Standin.h"
#include "e2e/support/VirtualDisplay.h"

namespace vh::e2e {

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
    // A screenshot named after the step, in order.
    void step(const std::string& name);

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

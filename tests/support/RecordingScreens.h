#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ScreenBase.h"

namespace vh::test {

// One line per call a screen heard: "<name>.<call>[(argument)]".
using CallLog = std::vector<std::string>;

// A screen of either layer that records its life cycle and callbacks into a
// shared log and may run a test's action from inside a callback.
class RecordingScreen : public ScreenBase {
  public:
    RecordingScreen(Vorhast* app, ScreenLayer layer, std::shared_ptr<CallLog> log)
        : ScreenBase(app, layer), log_(std::move(log)) {}

    void startLoad() override {
        note("startLoad");
        if (onStartLoad) onStartLoad(*this);
    }
    void startAnim() override { note("startAnim"); }
    void unLoad() override {
        note("unLoad");
        if (onUnLoad) onUnLoad(*this);
        ScreenBase::unLoad();
    }
    void dialogClosed() override {
        note("dialogClosed");
        ScreenBase::dialogClosed();
        if (onDialogClosed) onDialogClosed(*this);
    }
    void dialogOptionClosed(bool ok) override {
        note(std::string("dialogOptionClosed(") + (ok ? "true" : "false") + ")");
        ScreenBase::dialogOptionClosed(ok);
        if (onDialogOptionClosed) onDialogOptionClosed(*this, ok);
    }
    void tutorialStepDone(const std::string& code) override {
        note("tutorialStepDone(" + code + ")");
        if (onStepDone) onStepDone(*this, code);
    }
    void tutorialSkipped() override {
        note("tutorialSkipped");
        ScreenBase::tutorialSkipped();
    }
    void notifyConnectionError() override { note("notifyConnectionError"); }
    void serverMapFetched(bool known) override {
        note(std::string("serverMapFetched(") + (known ? "true" : "false") + ")");
    }
    void dataReceived(const APIPackage& p) override {
        note("dataReceived(" + p.rule().value_or("") + ")");
        if (onData) onData(*this);
    }

    std::function<void(RecordingScreen&)> onStartLoad;
    // Runs before the base's unLoad.
    std::function<void(RecordingScreen&)> onUnLoad;
    std::function<void(RecordingScreen&)> onData;
    std::function<void(RecordingScreen&)> onDialogClosed;
    std::function<void(RecordingScreen&, bool)> onDialogOptionClosed;
    std::function<void(RecordingScreen&, const std::string&)> onStepDone;

  protected:
    void note(const std::string& what) { log_->push_back(name() + "." + what); }
    std::shared_ptr<CallLog> log_;
};

// A GPU screen that also records its after-start step and the fields its
// opener gave it before it started.
class RecordingScreenEx : public RecordingScreen {
  public:
    using RecordingScreen::RecordingScreen;
    void startLoad() override {
        note("startLoad(" + duelId + ")");
        if (onStartLoad) onStartLoad(*this);
    }
    void afterStart() override { note("afterStart"); }
    // A field an opener sets before the start, as the duel's id.
    std::string duelId;
};

}  // namespace vh::test

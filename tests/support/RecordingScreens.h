#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/VHScreen.h"
#include "core/VHScreenEx.h"

namespace vh::test {

// One line per call a screen heard: "<name>.<call>[(argument)]".
using CallLog = std::vector<std::string>;

// Screens that record their life cycle and callbacks into a shared log and
// may run a test's action from inside a callback.
template <class Base>
class Recording : public Base {
  public:
    Recording(Vorhast* app, std::shared_ptr<CallLog> log) : Base(app), log_(std::move(log)) {}

    void startLoad() override {
        note("startLoad");
        if (onStartLoad) onStartLoad(*this);
    }
    void startAnim() override { note("startAnim"); }
    void unLoad() override {
        note("unLoad");
        if (onUnLoad) onUnLoad(*this);
        Base::unLoad();
    }
    void dialogClosed() override {
        note("dialogClosed");
        Base::dialogClosed();
        if (onDialogClosed) onDialogClosed(*this);
    }
    void dialogOptionClosed(bool ok) override {
        note(std::string("dialogOptionClosed(") + (ok ? "true" : "false") + ")");
        Base::dialogOptionClosed(ok);
        if (onDialogOptionClosed) onDialogOptionClosed(*this, ok);
    }
    void tutorialStepDone(const std::string& code) override {
        note("tutorialStepDone(" + code + ")");
        if (onStepDone) onStepDone(*this, code);
    }
    void tutorialSkipped() override {
        note("tutorialSkipped");
        Base::tutorialSkipped();
    }
    void notifyConnectionError() override { note("notifyConnectionError"); }
    void dataReceived(const APIPackage& p) override {
        note("dataReceived(" + p.rule().value_or("") + ")");
        if (onData) onData(*this);
    }

    std::function<void(Recording&)> onStartLoad;
    // Runs before the base's unLoad.
    std::function<void(Recording&)> onUnLoad;
    std::function<void(Recording&)> onData;
    std::function<void(Recording&)> onDialogClosed;
    std::function<void(Recording&, bool)> onDialogOptionClosed;
    std::function<void(Recording&, const std::string&)> onStepDone;

  protected:
    void note(const std::string& what) { log_->push_back(this->name() + "." + what); }
    std::shared_ptr<CallLog> log_;
};

using RecordingScreen = Recording<VHScreen>;

// A GPU screen that also records its after-start step and the fields its
// opener gave it before it started.
class RecordingScreenEx : public Recording<VHScreenEx> {
  public:
    using Recording::Recording;
    void startLoad() override {
        note("startLoad(" + duelId + ")");
        if (onStartLoad) onStartLoad(*this);
    }
    void afterStart() override { note("afterStart"); }
    // A field an opener sets before the start, as the duel's id.
    std::string duelId;
};

}  // namespace vh::test

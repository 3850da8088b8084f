#pragma once

#include <functional>
#include <string>

#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "support/RecordingScreens.h"

namespace vh::test {

// The friend picker as other screens borrow it: it records its opening and
// hands back what a test chooses.
class RecordingPicker : public RecordingScreen, public FriendPicker {
  public:
    using RecordingScreen::RecordingScreen;
    void whenChosen(std::function<void(const std::string&)> onClosed) override {
        chosen = std::move(onClosed);
        note("whenChosen");
    }
    void choose(const std::string& nicks) {
        if (auto f = std::move(chosen)) f(nicks);
        if (parentVorhast) parentVorhast->unloadScreen("VHFriends");
        unLoad();
    }
    std::function<void(const std::string&)> chosen;
};

}  // namespace vh::test

#pragma once

#include <memory>
#include <string>

#include "core/ClassWide.h"
#include "core/VHScreen.h"

namespace vh {

class InputField;
class Random;
class VHPlayers;

// The typed confirmation of a deletion: a four-digit code drawn anew at
// each opening that the player types back; only then does the list send
// the deletion. The list stays the reply listener.
class VHPlayersDelete : public VHScreen {
  public:
    using VHScreen::VHScreen;

    static constexpr float kBoxW = 320;
    static constexpr float kBoxH = 280;

    // The nick to delete, set by the list before fillInfo, and the code of
    // the dialog now open.
    static inline ClassWide<std::string> playerToDelete{};
    static inline ClassWide<std::string> securityCode{};
    // Where the code's digits are drawn from; null: the device's source.
    static inline ClassWide<Random*> codeRandom{nullptr};
    // Four digits from 1 to 8, each the nearest whole number to r x 7 plus 1.
    static std::string drawCode(Random& random);

    void fillInfo();
    void btnSubmitClicked();
    void btnCloseClicked();
    void unLoad() override;

    std::weak_ptr<VHPlayers> parentVHPlayers;

  private:
    void close();

    std::shared_ptr<InputField> pjPass_;
};

}  // namespace vh

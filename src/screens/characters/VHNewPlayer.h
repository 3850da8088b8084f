#pragma once

#include <memory>
#include <string>

#include "core/ScreenKit.h"
#include "core/VHScreen.h"
#include "platform/runtime/Timer.h"

namespace vh {

class InputField;
class VHPlayers;

// The creation of a character: a name and one of three professions, sent
// to the account server; the list behind is told how it ended.
class VHNewPlayer : public VHScreen {
  public:
    explicit VHNewPlayer(Vorhast* app) : VHScreen(app) { replies.listen(); }

    static constexpr float kBoxW = 320;
    static constexpr float kBoxH = 280;

    void startLoad() override;
    void createAnswered(const APIPackage& package);
    void notifyConnectionError() override;
    void unLoad() override;

    void setSelectedProfession(const std::string& code);
    void btnSubmitClicked();
    void btnCloseClicked();

    std::weak_ptr<VHPlayers> parentVHPlayers;
    std::string lastSelectedProfession;
    // A creation asked of the server and not yet answered.
    bool sending() const { return sending_; }

  private:
    void build();
    // Tells the list, then leaves the layer.
    void close(int result);
    // The creation went unanswered within the reply wait.
    void answerLate();

    std::shared_ptr<InputField> pjName_;
    std::shared_ptr<DisplayObject> checkImgIns_;
    std::shared_ptr<KitLabel> selectedProfessionLabel_;
    std::shared_ptr<KitLabel> selectedProfessionDescLabel_;
    bool sending_ = false;
    std::unique_ptr<Timer> answerWait_;
};

}  // namespace vh

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/NeighbourOpeners.h"
#include "core/VHScreen.h"
#include "platform/runtime/Timer.h"
#include "screens/kingdoms/EmblemPreview.h"
#include "screens/kingdoms/KingdomForms.h"

namespace vh {

class InputField;
class KitLabel;

// The form over the hub in which a player without a kingdom founds one, and
// in which an emperor changes his kingdom's emblem and permissions: the
// kingdom to edit is KingdomSeam::updateId (none: a founding).
class VHNewEditKingdom : public VHScreen, public HubPopUp {
  public:
    using VHScreen::VHScreen;
    ~VHNewEditKingdom() override;

    void linkHub(const std::weak_ptr<ScreenBase>& hub) override { parentRooms = hub; }

    void startAnim() override;
    void unLoad() override;

    void btnSubmitClicked();
    void btnCancelClicked();
    // `tapped`: asked by the Preview button rather than by the form itself.
    void btnPreviewClicked(bool tapped);
    // A tap on one of the eight check boxes, by its index in
    // kingdoms::kPermissionSwitches.
    void permissionClicked(size_t index);

    bool editing() const { return updateId_.has_value(); }
    const kingdoms::KingdomPermissions& permissions() const { return permissions_; }
    std::string nameText() const;
    std::string emblemText() const;
    // A founding's name as though typed.
    void typeName(const std::string& name);

    std::weak_ptr<ScreenBase> parentRooms;
    // False from a Submit that sent its request until its answer.
    bool allowClicks = true;

  private:
    void build();
    void showPermission(size_t index);
    void infoArrived(const APIPackage& p);
    void submitAnswered(const APIPackage& p);
    void answerLate();
    void previewDone(bool shown, std::optional<PixelImage> picture, bool refused);
    void sent(bool sending);
    void leaveFor(const char* name);

    std::optional<std::string> updateId_;
    kingdoms::KingdomPermissions permissions_;
    std::shared_ptr<InputField> name_, emblem_;
    std::shared_ptr<KitLabel> shownName_;
    // The name the server gave while editing.
    std::string serverName_;
    std::shared_ptr<DisplayObject> boxes_[8];
    std::unique_ptr<EmblemPreview> preview_;
    std::unique_ptr<Timer> wait_;
};

}  // namespace vh

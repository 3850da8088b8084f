#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/VHScreenEx.h"
#include "platform/gpu/TextureFormat.h"
#include "platform/runtime/Timer.h"

namespace vh {

class BitmapTextField;
class GpuButton;
class GpuImage;
class Texture;
class VHCampaignEx;

// The campaign step over the map: the opponent's name, the step's picture
// and quest, and FIGHT for the step to fight next or one already won.
// FIGHT moves the player into the step's room, makes a duel open only to
// the step's trainers, challenges the six of them and hands over to the
// duel screen as a campaign duel.
class VHCampaignStepEx : public VHScreenEx {
  public:
    static constexpr const char* kName = "VHCampaignStepEx";
    // The trainer accounts a pattern stands for: the pattern and 0 to 5.
    static constexpr int kTrainers = 6;

    explicit VHCampaignStepEx(Vorhast* parent);
    ~VHCampaignStepEx() override;

    // The map that opened the pop-up, whose chosen step it shows, and what
    // the map is told when the pop-up closes, held while the map lives;
    // both dropped just before the hand-over, so the pop-up's own end calls
    // it no more.
    std::weak_ptr<VHCampaignEx> parentVHScreenEx;
    std::function<void()> onClosed;

    std::shared_ptr<GpuImage> back;
    std::shared_ptr<BitmapTextField> title;
    std::shared_ptr<BitmapTextField> loading;
    std::shared_ptr<GpuButton> btnClose;
    std::shared_ptr<GpuImage> imgquest;
    std::shared_ptr<BitmapTextField> txtQuest;
    std::shared_ptr<GpuButton> btnFight;
    std::shared_ptr<BitmapTextField> txtFight;

    void startLoad() override;
    void startAnim() override;
    // Reads the map's step and starts loading its picture.
    void showDetails();
    // The step picture came (pixels), or could not be had (none).
    void pictureArrived(std::optional<PixelImage> pixels);
    void btnFightClicked();
    void btnCloseClicked();
    void createAnswered(const APIPackage& package);
    void gotoDuel(const std::string& duelId);
    void unLoad() override;

    // Whether FIGHT is waiting for the duel to be made.
    bool creating() const { return creating_; }

  private:
    void createFailed(const std::optional<std::string>& error);
    void timedOut();
    // The panel's rectangle, in stage units.
    float panelX() const;
    float panelY() const;

    // The reply wait of the duel FIGHT asked for.
    std::unique_ptr<Timer> createTimeout_;
    std::shared_ptr<Texture> picture_;
    bool creating_ = false;
};

}  // namespace vh

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassWide.h"
#include "core/VHScreenEx.h"
#include "downloaders/widgets/VHImageEx.h"
#include "screens/hub/CampaignSteps.h"

namespace vh {

class BitmapTextField;
class DisplayObject;
class GpuButton;
class GpuImage;

// The campaign: one of two map pictures with the campaign's steps on it,
// each finished step marked done and carrying a star for itself and one for
// each bonus quest won. It asks the server for the player's campaign quests
// at every entry; a tap on a step opens the step pop-up over it. Every change
// of map and every return from a campaign duel is a new screen.
class VHCampaignEx : public VHScreenEx, public IVHImageExListener {
  public:
    static constexpr const char* kName = "VHCampaignEx";
    static constexpr const char* kCover = "backDisableSub";

    explicit VHCampaignEx(Vorhast* parent) : VHScreenEx(parent) { replies.listen(); }
    ~VHCampaignEx() override;

    // The map picture to show instead of the one the progress chooses; set
    // by the arrows, cleared by Back, kept across a campaign duel.
    static inline ClassWide<std::optional<std::string>> forceMap{};

    // The step to fight next ("" when every step is won) and the step last
    // tapped, by quest code.
    std::string activeQuestStep;
    std::string lastStepClicked;
    // The map picture shown, and whether the step to fight next is on the
    // first map.
    std::optional<std::string> activeMap;
    bool isInFirstPhase = false;
    bool backgroundLoaded = false;
    std::shared_ptr<VHImageEx> backImage;
    // The quest replies kept until the map is in place.
    std::vector<APIPackage> questsStatusVector;
    std::shared_ptr<GpuButton> btnExit;
    std::shared_ptr<BitmapTextField> txtExit;
    std::shared_ptr<GpuButton> btnArrowR;
    std::shared_ptr<GpuButton> btnArrowL;
    std::shared_ptr<BitmapTextField> loading;

    void startLoad() override;
    void startAnim() override;
    void questsArrived(const APIPackage& package);
    void imageExLoaded(VHImageEx& image) override;
    void unLoad() override;

    // The entry of the step last tapped, or none.
    std::optional<CampaignSteps::Entry> getLastSelectedStep() const;
    // Empties one star for every unfinished row of the kept replies.
    void processPendingQuest();
    // Places the step's stars that are not there yet, in order, up to the
    // first one already emptied.
    void addStars(const std::string& questCode);
    void removeStar(const std::string& questCode);
    void btnArrowClicked();
    void btnStepClicked(const std::string& questCode);
    void btnExitClicked();
    // The step pop-up closed (it may say so twice).
    void subWindowClosed();

  private:
    void placeMap();
    void addArrow(std::shared_ptr<GpuButton>& arrow, const char* picture, bool right);
    void placeSteps();
    std::shared_ptr<GpuButton> makeStepButton(const std::string& questCode, bool disabled, float x,
                                              float y);
    void addDoneMark(const DisplayObject& button, const std::string& questCode);
    // The steps, their done marks and their stars, full or emptied, by name:
    // a reply's rows each look up a step and its stars, and a search of the
    // map's children by name for each was a tenth of handling a long reply.
    // A name counts only while its object is still on the map.
    void keep(const std::shared_ptr<DisplayObject>& mark);
    std::shared_ptr<DisplayObject> placed(std::string_view name) const;
    std::map<std::string, std::weak_ptr<DisplayObject>, std::less<>> placed_;
    // Taps on the map's controls count only while no pop-up is over it.
    bool acceptClicks_ = true;
};

}  // namespace vh

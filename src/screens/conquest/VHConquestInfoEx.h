#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/ClassWide.h"
#include "core/VHScreenEx.h"

namespace vh {

class BitmapTextField;
class GpuButton;
class GpuImage;
class VHConquestMapEx;

// What one village or fortress of the map is: who holds it, whether it is
// besieged, what a siege of it costs, and for a village its landlord, who
// may give it up or let other members defend it, or a member who may take
// it while it has none. Opened by the map for its selected construction;
// the map is told and selects it again when the pop-up closes.
class VHConquestInfoEx : public VHScreenEx {
  public:
    static constexpr const char* kName = "VHConquestInfoEx";

    explicit VHConquestInfoEx(Vorhast* parent);
    ~VHConquestInfoEx() override;

    // The resource icons, shared with the production rows and the own
    // kingdom; the names of packaged pictures.
    static inline ClassWide<std::string> goldCost{std::string("goldCost")};
    static inline ClassWide<std::string> foodCost{std::string("foodCost")};
    static inline ClassWide<std::string> lumberCost{std::string("lumberCost")};
    static inline ClassWide<std::string> stoneCost{std::string("stoneCost")};
    static inline ClassWide<std::string> ironCost{std::string("ironCost")};

    std::weak_ptr<VHConquestMapEx> parentVHScreenEx;
    std::optional<std::string> activeCode;
    bool allowTicked = false;

    void startAnim() override;
    void unLoad() override;

    void intializeConstruction(const std::string& code);
    void btnExitClicked();
    void btnHelpClicked();
    void btnTakeClicked();
    void btnAbandonClicked();
    void checkBoxClicked();

    // The text of the level interval line.
    static std::string levelIntervalText(const std::string& label, const std::string& minLevel,
                                         const std::string& maxLevel);

  private:
    enum class Action { None, Take, Abandon };
    bool isVillage() const;
    float s(float v) const;
    std::shared_ptr<BitmapTextField> line(const std::string& name, const std::string& text,
                                          float size, float x, float y, float w, uint32_t color,
                                          bool centred);
    void statusArrived(const APIPackage& p);
    void askLandlord(Action action, const char* rule,
                     void (VHConquestInfoEx::*answered)(const APIPackage&));
    void takeAnswered(const APIPackage& p);
    void abandonAnswered(const APIPackage& p);
    void landlordAnswered(const APIPackage& p, const std::string& landlord);
    void showAction(bool shown);
    void setOwnerLine(const std::string& landlord);

    float px_ = 0, py_ = 0;
    Action action_ = Action::None;
    bool waiting_ = false;
    bool statusAsked_ = false;
    std::shared_ptr<GpuButton> btnSetter_;
    std::shared_ptr<BitmapTextField> txtSetter_;
    std::shared_ptr<GpuImage> ticked_;
};

}  // namespace vh

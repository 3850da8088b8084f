#pragma once

#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"

namespace vh {

// The power kind: its power value (or the infinity sign), the uses left in
// the turn and in the duel, and the immunity mark.
class VHCardPowerEx : public VHCardInstanceEx {
  public:
    using VHCardInstanceEx::VHCardInstanceEx;

    void contructCard(const std::string& code) override;
    std::string getSkillsDescription() const override { return getSkillsDescriptionPrivate(false); }
    void refreshMainValues() override;
    void fixFontSizesWithWidth(float width) override;

    std::string getSkillsDescriptionPrivate(bool longForm) const;
    bool isInfinite() const { return hasSkill("SKILL-P-INFINITYPOWER"); }
    void discountUse();
    void resetPowerUses();
    int32_t getMaxUses() const;
    void discountDuelUse();

    std::shared_ptr<BitmapTextField> power, maxUses, maxUsesDuel;
    std::shared_ptr<GpuImage> powerImg, skillMaxUsesIns, skillMaxUsesInsDuel;
    int32_t originalMaxUses = 0;
    int32_t lastMaxUsesDuel = -1;

  protected:
    void forgetOptionalLayers() override;
};

}  // namespace vh

#pragma once

#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"

namespace vh {

// The object kind: invocation and activation power, the uses left and the
// immunity mark, and its special abilities and activation effects.
class VHCardObjectEx : public VHCardInstanceEx {
  public:
    using VHCardInstanceEx::VHCardInstanceEx;

    void contructCard(const std::string& code) override;
    std::string getSkillsDescription() const override { return getSkillsDescriptionPrivate(false); }
    void refreshMainValues() override;
    void fixFontSizesWithWidth(float width) override;

    std::string getSkillsDescriptionPrivate(bool longForm) const;
    void discountUse();
    bool hasActivationPower() const { return activationPowerImg && activationPowerImg->visible(); }

    std::shared_ptr<BitmapTextField> power, activationPower, maxUses;
    std::shared_ptr<GpuImage> powerImg, activationPowerImg, skillMaxUsesIns;
    int32_t currentMaxUses = 0;
    int32_t lastMaxUses = 0;

  protected:
    void forgetOptionalLayers() override;
};

}  // namespace vh

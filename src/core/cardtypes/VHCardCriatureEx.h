#pragma once

#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gputext/BitmapTextField.h"

namespace vh {

// The creature kind: attack, defence, invocation power and life in the
// card's corners, range and the defensive and immunity marks where the
// card has them, and the creature's abilities and species texts.
class VHCardCriatureEx : public VHCardInstanceEx {
  public:
    using VHCardInstanceEx::VHCardInstanceEx;

    void contructCard(const std::string& code) override;
    std::string getSkillsDescription() const override { return getSkillsDescriptionPrivate(false); }
    void refreshMainValues() override;
    void fixFontSizesWithWidth(float width) override;
    std::string getComposedSpecieClass() const override;

    std::string getSkillsDescriptionPrivate(bool longForm) const;
    std::string getDefense() const { return getSkillValue("SKILL-C-DEFENSE"); }
    void updatePVSkill(const std::string& life);
    void updateCriaturePv(const std::string& life) { updatePVSkill(life); }
    void updateCriatureMaxPv(double maximum) { maxLife = maximum; }
    void hideInvocationgraphics();
    void showInvocationgraphics();
    bool isInvocationVisible() const { return power && power->visible(); }

    std::shared_ptr<BitmapTextField> attack, defence, power, range, life;
    std::shared_ptr<GpuImage> attackImg, defenseImg, powerImg;
    std::shared_ptr<GpuImage> skillIconRange, skillIconLife, skillIconDefensive;
    double maxLife = 0;

  protected:
    void forgetOptionalLayers() override;
};

}  // namespace vh

/*
 * Builds and updates the overlay of a power card: its power value, a counter of uses in the duel
 * and one that SKILL-P-REGENERATION turns on. Construction makes the power layers, and
 * refreshMainValues then builds a counter when its skill is first seen, and hides it if the skill
 * goes. The discount and reset methods work on those counters, so they do nothing until a refresh
 * has built them.
 */
#include "core/cardtypes/VHCardPowerEx.h"

#include "utils/gpufonts/GpuHelper.h"

namespace vh {

void VHCardPowerEx::contructCard(const std::string& code) {
    VHCardInstanceEx::contructCard(code);
    powerImg = addPicture("ext/card_p_power.png", 73, 1, 22, 17);
    power = addValue(73.3f, 0, 20, 15);
    if (hasSkill("SKILL-P-MAXUSESDUEL"))
        lastMaxUsesDuel = skillCount(getSkillValue("SKILL-P-MAXUSESDUEL"));
    refreshMainValues();
}

void VHCardPowerEx::refreshMainValues() {
    if (power) {
        // The text is set only when the field is built. A later refresh just shows the field
        // again, so uses already taken off by discountUse are not given back.
        auto counter = [&](float iconX, float valueX, std::shared_ptr<GpuImage>& icon,
                           std::shared_ptr<BitmapTextField>& value, int32_t shows) {
            if (!value) {
                icon = addPicture(
                    iconX == 54 ? "ext/card_p_activationpower.png" : "ext/card_p_maxuses.png",
                    iconX, 1, 22, 17);
                value = addValue(valueX, 0, 20, 15);
                value->setText(std::to_string(shows));
            }
            icon->setVisible(true);
            value->setVisible(true);
        };
        if (hasSkill("SKILL-P-MAXUSESDUEL")) {
            // -1 means the duel's count was not read yet. Any other value is the running count,
            // which a rebuilt field must show as it stands.
            if (!maxUsesDuel && lastMaxUsesDuel == -1)
                lastMaxUsesDuel = skillCount(getSkillValue("SKILL-P-MAXUSESDUEL"));
            counter(54, 54.3f, skillMaxUsesInsDuel, maxUsesDuel, lastMaxUsesDuel);
        } else {
            showLayer(skillMaxUsesInsDuel.get(), false);
            showLayer(maxUsesDuel.get(), false);
        }

        if (isInfinite()) {
            // These two bytes are UTF-8 for Ø. One field serves both cases, so each branch sets
            // its own Y.
            power->setText("\xC3\x98");
            power->setY(0.5f);
        } else {
            power->setText(getSkillValue("SKILL-P-POWER"));
            power->setY(0);
        }

        if (hasSkill("SKILL-P-REGENERATION")) {
            // The skill counts the uses beyond the first: a count of 2 gives 3 in all.
            originalMaxUses = saturatingAdd(skillCount(getSkillValue("SKILL-P-REGENERATION")), 1);
            counter(0.8f, 0.7f, skillMaxUsesIns, maxUses, originalMaxUses);
        } else {
            showLayer(skillMaxUsesIns.get(), false);
            showLayer(maxUses.get(), false);
        }
        refreshImmunity("SKILL-P-IMMUNITY", 76, 19);
    }
    VHCardInstanceEx::refreshMainValues();
}

void VHCardPowerEx::fixFontSizesWithWidth(float width) {
    if (power) {
        useFonts({power.get(), maxUses.get(), maxUsesDuel.get()},
                 GpuHelper::getBorderFontNum(15 * width / cardsW));
    }
    VHCardInstanceEx::fixFontSizesWithWidth(width);
}

std::string VHCardPowerEx::getSkillsDescriptionPrivate(bool longForm) const {
    std::string out;
    if (!skills) return out;
    for (const auto& [code, value] : *skills) {
        if (code == "SKILL-P-XTRCORRUPTION" || code == "SKILL-P-POWER") continue;
        if (skillNumber(value) <= 0) continue;
        if (!out.empty()) out += ", ";
        // In the long form two entries read "* a, * b".
        out += (longForm ? "* " : "") + skillText(code + "_cdesc", value);
    }
    return out;
}

void VHCardPowerEx::discountUse() {
    if (!hasSkill("SKILL-P-REGENERATION") || !maxUses) return;
    // The field's text is the only record of the uses left here, so it is parsed, lowered and
    // written back.
    maxUses->setText(std::to_string(saturatingAdd(skillCount(maxUses->text()), -1)));
}

void VHCardPowerEx::resetPowerUses() {
    if (!hasSkill("SKILL-P-REGENERATION") || !maxUses) return;
    maxUses->setText(std::to_string(originalMaxUses));
}

int32_t VHCardPowerEx::getMaxUses() const {
    // Without the skill a power has one use, the same as a regeneration of 0 plus 1.
    if (!hasSkill("SKILL-P-REGENERATION") || !maxUses) return 1;
    return skillCount(maxUses->text());
}

void VHCardPowerEx::discountDuelUse() {
    if (lastMaxUsesDuel < 0 || !maxUsesDuel) return;
    // The number is kept outside the field too, so it outlives forgetOptionalLayers.
    lastMaxUsesDuel = saturatingAdd(lastMaxUsesDuel, -1);
    maxUsesDuel->setText(std::to_string(lastMaxUsesDuel));
}

void VHCardPowerEx::forgetOptionalLayers() {
    power.reset();
    powerImg.reset();
    maxUses.reset();
    skillMaxUsesIns.reset();
    maxUsesDuel.reset();
    skillMaxUsesInsDuel.reset();
    skillIconInmmune.reset();
}

}  // namespace vh

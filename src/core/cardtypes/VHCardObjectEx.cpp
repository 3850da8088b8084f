/*
 * Draws the two powers, the use counter and the immunity mark over the shared card face, and
 * writes the card's abilities text. Construction makes the fixed layers and then runs the refresh,
 * which reads the skills again and makes the counter's layers on first need. The power text
 * doubles as the sign that these layers exist: refresh and font sizing skip them while it is null.
 * Spending a use writes the new count back into the skills, so later refreshes and texts start
 * from it.
 */
#include "core/cardtypes/VHCardObjectEx.h"

#include <algorithm>
#include <array>

#include "locale/VHLocale.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

// Listed first, in this order, in the abilities text.
constexpr std::array<std::string_view, 6> kSpecial = {
    "SKILL-O-HIDDEN",    "SKILL-O-FASTSPAWN",     "SKILL-O-ONINV-RECALLPOW",
    "SKILL-O-AUTOSPAWN", "SKILL-O-GOTOHANDONDIE", "SKILL-O-GOTORESERVEONDIE"};
// Never among the activation effects: values the face shows, skills that
// are no effect, and the special group above.
constexpr std::array<std::string_view, 20> kNotEffects = {"SKILL-O-MAGICSTRIKE",
                                                          "SKILL-O-FIXARTIFACTS",
                                                          "SKILL-O-RANGE",
                                                          "SKILL-O-FREEZEAREA",
                                                          "SKILL-O-INVPOWER",
                                                          "SKILL-O-RECOVERAVATARSTAMINA",
                                                          "SKILL-O-RECOVERCRIATURESTAMINA",
                                                          "SKILL-O-REMOVEAVATARSTAMINA",
                                                          "SKILL-O-REMOVECRIATURESTAMINA",
                                                          "SKILL-O-XTRCORRUPTION",
                                                          "SKILL-O-ACTPOWER",
                                                          "SKILL-O-AREA",
                                                          "SKILL-O-MAXUSES",
                                                          "SKILL-O-IMMUNITY",
                                                          "SKILL-O-ONINV-RECALLPOW",
                                                          "SKILL-O-FASTSPAWN",
                                                          "SKILL-O-AUTOSPAWN",
                                                          "SKILL-O-GOTOHANDONDIE",
                                                          "SKILL-O-GOTORESERVEONDIE",
                                                          "SKILL-O-HIDDEN"};

}  // namespace

void VHCardObjectEx::contructCard(const std::string& code) {
    VHCardInstanceEx::contructCard(code);
    // Each icon goes on before its number, because addValue puts the number on top.
    powerImg = addPicture("ext/card_p_power.png", 73, 1, 22, 17);
    power = addValue(73.3f, 0, 20, 15);
    activationPowerImg = addPicture("ext/card_p_activationpower.png", 0.8f, 1, 22, 17);
    activationPower = addValue(0.7f, 0, 20, 15);
    if (hasSkill("SKILL-O-MAXUSES")) {
        // Both counts are set before the refresh below, so its first pass finds no difference and
        // keeps the text it has just given the counter.
        currentMaxUses = lastMaxUses = skillCount(getSkillValue("SKILL-O-MAXUSES"));
    }
    refreshMainValues();
}

void VHCardObjectEx::refreshMainValues() {
    if (power) {
        std::string activation = getSkillValue("SKILL-O-ACTPOWER");
        bool activatable = !activation.empty();
        // A value that is negative or not a number shows as "0"; only a missing or empty one hides
        // the icon and text.
        if (activatable) activationPower->setText(skillNumber(activation) > 0 ? activation : "0");
        activationPowerImg->setVisible(activatable);
        activationPower->setVisible(activatable);

        power->setText(getSkillValue("SKILL-O-INVPOWER"));
        power->setVisible(true);

        if (hasSkill("SKILL-O-MAXUSES")) {
            std::string uses = getSkillValue("SKILL-O-MAXUSES");
            if (!maxUses) {
                skillMaxUsesIns = addPicture("ext/card_p_maxuses.png", 24, 1, 22, 17);
                maxUses = addValue(24.3f, 0, 20, 15);
                maxUses->setText(uses);
            }
            // The comparison is with the last count read from the skills, not with the uses left.
            // After a discount from 3, the skill says "2" while lastMaxUses is still 3, so the
            // next refresh brings both counts to 2.
            if (skillCount(uses) != lastMaxUses) {
                currentMaxUses = lastMaxUses = skillCount(uses);
                maxUses->setText(uses);
            }
            skillMaxUsesIns->setVisible(true);
            maxUses->setVisible(true);
        } else {
            showLayer(skillMaxUsesIns.get(), false);
            showLayer(maxUses.get(), false);
        }
        refreshImmunity("SKILL-O-IMMUNITY", 76, 19);
    }
    VHCardInstanceEx::refreshMainValues();
}

void VHCardObjectEx::fixFontSizesWithWidth(float width) {
    if (power) {
        // 15 is the size these texts were made with at card width 95, so a width of 190 asks for
        // 30. maxUses may still be null here, which useFonts allows.
        useFonts({power.get(), activationPower.get(), maxUses.get()},
                 GpuHelper::getBorderFontNum(15 * width / cardsW));
    }
    VHCardInstanceEx::fixFontSizesWithWidth(width);
}

std::string VHCardObjectEx::getSkillsDescriptionPrivate(bool longForm) const {
    std::string out;
    std::string prefix = longForm ? "* " : "";
    if (longForm && hasSkill("SKILL-O-IMMUNITY"))
        out = "* " + VHLocale::getNlsString("SKILL-O-IMMUNITY_cdesc");
    // These are listed by presence alone, even with a value of 0, while the activation effects
    // below need a number above 0.
    for (std::string_view code : kSpecial) {
        if (!hasSkill(code)) continue;
        std::string key = std::string(code) + "_cdesc";
        std::string text = code == "SKILL-O-ONINV-RECALLPOW" ? skillText(key, getSkillValue(code))
                                                             : VHLocale::getNlsString(key);
        if (!out.empty()) out += ", ";
        out += prefix + text;
    }
    bool first = true;
    if (skills) {
        for (const auto& [code, value] : *skills) {
            if (skillNumber(value) <= 0) continue;
            if (std::find(kNotEffects.begin(), kNotEffects.end(), code) != kNotEffects.end())
                continue;
            // The title is written only once a first effect qualifies, so a card without effects
            // gets no empty heading. The blank line before it appears only when abilities were
            // already listed.
            if (first) {
                if (!out.empty()) out += "\n\n";
                out += "- " + VHLocale::getNlsString("ACT_EFFECTS") + " -\n";
                first = false;
            } else {
                out += ", ";
            }
            out += prefix + skillText(code + "_cdesc", value);
        }
    }
    return out;
}

// Takes one use off both the skill's value and the shown number. lastMaxUses stays as it was, and
// the next refresh catches it up.
void VHCardObjectEx::discountUse() {
    if (!hasSkill("SKILL-O-MAXUSES")) return;
    currentMaxUses = saturatingAdd(currentMaxUses, -1);
    std::string uses = std::to_string(currentMaxUses);
    for (auto& [code, value] : *skills)
        if (code == "SKILL-O-MAXUSES") value = uses;
    if (maxUses) maxUses->setText(uses);
}

void VHCardObjectEx::forgetOptionalLayers() {
    // Clearing maxUses matters as much as clearing power: a kept pointer would make the next
    // refresh skip making the counter, leaving it off the rebuilt card.
    power.reset();
    powerImg.reset();
    activationPower.reset();
    activationPowerImg.reset();
    maxUses.reset();
    skillMaxUsesIns.reset();
    skillIconInmmune.reset();
}

}  // namespace vh

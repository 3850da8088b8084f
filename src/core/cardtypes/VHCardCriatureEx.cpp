/*
 * Lays a creature's values over the common card and keeps them in step with the skills table.
 * contructCard lets the base class build the card first, adds the corner layers and fills them
 * through refreshMainValues, which is also how a later change to the table reaches the face. A
 * non-null power field marks the layers as built, and the refresh and font methods skip their
 * creature part without it. forgetOptionalLayers clears that mark so a card can be built again.
 */
#include "core/cardtypes/VHCardCriatureEx.h"

#include <algorithm>
#include <array>

#include "locale/VHLocale.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kHurt = 0xF98F8F;

// Skills the card face draws as values or that are no ability at all.
constexpr std::array<std::string_view, 16> kNeverListed = {
    "SKILL-C-MAXSKILLSLOTS",   "SKILL-C-STPOINTS",       "SKILL-C-DEFENSE",
    "SKILL-C-MVPOINTS",        "SKILL-C-INVPOWER",       "SKILL-C-ATTACK",
    "SKILL-C-INFINITESTAMINA", "SKILL-C-AREA",           "SKILL-C-PV",
    "SKILL-C-MINRANGE",        "SKILL-C-FS-DROPBALL",    "SKILL-C-FS-HOLDBALL",
    "SKILL-C-FS-PASSBALL",     "SKILL-C-FS-RECEIVEBALL", "SKILL-C-FS-RUNWITHBALL",
    "SKILL-C-XTRCORRUPTION"};
// Shown on the face as marks and a value, so only the long form lists them.
constexpr std::array<std::string_view, 3> kShownAsMarks = {"SKILL-C-IMMUNITY", "SKILL-C-DEFENSIVE",
                                                           "SKILL-C-RANGE"};

template <size_t N>
bool among(const std::array<std::string_view, N>& list, std::string_view code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

}  // namespace

void VHCardCriatureEx::contructCard(const std::string& code) {
    VHCardInstanceEx::contructCard(code);
    defenseImg = addPicture("ext/card_p_defense.png", 20, 1, 20, 17.5f);
    defence = addValue(18.5f, 0, 20, 15);
    attackImg = addPicture("ext/card_p_attack.png", 0, 0, 22, 20);
    attackImg->setSmoothing(true);
    attack = addValue(-0.5f, 0, 20, 15);
    powerImg = addPicture("ext/card_p_power.png", 73, 1, 22, 17);
    power = addValue(73.3f, 0, 20, 15);
    // Set before the refresh, which can raise maxLife but not lower it; a card built again would
    // otherwise keep the maximum of its earlier life.
    maxLife = skillAsNumber("SKILL-C-PV");
    refreshMainValues();
}

void VHCardCriatureEx::refreshMainValues() {
    if (power) {
        attack->setText(getSkillValue("SKILL-C-ATTACK"));
        showLayer(attackImg.get(), true);
        attack->setVisible(true);

        defence->setText(getSkillValue("SKILL-C-DEFENSE"));
        // A defence of 0 hides the picture and its number; a negative one still shows.
        bool armoured = skillAsNumber("SKILL-C-DEFENSE") != 0;
        showLayer(defenseImg.get(), armoured);
        defence->setVisible(armoured);

        power->setText(getSkillValue("SKILL-C-INVPOWER"));

        if (hasSkill("SKILL-C-RANGE")) {
            // Made when first needed and merely hidden later, so a skill that comes and goes
            // reuses the same two layers.
            if (!range) {
                skillIconRange = addPicture("ext/card_p_range.png", 2.5f, 17.5f, 17.7f, 19);
                range = addValue(2, 17.5f, 15, 14);
            }
            range->setText(getSkillValue("SKILL-C-RANGE"));
            showLayer(skillIconRange.get(), true);
            range->setVisible(true);
        } else {
            showLayer(skillIconRange.get(), false);
            showLayer(range.get(), false);
        }

        if (!life) {
            skillIconLife = addPicture("ext/card_p_life.png", 54, 0, 19, 16.5f);
            life = addValue(53, 0, 20, 15);
        }
        life->setText(getSkillValue("SKILL-C-PV"));
        double now = skillAsNumber("SKILL-C-PV");
        // Life above the known maximum raises it: with maxLife 5, a life of 7 makes it 7 and stays
        // white, and a following 6 is then drawn in the hurt colour.
        if (now > maxLife) maxLife = now;
        skillIconLife->setVisible(true);
        life->setVisible(true);
        life->setColor(now < maxLife ? kHurt : kWhite);

        if (hasSkill("SKILL-C-DEFENSIVE")) {
            if (!skillIconDefensive)
                skillIconDefensive = addPicture("ext/card_p_defensive.png", 2.5f, 48, 18, 17);
            skillIconDefensive->setVisible(true);
        } else {
            showLayer(skillIconDefensive.get(), false);
        }
        refreshImmunity("SKILL-C-IMMUNITY", 76, 19);
    }
    // Last, because the base adds the freeze cover on top of the children present by then, icons
    // made above included.
    VHCardInstanceEx::refreshMainValues();
}

void VHCardCriatureEx::fixFontSizesWithWidth(float width) {
    if (power) {
        // Sizes are for a card cardsW wide: drawn at twice that width, the 15 becomes 30.
        useFonts({power.get(), attack.get(), defence.get(), life.get()},
                 GpuHelper::getBorderFontNum(15 * width / cardsW));
        useFont(range.get(), GpuHelper::getBorderFontNum(14 * width / cardsW));
    }
    VHCardInstanceEx::fixFontSizesWithWidth(width);
}

std::string VHCardCriatureEx::getSkillsDescriptionPrivate(bool longForm) const {
    std::string out;
    if (!skills) return out;
    for (const auto& [code, value] : *skills) {
        if (skillNumber(value) <= 0 || among(kNeverListed, code)) continue;
        if (!longForm && among(kShownAsMarks, code)) continue;
        std::string entry;
        if (longForm) {
            entry = "* " + skillText(code + "_cdesc", value);
        } else {
            std::string shortKey = code + "_shdesc";
            // getNlsString hands back the key itself when it has no text, so an unchanged key
            // falls back to the _cdesc text.
            entry = VHLocale::getNlsString(shortKey) != shortKey
                        ? skillText(shortKey, value)
                        : skillText(code + "_cdesc", value);
        }
        if (!out.empty()) out += ", ";
        out += entry;
    }
    return out;
}

std::string VHCardCriatureEx::getComposedSpecieClass() const {
    if (!cardDefinition) return {};
    std::optional<std::string> specie, kind;
    // Stops at the first missing index or once both are found; a class without a species gives an
    // empty result.
    for (int i = 0; i < 100 && !(specie && kind); ++i) {
        auto treat = cardDefinition->get("TREATCODE[" + std::to_string(i) + "]");
        if (!treat) break;
        std::string code(*treat);
        if (code.rfind("TRT-SPECIE-", 0) == 0) specie = VHLocale::getNlsString(code + "_S");
        if (code.rfind("TRT-CLASS-", 0) == 0) kind = VHLocale::getNlsString(code + "_S");
    }
    if (!specie) return {};
    return kind ? *specie + "/" + *kind : *specie;
}

// Changes the table alone; the number on the face follows at the next refreshMainValues.
void VHCardCriatureEx::updatePVSkill(const std::string& value) {
    if (!skills) skills.emplace();
    for (auto& [code, v] : *skills)
        if (code == "SKILL-C-PV") {
            v = value;
            return;
        }
    skills->emplace_back("SKILL-C-PV", value);
}

// refreshMainValues sets the power text but not its visibility, so a hidden power stays hidden
// through refreshes.
void VHCardCriatureEx::hideInvocationgraphics() {
    showLayer(powerImg.get(), false);
    showLayer(power.get(), false);
}

void VHCardCriatureEx::showInvocationgraphics() {
    showLayer(powerImg.get(), true);
    showLayer(power.get(), true);
}

// Runs before disposeCard takes the layers off; null fields make the next refresh create range,
// life and marks anew instead of touching disposed ones.
void VHCardCriatureEx::forgetOptionalLayers() {
    attack.reset();
    defence.reset();
    power.reset();
    attackImg.reset();
    defenseImg.reset();
    powerImg.reset();
    range.reset();
    skillIconRange.reset();
    life.reset();
    skillIconLife.reset();
    skillIconDefensive.reset();
    skillIconInmmune.reset();
}

}  // namespace vh

#include "screens/common/CardInfoText.h"

#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/cardtypes/VHCardObjectEx.h"
#include "core/cardtypes/VHCardPowerEx.h"
#include "locale/VHLocale.h"
#include "platform/text/HtmlText.h"

namespace vh::cardinfo {

namespace {

constexpr const char* kBreak = "\n";

std::string nls(std::string_view key) {
    return VHLocale::getNlsString(key);
}

std::string esc(std::string_view text) {
    return escapeHtml(text);
}

// A facts label: the key's text and ": ".
std::string label(const char* key) {
    return labelFormated(nls(key) + ": ");
}

// Every `from` in the text becomes `to`; what `to` brings is not searched again.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start).append(to);
        start = at + from.size();
    }
    out.append(text, start);
    text = std::move(out);
}

// The first two "%1" of a text each filled with the value; a marker inside
// the value is text, not filled again.
std::string fillTwice(std::string text, std::string_view value) {
    size_t from = 0;
    for (int n = 0; n < 2; ++n) {
        auto at = text.find("%1", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

// The long abilities text of the card's kind, plain; a creature's armour
// is one more entry.
std::string longAbilities(const VHCardInstanceEx& card) {
    if (auto* object = dynamic_cast<const VHCardObjectEx*>(&card))
        return object->getSkillsDescriptionPrivate(true);
    if (auto* power = dynamic_cast<const VHCardPowerEx*>(&card))
        return power->getSkillsDescriptionPrivate(true);
    auto* creature = dynamic_cast<const VHCardCriatureEx*>(&card);
    if (!creature) return {};
    std::string text = creature->getSkillsDescriptionPrivate(true);
    std::string defence = creature->getDefense();
    if (skillNumber(defence) > 0) {
        if (!text.empty()) text += ", ";
        text += "* " + fillTwice(nls("TRAITS_CRE_ARM_DESC"), defence);
    }
    return text;
}

// A heading of the plain text ("- " text " -") made a purple label with
// its explanation in brackets.
void heading(std::string& html, const char* key, const char* explanation) {
    html = VHLocale::replaceOnce(
        std::move(html), esc("- " + nls(key) + " -"),
        labelFormated("- " + nls(key)) + " (" + esc(nls(explanation)) + ")" + kBreak);
}

}  // namespace

std::string labelFormated(std::string_view text) {
    return std::string(kLabelOpen) + esc(text) + std::string(kLabelClose);
}

std::string factsHtml(const VHCardInstanceEx& card) {
    const std::string level = card.cardDefinition ? card.cardDefinition->value("LEVEL") : "";
    std::string html = label("TYPE") + esc(nls(card.getCardType())) + std::string(25, ' ') +
                       label("LEVEL") + esc(level) + kBreak;
    if (std::string specie = card.getComposedSpecieClass(); !specie.empty())
        html += label("SPECIE_CLASS") + esc(specie) + kBreak;
    html += label("COLLECTION") + esc(nls(card.getCollection())) + kBreak;
    html += label("CARD_RARITY") + esc(nls(card.getCardRarity())) + kBreak;
    html += label("MAX_DECK") + esc(card.getComposedMaxPerDeck()) + kBreak;
    if (card.requiresProfession())
        html += label("REQUIRED_PROFESSION") + esc(card.getProfessionsFormated()) + kBreak;
    return html;
}

std::string abilitiesHtml(const VHCardInstanceEx& card) {
    std::string html = esc(longAbilities(card));
    // An object whose text opens with its activation effects has no
    // abilities to introduce.
    if (!html.empty() && html.rfind("- ", 0) != 0) {
        html = labelFormated("- " + nls("TRAITS")) + " (" + esc(nls("TRAITS_DESC")) + ") " +
               kBreak + kBreak + html;
    }
    if (dynamic_cast<const VHCardObjectEx*>(&card)) {
        html += kBreak;
        html += "* ";
        html += card.hasSkill("SKILL-O-MAXUSES")
                    ? esc(VHLocale::replaceOnce(nls("TRAITS_OBJ_ACT_DESC"), "%1",
                                                card.getSkillValue("SKILL-O-MAXUSES")))
                    : esc(nls("TRAITS_OBJ_ACT_NO_DESC"));
    }
    if (std::string effects = esc(card.getEffectsDescription(false)); !effects.empty())
        html = html.empty() ? effects : html + kBreak + kBreak + effects;
    // Each ability and each effect on its own line.
    replaceAll(html, ", ", kBreak);
    if (html.empty()) html = esc(nls("NOTRAITS"));
    heading(html, "INSTANT_EFFECTS", "INSTANT_EFFECTS_DESC");
    heading(html, "ACT_EFFECTS", "ACT_EFFECTS_DESC");
    return html;
}

}  // namespace vh::cardinfo

// The panel's two HTML blocks, composed from card views on the game's own
// text table and read back as the text field shows them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/cardtypes/CardKinds.h"
#include "core/cardtypes/VHCardObjectEx.h"
#include "locale/VHLocale.h"
#include "platform/text/HtmlText.h"
#include "screens/common/CardInfoText.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh {
namespace {

// The same colour as the '#7a008c' that labelFormated writes. If the label colour changes, this
// must follow, or every label reads back in braces.
constexpr uint32_t kPurple = 0x7a008c;

// The HTML as shown: purple runs in brackets, every other run as it is;
// anything not purple or black shows as "{colour}".
std::string readBack(const std::string& html) {
    TextStyle base;
    // Text outside any font tag takes this colour, so plain text comes back without a mark.
    base.color = 0;
    std::string out;
    for (const auto& run : parseHtmlText(html, base)) {
        if (run.style.color == kPurple) {
            out += "[" + run.text + "]";
        } else if (run.style.color == 0) {
            out += run.text;
        } else {
            // The number is decimal, so a red run of #ff0000 would read "{16711680}".
            out += "{" + std::to_string(run.style.color) + "}" + run.text;
        }
    }
    return out;
}

using Skills = std::vector<std::pair<std::string, std::string>>;

class CardInfoText : public ::testing::Test {
  protected:
    void SetUp() override {
        // VHLocale is shared by the whole process, so each test starts from a fresh table and from
        // English, whatever language ran before.
        VHLocale::reset();
        VHLocale::initData("en");
        VHLocale::initExtendedData();
    }
    // Needed after SpanishTexts above all, which leaves currentLanguage at "es".
    void TearDown() override { VHLocale::reset(); }

    // A built view of a record of that type, skills and further items.
    std::shared_ptr<VHCardInstanceEx> card(const char* type, const Skills& skills,
                                           CardDefinition::Items more = {}) {
        // TYPE picks the kind: "2" reads as Power, "3" as Creature and "4" as Object. LEVEL shows
        // as written, and PECULIARITY "5" is the "Rare" of the facts block.
        CardDefinition::Items items = {{"TYPE", type},
                                       {"LEVEL", "4"},
                                       {"PECULIARITY", "5"},
                                       {"IMGNAME", "card-clp-x.jpg"},
                                       {"NAME.en", "Ember Wolf"}};
        // Codes and values are paired by index: a first skill {"SKILL-C-DEFENSE", "3"} becomes
        // SKILLCODE[0] and SKILLVALUE[0].
        for (size_t i = 0; i < skills.size(); ++i) {
            items.emplace_back("SKILLCODE[" + std::to_string(i) + "]", skills[i].first);
            items.emplace_back("SKILLVALUE[" + std::to_string(i) + "]", skills[i].second);
        }
        // These go in last so that they win over the items above. OutsideTextShowsAsWritten relies
        // on it to replace LEVEL "4".
        items.insert(items.end(), more.begin(), more.end());
        // Every card goes under the same "X", so the view is built right here, before a later call
        // in the same test puts another record there.
        services->add("X", items);
        auto view = makeCardView(services, "X");
        view->contructCard("X");
        return view;
    }

    // The framework builds a new fixture for each test, so no record is left over from another
    // one.
    std::shared_ptr<test::FakeCardServices> services = std::make_shared<test::FakeCardServices>();
};

// The trailing space belongs to the text. The expected strings add the blank line after it
// themselves.
const std::string kTraits = "[- Abilities] (Powers additional to the basic functions of the card) ";
const std::string kArmour3 = "* Armour 3: Reduces Physical damage taken by 3";
const std::string kNoUse = "* This Object cannot be activated";
const std::string kInstant =
    "[- Special Effects] (Are activated automatically ignoring immunity while the Card is in "
    "play and disabled when the Card is destroyed)\n";
const std::string kActivation =
    "[- Activation Effects] (Occurs when the Object is activated by using Energy)\n";

struct AbilitiesCase {
    const char* name;
    const char* type;
    Skills skills;
    CardDefinition::Items more;
    // In the form readBack gives, with labels in brackets and entities already decoded.
    std::string shown;
};

// OWN and CRIATURE together read "to your Creature". A value without a sign gains a plus, so "2"
// shows as "+2 Attack", while "-1" keeps its minus.
CardDefinition::Items effect(const char* code, const char* value) {
    return {{"EFFECTCODE[0]", code},
            {"EFFECTVALUE[0]", value},
            {"EFFECTSCOPE[0]", "OWN"},
            {"EFFECTTO[0]", "CRIATURE"}};
}

TEST_F(CardInfoText, AbilitiesBlockByKind) {
    // Attack, PV and a power's SKILL-P-POWER do not count as abilities, so alone they give "No
    // Abilities". Armour is listed after the others even when its skill comes earlier, as in the
    // NODIZZ, DEFENSE, RANGE row. An object has its activation line in every row, placed after
    // abilities and activation effects but before special effects; without SKILL-O-MAXUSES it says
    // the object cannot be activated.
    const AbilitiesCase cases[] = {
        {"CreatureWithNothing",
         "3",
         {{"SKILL-C-ATTACK", "2"}, {"SKILL-C-PV", "5"}},
         {},
         "No Abilities"},
        {"CreatureWithArmourOnly",
         "3",
         {{"SKILL-C-DEFENSE", "3"}},
         {},
         kTraits + "\n\n" + kArmour3},
        {"CreatureWithTwoAbilitiesAndArmour",
         "3",
         {{"SKILL-C-NODIZZ", "1"}, {"SKILL-C-DEFENSE", "2"}, {"SKILL-C-RANGE", "2"}},
         {},
         kTraits +
             "\n\n* Is not dizzy when invoked and can attack in the same turn\n* Long Range 2: can "
             "attack over Creatures without long range\n* Armour 2: Reduces Physical damage "
             "taken by 2"},
        {"CreatureWithEffectsOnly",
         "3",
         {},
         effect("SKILL-C-ATTACK", "2"),
         kInstant + "\n+2 Attack to your Creature"},
        {"ObjectWithoutUses",
         "4",
         {{"SKILL-O-HIDDEN", "1"}},
         {},
         kTraits + "\n\n* Is invoked hidden: your enemy cannot see it\n" + kNoUse},
        {"ObjectWithNothing", "4", {}, {}, "\n" + kNoUse},
        {"ObjectWithUses",
         "4",
         {{"SKILL-O-MAXUSES", "3"}},
         {},
         "\n* This Object can be activated 3 times"},
        {"ObjectWithActivationEffectsOnly",
         "4",
         {{"SKILL-O-FREEZECRIATURE", "2"}},
         {},
         kActivation + "\n* Freezes a Creature for 2 turn/s\n" + kNoUse},
        {"ObjectWithUsesBeforeEffects",
         "4",
         {},
         effect("SKILL-C-ATTACK", "-1"),
         "\n" + kNoUse + "\n\n" + kInstant + "\n-1 Attack to your Creature"},
        {"PowerWithEffectsOnly",
         "2",
         {{"SKILL-P-POWER", "1"}},
         effect("SKILL-C-ATTACK", "2"),
         kInstant + "\n+2 Attack to your Creature"},
        {"PowerWithNothing", "2", {{"SKILL-P-POWER", "1"}}, {}, "No Abilities"},
        {"PowerWithAbility",
         "2",
         {{"SKILL-P-REGENERATION", "2"}},
         {},
         kTraits + "\n\n* Recovers 2 Energy at the start of each turn"},
    };
    for (const auto& c : cases) {
        auto view = card(c.type, c.skills, c.more);
        EXPECT_EQ(readBack(cardinfo::abilitiesHtml(*view)), c.shown) << c.name;
    }
}

TEST_F(CardInfoText, ActivationLineFollowsTheUsesLeft) {
    auto view = card("4", {{"SKILL-O-MAXUSES", "3"}});
    auto object = std::dynamic_pointer_cast<VHCardObjectEx>(view);
    // Stops the test if the view for type "4" is not an object, since the uses are counted on that
    // class.
    ASSERT_TRUE(object);
    EXPECT_EQ(readBack(cardinfo::abilitiesHtml(*view)), "\n* This Object can be activated 3 times");
    object->discountUse();
    object->discountUse();
    // Three uses less two leave one. The text is composed from the object's present state, not
    // from the record's "3", and the wording does not change for a single use.
    EXPECT_EQ(readBack(cardinfo::abilitiesHtml(*view)), "\n* This Object can be activated 1 times");
}

TEST_F(CardInfoText, FactsBlockLines) {
    // The gap is a fixed 25 spaces and no column alignment: it is the same after "Creature" and
    // after the shorter "Power".
    const std::string spaces(25, ' ');
    // The table is built inside the test because the species row calls getNlsString, which needs
    // the locale that SetUp loads. The species and profession lines show only where the record
    // names one, while Max/Deck is printed as 0 when RUNEMAXPERBAG is absent.
    struct Case {
        const char* name;
        const char* type;
        CardDefinition::Items more;
        std::string shown;
    } cases[] = {
        {"Creature",
         "3",
         {{"TREATCODE[0]", "TRT-SPECIE-ELF"}},
         "[Type: ]Creature" + spaces + "[Level: ]4\n[Specie/Class: ]" +
             VHLocale::getNlsString("TRT-SPECIE-ELF_S") +
             "\n[Collection: ]First Horde\n[Card Rarity: ]Rare\n[Max/Deck: ]0\n"},
        {"PowerWithoutSpecies",
         "2",
         {{"RUNEMAXPERBAG", "3"}},
         "[Type: ]Power" + spaces +
             "[Level: ]4\n[Collection: ]First Horde\n[Card Rarity: ]Rare\n[Max/Deck: ]3\n"},
        {"ObjectWithProfession",
         "4",
         {{"REQPROF", "PRF-WIZARD"}},
         "[Type: ]Object" + spaces +
             "[Level: ]4\n[Collection: ]First Horde\n[Card Rarity: ]Rare\n[Max/Deck: ]0\n"
             "[Required Profession/s: ]Wizard\n"},
    };
    for (const auto& c : cases) {
        auto view = card(c.type, {}, c.more);
        EXPECT_EQ(readBack(cardinfo::factsHtml(*view)), c.shown) << c.name;
    }
}

TEST_F(CardInfoText, SpanishTexts) {
    // Only the language is switched. The table SetUp loaded already holds the Spanish texts, so
    // nothing is loaded again.
    VHLocale::currentLanguage = "es";
    EXPECT_EQ(readBack(cardinfo::abilitiesHtml(*card("3", {}))), "Sin Habilidades");
    EXPECT_EQ(readBack(cardinfo::abilitiesHtml(*card("3", {{"SKILL-C-DEFENSE", "3"}}))),
              "[- Habilidades] (Poderes adicionales a las funciones básicas de la carta) \n\n* "
              "Armadura 3: Reduce en 3 el daño Físico recibido");
    EXPECT_EQ(readBack(cardinfo::abilitiesHtml(*card("4", {}))),
              "\n* Este Objeto no puede activarse");
    // The gap between type and level is the same 25 spaces in Spanish.
    EXPECT_EQ(readBack(cardinfo::factsHtml(*card("4", {}))),
              "[Tipo: ]Objeto" + std::string(25, ' ') +
                  "[Nivel: ]4\n[Colección: ]Primera Horda\n[Rareza: ]Rara\n[Máx/Mazo: ]0\n");
}

// Names, catalogue values, server values and codes without a text all show
// the characters they hold; no tag but the labels' comes through.
TEST_F(CardInfoText, OutsideTextShowsAsWritten) {
    // Left unescaped, the parser would take the font tag for markup and only the "x" would show.
    const std::string tag = "<font size='99'>x";
    // Every field that can carry outside text gets markup of its own, so one that is not escaped
    // can be told from the rest.
    auto view = card("3", {{"SKILL-C-<b>BOLD", "2"}, {"SKILL-C-DEFENSE", "2"}},
                     {{"LEVEL", tag},
                      {"RUNECOLLECTION", "<i>&amp;set</i>"},
                      {"TREATCODE[0]", "TRT-SPECIE-<u>"},
                      {"EFFECTCODE[0]", "SKILL-<br>FX"},
                      {"EFFECTVALUE[0]", "<p>1"},
                      {"EFFECTSCOPE[0]", "OWN"},
                      {"EFFECTTO[0]", "<font color='#ff0000'>"}});
    // A skill a server refresh names, without a text in the table.
    view->skills->emplace_back("SKILL-C-<i>NEW", " +3");
    std::string facts = readBack(cardinfo::factsHtml(*view));
    EXPECT_NE(facts.find("[Level: ]" + tag + "\n"), std::string::npos) << facts;
    // The record holds the five characters "&amp;" and they must show as such, so the ampersand
    // has to be escaped as well as the angle brackets; otherwise this would read "&set".
    EXPECT_NE(facts.find("[Collection: ]<i>&amp;set</i>\n"), std::string::npos) << facts;
    // A code without a text shows its lookup key, here the species code with "_S" added, and that
    // key has to be escaped too.
    EXPECT_NE(facts.find("TRT-SPECIE-<u>_S"), std::string::npos) << facts;
    std::string abilities = readBack(cardinfo::abilitiesHtml(*view));
    // The first of these codes came in with the record and the second was put straight on the
    // view's skills; both must take the same escaped path.
    EXPECT_NE(abilities.find("* SKILL-C-<b>BOLD_cdesc\n"), std::string::npos) << abilities;
    EXPECT_NE(abilities.find("* SKILL-C-<i>NEW_cdesc"), std::string::npos) << abilities;
    // Even a value that is no number gains the plus, and a target without a text shows as it was
    // given.
    EXPECT_NE(abilities.find("+<p>1 SKILL-<br>FX_edesc to your <font color='#ff0000'>"),
              std::string::npos)
        << abilities;
    // Beyond the searches above, this goes through every run of both blocks. Had the '#ff0000' tag
    // come through as markup, its text would be neither purple nor the default colour.
    for (const auto& html : {cardinfo::factsHtml(*view), cardinfo::abilitiesHtml(*view)}) {
        for (const auto& run : parseHtmlText(html, TextStyle{}))
            EXPECT_TRUE(run.style.color == kPurple || run.style.color == TextStyle{}.color)
                << run.text;
    }
}

TEST_F(CardInfoText, LabelsEscapeTheirText) {
    // Compared as raw HTML, since readBack would hide the exact tag and the colour kPurple depends
    // on.
    EXPECT_EQ(cardinfo::labelFormated("AGE: "), "<font color='#7a008c'>AGE: </font>");
    // One pair of brackets around the whole text shows that it stayed a single purple run, with
    // its own tags kept as characters.
    EXPECT_EQ(readBack(cardinfo::labelFormated("<b>a</b> & b")), "[<b>a</b> & b]");
}

}  // namespace
}  // namespace vh

// The values, counters and texts of the three kinds.
#include <gtest/gtest.h>

#include <limits>

#include "CardViewFixture.h"
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/cardtypes/VHCardObjectEx.h"
#include "core/cardtypes/VHCardPowerEx.h"

namespace vh::test {
namespace {

class CardKindsTest : public CardViewFixture {
  protected:
    // Stands in for a server change: it overwrites the first entry with this code or appends a new
    // one. It touches only the list, so a test must call refreshMainValues() before it looks at
    // the layers.
    static void setSkill(VHCardInstanceEx& card, const std::string& code, const std::string& v) {
        for (auto& [c, value] : *card.skills)
            if (c == code) {
                value = v;
                return;
            }
        card.skills->emplace_back(code, v);
    }
};

// Attack is drawn even at 0, but defence and its icon are hidden for 0 and for an empty value. The
// test is for not zero rather than for positive, so -1 is shown.
TEST_F(CardKindsTest, ACreatureShowsItsDefenceOnlyWhenItIsNotZero) {
    creature("D", {{"SKILL-C-ATTACK", "0"}, {"SKILL-C-DEFENSE", "0"}});
    auto card = build<VHCardCriatureEx>("D");
    EXPECT_EQ(card->attack->text(), "0");
    EXPECT_TRUE(card->attack->visible());
    struct Case {
        const char* defence;
        bool shown;
    } cases[] = {{"0", false}, {"", false}, {"-1", true}, {"2", true}, {"0", false}};
    // One card goes through all the values, so the last "0" checks that a defence already shown is
    // hidden again.
    for (const auto& c : cases) {
        setSkill(*card, "SKILL-C-DEFENSE", c.defence);
        card->refreshMainValues();
        EXPECT_EQ(card->defence->visible(), c.shown) << c.defence;
        EXPECT_EQ(card->defenseImg->visible(), c.shown) << c.defence;
    }
}

// The colour compares the life with maxLife: 5 of 7 is red, 7 of 7 is white. A life above the
// maximum raises it, so 9 makes maxLife 9 and the text white again.
TEST_F(CardKindsTest, ACreaturesLifeIsRedBelowItsMaximum) {
    creature("L", {{"SKILL-C-PV", "7"}});
    auto card = build<VHCardCriatureEx>("L");
    EXPECT_EQ(card->life->color(), 0xFFFFFFu);
    card->updateCriaturePv("5");
    EXPECT_EQ(card->life->text(), "7");  // nothing redrawn yet
    card->refreshMainValues();
    EXPECT_EQ(card->life->text(), "5");
    EXPECT_EQ(card->life->color(), 0xF98F8Fu);
    card->updatePVSkill("9");
    card->refreshMainValues();
    EXPECT_DOUBLE_EQ(card->maxLife, 9);
    EXPECT_EQ(card->life->color(), 0xFFFFFFu);
    card->updatePVSkill("5");
    // The maximum asked for is below the life of 5, and after the refresh it stands at 5, so the
    // life never counts as more than its maximum.
    card->updateCriatureMaxPv(4);
    card->refreshMainValues();
    EXPECT_DOUBLE_EQ(card->maxLife, 5);
    EXPECT_EQ(card->life->color(), 0xFFFFFFu);
}

// The layers are made for a range above zero, hidden at 0 and used again when the range returns.
TEST_F(CardKindsTest, ARangeComesAndGoesWithItsSkill) {
    creature("R", {{"SKILL-C-RANGE", "2"}});
    auto card = build<VHCardCriatureEx>("R");
    ASSERT_TRUE(card->range);
    EXPECT_TRUE(card->range->visible());
    setSkill(*card, "SKILL-C-RANGE", "0");
    card->refreshMainValues();
    EXPECT_FALSE(card->range->visible());
    EXPECT_FALSE(card->skillIconRange->visible());
    auto made = card->range.get();
    setSkill(*card, "SKILL-C-RANGE", "1");
    card->refreshMainValues();
    // The same address shows that the old text was reused; a second one would leave the first
    // behind on the card.
    EXPECT_EQ(card->range.get(), made);
    EXPECT_TRUE(card->range->visible());
    EXPECT_EQ(card->range->text(), "1");
}

// Attack and life have their own places on the card and appear in neither form. Range and immunity
// are only in the long form, which puts "* " before each entry and ", " between them. Values of
// zero or below are left out, so critical 0 with range -1 gives two empty texts.
TEST_F(CardKindsTest, ACreaturesAbilitiesInBothForms) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> skills;
        const char* shortForm;
        const char* longForm;
    } cases[] = {
        {{{"SKILL-C-ATTACK", "2"}, {"SKILL-C-PV", "4"}, {"SKILL-C-IMMUNITY", "1"}}, "", "* Immune"},
        {{{"SKILL-C-CRITICALATTACK", "20"}}, "20% Critical Attack", "* Critical attack 20%"},
        {{{"SKILL-C-CRITICALATTACK", "0"}, {"SKILL-C-RANGE", "-1"}}, "", ""},
        {{{"SKILL-C-RANGE", "2"}, {"SKILL-C-CRITICALATTACK", "5"}},
         "5% Critical Attack",
         "* Range 2, * Critical attack 5%"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case registers its own code, A0, A1 and so on, so no case builds from the
        // definition of another.
        std::string code = "A" + std::to_string(n++);
        creature(code, c.skills);
        auto card = build<VHCardCriatureEx>(code);
        EXPECT_EQ(card->getSkillsDescriptionPrivate(false), c.shortForm) << code;
        EXPECT_EQ(card->getSkillsDescription(), c.shortForm) << code;
        EXPECT_EQ(card->getSkillsDescriptionPrivate(true), c.longForm) << code;
    }
}

// The species comes first and the class follows after a slash. A class without a species gives an
// empty text, not "Spider" alone.
TEST_F(CardKindsTest, SpeciesAndClass) {
    struct Case {
        CardDefinition::Items treats;
        const char* text;
    } cases[] = {
        {{{"TREATCODE[0]", "TRT-SPECIE-ELF"}, {"TREATCODE[1]", "TRT-CLASS-SPIDER"}}, "Elf/Spider"},
        {{{"TREATCODE[0]", "TRT-SPECIE-ELF"}}, "Elf"},
        {{{"TREATCODE[0]", "TRT-CLASS-SPIDER"}}, ""},
        {{}, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string code = "T" + std::to_string(n++);
        creature(code, {}, c.treats);
        EXPECT_EQ(build<VHCardCriatureEx>(code)->getComposedSpecieClass(), c.text) << code;
    }
}

// Hiding is a state that refreshMainValues() must respect, or any server update would bring the
// power back.
TEST_F(CardKindsTest, TheInvocationPowerHidesAndShows) {
    auto card = build<VHCardCriatureEx>("C1");
    EXPECT_TRUE(card->isInvocationVisible());
    card->hideInvocationgraphics();
    EXPECT_FALSE(card->isInvocationVisible());
    card->refreshMainValues();
    EXPECT_FALSE(card->isInvocationVisible());
    card->showInvocationgraphics();
    EXPECT_TRUE(card->isInvocationVisible());
    // This card was constructed but never built, so the question must be answerable before the
    // layers exist.
    EXPECT_FALSE(std::make_shared<VHCardCriatureEx>(services)->isInvocationVisible());
}

// The sign takes the place of the number, so the power of 3 is not shown, and the text sits at its
// own height.
TEST_F(CardKindsTest, AnInfinitePowerShowsItsSign) {
    kind("INF", "2", {{"SKILL-P-INFINITYPOWER", "1"}, {"SKILL-P-POWER", "3"}});
    auto card = build<VHCardPowerEx>("INF");
    EXPECT_EQ(card->power->text(), "\xC3\x98");
    EXPECT_FLOAT_EQ(card->power->y(), 0.5f);
    EXPECT_TRUE(card->isInfinite());
    EXPECT_EQ(card->getSkillsDescription(), "Infinite");
}

// Regeneration adds to the one use a power has anyway: 2 gives 3 uses, counted down to 0 and set
// back to 3 by resetPowerUses().
TEST_F(CardKindsTest, APowersUsesPerTurnCountDownAndReset) {
    kind("REG", "2", {{"SKILL-P-REGENERATION", "2"}, {"SKILL-P-POWER", "1"}});
    auto card = build<VHCardPowerEx>("REG");
    ASSERT_TRUE(card->maxUses);
    EXPECT_EQ(card->maxUses->text(), "3");
    for (const char* left : {"2", "1", "0"}) {
        card->discountUse();
        EXPECT_EQ(card->maxUses->text(), left);
    }
    EXPECT_EQ(card->getMaxUses(), 0);
    card->resetPowerUses();
    EXPECT_EQ(card->maxUses->text(), "3");
    EXPECT_EQ(card->getSkillsDescription(), "Regenerates 2");

    kind("PLAIN", "2", {{"SKILL-P-POWER", "2"}});
    auto plain = build<VHCardPowerEx>("PLAIN");
    EXPECT_EQ(plain->getMaxUses(), 1);
    plain->discountUse();
    // A power with a single use has no counter, and spending that use must neither create one nor
    // fail for want of it.
    EXPECT_FALSE(plain->maxUses);
    EXPECT_EQ(plain->power->text(), "2");
}

// The card keeps its own count of what is left. When the skill goes and returns as 2, the counter
// shows 1 again, so a use already spent in this duel is not given back.
TEST_F(CardKindsTest, APowersUsesPerDuelOnlyGoDown) {
    kind("DUEL", "2", {{"SKILL-P-MAXUSESDUEL", "2"}});
    auto card = build<VHCardPowerEx>("DUEL");
    EXPECT_EQ(card->maxUsesDuel->text(), "2");
    card->discountDuelUse();
    EXPECT_EQ(card->maxUsesDuel->text(), "1");
    // The server takes the skill away, then brings it back.
    setSkill(*card, "SKILL-P-MAXUSESDUEL", "0");
    card->refreshMainValues();
    EXPECT_FALSE(card->maxUsesDuel->visible());
    setSkill(*card, "SKILL-P-MAXUSESDUEL", "2");
    card->refreshMainValues();
    EXPECT_TRUE(card->maxUsesDuel->visible());
    EXPECT_EQ(card->maxUsesDuel->text(), "1");
    card->discountDuelUse();
    EXPECT_EQ(card->maxUsesDuel->text(), "0");
}

// Counts are 32-bit, so 99999999999 and 1e300 must be limited before conversion, and the extra use
// that regeneration brings must not push the maximum over its end. At the other end, discounting
// from the minimum has to leave it there, as signed overflow is undefined.
TEST_F(CardKindsTest, CountersStopAtTheirRangeOnExtremeServerValues) {
    kind("BIG", "2", {{"SKILL-P-REGENERATION", "99999999999"}, {"SKILL-P-MAXUSESDUEL", "1e300"}});
    auto power = build<VHCardPowerEx>("BIG");
    EXPECT_EQ(power->originalMaxUses, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(power->lastMaxUsesDuel, std::numeric_limits<int32_t>::max());
    kind("LOW", "4", {{"SKILL-O-MAXUSES", "1"}});
    auto object = build<VHCardObjectEx>("LOW");
    object->currentMaxUses = std::numeric_limits<int32_t>::min();
    setSkill(*object, "SKILL-O-MAXUSES", "1");
    object->discountUse();
    EXPECT_EQ(object->currentMaxUses, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(skillCount("-1e20"), std::numeric_limits<int32_t>::min());
    // The fraction is cut off and not rounded.
    EXPECT_EQ(skillCount("2.9"), 2);
}

// What counts is that the entry has a text, not its value: "0" and "-2" both make the object
// activatable, and a negative power is shown as 0. An empty entry counts the same as none.
TEST_F(CardKindsTest, AnObjectIsActivatableWithAnyActivationEntry) {
    struct Case {
        std::optional<std::string> actPower;
        bool activatable;
        const char* shows;
    } cases[] = {{std::nullopt, false, ""},
                 {"", false, ""},
                 {"0", true, "0"},
                 {"-2", true, "0"},
                 {"3", true, "3"}};
    int n = 0;
    for (const auto& c : cases) {
        std::string code = "OB" + std::to_string(n++);
        std::vector<std::pair<std::string, std::string>> skills = {{"SKILL-O-INVPOWER", "2"}};
        if (c.actPower) skills.push_back({"SKILL-O-ACTPOWER", *c.actPower});
        kind(code, "4", skills);
        auto card = build<VHCardObjectEx>(code);
        EXPECT_EQ(card->hasActivationPower(), c.activatable) << code;
        EXPECT_EQ(card->activationPower->visible(), c.activatable) << code;
        if (c.activatable) {
            EXPECT_EQ(card->activationPower->text(), c.shows) << code;
        }
        EXPECT_EQ(card->power->text(), "2");
    }
}

// Unlike a power's uses per duel, the count lives in the skill itself: discountUse() writes "1"
// back to the list, so a new value from the server replaces it. The counter is hidden at 0, and a
// further discount leaves 0 rather than going negative.
TEST_F(CardKindsTest, AnObjectsUsesCountDownAndFollowTheServer) {
    kind("USES", "4", {{"SKILL-O-MAXUSES", "2"}});
    auto card = build<VHCardObjectEx>("USES");
    EXPECT_EQ(card->maxUses->text(), "2");
    card->discountUse();
    EXPECT_EQ(card->maxUses->text(), "1");
    EXPECT_EQ(card->getSkillValue("SKILL-O-MAXUSES"), "1");
    card->discountUse();
    card->refreshMainValues();
    EXPECT_FALSE(card->maxUses->visible());
    card->discountUse();
    EXPECT_EQ(card->getSkillValue("SKILL-O-MAXUSES"), "0");
    setSkill(*card, "SKILL-O-MAXUSES", "3");
    card->refreshMainValues();
    EXPECT_TRUE(card->maxUses->visible());
    EXPECT_EQ(card->maxUses->text(), "3");
}

// Passive abilities come first and activated ones follow under their own heading. The blank line
// before the heading appears only when something precedes it. Immunity is in the long form alone,
// and magic strike with freeze area adds no text, so the heading is left out too.
TEST_F(CardKindsTest, AnObjectsAbilitiesInBothForms) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> skills;
        const char* shortForm;
        const char* longForm;
    } cases[] = {
        {{{"SKILL-O-HIDDEN", "1"}, {"SKILL-O-FREEZECRIATURE", "2"}},
         "Hidden\n\n- Activation -\nFreezes 2",
         "* Hidden\n\n- Activation -\n* Freezes 2"},
        {{{"SKILL-O-FREEZECRIATURE", "2"}},
         "- Activation -\nFreezes 2",
         "- Activation -\n* Freezes 2"},
        {{{"SKILL-O-IMMUNITY", "1"}}, "", "* Immune"},
        {{{"SKILL-O-MAGICSTRIKE", "4"}, {"SKILL-O-FREEZEAREA", "1"}}, "", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string code = "OA" + std::to_string(n++);
        kind(code, "4", c.skills);
        auto card = build<VHCardObjectEx>(code);
        EXPECT_EQ(card->getSkillsDescriptionPrivate(false), c.shortForm) << code;
        EXPECT_EQ(card->getSkillsDescriptionPrivate(true), c.longForm) << code;
    }
}

// Optional layers are made only for skills that need them, so an unload must empty their fields; a
// field still set could make the next load skip the layer and leave it off the card.
TEST_F(CardKindsTest, ALazyKindMakesItsOptionalLayersAgain) {
    kind("LZ", "2", {{"SKILL-P-REGENERATION", "1"}, {"SKILL-P-IMMUNITY", "1"}});
    // The cast gives null unless the factory chose the power kind for TYPE 2.
    auto card = std::dynamic_pointer_cast<VHCardPowerEx>(makeCardView(services, "LZ"));
    card->setAutoconstruct("LZ");
    card->loadCardTexture();
    // Holding the old counter keeps its address in use, so the later comparison cannot match by
    // chance.
    auto first = card->maxUses;
    ASSERT_TRUE(first && card->skillIconInmmune);
    card->unloadCardTexture();
    EXPECT_FALSE(card->maxUses);
    EXPECT_FALSE(card->power);
    card->loadCardTexture();
    ASSERT_TRUE(card->maxUses);
    EXPECT_NE(card->maxUses, first);
    EXPECT_TRUE(card->contains(card->maxUses.get()));
    EXPECT_TRUE(card->contains(card->skillIconInmmune.get()));
}

}  // namespace
}  // namespace vh::test

/*
 * Seeds the locale table and a fake card service before a test, and gives tests short ways to
 * define card records and build views from them. SetUp writes texts in English and Spanish into
 * the static VHLocale store, which outlives a single test, so TearDown empties it again. The
 * creature and kind helpers just store a record in services; build then looks that record up by
 * its code, so the record has to be added first.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeCardServices.h"
#include "core/cardtypes/CardKinds.h"
#include "locale/VHLocale.h"

namespace vh::test {

// A few cards of each kind and the texts they show, in both languages.
class CardViewFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        VHLocale::reset();
        // The language is static as well. Setting it here and again in TearDown keeps a test that
        // switched to "es" from changing the texts of the next one.
        VHLocale::currentLanguage = "en";
        text("HIDDEN", "Hidden", "Oculta");
        text("TO", "to", "a");
        text("YOUR", "your", "tu");
        text("ENEMY", "enemy", "enemigo");
        text("CRIATURE", "creature", "criatura");
        text("INSTANT_EFFECTS", "Instant effects", "Efectos inmediatos");
        text("ACT_EFFECTS", "Activation", "Activación");
        text("SKILL-C-ATTACK_edesc", "attack", "ataque");
        text("SKILL-C-PV_edesc", "life", "vida");
        text("SKILL-C-IMMUNITY_cdesc", "Immune", "Inmune");
        text("SKILL-C-CRITICALATTACK_cdesc", "Critical attack %1%", "Ataque crítico %1%");
        text("SKILL-C-CRITICALATTACK_shdesc", "%1% Critical Attack", "%1% Crítico");
        text("SKILL-C-RANGE_cdesc", "Range %1", "Alcance %1");
        text("SKILL-P-REGENERATION_cdesc", "Regenerates %1", "Regenera %1");
        text("SKILL-P-INFINITYPOWER_cdesc", "Infinite", "Infinita");
        text("SKILL-O-HIDDEN_cdesc", "Hidden", "Oculto");
        text("SKILL-O-IMMUNITY_cdesc", "Immune", "Inmune");
        text("SKILL-O-FREEZECRIATURE_cdesc", "Freezes %1", "Congela %1");
        text("TRT-SPECIE-ELF_S", "Elf", "Elfo");
        text("TRT-CLASS-SPIDER_S", "Spider", "Araña");
        text("ANYLEVELTYPE", "any level", "cualquier nivel");
        text("PRF-WIZARD", "Wizard", "Mago");
        text("PRF-WARLORD", "Warlord", "Señor de la guerra");
        // C1 has a level, a rarity, a name and the four stat skills, but no effects and no legend,
        // so a view of it gets no description layer. Tests rely on these exact numbers: level 4,
        // attack 3, defense 1, life 7, power 2.
        services->add("C1", {{"TYPE", "3"},
                             {"LEVEL", "4"},
                             {"PECULIARITY", "5"},
                             {"IMGNAME", "card-clp-c1.jpg"},
                             {"NAME.en", "Ember Wolf"},
                             {"NAME.es", "Lobo de brasa"},
                             {"SKILLCODE[0]", "SKILL-C-ATTACK"},
                             {"SKILLVALUE[0]", "3"},
                             {"SKILLCODE[1]", "SKILL-C-DEFENSE"},
                             {"SKILLVALUE[1]", "1"},
                             {"SKILLCODE[2]", "SKILL-C-PV"},
                             {"SKILLVALUE[2]", "7"},
                             {"SKILLCODE[3]", "SKILL-C-INVPOWER"},
                             {"SKILLVALUE[3]", "2"}});
    }
    void TearDown() override {
        VHLocale::reset();
        VHLocale::currentLanguage = "en";
    }
    static void text(const char* key, const char* en, const char* es) {
        VHLocale::store(key, "en", en);
        VHLocale::store(key, "es", es);
    }
    // A built view of the code's kind.
    template <class Kind = VHCardInstanceEx>
    std::shared_ptr<Kind> build(const std::string& code) {
        auto card = makeCardView(services, code);
        card->contructCard(code);
        auto kind = std::dynamic_pointer_cast<Kind>(card);
        // An ASSERT macro can't be used in a function that returns a value. If the view is of
        // another kind, the test is marked failed here and the caller gets null.
        EXPECT_TRUE(kind) << code;
        return kind;
    }
    // A creature of the given skills (code, value ...).
    void creature(const std::string& code, std::vector<std::pair<std::string, std::string>> skills,
                  CardDefinition::Items more = {}) {
        CardDefinition::Items items = {{"TYPE", "3"}, {"IMGNAME", "card-clp-" + code + ".jpg"}};
        kindWith(items, skills, more);
        services->add(code, items);
    }
    // Like creature, but the caller gives the TYPE text, which decides the class of the view: in
    // these tests "2" gives a power and "4" an object.
    void kind(const std::string& code, const char* type,
              std::vector<std::pair<std::string, std::string>> skills,
              CardDefinition::Items more = {}) {
        CardDefinition::Items items = {{"TYPE", type}, {"IMGNAME", "card-clp-" + code + ".jpg"}};
        kindWith(items, skills, more);
        services->add(code, items);
    }

    // gtest makes a new fixture object for each test, so cards, requests and the quality flag
    // start fresh. Inside one test they are shared by all views, and loops have to clear them by
    // hand.
    std::shared_ptr<FakeCardServices> services = std::make_shared<FakeCardServices>();

  private:
    static void kindWith(CardDefinition::Items& items,
                         const std::vector<std::pair<std::string, std::string>>& skills,
                         const CardDefinition::Items& more) {
        // Pairs are numbered from 0 without gaps: {{"A", "0"}, {"B", "-1"}} becomes
        // SKILLCODE[0]=A, SKILLVALUE[0]=0, SKILLCODE[1]=B, SKILLVALUE[1]=-1.
        for (size_t i = 0; i < skills.size(); ++i) {
            items.emplace_back("SKILLCODE[" + std::to_string(i) + "]", skills[i].first);
            items.emplace_back("SKILLVALUE[" + std::to_string(i) + "]", skills[i].second);
        }
        items.insert(items.end(), more.begin(), more.end());
    }
};

}  // namespace vh::test

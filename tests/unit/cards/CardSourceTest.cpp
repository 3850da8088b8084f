/*
 * Checks the compiler that turns the readable card source into catalogue lines.
 * CardSource::compile gets a source and the text keys known in each language, and returns the
 * catalogue, its version, a card count and a list of problems with line numbers. The first tests
 * compile sound sources and compare the output. The refusal cases each break one rule and expect
 * every reported problem to name the same line.
 */
#include <gtest/gtest.h>

#include "tools/cardgen/CardSource.h"

namespace vh {
namespace {

// The gaps matter to the refusal cases: HORDE2 has no Spanish entry, and TRT-SPECIE-FOX has no
// "_S" entry in either language. Filling one in would make its case compile.
const CardSource::Texts kTexts = {
    {"en",
     {"SKILL-C-RANGE_cdesc", "SKILL-C-ATTACK_edesc", "CRIATURE", "TRT-SPECIE-WOLF",
      "TRT-SPECIE-WOLF_S", "HORDE2", "TRT-SPECIE-FOX"}},
    {"es",
     {"SKILL-C-RANGE_cdesc", "SKILL-C-ATTACK_edesc", "CRIATURE", "TRT-SPECIE-WOLF",
      "TRT-SPECIE-WOLF_S", "TRT-SPECIE-FOX"}},
};

// A complete card of exactly seven lines, so a line appended to it is the eighth. A change in its
// length moves the line numbers the refusal cases expect.
const std::string kHead =
    "[CRE-A]\nTYPE: 3\nLEVEL: 1\nPECULIARITY: 1\nIMGNAME: card-clp-a.jpg\n"
    "NAME.en: A\nNAME.es: A\n";

TEST(CardSource, WritesOneCatalogueLinePerCardWithNumberedShorthands) {
    // SKILL and EFFECT lines are numbered from 0, each kind on its own, and one EFFECT line
    // spreads over four keys. The effect SKILL-A-X to NOWHERE compiles although kTexts knows
    // neither word, while SKILL-C-ATTACK to MOON is refused further down.
    const auto r = CardSource::compile(
        "# comment\n" + kHead +
            "SKILL: SKILL-C-ATTACK 3\nSKILL: SKILL-C-RANGE 2\n"
            "EFFECT: SKILL-C-ATTACK -1 ENEMIES AVATAR\nEFFECT: SKILL-A-X 1 OWN NOWHERE\n"
            "TRAIT: TRT-SPECIE-WOLF\n\n[POW-B]\nTYPE: 2\nLEVEL: 2\nPECULIARITY: 2\n"
            "IMGNAME: card-clp-b.jpg\nNAME.en: B\nNAME.es: B\n",
        kTexts);
    // The message after the assertion is evaluated only when it fails, so problems[0] is not read
    // from an empty list.
    ASSERT_TRUE(r.problems.empty()) << r.problems[0].line << ": " << r.problems[0].message;
    EXPECT_EQ(r.cards, 2);
    EXPECT_EQ(r.catalogue,
              "CRE-A*=*TYPE=3,LEVEL=1,PECULIARITY=1,IMGNAME=card-clp-a.jpg,NAME.en=A,NAME.es=A,"
              "SKILLCODE[0]=SKILL-C-ATTACK,SKILLVALUE[0]=3,SKILLCODE[1]=SKILL-C-RANGE,"
              "SKILLVALUE[1]=2,EFFECTCODE[0]=SKILL-C-ATTACK,EFFECTVALUE[0]=-1,"
              "EFFECTSCOPE[0]=ENEMIES,EFFECTTO[0]=AVATAR,EFFECTCODE[1]=SKILL-A-X,"
              "EFFECTVALUE[1]=1,EFFECTSCOPE[1]=OWN,EFFECTTO[1]=NOWHERE,"
              "TREATCODE[0]=TRT-SPECIE-WOLF\n"
              "POW-B*=*TYPE=2,LEVEL=2,PECULIARITY=2,IMGNAME=card-clp-b.jpg,NAME.en=B,NAME.es=B\n");
}

TEST(CardSource, TheVersionFollowsTheCatalogue) {
    const auto a = CardSource::compile(kHead, kTexts);
    const auto b = CardSource::compile(kHead, kTexts);
    // One more item in the same card changes the catalogue, and the version has to change with it
    // for clients to notice.
    const auto c = CardSource::compile(kHead + "RUNEMAXPERBAG: 2\n", kTexts);
    EXPECT_EQ(a.version, b.version);
    EXPECT_NE(a.version, c.version);
}

struct RefusalCase {
    const char* name;
    std::string source;
    int line;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class CardSourceRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CardSourceRefusalTest, NamesTheLineItRefuses) {
    const auto r = CardSource::compile(GetParam().source, kTexts);
    // Needed before the loop, which would pass without checking anything if no problem were
    // reported.
    ASSERT_FALSE(r.problems.empty());
    for (const auto& p : r.problems) EXPECT_EQ(p.line, GetParam().line) << p.message;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CardSourceRefusalTest,
    ::testing::Values(
        RefusalCase{"comma_in_value", kHead + "LEGEND.en: one, two\n", 8},
        RefusalCase{"equals_in_value", kHead + "LEGEND.en: a=b\n", 8},
        RefusalCase{"equals_in_skill_value", kHead + "SKILL: SKILL-C-ATTACK 1=2\n", 8},
        RefusalCase{"separator_in_code",
                    "[CRE*=*X]\nTYPE: 3\nLEVEL: 1\nPECULIARITY: 1\n"
                    "IMGNAME: x.jpg\nNAME.en: A\nNAME.es: A\n",
                    1},
        RefusalCase{"ability_without_text", kHead + "SKILL: SKILL-C-FLY 1\n", 8},
        RefusalCase{"effect_target_without_text", kHead + "EFFECT: SKILL-C-ATTACK 1 OWN MOON\n", 8},
        RefusalCase{"collection_without_spanish", kHead + "RUNECOLLECTION: HORDE2\n", 8},
        RefusalCase{"species_without_singular", kHead + "TRAIT: TRT-SPECIE-FOX\n", 8},
        RefusalCase{"missing_spanish_name",
                    "[CRE-A]\nTYPE: 3\nLEVEL: 1\nPECULIARITY: 1\nIMGNAME: a.jpg\nNAME.en: A\n", 1},
        RefusalCase{"line_without_colon", kHead + "JUNK\n", 8},
        RefusalCase{"key_before_any_card", "TYPE: 3\n" + kHead, 1},
        RefusalCase{"short_effect", kHead + "EFFECT: SKILL-C-ATTACK 1 OWN\n", 8}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vh

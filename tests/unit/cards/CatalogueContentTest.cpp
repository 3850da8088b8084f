// The game's own catalogue, as the build packages it: every line a record,
// and enough of every kind of card for each screen and card face to show.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "cards/CardDefinition.h"
#include "locale/CatalogueParser.h"
#include "locale/EmbeddedCatalogue.h"

namespace vh {
namespace {

// Reads in binary so that line ends arrive unchanged. A file that cannot be opened gives an empty
// string, not an error, which is why the first test checks for emptiness.
std::string readConfig(const std::string& name) {
    std::ifstream in(std::string(VH_CARD_CONFIG_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Holds the parsed catalogue and the set of known texts for all tests of the suite, with helpers
// that walk the cards and their numbered keys.
class PackagedCatalogue : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The tests share the static members below and
    // must only read them.
    static void SetUpTestSuite() {
        text_ = readConfig("cards3.txt");
        table_ = parseCardCatalogue(text_);
        // Entries are stored as key and language joined by a dot, such as "AVATAR.en". Empty texts
        // are left out, so a key with an empty translation counts as untranslated.
        for (const auto& file : embeddedCatalogue())
            for (const auto& e : CatalogueParser::parse(file.text).entries)
                if (!e.text.empty()) texts_.insert(e.key + "." + e.language);
    }
    static bool bothTexts(const std::string& key) {
        return texts_.count(key + ".en") && texts_.count(key + ".es");
    }
    // The "default" card is left out because it is not from the packaged text and would fail
    // checks such as the one on PECULIARITY.
    static std::vector<CardPtr> cards() {
        std::vector<CardPtr> out;
        for (const auto& [code, card] : table_)
            if (code != "default") out.push_back(card);
        return out;
    }
    // Every value of the indexed key, across all cards.
    static std::vector<std::pair<CardPtr, int>> indexed(const std::string& key) {
        // Pairs a card with each index it has, counting up from 0 and stopping at the first gap. A
        // card with [0], [1] and [3] yields 0 and 1 only.
        std::vector<std::pair<CardPtr, int>> out;
        for (const auto& card : cards())
            for (int i = 0; card->has(key + "[" + std::to_string(i) + "]"); ++i)
                out.emplace_back(card, i);
        return out;
    }
    // Builds the numbered key, so "SKILLCODE" and 2 read "SKILLCODE[2]". Keys with the same index
    // belong together, which lets a test go from a code to its value, scope or target.
    static std::string at(const CardPtr& card, const char* key, int i) {
        return card->value(std::string(key) + "[" + std::to_string(i) + "]");
    }

    static inline std::string text_;
    static inline CardTable table_;
    static inline std::set<std::string> texts_;
};

TEST_F(PackagedCatalogue, EveryLineIsOneRecordAndTheVersionIsThere) {
    ASSERT_FALSE(text_.empty());
    // With a line feed at the very end, the number of line feeds counted below equals the number
    // of lines.
    ASSERT_EQ(text_.back(), '\n');
    size_t lines = 0;
    for (char c : text_) lines += c == '\n';
    // The parser silently drops a malformed line and lets a later record replace one with the same
    // code. Either would leave the table smaller than this sum, so the comparison catches both.
    EXPECT_EQ(table_.size(), lines + 1);  // one per line, plus "default"
    EXPECT_FALSE(readConfig("cards_version3.txt").empty());
}

TEST_F(PackagedCatalogue, HoldsEveryTypeRarityAndAlbumTab) {
    std::set<std::string> types, rarities;
    std::set<int> tabs;
    // The lowest card level of each tab; a tab runs up to the start of the next, and the last has
    // no end here.
    const int tabStarts[] = {1, 11, 21, 31, 41, 51};
    for (const auto& card : cards()) {
        types.insert(card->value("TYPE"));
        rarities.insert(card->value("PECULIARITY"));
        // std::stoi throws on a missing or non-numeric level, which fails the test.
        const int level = std::stoi(card->value("LEVEL"));
        EXPECT_TRUE(level >= 1 && level <= 200) << card->value("DEFINITION_CODE");
        int tab = 0;
        // Counts the starts at or below the level, which gives the tab from 1: level 25 has passed
        // 1, 11 and 21 and lands in tab 3.
        for (int start : tabStarts) tab += level >= start;
        tabs.insert(tab);
        const std::string img = card->value("IMGNAME");
        EXPECT_TRUE(img.find("card-clp-") == 0 && img.ends_with(".jpg")) << img;
        EXPECT_TRUE(card->has("NAME.en") && card->has("NAME.es")) << img;
    }
    // Comparing whole sets fails on a value nobody expects as well as on one that no card uses.
    EXPECT_EQ(types, (std::set<std::string>{"2", "3", "4"}));
    EXPECT_EQ(rarities, (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(tabs, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(PackagedCatalogue, EveryTextKeyItNamesHasBothLanguages) {
    for (const auto& [card, i] : indexed("TREATCODE")) {
        const std::string code = at(card, "TREATCODE", i);
        // A trait needs its plain text and the one under the "_S" key, each in both languages.
        EXPECT_TRUE(bothTexts(code) && bothTexts(code + "_S")) << code;
    }
    for (const auto& [card, i] : indexed("EFFECTCODE")) {
        const std::string code = at(card, "EFFECTCODE", i), to = at(card, "EFFECTTO", i);
        // Effects with these codes are excused from the text check, and the skip leaves their
        // target unchecked too.
        if (code.rfind("SKILL-A", 0) == 0 || code == "SKILL-C-MVPOINTS") continue;
        EXPECT_TRUE(bothTexts(code + "_edesc")) << code;
        // AVATAR is the one target accepted without a text of its own.
        EXPECT_TRUE(to == "AVATAR" || bothTexts(to)) << to;
    }
    // A skill is worded in both languages or drawn as a value in both.
    for (const auto& [card, i] : indexed("SKILLCODE")) {
        const std::string key = at(card, "SKILLCODE", i) + "_cdesc";
        // In a set, count is 0 or 1, so the two are equal when both languages have the text or
        // neither has. A text in one language only fails.
        EXPECT_EQ(texts_.count(key + ".en"), texts_.count(key + ".es")) << key;
    }
    for (const auto& card : cards()) {
        for (const char* key : {"RUNECOLLECTION", "ROOTCODE"}) {
            // Both keys are optional; a card without them has nothing to check.
            if (auto v = card->get(key)) {
                EXPECT_TRUE(bothTexts(std::string(*v))) << *v;
            }
        }
    }
}

TEST_F(PackagedCatalogue, ShowsEveryValueAndMarkACardFaceDraws) {
    // Collects the name of each mark some card shows. The list at the end is then looked up in it,
    // so the names there must match the ones inserted letter for letter.
    std::set<std::string> seen;
    // The skill, which values of it count (-1 below 0, 0 exactly 0, 1 above
    // 0), and the mark it shows.
    struct Mark {
        const char* code;
        int sign;
        const char* mark;
    };
    const Mark marks[] = {{"SKILL-C-DEFENSE", 0, "defence 0"},
                          {"SKILL-C-DEFENSE", -1, "negative defence"},
                          {"SKILL-C-RANGE", 1, "range"},
                          {"SKILL-C-IMMUNITY", 1, "creature immunity"},
                          {"SKILL-O-IMMUNITY", 1, "object immunity"},
                          {"SKILL-P-IMMUNITY", 1, "power immunity"},
                          {"SKILL-P-INFINITYPOWER", 1, "infinite power"},
                          {"SKILL-P-REGENERATION", 1, "regeneration"},
                          {"SKILL-P-MAXUSESDUEL", 1, "uses per duel"},
                          {"SKILL-O-ACTPOWER", 0, "activation power 0"}};
    for (const auto& [card, i] : indexed("SKILLCODE")) {
        const int value = std::stoi(at(card, "SKILLVALUE", i));
        // Gives -1, 0 or 1: a value of -3 is 0 - 1 = -1, and 5 is 1 - 0 = 1.
        const int sign = (value > 0) - (value < 0);
        // Goes through the whole table without stopping at a match, since a code may stand in it
        // more than once, as SKILL-C-DEFENSE does for 0 and for negative values.
        for (const Mark& m : marks)
            if (at(card, "SKILLCODE", i) == m.code && sign == m.sign) seen.insert(m.mark);
    }
    for (const auto& [card, i] : indexed("SKILLCODE")) {
        const std::string code = at(card, "SKILLCODE", i);
        // Skills without a "_cdesc" text in both languages are not worded as abilities, so they
        // count for neither kind.
        if (!bothTexts(code + "_cdesc")) continue;
        seen.insert(bothTexts(code + "_shdesc") ? "short ability" : "long-only ability");
    }
    for (const auto& [card, i] : indexed("EFFECTCODE")) {
        const std::string scope = at(card, "EFFECTSCOPE", i);
        // Scopes outside these three share one name, so a single card with some different scope is
        // enough.
        seen.insert(scope == "OWN" || scope == "OWNTEAM" || scope == "ENEMIES" ? scope
                                                                               : "other scope");
    }
    for (const auto& card : cards()) {
        if (card->value("LEGEND.en").find("..") != std::string::npos) seen.insert("legend ..");
        // A card whose REQPROF contains "@:" counts for both the list mark and the plain REQPROF
        // mark below.
        if (card->value("REQPROF").find("@:") != std::string::npos) seen.insert("REQPROF list");
        if (card->has("REQPROF")) seen.insert("REQPROF");
        if (card->has("ROOTCODE")) seen.insert("ROOTCODE");
    }
    for (const auto& [card, i] : indexed("TREATCODE")) {
        const std::string code = at(card, "TREATCODE", i);
        if (code.rfind("TRT-SPECIE-", 0) == 0) seen.insert("species");
        if (code.rfind("TRT-CLASS-", 0) == 0) seen.insert("class");
    }
    // Every mark is looked up separately, so a failure names the one that no card shows. An empty
    // catalogue fails here as well, although the loops above would pass over it.
    for (const char* mark : {"defence 0",
                             "negative defence",
                             "range",
                             "creature immunity",
                             "object immunity",
                             "power immunity",
                             "infinite power",
                             "regeneration",
                             "uses per duel",
                             "activation power 0",
                             "short ability",
                             "long-only ability",
                             "OWN",
                             "OWNTEAM",
                             "ENEMIES",
                             "other scope",
                             "legend ..",
                             "REQPROF",
                             "REQPROF list",
                             "ROOTCODE",
                             "species",
                             "class"})
        EXPECT_TRUE(seen.count(mark)) << mark;
}

}  // namespace
}  // namespace vh

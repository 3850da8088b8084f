// Checks the packaged catalogue against the fixture lists in data/: every
// key the screens need is there in the right languages, none of the keys that
// must show as themselves has a text, and every marker a caller fills is in
// each language's text.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "locale/CatalogueParser.h"
#include "locale/EmbeddedCatalogue.h"
#include "locale/VHLocale.h"

namespace vh {
namespace {

// Parses every embedded catalogue file once for the suite into a static table of key, language and
// text, then compares that table with the lists read from the fixture files. Parser problems and
// repeated texts are checked on the parser's own results, since the table keeps one text for each
// key and language. The last test goes through VHLocale instead, whose static state is reset after
// each test. The markers listed here serve the comparison between the two languages.
const std::vector<std::string> allMarkers = {"%1",          "%2",           "%3",
                                             "%4",          "%TYPE",        "%FACTION",
                                             "%type",       "%YOUR_ATTACK", "%YOUR_DEFENSE",
                                             "%OPP_ATTACK", "%OPP_DEFENSE", "%ARMOUR"};

std::vector<std::vector<std::string>> readFixture(const std::string& name) {
    std::ifstream in(std::string(VH_LOCALE_TEST_DATA) + "/" + name);
    // ASSERT would not compile in a function that returns a value, so a missing file is reported
    // as a failure and yields no rows.
    EXPECT_TRUE(in) << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        rows.emplace_back();
        if (name == "absent_keys.txt") {  // keys there may hold a blank
            rows.back().push_back(line);
            continue;
        }
        std::istringstream words(line);
        // Splits at any run of blanks and keeps repeated words, which the placeholder list uses to
        // ask for a marker more than once.
        for (std::string word; words >> word;) rows.back().push_back(word);
    }
    return rows;
}

// Counts plain substrings and minds the case: "%TYPE" and "%type" are different markers, and "%1"
// would also be found at the start of "%10".
size_t countOf(const std::string& text, const std::string& marker) {
    size_t n = 0;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        ++n;
    }
    return n;
}

class CatalogueContentTest : public ::testing::Test {
  protected:
    // key -> language -> text, from every packaged file.
    static std::map<std::string, std::map<std::string, std::string>> table;

    static void SetUpTestSuite() {
        table.clear();
        for (const auto& file : embeddedCatalogue()) {
            for (const auto& e : CatalogueParser::parse(file.text).entries) {
                // A later entry silently replaces an earlier one with the same key and language,
                // so duplicates cannot be seen from the table.
                table[e.key][e.language] = e.text;
            }
        }
    }
    void TearDown() override { VHLocale::reset(); }

    // Null means that the key or the language is missing, which callers can tell from an empty
    // text. It looks up with find because indexing would add the missing key to the shared table.
    // The pointer leads into the table and is good as long as the entry stays.
    static const std::string* text(const std::string& key, const std::string& language) {
        auto k = table.find(key);
        if (k == table.end()) return nullptr;
        auto l = k->second.find(language);
        return l == k->second.end() ? nullptr : &l->second;
    }
};

std::map<std::string, std::map<std::string, std::string>> CatalogueContentTest::table;

TEST_F(CatalogueContentTest, EveryPackagedFileReadsCleanlyAndNamesEachTextOnce) {
    // Without any file the loops below would pass having checked nothing.
    ASSERT_FALSE(embeddedCatalogue().empty());
    std::set<std::string> seen;
    for (const auto& file : embeddedCatalogue()) {
        auto result = CatalogueParser::parse(file.text);
        for (const auto& p : result.problems) {
            ADD_FAILURE() << file.name << ":" << p.line << ": " << p.reason;
        }
        for (const auto& e : result.entries) {
            // The set spans all files, so a text repeated in another file is caught too; insert
            // reports false when "VALUE.en", say, is already there.
            EXPECT_TRUE(seen.insert(e.key + "." + e.language).second)
                << file.name << ":" << e.line << ": " << e.key << " " << e.language
                << " is written twice";
            EXPECT_TRUE(e.language == "en" || e.language == "es") << file.name << ":" << e.line;
        }
    }
}

TEST_F(CatalogueContentTest, HoldsExactlyTheListedKeysInTheirLanguages) {
    std::set<std::string> listed;
    for (const auto& row : readFixture("catalogue_keys.txt")) {
        ASSERT_GE(row.size(), 2u);
        const std::string& key = row[0];
        listed.insert(key);
        const std::set<std::string> languages(row.begin() + 1, row.end());
        for (const char* language : {"en", "es"}) {
            // The check works both ways: a row that names only "en" demands an English text and
            // also that there is no Spanish one.
            const bool wanted = languages.count(language) > 0;
            const std::string* t = text(key, language);
            EXPECT_EQ(t != nullptr, wanted) << key << " " << language;
            if (t) {
                EXPECT_FALSE(t->empty()) << key << " " << language;
            }
        }
    }
    // A key the list does not know is a misspelt key that no screen finds.
    for (const auto& [key, texts] : table) {
        EXPECT_TRUE(listed.count(key)) << key << " is not a key of the catalogue";
    }
}

TEST_F(CatalogueContentTest, KeysThatMustShowAsThemselvesHaveNoText) {
    for (const auto& row : readFixture("absent_keys.txt")) {
        const std::string& key = row[0];
        // A key ending in a dot stands for everything beneath it, any other for itself alone.
        // Searching backwards from position 0 can match only at the start, which makes rfind a
        // test for a prefix.
        if (key.back() == '.') {
            for (const auto& [present, texts] : table) {
                EXPECT_NE(present.rfind(key, 0), 0u) << present << " is under " << key;
            }
        } else {
            EXPECT_EQ(table.count(key), 0u) << key;
        }
    }
}

TEST_F(CatalogueContentTest, EveryMarkerACallerFillsIsInEachLanguage) {
    for (const auto& row : readFixture("placeholders.txt")) {
        const std::string& key = row[0];
        std::map<std::string, size_t> needed;
        // A marker written twice in the row must appear at least twice in each text; more is
        // allowed.
        for (size_t i = 1; i < row.size(); ++i) ++needed[row[i]];
        // Stops here when the key is missing, because indexing the table below would add an empty
        // entry that later tests would see.
        ASSERT_TRUE(table.count(key)) << key;
        for (const auto& [language, t] : table[key]) {
            for (const auto& [marker, count] : needed) {
                EXPECT_GE(countOf(t, marker), count) << key << " " << language << " " << marker;
            }
        }
    }
}

TEST_F(CatalogueContentTest, BothLanguagesCarryTheSameMarkers) {
    for (const auto& [key, texts] : table) {
        auto en = texts.find("en");
        auto es = texts.find("es");
        // A key with one language has nothing to compare; whether that is right is decided by the
        // key list.
        if (en == texts.end() || es == texts.end()) continue;
        for (const auto& marker : allMarkers) {
            // The counts must be equal, so a marker used twice in one language and once in the
            // other fails as well.
            EXPECT_EQ(countOf(en->second, marker), countOf(es->second, marker))
                << key << " " << marker;
        }
    }
}

TEST_F(CatalogueContentTest, LineBreaksAtTheEdgesOfATextFollowTheDialogRule) {
    // A dialog drops one leading line break, so a second one shows as an
    // empty first line; only the market's price note, which is appended under
    // other text, starts a paragraph of its own that way.
    const std::set<std::string> twoLeadingBreaks = {"CURRENT_PRICES"};
    for (const auto& [key, texts] : table) {
        for (const auto& [language, t] : texts) {
            // The empty case comes first because back() must not be called on an empty string.
            EXPECT_TRUE(t.empty() || t.back() != '\n') << key << " " << language;
            const bool two = t.rfind("\n\n", 0) == 0;
            // Also fails when the listed key has lost its double break. Three breaks would pass as
            // two here, so the next check rules them out.
            EXPECT_EQ(two, twoLeadingBreaks.count(key) > 0) << key << " " << language;
            EXPECT_NE(t.rfind("\n\n\n", 0), 0u) << key << " " << language;
        }
    }
}

TEST_F(CatalogueContentTest, QuotedTextsStandAsWritten) {
    std::ifstream in(std::string(VH_LOCALE_TEST_DATA) + "/quoted_texts.txt");
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto quoted = CatalogueParser::parse(buffer.str());
    ASSERT_TRUE(quoted.problems.empty());
    // A file that cannot be opened leaves the buffer empty and ends here, not in a loop with
    // nothing to compare.
    ASSERT_FALSE(quoted.entries.empty());
    for (const auto& e : quoted.entries) {
        const std::string* t = text(e.key, e.language);
        ASSERT_NE(t, nullptr) << e.key << " " << e.language;
        EXPECT_EQ(*t, e.text) << e.key << " " << e.language;
    }
}

// A Spanish lookup with no Spanish text gives the English one, as for MAPCODE1, and a key with no
// text at all comes back as itself, as cs_big does. Keys that contain dots follow the same rule.
TEST_F(CatalogueContentTest, LookupThroughTheLoadedTable) {
    struct Case {
        const char* language;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"es", "MAPCODE1", "Khuul"},  // English only: the Spanish player reads it too
        {"es", "CON-VH-1-V1", "Khuul 4"},
        {"es", "CON-VH-5-C1", "Gran Brookmoor 1"},
        {"es", "man_city", "man_city_es"},
        {"en", "man_city", "man_city"},
        {"en", "VALUE", "Value"},
        {"es", "VALUE", "Valor"},
        {"en", "cs_big", "cs_big"},
        {"es", "PRF-SORCERER", "Hechicero"},
        {"en", "VHInMarketEx.ERROR_NOT_ENOUGTH_GOLD", "VHInMarketEx.ERROR_NOT_ENOUGTH_GOLD"},
        {"es", "VHDuel.ADV_DUEL_ERROR_NOT_ENOUGHT_TEAMS",
         "VHDuel.ADV_DUEL_ERROR_NOT_ENOUGHT_TEAMS"},
        {"en", "MSG_ASK_JOIN_AS_OBV",
         "\nThis Duel has already started!!... Do you want to join as OBSERVER?"},
        {"es", "MSG_CANCELLED_SIEGE", "\nEl Sitio se ha cancelado. No hay atacantes"},
    };
    for (const auto& c : cases) {
        // TearDown runs only after the whole test, so each row clears the tables itself; otherwise
        // texts of the previous row's language could remain.
        VHLocale::reset();
        VHLocale::initData(std::string(c.language));
        VHLocale::initExtendedData();
        EXPECT_EQ(VHLocale::getNlsString(c.key), c.expected) << c.language << " " << c.key;
    }
}

}  // namespace
}  // namespace vh

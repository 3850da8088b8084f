/*
 * Checks how the text table picks a language, answers lookups and fills markers in the texts it
 * returns. The table and the current language are static, so tests share them and the fixture
 * clears them around each one. Lookup tests first store a few entries or run the start-up loaders,
 * then read back through getNlsString(). The marker tests pass their patterns in directly and need
 * no stored entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "locale/VHLocale.h"

namespace vh {
namespace {

class VHLocaleTest : public ::testing::Test {
  protected:
    // Cleared on both sides: before, so that nothing left by other code counts, and after, so that
    // no sample entry outlives its test.
    void SetUp() override { VHLocale::reset(); }
    void TearDown() override { VHLocale::reset(); }

    // A small table: a key in both languages, one in English only, one in
    // Spanish only.
    static void storeSample() {
        VHLocale::store("BOTH", "en", "Both");
        VHLocale::store("BOTH", "es", "Ambos");
        VHLocale::store("EN_ONLY", "en", "English");
        VHLocale::store("ES_ONLY", "es", "Castellano");
    }
    static void useLanguage(const char* code) { VHLocale::initData(std::string(code)); }
};

TEST_F(VHLocaleTest, ChoosesTheLanguageFromTheDeviceCode) {
    struct Case {
        std::optional<std::string> device;
        const char* expected;
    };
    // Spanish needs the bare code in either case; a region, as in "es-ES", or a longer word, as in
    // "esp", gives English, and so does having no code at all.
    const Case cases[] = {
        {"es-ES", "en"}, {"es", "es"},  {"ES", "es"},      {"es_MX.UTF-8", "en"},
        {"en_US", "en"}, {"en", "en"},  {"fr", "en"},      {"fr-ES", "en"},
        {"", "en"},      {"esp", "en"}, {"spanish", "en"}, {std::nullopt, "en"},
        {"e", "en"},     {"-es", "en"}, {"es@euro", "en"},
    };
    for (const auto& c : cases) {
        VHLocale::initData(c.device);
        EXPECT_EQ(VHLocale::currentLanguage, c.expected) << c.device.value_or("(none)");
    }
}

TEST_F(VHLocaleTest, LooksUpCurrentLanguageThenEnglishThenTheKey) {
    storeSample();
    struct Case {
        const char* language;
        const char* key;
        const char* expected;
    };
    // The fall-back runs one way: with English current, a text stored only in Spanish is not shown
    // and the key comes back. Keys match by exact case, and "BOTH.es" does not reach the Spanish
    // entry.
    const Case cases[] = {
        {"es", "BOTH", "Ambos"},         {"en", "BOTH", "Both"},
        {"es", "EN_ONLY", "English"},    {"en", "EN_ONLY", "English"},
        {"es", "ES_ONLY", "Castellano"}, {"en", "ES_ONLY", "ES_ONLY"},
        {"es", "MISSING", "MISSING"},    {"en", "both", "both"},
        {"es", "BOTH.es", "BOTH.es"},    {"es", "", ""},
    };
    for (const auto& c : cases) {
        // This runs after the sample was stored, so initData() has to leave existing entries in
        // place while it switches the language.
        useLanguage(c.language);
        EXPECT_EQ(VHLocale::getNlsString(c.key), c.expected) << c.language << " " << c.key;
    }
}

TEST_F(VHLocaleTest, NullKeyGivesNullAndAnEmptyKeyGivesEmptyText) {
    storeSample();
    EXPECT_EQ(VHLocale::getNlsString(std::optional<std::string>()), std::nullopt);
    EXPECT_EQ(VHLocale::getNlsString(std::optional<std::string>("")), "");
    // No language was chosen since the reset, so this also pins English as the language a cleared
    // table answers in.
    EXPECT_EQ(VHLocale::getNlsString(std::optional<std::string>("BOTH")), "Both");
    // The cast selects the pointer form, which answers null with empty text, unlike the optional
    // form above, which hands the missing value back.
    EXPECT_EQ(VHLocale::getNlsString(static_cast<const char*>(nullptr)), "");
}

TEST_F(VHLocaleTest, ALaterTextReplacesTheEarlierOne) {
    VHLocale::store("K", "en", "first");
    VHLocale::store("K", "en", "second");
    EXPECT_EQ(VHLocale::getNlsString("K"), "second");
}

TEST_F(VHLocaleTest, StartUpStoresOnlyTheStartMessageUntilTheRestIsLoaded) {
    useLanguage("es");
    EXPECT_EQ(VHLocale::getNlsString("INITMSG_STARTING"), "Lanzando Vorhast ...");
    // Getting the key back is how a text that is not loaded yet shows itself; the check after the
    // second loader relies on this.
    EXPECT_EQ(VHLocale::getNlsString("MSG_CONNECTRESETED"), "MSG_CONNECTRESETED");

    VHLocale::initExtendedData();
    EXPECT_NE(VHLocale::getNlsString("MSG_CONNECTRESETED"), "MSG_CONNECTRESETED");
    EXPECT_EQ(VHLocale::getNlsString("INITMSG_STARTING"), "Lanzando Vorhast ...");
    EXPECT_EQ(VHLocale::currentLanguage, "es");
}

TEST_F(VHLocaleTest, ReplacesOnlyTheFirstOccurrenceOfAMarker) {
    struct Case {
        const char* text;
        const char* marker;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"Armour %1: reduces damage by %1", "%1", "3", "Armour 3: reduces damage by %1"},
        {"Pulsa %TYPE %FACTIONpara", "%FACTION", "Enemiga ", "Pulsa %TYPE Enemiga para"},
        {"Pulsa %TYPE %FACTIONpara", "%FACTION", "", "Pulsa %TYPE para"},
        // A value that holds a marker is not filled again.
        {"%1 and %2", "%1", "%2", "%2 and %2"},
        {"no marker", "%1", "x", "no marker"},
        {"%1% chance", "%1", "25", "25% chance"},
        {"text", "", "x", "text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VHLocale::replaceOnce(c.text, c.marker, c.value), c.expected) << c.text;
    }
}

TEST_F(VHLocaleTest, FillsEveryMarkerInOnePassSoAValueHoldingAMarkerStaysText) {
    struct Case {
        const char* pattern;
        std::vector<std::string> values;
        const char* expected;
    };
    // The value's position picks the marker, so the first value goes to %1. Filling one marker
    // after another would turn the nick "a%2b" into "a4821b" and leave the real %2 standing. A
    // marker without a value, and a percent sign with no digit after it, stay as written.
    const Case cases[] = {
        {"Delete %1? Type %2", {"Wren", "4821"}, "Delete Wren? Type 4821"},
        // A nick holding "%2" does not take the code meant for the real one.
        {"Delete %1? Type %2", {"a%2b", "4821"}, "Delete a%2b? Type 4821"},
        {"%2 before %1", {"one", "two"}, "two before one"},
        {"%1 and %3", {"x"}, "x and %3"},
        {"100% sure, %", {"x"}, "100% sure, %"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VHLocale::fillMarkers(c.pattern, c.values), c.expected) << c.pattern;
    }
}

TEST_F(VHLocaleTest, FillsNamedMarkersWhereThePatternHasThemNotWhereAValueDoes) {
    using Markers = std::vector<std::pair<std::string_view, std::string>>;
    struct Case {
        const char* pattern;
        Markers markers;
        const char* expected;
    };
    // The list order does not matter, only the place in the pattern. In the second case, replacing
    // in list order would give "Tap  %FACTION%1 now", because the %1 that came from the kind takes
    // no part but the first %1's value gets eaten. An empty marker is skipped.
    const Case cases[] = {
        {"Tap %1 %FACTION%TYPE now",
         {{"%TYPE", "Creature/s"}, {"%1", "2"}, {"%FACTION", "enemy "}},
         "Tap 2 enemy Creature/s now"},
        // A count or a kind holding a marker is shown as it came.
        {"Tap %1 %FACTION%TYPE now",
         {{"%TYPE", "%1"}, {"%1", "%FACTION"}, {"%FACTION", ""}},
         "Tap %FACTION %1 now"},
        // Only the first occurrence of each, as one after another would.
        {"%1 and %1", {{"%1", "x"}}, "x and %1"},
        {"none here", {{"%1", "x"}}, "none here"},
        {"%TYPE", {{"", "x"}, {"%TYPE", "t"}}, "t"},
        // Overlapping markers: the one further left is filled.
        {"%TYPEX", {{"%TYPEX", "a"}, {"PEX", "b"}}, "a"},
        {"", {{"%1", "x"}}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VHLocale::fillNamedMarkers(c.pattern, c.markers), c.expected) << c.pattern;
    }
}

}  // namespace
}  // namespace vh

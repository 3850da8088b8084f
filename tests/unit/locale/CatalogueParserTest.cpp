/*
 * Feeds small catalogue texts to the parser and compares the whole outcome, entries and complaint
 * line numbers, as one string. A table of cases runs through a single parameterised test, where
 * describe() flattens the parse result into the form the expected strings are written in. A
 * separate test checks key spelling directly, with no text around it.
 */
#include <gtest/gtest.h>

#include "locale/CatalogueParser.h"

namespace vh {
namespace {

using Parser = CatalogueParser;

// Entries keep the order the parser gave them. The bar after each text makes an empty text or a
// trailing space visible: an empty English text under A reads A.en=|.
std::string describe(const Parser::Result& r) {
    std::string out;
    for (const auto& e : r.entries) out += e.key + "." + e.language + "=" + e.text + "|";
    out += "problems:";
    for (const auto& p : r.problems) out.append(" ").append(std::to_string(p.line));
    return out;
}

struct ParseCase {
    const char* name;
    // A view made from a plain literal ends at the first NUL, so the case holding one states its
    // length: 4 bytes of key line, 4 of "en: ", then NUL, 0xff and newline make 11.
    std::string_view input;
    std::string expected;  // entries as key.lang=text|, then the problem lines
};

// A failing case names itself in the log rather than printing its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class CatalogueParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CatalogueParseTest, ReadsWhatItCanAndReportsTheRest) {
    EXPECT_EQ(describe(Parser::parse(GetParam().input)), GetParam().expected);
}

// The closing lambda puts the case name into the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CatalogueParseTest,
    ::testing::Values(
        ParseCase{"both_languages", "[A]\nen: One\nes: Uno\n", "A.en=One|A.es=Uno|problems:"},
        ParseCase{"escapes_and_blanks_kept", "[K]\nen: \\nTwo  lines\\nend \\\\n \n",
                  "K.en=\nTwo  lines\nend \\n |problems:"},
        ParseCase{"crlf_bom_no_final_newline", "\xEF\xBB\xBF[A]\r\nen: x\r\nes: y",
                  "A.en=x|A.es=y|problems:"},
        ParseCase{"comments_and_blank_lines", "# note\n\n  \n[A]\n# inside\nen: x\n",
                  "A.en=x|problems:"},
        ParseCase{"empty_text", "[A]\nen:\nes: \n", "A.en=|A.es=|problems:"},
        ParseCase{"colon_inside_text", "[A]\nen: Min: %1 / Max: %2\n",
                  "A.en=Min: %1 / Max: %2|problems:"},
        ParseCase{"text_before_any_key", "en: lost\n[A]\nen: x\n", "A.en=x|problems: 1"},
        // A broken key line must not let its texts land under the key before.
        ParseCase{"bad_key_drops_its_texts", "[A]\nen: x\n[B C]\nen: y\n[D]\nen: z\n",
                  "A.en=x|D.en=z|problems: 3 4"},
        ParseCase{"unclosed_or_empty_key", "[A\nen: x\n[]\nen: y\n", "problems: 1 2 3 4"},
        ParseCase{"unknown_language_or_garbage", "[A]\nfrench: x\nhello\nen: ok\n",
                  "A.en=ok|problems: 2 3"},
        ParseCase{"unknown_escape_kept_as_written", "[A]\nen: a\\tb\\\n",
                  "A.en=a\\tb\\|problems: 2"},
        ParseCase{"second_text_same_language", "[A]\nen: x\nen: y\n", "A.en=x|A.en=y|problems: 3"},
        ParseCase{"nul_and_high_bytes", std::string_view("[A]\nen: \0\xff\n", 11),
                  std::string("A.en=\0\xff|problems:", 17)},
        ParseCase{"empty_input", "", "problems:"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CatalogueKeyTest, AcceptsTheKeyFormsOfTheTable) {
    for (const char* key : {"MSG_OK", "VHDuels.ERROR_TOOMUCH_LEVEL", "man_city", "1ST_POS",
                            "SKILL-O-FREEZECRIATURE_ddesc"}) {
        EXPECT_TRUE(Parser::isValidKey(key)) << key;
    }
    // The accented letter is two bytes outside ASCII, and a trailing newline is refused rather
    // than trimmed.
    for (const char* key : {"", "VERY SMALL", "A=B", "K\xC3\xA9Y", "A\n"}) {
        EXPECT_FALSE(Parser::isValidKey(key)) << key;
    }
}

}  // namespace
}  // namespace vh

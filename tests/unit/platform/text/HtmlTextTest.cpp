/*
 * Feeds small HTML fragments to parseHtmlText() and checks the styled runs it returns, or their
 * joined text through plainText(). Supported tags change the style of the runs inside them,
 * starting from the base style passed in, and unknown markup stays visible as text. The last test
 * pairs the parser with escapeHtml() to show that the two undo each other.
 */
#include "platform/text/HtmlText.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

TextStyle base() {
    TextStyle s;
    s.font = "Alger";
    s.size = 12;
    return s;
}

TEST(HtmlText, AppliesTheSupportedTags) {
    const auto runs = parseHtmlText(
        "a<b>b<i>c</i></b><u>d</u><font color='#7a008c' size=\"+2\" face=Serif>e</font>"
        "<FONT COLOR=\"#00FF00\" size=\"30\">f</FONT>",
        base());
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].style, base());
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_TRUE(runs[2].style.bold && runs[2].style.italic);
    EXPECT_TRUE(runs[3].style.underline && !runs[3].style.bold);
    EXPECT_EQ(runs[4].style.color, 0x7a008cu);
    // A signed size is relative to the base, 12 + 2, while the unsigned 30 below replaces it.
    EXPECT_EQ(runs[4].style.size, 14);
    EXPECT_EQ(runs[4].style.font, "Serif");
    EXPECT_EQ(runs[5].style.color, 0x00FF00u);
    EXPECT_EQ(runs[5].style.size, 30);
    EXPECT_EQ(plainText(runs), "abcdef");
}

TEST(HtmlText, LineBreaksAndParagraphs) {
    // Paragraph edges break the line only between pieces of text, so a lone paragraph adds none,
    // whereas every br counts. A CR LF pair is one break.
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"a<br>b<br/>c<BR />d", "a\nb\nc\nd"},
        {"a\nb\r\nc\rd", "a\nb\nc\nd"},
        {"<p>one</p><p>two</p>", "one\ntwo"},
        {"<p>only</p>", "only"},
        {"x<p>y</p>z", "x\ny\nz"},
        {"<br><br>", "\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainText(parseHtmlText(c.html, base())), c.text) << c.html;

    const auto runs =
        parseHtmlText("<p align='center'>mid</p><p align=\"RIGHT\">end</p>left", base());
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].style.align, HAlign::Center);
    // The break after the paragraph belongs to the following run, which is back to the base
    // alignment.
    EXPECT_EQ(runs.back().text, "\nleft");
    EXPECT_EQ(runs.back().style.align, HAlign::Left);
}

TEST(HtmlText, EverythingElseIsPlainText) {
    // Character references to 0, a surrogate or a value beyond Unicode stay as written. Closing
    // tags that match nothing vanish, and a bad byte becomes U+FFFD.
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"<script>x</script>", "<script>x</script>"},
        {"a < b > c", "a < b > c"},
        {"1 <2 and 3> 2", "1 <2 and 3> 2"},
        {"<b", "<b"},
        {"<<b>x", "<x"},
        {"<font color='#abc>x", "<font color='#abc>x"},
        {"&lt;b&gt; &amp; &quot;&apos; &#65;&#x42;&nbsp;", "<b> & \"' AB\xC2\xA0"},
        {"&bogus; & &#; &#0; &#x110000; &#xD800;", "&bogus; & &#; &#0; &#x110000; &#xD800;"},
        {"</b></font>text</p>", "text"},
        {"bad\xFF", "bad\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainText(parseHtmlText(c.html, base())), c.text) << c.html;
}

TEST(HtmlText, BadAttributeValuesLeaveTheStyle) {
    const auto runs = parseHtmlText(
        "<font color='red' size='huge'>a</font><font size='-50'>b</font><font size='9999'>c</font>",
        base());
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].style, base());
    // The relative size gives 12 - 50 = -38, which is raised to 1; 9999 is cut to 127.
    EXPECT_EQ(runs[1].style.size, 1);
    EXPECT_EQ(runs[2].style.size, 127);
}

TEST(HtmlText, EscapedOutsideTextShowsExactlyAsWritten) {
    // The nick already contains "&lt;", so its ampersand must be escaped too, or it would show as
    // "<".
    const std::string nick = "<b>boss</b> & <font color='#ff0000'>red</font> &lt;";
    const auto runs =
        parseHtmlText("<font color='#7a008c'>From: </font>" + escapeHtml(nick), base());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].text, nick);
    EXPECT_EQ(runs[1].style, base());
}

}  // namespace
}  // namespace vh

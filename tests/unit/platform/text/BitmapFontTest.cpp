/*
 * Tests the path from a font's XML description to placed glyphs: parseBitmapFont() builds the
 * font, and layoutBitmapText() turns it and a UTF-8 string into positioned glyphs, lines and
 * bounds. Most layout tests share one small font whose metrics make the expected positions easy to
 * add up by hand. The reader tests also feed damaged descriptions, which must yield either no font
 * or one with values kept in range.
 */
#include "platform/text/BitmapFont.h"

#include <gtest/gtest.h>

#include "platform/text/BitmapTextLayout.h"

namespace vh {
namespace {

// A font whose numbers are easy to follow: every glyph 8 x 10 in a 64 x 64
// atlas; "A" advances 10, "V" 9, the blank 4, "?" 6; "A" then "V" kerns by -2.
const char* kFontXml = R"(<?xml version="1.0"?>
<font>
  <info face="test10" size="10"/>
  <common lineHeight="12" base="9" scaleW="64" scaleH="64" pages="1"/>
  <pages><page id="0" file="test10.png"/></pages>
  <chars count="4">
    <char id="65" x="0" y="0" width="8" height="10" xoffset="1" yoffset="2" xadvance="10"/>
    <char id="86" x="8" y="0" width="8" height="10" xoffset="0" yoffset="2" xadvance="9"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="4"/>
    <char id="63" x="16" y="0" width="8" height="10" xoffset="0" yoffset="2" xadvance="6"/>
  </chars>
  <kernings count="1"><kerning first="65" second="86" amount="-2"/></kernings>
</font>)";

// A failed parse is recorded as a test failure and an empty font returned, so callers never
// dereference an empty optional.
BitmapFont testFont() {
    auto f = parseBitmapFont(kFontXml);
    EXPECT_TRUE(f);
    return f.value_or(BitmapFont{});
}

TEST(BitmapFontReader, ReadsGlyphsKerningAndCommonMetrics) {
    const BitmapFont f = testFont();
    EXPECT_EQ(f.face, "test10");
    EXPECT_EQ(f.size, 10);
    EXPECT_EQ(f.lineHeight, 12);
    EXPECT_EQ(f.base, 9);
    ASSERT_EQ(f.pages.size(), 1u);
    EXPECT_EQ(f.pages[0], "test10.png");
    ASSERT_NE(f.glyph(U'A'), nullptr);
    EXPECT_EQ(f.glyph(U'A')->xAdvance, 10);
    EXPECT_EQ(f.kerning(U'A', U'V'), -2);
    // Kerning depends on the order of the pair, and a pair without an entry gives 0.
    EXPECT_EQ(f.kerning(U'V', U'A'), 0);
}

TEST(BitmapFontReader, ToleratesMissingAndOutOfRangeValues) {
    const auto f = parseBitmapFont(R"(<font>
        <common scaleW="-5" lineHeight="99999999999"/>
        <chars>
          <char id="66" x="900" y="-3" width="50" height="abc"/>
          <char x="1"/>
          <char id="-1"/>
          <char id="1114112"/>
          <char id="67" page="7" xadvance="1e300"/>
        </chars>
        <kernings><kerning first="66"/><kerning first="x" second="67" amount="3"/></kernings>
      </font>)");
    ASSERT_TRUE(f);
    // The negative width and the absent height both end up as 1, and the huge line height is cut
    // to 16384.
    EXPECT_EQ(f->scaleW, 1);
    EXPECT_EQ(f->scaleH, 1);
    EXPECT_EQ(f->lineHeight, 16384);
    EXPECT_EQ(f->glyphs.size(), 2u);  // no id, negative, beyond Unicode: dropped
    const BitmapGlyph* b = f->glyph(U'B');
    ASSERT_NE(b, nullptr);
    // The rectangle is kept inside the 1 x 1 atlas.
    EXPECT_LE(b->x + b->width, f->scaleW);
    EXPECT_LE(b->y + b->height, f->scaleH);
    EXPECT_GE(b->y, 0);
    EXPECT_EQ(f->glyph(U'C')->page, 0);  // the only page there is
    EXPECT_EQ(f->glyph(U'C')->xAdvance, 16384);
    // Neither entry names two readable letters: the first lacks its second one, the other has "x"
    // for a number.
    EXPECT_TRUE(f->kernings.empty());
    // The description lists no page, yet the font still has one, so page 0 is a valid index.
    EXPECT_EQ(f->pages.size(), 1u);
}

TEST(BitmapFontReader, RefusesWhatIsNotAFontDescription) {
    EXPECT_FALSE(parseBitmapFont(""));
    EXPECT_FALSE(parseBitmapFont("<font"));
    EXPECT_FALSE(parseBitmapFont("<notfont/>"));
    // An empty font still gives something usable.
    const auto f = parseBitmapFont("<font/>");
    ASSERT_TRUE(f);
    // This font lacks even the "?" that stands in for missing letters, so nothing is placed.
    EXPECT_EQ(layoutBitmapText(*f, "AB", {}).glyphs.size(), 0u);
}

TEST(BitmapTextLayout, AdvancesAndKerningPlaceTheGlyphs) {
    const BitmapFont f = testFont();
    const auto l = layoutBitmapText(f, "AVA", {});
    ASSERT_EQ(l.glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(l.glyphs[0].x, 1);          // xoffset
    EXPECT_FLOAT_EQ(l.glyphs[1].x, 10 - 2);     // advance of A, kerning A-V
    EXPECT_FLOAT_EQ(l.glyphs[2].x, 8 + 9 + 1);  // V has no kerning with A
    EXPECT_FLOAT_EQ(l.glyphs[0].y, 2);
    // The last glyph counts with its full advance, not its drawn width, giving 27 in all.
    EXPECT_FLOAT_EQ(l.textWidth, 10 - 2 + 9 + 10);
    EXPECT_FLOAT_EQ(l.textHeight, 12);
    // Texture coordinates are atlas pixels divided by the atlas size: V starts at x 8 of 64, and
    // its lower edge is at y 10 of 64.
    EXPECT_FLOAT_EQ(l.glyphs[1].u0, 8.f / 64);
    EXPECT_FLOAT_EQ(l.glyphs[1].v1, 10.f / 64);

    BitmapTextOptions noKern;
    noKern.kerning = false;
    EXPECT_FLOAT_EQ(layoutBitmapText(f, "AV", noKern).textWidth, 19);
}

TEST(BitmapTextLayout, ScalesToTheRequestedSize) {
    BitmapTextOptions o;
    o.fontSize = 20;
    const auto l = layoutBitmapText(testFont(), "AV", o);
    // Asking for 20 from a font of size 10 doubles every measure: width 17 becomes 34, line height
    // 12 becomes 24.
    EXPECT_FLOAT_EQ(l.textWidth, 2 * (10 - 2 + 9));
    EXPECT_FLOAT_EQ(l.textHeight, 24);
    EXPECT_FLOAT_EQ(l.glyphs[0].width, 16);
}

TEST(BitmapTextLayout, WrapsAtBlanksAndBreaksOverlongWords) {
    const BitmapFont f = testFont();
    BitmapTextOptions o;
    // Each "AA" is 20 wide, so with the blank of 4 the second word would end at 44, past the 25.
    o.width = 25;
    // "AA AA": the second word does not fit after the first.
    auto l = layoutBitmapText(f, "AA AA", o);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_FLOAT_EQ(l.lines[0].width, 20);  // the blank it broke at does not count
    // Glyph 2 is the third A, as the blank at the break adds no glyph.
    EXPECT_FLOAT_EQ(l.glyphs[2].x, 1);      // the second word starts its line
    EXPECT_FLOAT_EQ(l.glyphs[2].y, 12 + 2);
    EXPECT_FLOAT_EQ(l.textHeight, 24);

    // One word wider than the box is cut between letters.
    l = layoutBitmapText(f, "AAAAA", o);
    // Two letters take 20 and a third would reach 30, so the five split into 2, 2 and 1.
    EXPECT_EQ(l.lines.size(), 3u);

    // Hard breaks always count, also without a box; no wrapping without one.
    o.width = 0;
    EXPECT_EQ(layoutBitmapText(f, "AA AA AA\nA", o).lines.size(), 2u);
    // The empty line between the two breaks counts as a line.
    EXPECT_EQ(layoutBitmapText(f, "A\n\nA", o).lines.size(), 3u);
    o.width = 25;
    o.wordWrap = false;
    EXPECT_EQ(layoutBitmapText(f, "AA AA AA", o).lines.size(), 1u);
}

TEST(BitmapTextLayout, MeasuredHeightGrowsAsTheBoxNarrows) {
    const BitmapFont f = testFont();
    float last = 0;
    // The widths run from wide to narrow, so no height may be smaller than the one before it.
    for (float w : {200.f, 60.f, 30.f, 12.f}) {
        BitmapTextOptions o;
        o.width = w;
        const float h = layoutBitmapText(f, "AV AV AVA A V AA", o).textHeight;
        EXPECT_GE(h, last) << w;
        last = h;
    }
    // More than one line height proves that the narrowest box really wrapped the text.
    EXPECT_GT(last, 12);
}

TEST(BitmapTextLayout, AlignsEachLineInTheBox) {
    const BitmapFont f = testFont();
    struct Case {
        HAlign h;
        VAlign v;
        float x, y;
    } cases[] = {
        {HAlign::Left, VAlign::Top, 0, 0},
        {HAlign::Center, VAlign::Center, (100 - 20) / 2.f, (50 - 12) / 2.f},
        {HAlign::Right, VAlign::Bottom, 100 - 20, 50 - 12},
    };
    // "AA" measures 20 x 12 in a box of 100 x 50, so centring starts it at 40, 19 and right-bottom
    // at 80, 38.
    for (const auto& c : cases) {
        BitmapTextOptions o;
        o.width = 100;
        o.height = 50;
        o.hAlign = c.h;
        o.vAlign = c.v;
        const auto l = layoutBitmapText(f, "AA", o);
        EXPECT_FLOAT_EQ(l.boundsX, c.x);
        EXPECT_FLOAT_EQ(l.boundsY, c.y);
        EXPECT_FLOAT_EQ(l.glyphs[0].x, c.x + 1);
    }
}

TEST(BitmapTextLayout, MissingLettersAndBadBytesShowAsQuestionMarks) {
    // The bytes C3 B1 form one letter the font lacks, and FF is never valid UTF-8; each gives a
    // single "?".
    const auto l = layoutBitmapText(testFont(), "A\xC3\xB1\xFF", {});
    ASSERT_EQ(l.glyphs.size(), 3u);
    EXPECT_EQ(l.glyphs[1].id, U'?');
    EXPECT_EQ(l.glyphs[2].id, U'?');
}

}  // namespace
}  // namespace vh

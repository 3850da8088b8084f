// Checks the bitmap fonts that the build generates: all 21 exist under the
// names the labels ask for, read back, and hold the letters the texts need.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text/BitmapFont.h"
#include "platform/text/BitmapTextLayout.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/Utf8.h"

namespace vh {
namespace {

// A file that cannot be opened leaves the text empty, which the parser refuses, so a missing font
// comes back as an empty optional.
std::optional<BitmapFont> load(const std::string& name) {
    std::ifstream in(std::string(VH_FONT_DIR) + "/" + name + ".fnt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return parseBitmapFont(ss.str());
}

TEST(GeneratedFonts, AllTwentyOneRegisterUnderTheirNames) {
    FontRegistry registry;
    for (const char* family : {"noborder", "border", "numborder"}) {
        for (int size : {6, 11, 15, 20, 30, 40, 60}) {
            const std::string name = family + std::to_string(size);
            auto f = load(name);
            ASSERT_TRUE(f) << name;
            EXPECT_EQ(f->face, name);
            EXPECT_EQ(f->size, size);
            ASSERT_EQ(f->pages.size(), 1u);
            EXPECT_TRUE(std::filesystem::exists(std::string(VH_FONT_DIR) + "/" + f->pages[0]));
            // The text is split into code points because letters such as ñ take several bytes in
            // UTF-8.
            for (char32_t c : utf8::toCodePoints("0123456789AZaz¿¡áéíóúüñÑØ∞+-%:"))
                EXPECT_NE(f->glyph(c), nullptr) << name << " lacks U+" << std::hex << +c;
            // The font is moved out here, so the checks that read it must come first. No name is
            // passed along, which is why the face was compared with it above.
            EXPECT_TRUE(registry.add(std::make_shared<BitmapFont>(std::move(*f))));
        }
    }
    EXPECT_EQ(registry.size(), 21u);
    EXPECT_TRUE(registry.contains("border15"));
    // A size that was not generated is not matched to a neighbouring one.
    EXPECT_FALSE(registry.contains("border16"));
}

TEST(GeneratedFonts, LayoutUsesTheFontsAdvancesAndKerning) {
    auto f = load("noborder30");
    ASSERT_TRUE(f);
    ASSERT_FALSE(f->kernings.empty());
    // Take a pair the font kerns and check the pen moves by advance + kerning.
    const auto [key, amount] = *f->kernings.begin();
    // The key packs the first letter into the upper 32 bits and the second into the lower 32, so A
    // then V would be 65 << 32 | 86.
    const auto first = static_cast<char32_t>(key >> 32);
    const auto second = static_cast<char32_t>(key & 0xFFFFFFFF);
    std::string text;
    utf8::append(text, first);
    utf8::append(text, second);
    const auto l = layoutBitmapText(*f, text, {});
    ASSERT_EQ(l.glyphs.size(), 2u);
    const BitmapGlyph& a = *f->glyph(first);
    const BitmapGlyph& b = *f->glyph(second);
    // A glyph's x already includes its own offset; subtracting it leaves the pen position, which
    // started at 0.
    EXPECT_FLOAT_EQ(l.glyphs[1].x - b.xOffset, a.xAdvance + amount);
    EXPECT_FLOAT_EQ(l.textWidth, a.xAdvance + amount + b.xAdvance);
}

}  // namespace
}  // namespace vh

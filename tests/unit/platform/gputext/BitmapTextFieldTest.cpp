#include <gtest/gtest.h>

#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/gpu/TexturePool.h"
#include "platform/gputext/BitmapFontLoader.h"
#include "platform/gputext/BitmapTextField.h"
#include "unit/platform/display/TestShapes.h"

namespace vh {
namespace {

struct Fonts : ::testing::Test {
    std::shared_ptr<HeadlessTextureBackend> backend = std::make_shared<HeadlessTextureBackend>();
    TexturePool pool{backend};
    std::shared_ptr<FontRegistry> registry = std::make_shared<FontRegistry>();

    void load(const std::string& name) {
        ASSERT_TRUE(loadBitmapFont(*registry, pool, std::string(VH_FONT_DIR) + "/" + name + ".fnt"))
            << name;
    }
};

TEST_F(Fonts, GlyphsAreTintedQuadsOfTheFontsAtlas) {
    load("border15");
    BitmapTextField t(registry, 200, 40, "Vida 12", "border15", 15, 0x00FF00);
    test::RecordingPainter p;
    t.render(p, RenderState{});
    ASSERT_EQ(p.quads.size(), 6u);  // the blank draws nothing
    const RegisteredFont* f = registry->find("border15");
    for (const DrawQuad& q : p.quads) {
        EXPECT_EQ(q.texture, f->pages[0].get());
        EXPECT_EQ(q.color, 0x00FF00u);
        EXPECT_GE(q.u0, 0);
        EXPECT_LE(q.u1, 1);
    }
    // Centred in the box both ways by default.
    const Rect b = t.textBounds();
    EXPECT_NEAR(b.x + b.width / 2, 100, 1);
    EXPECT_NEAR(b.y + b.height / 2, 20, 1);
}

TEST_F(Fonts, GrowsToFitItsTextWhenAskedAndFallsBackBySize) {
    for (const char* n : {"noborder11", "noborder15", "noborder30"}) load(n);
    registry->setFallbackFamily("noborder");
    BitmapTextField t(registry, 60, 1, "one two three four five six", "FootlightHig", 14);
    t.setAutoSizeVertical(true);
    const float tall = t.boxHeight();
    EXPECT_GT(tall, 2 * 14.f);  // several lines of the 15 font at size 14
    t.setBoxSize(400, 1);
    EXPECT_LT(t.boxHeight(), tall);
    EXPECT_EQ(t.layout().lines.size(), 1u);

    BitmapTextField big(registry, 100, 100, "x", "FootlightHig", 99);  // beyond every size
    EXPECT_FALSE(big.layout().glyphs.empty());
}

TEST_F(Fonts, AFontRegisteredAgainUnderItsNameLaysTheTextOutAnew) {
    // Fonts of one name and size whose glyphs differ only in advance.
    auto font = [](int advance) {
        auto f = std::make_shared<BitmapFont>();
        f->face = "label";
        f->size = f->lineHeight = 10;
        f->scaleW = f->scaleH = 64;
        f->pages.emplace_back();
        f->glyphs[U'a'] = BitmapGlyph{U'a', 0, 0, 4, 4, 0, 0, advance, 0};
        return f;
    };
    BitmapTextField t(registry, 200, 20, "aa", "label", 10);
    t.setHAlign(HAlign::Left);
    for (int advance : {5, 7, 9, 11}) {
        // Replaced twice between layouts: the newest may well reuse the
        // memory of the font the field last laid out with.
        registry->add(font(1));
        registry->add(font(advance));
        ASSERT_EQ(t.layout().glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(t.layout().glyphs[1].x - t.layout().glyphs[0].x, advance);
    }
}

TEST_F(Fonts, MissingFontsAndFreedAtlasesDrawNothing) {
    BitmapTextField none(registry, 100, 20, "text", "noborder15", 15);
    test::RecordingPainter p;
    none.render(p, RenderState{});
    EXPECT_TRUE(p.quads.empty());
    EXPECT_EQ(none.textBounds().width, 0);

    load("noborder15");
    registry->find("noborder15")->pages[0]->dispose();
    BitmapTextField freed(registry, 100, 20, "text", "noborder15", 15);
    freed.render(p, RenderState{});
    for (const DrawQuad& q : p.quads) EXPECT_FALSE(q.texture->valid());  // skipped by renderers

    EXPECT_FALSE(loadBitmapFont(*registry, pool, "/nonexistent/x.fnt"));
}

}  // namespace
}  // namespace vh

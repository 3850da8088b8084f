/*
 * Checks bitmap text fields, the font registry they draw from and the packing of atlas pixels on a
 * headless texture backend. Fonts enter the registry either from the packaged description files or
 * built by hand from one or two glyphs, and a field looks its font up there by name and size. A
 * RecordingPainter stands where a renderer would, so the tests read back the texture, colour,
 * alpha and corners of the quads. The pixel tests pack images, unpack them and compare the bytes,
 * and the last test compares uploads with the decoded picture files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/gpu/TexturePool.h"
#include "platform/gputext/BitmapFontLoader.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/picture/PictureFile.h"
#include "unit/platform/display/TestShapes.h"

namespace vh {
namespace {

struct Fonts : ::testing::Test {
    // Declared before the pool, whose initialiser uses it, as members are initialised in this
    // order. The fixture keeps its own pointer so that a test can look at the last pixels
    // uploaded.
    std::shared_ptr<HeadlessTextureBackend> backend = std::make_shared<HeadlessTextureBackend>();
    TexturePool pool{backend};
    std::shared_ptr<FontRegistry> registry = std::make_shared<FontRegistry>();

    // A failed ASSERT leaves only this helper, not the test that called it, so the test body still
    // runs on and the name in the message tells which font was at fault.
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
    // The box is 200 by 40, so its middle is (100, 20), and each axis may be off by one pixel.
    EXPECT_NEAR(b.x + b.width / 2, 100, 1);
    EXPECT_NEAR(b.y + b.height / 2, 20, 1);
}

TEST_F(Fonts, GrowsToFitItsTextWhenAskedAndFallsBackBySize) {
    for (const char* n : {"noborder11", "noborder15", "noborder30"}) load(n);
    registry->setFallbackFamily("noborder");
    // No font is registered as FootlightHig, so the field has to turn to the noborder family,
    // where 15 is the first size not below 14.
    BitmapTextField t(registry, 60, 1, "one two three four five six", "FootlightHig", 14);
    t.setAutoSizeVertical(true);
    const float tall = t.boxHeight();
    EXPECT_GT(tall, 2 * 14.f);  // several lines of the 15 font at size 14
    // With 400 to fill, the words that wrapped at 60 fit on one line. The automatic height must be
    // worked out anew from the box width, so it can shrink as well as grow.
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
        // Only the advance varies, so the distance between the two letters tells which font laid
        // them out.
        f->glyphs[U'a'] = BitmapGlyph{U'a', 0, 0, 4, 4, 0, 0, advance, 0};
        return f;
    };
    BitmapTextField t(registry, 200, 20, "aa", "label", 10);
    t.setHAlign(HAlign::Left);
    for (int advance : {5, 7, 9, 11}) {
        // Replaced twice between layouts: the newest may well reuse the
        // memory of the font the field last laid out with.
        registry->add(font(1));
        // The font with advance 1 matches none of the expected distances, so a layout left over
        // from it would show.
        registry->add(font(advance));
        ASSERT_EQ(t.layout().glyphs.size(), 2u);
        // The field's size equals the font's, 10, so advances are not scaled: with advance 7 the
        // second letter starts 7 after the first.
        EXPECT_FLOAT_EQ(t.layout().glyphs[1].x - t.layout().glyphs[0].x, advance);
    }
}

// A field keeps the font it found between draws; whatever changes in the
// registry or in the field's own font afterwards, it draws as a field made
// anew would.
TEST_F(Fonts, AFieldDrawnBeforeARegistryChangeDrawsAsANewOneAfterIt) {
    // Each call uploads a page of its own, so the texture of a drawn quad identifies the
    // registration it came from.
    auto font = [this](const std::string& face, int size) {
        auto f = std::make_shared<BitmapFont>();
        f->face = face;
        f->size = f->lineHeight = size;
        f->scaleW = f->scaleH = 4;
        f->pages.emplace_back();
        f->glyphs[U'a'] = BitmapGlyph{U'a', 0, 0, 4, 4, 0, 0, 5, 0};
        std::vector<std::shared_ptr<Texture>> pages{
            pool.fromPixels(PixelImage{1, 1, {255, 255, 255, 255}, false}, false)};
        registry->add(f, pages);
    };
    // The fields drawn here hold a single letter, so the first quad is the whole text. Null means
    // that nothing was drawn.
    auto drawnTexture = [](BitmapTextField& t) -> const Texture* {
        test::RecordingPainter p;
        t.render(p, RenderState{});
        return p.quads.empty() ? nullptr : p.quads[0].texture;
    };
    struct Case {
        const char* name;
        const char* fieldFont;
        // Receives the field already drawn. Changes that concern only the registry ignore the
        // argument.
        std::function<void(BitmapTextField&)> change;
        bool drawsAfter;
    } cases[] = {
        {"its font registered again", "label10", [&](BitmapTextField&) { font("label10", 10); },
         true},
        {"the registry cleared", "label10", [&](BitmapTextField&) { registry->clear(); }, false},
        {"its own name registered over a stand-in", "Missing",
         [&](BitmapTextField&) { font("Missing", 10); }, true},
        {"a nearer size of the family registered", "Missing",
         [&](BitmapTextField&) { font("label12", 12); }, true},
        {"another family to stand in", "Missing",
         [&](BitmapTextField&) { registry->setFallbackFamily("other"); }, true},
        {"no family to stand in", "Missing",
         [&](BitmapTextField&) { registry->setFallbackFamily(""); }, false},
        {"the field's font named anew", "label10",
         [&](BitmapTextField& t) { t.setFontName("other12"); }, true},
        {"the field's size changed", "Missing", [&](BitmapTextField& t) { t.setFontSize(5); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's registry, so each one first undoes what the case before it
        // did to the fonts and to the fallback family.
        registry->clear();
        registry->setFallbackFamily("label");
        font("label10", 10);
        font("label30", 30);
        font("other12", 12);
        // Size 11 matters to the fields named Missing: they must pass over label10 and take
        // label30. Only then does asking for size 5, which takes label10, or registering label12
        // change the texture.
        BitmapTextField t(registry, 100, 20, "a", c.fieldFont, 11);
        const Texture* before = drawnTexture(t);
        ASSERT_NE(before, nullptr);
        // The second draw goes through whatever the field remembered from the first. Without a
        // draw before the change there would be no remembered font that could be out of date.
        ASSERT_EQ(drawnTexture(t), before);
        c.change(t);
        // Takes name and size from the changed field, as two of the cases alter those and not the
        // registry.
        BitmapTextField fresh(registry, 100, 20, "a", t.fontName(), t.fontSize());
        const Texture* expected = drawnTexture(fresh);
        EXPECT_EQ(expected != nullptr, c.drawsAfter);
        EXPECT_EQ(drawnTexture(t), expected);
        if (c.drawsAfter) {
            // If the change left the texture the same, a field that had kept its old font would
            // pass the comparison above.
            EXPECT_NE(expected, before);
        }
    }
}

// Glyphs are handed over in runs of one page; whatever the runs, every
// glyph is drawn once, in order, from its own page.
TEST_F(Fonts, EveryGlyphIsDrawnInOrderFromItsPageAcrossRuns) {
    auto f = std::make_shared<BitmapFont>();
    f->face = "pages";
    f->size = f->lineHeight = 10;
    f->scaleW = f->scaleH = 4;
    f->pages.resize(2);
    f->glyphs[U'a'] = BitmapGlyph{U'a', 0, 0, 4, 4, 0, 0, 5, 0};
    // The last value is the page, so the letters a and b come from different textures although
    // their glyphs are otherwise alike.
    f->glyphs[U'b'] = BitmapGlyph{U'b', 0, 0, 4, 4, 0, 0, 5, 1};
    std::vector<std::shared_ptr<Texture>> pages;
    for (int i = 0; i < 2; ++i)
        pages.push_back(pool.fromPixels(PixelImage{1, 1, {255, 255, 255, 255}, false}, false));
    registry->add(f, pages);
    // The texts give one long run of 200, a change of page right after the first glyph, and a
    // single b between two runs of 64.
    for (const std::string& text : {std::string(200, 'a'), std::string("ab") + std::string(70, 'b'),
                                    std::string(64, 'a') + "b" + std::string(64, 'a')}) {
        SCOPED_TRACE(text.size());
        // The longest text needs 200 * 5 = 1000 units, so a width of 5000 without wrapping keeps
        // every text on one line.
        BitmapTextField t(registry, 5000, 20, text, "pages", 10, 0x123456);
        t.setWordWrap(false);
        test::RecordingPainter p;
        RenderState state;
        state.matrix = Matrix2D::compose(7, 3, 2, 2, 0);
        state.alpha = 0.5f;
        t.render(p, state);
        ASSERT_EQ(p.quads.size(), text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            // The comparison yields 0 or 1, which is the index of the letter's page.
            EXPECT_EQ(p.quads[i].texture, pages[text[i] == 'b'].get()) << i;
            EXPECT_EQ(p.quads[i].color, 0x123456u);
            EXPECT_FLOAT_EQ(p.quads[i].alpha, 0.5f);
            const PlacedGlyph& g = t.layout().glyphs[i];
            // Corner 2 is the bottom right one. The matrix doubles and then shifts by (7, 3), so a
            // glyph ending at x 50 must end at 7 + 2 * 50 = 107.
            EXPECT_FLOAT_EQ(p.quads[i].corners[2].x, 7 + 2 * (g.x + g.width)) << i;
            EXPECT_FLOAT_EQ(p.quads[i].corners[2].y, 3 + 2 * (g.y + g.height)) << i;
        }
    }
}

TEST_F(Fonts, MissingFontsAndFreedAtlasesDrawNothing) {
    // At this point the registry is still empty and has no fallback family, so there is no font to
    // find.
    BitmapTextField none(registry, 100, 20, "text", "noborder15", 15);
    test::RecordingPainter p;
    none.render(p, RenderState{});
    EXPECT_TRUE(p.quads.empty());
    EXPECT_EQ(none.textBounds().width, 0);

    load("noborder15");
    // The font stays registered while its texture is gone. The field may still hand over quads,
    // but each must carry a texture that reports itself invalid.
    registry->find("noborder15")->pages[0]->dispose();
    BitmapTextField freed(registry, 100, 20, "text", "noborder15", 15);
    freed.render(p, RenderState{});
    for (const DrawQuad& q : p.quads) EXPECT_FALSE(q.texture->valid());  // skipped by renderers

    EXPECT_FALSE(loadBitmapFont(*registry, pool, "/nonexistent/x.fnt"));
}

TEST(PackedPixels, KeepEveryPictureExactlyInTheFewestChannels) {
    auto image = [](std::vector<uint8_t> rgba, bool premultiplied = false) {
        // The width is counted before the bytes are moved into the image.
        const int n = static_cast<int>(rgba.size() / 4);
        return PixelImage{n, 1, std::move(rgba), premultiplied};
    };
    struct Case {
        const char* name;
        PixelImage pixels;
        // One channel is enough when all colour is white and only alpha varies, two when red,
        // green and blue are equal in each pixel. The pixel 90, 90, 91 breaks that and needs four,
        // and so does a buffer of 6 bytes where 2 pixels need 8.
        int channels;
    } cases[] = {
        {"white glyphs", image({255, 255, 255, 0, 255, 255, 255, 128, 255, 255, 255, 255}), 1},
        {"an outline in grey", image({255, 255, 255, 0, 0, 0, 0, 255, 90, 90, 90, 200}), 2},
        {"one tinted pixel", image({255, 255, 255, 0, 90, 90, 91, 200}), 4},
        {"premultiplied grey", image({0, 0, 0, 0, 40, 40, 40, 40}, true), 2},
        {"nothing", PixelImage{}, 1},
        {"a short buffer", PixelImage{2, 1, {255, 255, 255, 255, 255, 255}, false}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PackedPixels packed = packPixels(c.pixels);
        EXPECT_EQ(packed.channels, c.channels);
        if (c.channels < 4) {
            // Three white pixels are 12 bytes as RGBA and 12 / 4 * 1 = 3 packed. The formula
            // counts whole pixels, so it would not fit the short buffer.
            EXPECT_EQ(packed.bytes.size(), c.pixels.rgba.size() / 4 * c.channels);
        }
        const PixelImage back = unpackPixels(packed);
        EXPECT_EQ(back.width, c.pixels.width);
        EXPECT_EQ(back.height, c.pixels.height);
        EXPECT_EQ(back.premultiplied, c.pixels.premultiplied);
        EXPECT_TRUE(back.rgba == c.pixels.rgba);
        EXPECT_TRUE(unpackPixels(packed, true).premultiplied);
        // Premultiplied when packed, as the atlases are kept, or when unpacked:
        // the same pixels.
        EXPECT_TRUE(unpackPixels(packPixels(c.pixels, true), true).rgba ==
                    unpackPixels(packed, true).rgba);
        // Read in place from rows with bytes between them, as a decoded
        // picture's rows may be.
        if (c.pixels.rgba.size() != static_cast<size_t>(c.pixels.width) * 4) continue;
        std::vector<uint8_t> padded = c.pixels.rgba;
        // The filler has the value 7, which is grey and not white: if it were read as pixels, the
        // white glyphs would no longer fit in one channel.
        padded.insert(padded.end(), 8, 7);
        padded.insert(padded.end(), c.pixels.rgba.begin(), c.pixels.rgba.end());
        const PackedPixels rows = packPixels(PixelRows{
            c.pixels.width, 2, padded.data(), c.pixels.rgba.size() + 8, c.pixels.premultiplied});
        EXPECT_EQ(rows.channels, c.channels);
        PixelImage twice = unpackPixels(rows);
        EXPECT_TRUE(std::equal(c.pixels.rgba.begin(), c.pixels.rgba.end(), twice.rgba.begin()));
        // The second row follows the first directly, so the gap between rows is gone after
        // unpacking.
        EXPECT_TRUE(std::equal(c.pixels.rgba.begin(), c.pixels.rgba.end(),
                               twice.rgba.begin() + static_cast<ptrdiff_t>(c.pixels.rgba.size())));
    }
    // Premultiplied on the way: a half-clear white pixel and a grey one.
    const PixelImage half =
        unpackPixels(packPixels(PixelImage{2, 1, {255, 255, 255, 128, 200, 200, 200, 51}}), true);
    // White at alpha 128 becomes 255 * 128 / 255 = 128, and grey 200 at alpha 51 becomes 200 * 51
    // / 255 = 40. Alpha itself is unchanged.
    EXPECT_EQ(half.rgba, (std::vector<uint8_t>{128, 128, 128, 128, 40, 40, 40, 51}));
}

// The generated atlases: kept in one channel (plain) or two (outlined)
// without their long clear runs, and uploaded exactly as their files decode
// down to the row below their lowest glyph, the first time and from what was
// kept.
TEST_F(Fonts, AtlasesAreKeptPackedAndUploadedAsTheirFilesDecode) {
    struct Case {
        const char* font;
        size_t channels;
    } cases[] = {{"noborder40", 1}, {"border40", 2}, {"numborder40", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        // Pages of other fonts may already be in this count, so only differences from it are
        // compared.
        const size_t before = bitmapFontPageBytesKept();
        load(c.font);
        // This is a reference to the backend's own record, so the comparison has to come before
        // the next upload replaces the pixels.
        const PixelImage& uploaded = backend->lastPixels;
        SurfacePtr file = loadPictureFile(std::string(VH_FONT_DIR) + "/" + c.font + ".png");
        ASSERT_TRUE(file);
        const PixelImage decoded = pixelsOfSurface(file.get());
        // Uploaded premultiplied, as the renderer would have made them.
        const BitmapFont& font = *registry->find(c.font)->font;
        EXPECT_LT(font.scaleH, decoded.height);
        int lowest = 0;
        for (const auto& [id, g] : font.glyphs) lowest = std::max(lowest, g.y + g.height);
        // A lowest glyph at y 100 with height 30 ends at 130, so 131 rows stay: the glyphs and one
        // row below them.
        EXPECT_EQ(font.scaleH, lowest + 1);
        std::vector<uint8_t> expected(
            decoded.rgba.begin(),
            decoded.rgba.begin() + static_cast<ptrdiff_t>(decoded.width) * font.scaleH * 4);
        // Adding 127 rounds to the nearest value: 90 at alpha 200 gives 18127 / 255 = 71, where
        // plain division would give 70. Alpha, the fourth byte, is left as it is.
        for (size_t i = 0; i + 3 < expected.size(); i += 4)
            for (size_t k = 0; k < 3; ++k)
                expected[i + k] =
                    uint8_t((expected[i + k] * unsigned(expected[i + 3]) + 127) / 255);
        EXPECT_TRUE(uploaded.premultiplied);
        EXPECT_TRUE(uploaded.rgba == expected);
        const size_t kept = bitmapFontPageBytesKept() - before;
        EXPECT_GT(kept, 0u);
        // The limit is half of the packed size of the whole picture. For 1024 by 1024 pixels in
        // two channels that is 1048576 bytes.
        EXPECT_LT(kept, static_cast<size_t>(decoded.width) * decoded.height * c.channels / 2);
        // Registered again (a new context's fonts): from the kept bytes.
        FontRegistry again;
        ASSERT_TRUE(loadBitmapFont(again, pool, std::string(VH_FONT_DIR) + "/" + c.font + ".fnt"));
        EXPECT_TRUE(backend->lastPixels.rgba == expected);
        // Loading into a second registry must not keep the same page a second time.
        EXPECT_EQ(bitmapFontPageBytesKept() - before, kept);
    }
}

}  // namespace
}  // namespace vh

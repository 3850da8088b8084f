#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/display/ColorMatrix.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/GpuQuad.h"
#include "platform/gputext/BitmapFontLoader.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

// Labels of the packaged fonts drawn on the GL renderer over a coloured
// ground: tinted, faded, greyed and added, at the atlas's size and scaled.
struct GlText : ::testing::Test {
    test::GlTestContext gl{160, 120};
    std::shared_ptr<GlDevice> device = std::make_shared<GlDevice>();
    std::unique_ptr<GpuLayer> layer;
    std::shared_ptr<FontRegistry> registry = std::make_shared<FontRegistry>();

    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << SDL_GetError();
        layer = std::make_unique<GpuLayer>(device, Rect{0, 0, 160, 120},
                                           [] { return std::make_shared<Container>(); });
        layer->start();
        layer->poll();
        ASSERT_TRUE(layer->contextReady());
    }
    void load(const char* font) {
        ASSERT_TRUE(loadBitmapFont(*registry, layer->textures(),
                                   std::string(VH_FONT_DIR) + "/" + font + ".fnt"));
    }
    std::vector<uint8_t> draw(const char* font, float size = 40) {
        auto& root = static_cast<Container&>(*layer->root());
        root.removeChildren(true);
        auto ground = std::make_shared<GpuQuad>(160, 120, 0x3366CC);
        root.addChild(ground);
        struct Label {
            uint32_t color;
            float alpha, scale;
            bool greyed;
            BlendMode blend;
        } labels[] = {{0xFFFFFF, 1, 1, false, BlendMode::Normal},
                      {0xFFCC00, 0.6f, 1.3f, false, BlendMode::Normal},
                      {0x33FF66, 1, 0.7f, true, BlendMode::Normal},
                      {0xFF3366, 0.8f, 1, false, BlendMode::Add}};
        float y = 0;
        for (const Label& l : labels) {
            auto t = std::make_shared<BitmapTextField>(registry, 160, 30, "Vida 12 ÁÑ", font, size,
                                                       l.color);
            t->setPosition(0, y);
            t->setAlpha(l.alpha);
            t->setScale(l.scale);
            t->setBlendMode(l.blend);
            if (l.greyed) t->setColorMatrix(ColorMatrix().adjustSaturation(-1));
            root.addChild(t);
            y += 30;
        }
        GlRenderer renderer{160, 120};
        renderer.renderFrame(layer.get(), nullptr);
        EXPECT_TRUE(renderer.drewLastFrame());
        return gl.pixels(0, 0, 160, 120);
    }
};

// A page of white glyphs is one channel on the GPU, one with an outline
// two; drawn, they give exactly the pixels of the same page as RGBA.
TEST_F(GlText, PagesInOneOrTwoChannelsDrawExactlyAsTheirRgba) {
    struct Case {
        const char* font;
        TextureFormat format;
        float size;
    } cases[] = {{"noborder40", TextureFormat::Grey8, 40},
                 {"border40", TextureFormat::GreyAlpha8, 40},
                 // Small pages went on a shared page as RGBA.
                 {"noborder15", TextureFormat::Grey8, 15},
                 {"border15", TextureFormat::GreyAlpha8, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        load(c.font);
        ASSERT_EQ(registry->find(c.font)->pages.front()->format(), c.format);
        const std::vector<uint8_t> greys = draw(c.font, c.size);
        device->glBackend().refuse(c.format);
        load(c.font);
        ASSERT_EQ(registry->find(c.font)->pages.front()->format(), TextureFormat::Rgba8);
        EXPECT_EQ(registry->find(c.font)->pages.front()->shared(), c.size < 20);
        EXPECT_TRUE(draw(c.font, c.size) == greys);
        device->contextLost();
        device->contextRestored();
        layer->poll();
        layer->poll();
        ASSERT_TRUE(layer->contextReady());
    }
}

// A lost context gets the atlases back from the pixels kept, without
// decoding them again, and draws what it drew before.
TEST_F(GlText, ALostContextGetsItsAtlasesBack) {
    load("border40");
    const std::vector<uint8_t> before = draw("border40");
    const size_t decoded = bitmapFontPagesDecoded();
    device->contextLost();
    device->contextRestored();
    layer->poll();
    layer->poll();
    ASSERT_TRUE(layer->contextReady());
    EXPECT_FALSE(registry->find("border40")->pages.front()->valid());
    load("border40");
    EXPECT_TRUE(registry->find("border40")->pages.front()->valid());
    EXPECT_TRUE(draw("border40") == before);
    EXPECT_EQ(bitmapFontPagesDecoded(), decoded);
}

// An atlas reaches the GPU cut below its lowest glyph: a copy of the
// description with one more glyph in the page's last rows keeps the whole
// page, and the text drawn from either is the same to the pixel.
TEST_F(GlText, AnAtlasCutToItsGlyphsDrawsAsTheWholePage) {
    load("border40");
    const int cutRows = registry->find("border40")->pages.front()->height();
    const std::vector<uint8_t> fromCut = draw("border40");

    const auto folder = std::filesystem::temp_directory_path() / "vh-whole-atlas";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::string(VH_FONT_DIR) + "/border40.png", folder / "border40.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(std::string(VH_FONT_DIR) + "/border40.fnt");
    std::string description((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t chars = description.find("</chars>");
    ASSERT_NE(chars, std::string::npos);
    description.insert(chars, R"(<char id="9633" x="0" y="1000" width="4" height="24" xoffset="0"
        yoffset="0" xadvance="4" page="0" chnl="15"/>)");
    std::ofstream(folder / "border40.fnt") << description;
    ASSERT_TRUE(loadBitmapFont(*registry, layer->textures(), (folder / "border40.fnt").string()));
    EXPECT_EQ(registry->find("border40")->pages.front()->height(), 1024);
    EXPECT_LT(cutRows, 1024 / 2);
    EXPECT_TRUE(draw("border40") == fromCut);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vh

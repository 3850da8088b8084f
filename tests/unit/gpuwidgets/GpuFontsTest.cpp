// Which bitmap font a GPU label is drawn in, when fonts register, how GPU
// objects scale and how much room a text needs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/GpuQuad.h"
#include "platform/gputext/BitmapFontLoader.h"
#include "platform/gputext/BitmapTextField.h"
#include "support/ScreenFixture.h"
#include "utils/gpufonts/GpuFonts.h"
#include "utils/gpufonts/GpuHelper.h"
#include "utils/gpufonts/TextUtils.h"

namespace vh::test {
namespace {

// Checks which bitmap font a label gets, when that font is registered, how its atlas survives a
// change of context, and how objects and text are measured. The fixtures start a client, reach its
// first GPU context and only then hand GpuFonts a font folder and a source of textures. Scaling a
// label picks a font name from ratio, size and colour, and registers that font on demand in the
// registry the labels read. Registry and list of initialized names are static, so each fixture
// resets them before the client is torn down. Only the band function is tested without a client.
class GpuFontsTest : public ScreenFixture {
  protected:
    void SetUp() override {
        startClient(500, 375);
        reachFirstContext();
        ASSERT_TRUE(app->gpuLayer() && app->gpuLayer()->contextReady());
        GpuFonts::configure(VH_FONT_DIR, GpuHelper::texturesOf(app));
    }
    void TearDown() override {
        GpuFonts::reset();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<BitmapTextField> label(float size, uint32_t color) {
        return std::make_shared<BitmapTextField>(GpuFonts::registry(), 100, 20, "Vida",
                                                 "FootlightHig", size, color);
    }
    // The atlas the registry holds for a font, to tell one registration
    // from the next.
    static const Texture* atlasOf(const char* name) {
        const RegisteredFont* f = GpuFonts::registry()->find(name);
        // Null stands both for a font that is not registered and for one without pages, so tests
        // assert a pointer before comparing it. The raw pointer serves as an identity and does not
        // keep the atlas alive.
        return f && !f->pages.empty() ? f->pages.front().get() : nullptr;
    }
};

// Caches that register the fonts again with each new context, as the media
// layer's hook does in the client.
class FontResettingCaches : public RecordingCaches {
  public:
    using RecordingCaches::RecordingCaches;
    // Emptying the list of names is what makes the next ask register again; a name still listed
    // would count as done and keep the atlas of the earlier context.
    void resetFonts() override { GpuFonts::resetFonts(); }
};

// The client with two GPU screens to switch between, its fonts read from a
// copy of one packaged font in a folder of the test's own, whose page no
// earlier test of this process has decoded.
class GpuFontPagesTest : public ScreenFixture {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder);
        // Only these two files are copied, so border15 is the one font this folder can supply.
        // Overwriting lets a folder left behind under the same process id be used again.
        for (const char* file : {"border15.fnt", "border15.png"})
            std::filesystem::copy_file(std::filesystem::path(VH_FONT_DIR) / file, folder / file,
                                       std::filesystem::copy_options::overwrite_existing);
        // The caches and the two extra screens are set up before startClient, so the client
        // already has them when it reaches its first context.
        media = std::make_shared<FontResettingCaches>(seamLog);
        for (auto n : {"VHShopEx", "VHDeckEx"}) addRecordingEx(n);
        startClient(500, 375);
        reachFirstContext();
        GpuFonts::configure(folder.string(), GpuHelper::texturesOf(app));
    }
    void TearDown() override {
        GpuFonts::reset();
        ScreenFixture::TearDown();
        // The overload with an error code keeps a failed removal from throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A white label of the copied font at its own size, chosen as screens
    // choose it; the atlas it is drawn from.
    std::shared_ptr<Texture> labelAtlas() {
        auto l = std::make_shared<BitmapTextField>(GpuFonts::registry(), 100, 20, "Vida",
                                                   "FootlightHig", 15, 0xFFFFFF);
        // At ratio 1 the screen size stays 15, which lies in the band above 12.5 and up to 16;
        // with white that gives border15, the font in the folder.
        app->rescaleRatio = 1;
        GpuHelper::scaleLabel(*app, *l);
        EXPECT_EQ(l->fontName(), "border15");
        const RegisteredFont* f = GpuFonts::registry()->find("border15");
        // Returned as a shared pointer, so a test can still ask an atlas whether it is valid after
        // the registry has let go of it.
        return f && !f->pages.empty() ? f->pages.front() : nullptr;
    }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vh_fontpages_" + std::to_string(::getpid()));
};

TEST_F(GpuFontPagesTest, APageIsDecodedOnceAndUploadedAgainToEachNewContext) {
    struct Case {
        const char* name;
        std::function<void()> renew;
        bool newContext;
    } cases[] = {
        {"the next screen in a context of its own",
         [this] {
             app->transitionToEx(std::nullopt, "VHShopEx");
             app->transitionToEx("VHShopEx", "VHDeckEx");
             runFrames(2);
         },
         true},
        {"a lost context coming back",
         [this] {
             gpu->loseContext();
             runFrames(2);
         },
         true},
        {"a client after this one",
         [this] {
             // Reset and configure follow each other while the context stays, so the atlas must be
             // a new one but nothing is claimed about the validity of the earlier one.
             GpuFonts::reset();
             GpuFonts::configure(folder.string(), GpuHelper::texturesOf(app));
         },
         false},
    };
    // The counter is not set back between tests, so only the difference from here on counts.
    const size_t before = bitmapFontPagesDecoded();
    std::shared_ptr<Texture> first = labelAtlas();
    ASSERT_TRUE(first && first->valid());
    // A copy, because the backend keeps just the last upload and the renewals below replace it.
    const PixelImage uploaded = gpu->backend().lastPixels;
    ASSERT_EQ(uploaded.width, 256);
    EXPECT_EQ(labelAtlas(), first) << "a second label of the font shares its atlas";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the renewal, which may empty the registry. Holding it also keeps its
        // address from being reused, so the later comparison of pointers really tells two atlases
        // apart.
        std::shared_ptr<Texture> earlier = GpuFonts::registry()->find("border15")->pages.front();
        c.renew();
        ASSERT_TRUE(app->gpuLayer() && app->gpuLayer()->contextReady());
        // Asking for a label is what registers the font again; the renewal alone is not expected
        // to upload its page.
        std::shared_ptr<Texture> again = labelAtlas();
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->valid()) << "a texture of the context now shown";
        const PixelImage& reuploaded = gpu->backend().lastPixels;
        EXPECT_EQ(reuploaded.width, uploaded.width);
        EXPECT_EQ(reuploaded.height, uploaded.height);
        EXPECT_TRUE(reuploaded.rgba == uploaded.rgba) << "the same pixels as the first upload";
        EXPECT_NE(again, earlier) << "registered again";
        if (c.newContext) {
            EXPECT_FALSE(earlier->valid()) << "the earlier context's atlas is freed, left empty";
        }
    }
    // One decode serves four atlases: the first label's and one after each of the three renewals.
    // A decode per context would give a higher count here.
    EXPECT_EQ(bitmapFontPagesDecoded() - before, 1u);
}

// Each upper bound belongs to its own band: 12.5 still gives 11, while 12.6 gives 15. NaN compares
// false with every number, so a plain chain of "size <= top" tests would drop it into the largest
// band; the table demands 6 instead.
TEST(GpuFontBands, EachSizeFallsInTheBandClosedAtItsTop) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float size;
        int font;
    } cases[] = {{0.5f, 6},
                 {7, 6},
                 {7.01f, 11},
                 {12.5f, 11},
                 {12.6f, 15},
                 {16, 15},
                 {16.5f, 20},
                 {22, 20},
                 {23, 30},
                 {32, 30},
                 {33, 40},
                 {42, 40},
                 {43, 60},
                 {500, 60},
                 // Nothing to show, or a size made of a bad ratio: the finest glyphs.
                 {0, 6},
                 {-3, 6},
                 {nan, 6},
                 {-std::numeric_limits<float>::infinity(), 6}};
    for (const Case& c : cases) EXPECT_EQ(GpuHelper::fontSizeBand(c.size), c.font) << c.size;
}

// The band is chosen from size times ratio with the fraction cut off. 13 x 2.56 is 33.28, cut to
// 33, just over 32, so font 40; 9 x 2.56 is 23.04, cut to 23, so font 30; 17 x 2.56 is 43.52, cut
// to 43, so font 60.
TEST_F(GpuFontsTest, ScaleLabelChoosesTheFontOfTheTruncatedScreenSize) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float ratio;
        float size;
        uint32_t color;
        const char* font;
    } cases[] = {
        {1, 13, 0x000000, "noborder15"},
        {1, 15, 0xFFFFFF, "border15"},
        {1, 7, 0x000000, "noborder6"},
        {1, 9, 0x000000, "noborder11"},
        {2.56f, 13, 0xFFFFFF, "border40"},
        {2.56f, 9, 0xFFFFFF, "border30"},
        {2.56f, 17, 0xFFFFFF, "border60"},
        // 12 x 1.05 is 12.6 on the screen, cut to 12 before the band is chosen.
        {1.05f, 12, 0x000000, "noborder11"},
        // Only pure black takes the plain glyphs.
        {1, 15, 0x000001, "border15"},
        // A size below one pixel on the screen, and a ratio that is no number.
        {1, 0.5f, 0x000000, "noborder6"},
        {nan, 13, 0xFFFFFF, "border6"},
        {-2, 13, 0xFFFFFF, "border6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ratio) + " " + std::to_string(c.size));
        // Set before the label is scaled, since scaleLabel takes the ratio from the client at the
        // time of the call.
        app->rescaleRatio = c.ratio;
        auto l = label(c.size, c.color);
        GpuHelper::scaleLabel(*app, *l);
        EXPECT_EQ(l->fontName(), c.font);
        EXPECT_FLOAT_EQ(l->fontSize(), c.size);  // the design size stays
        // NaN equals nothing, itself included, so the comparison would fail whatever scale the
        // label holds. The negative ratio is still compared and is passed on to the label as it
        // is.
        if (!std::isnan(c.ratio)) {
            EXPECT_FLOAT_EQ(l->scaleX(), c.ratio);
        }
        EXPECT_TRUE(GpuFonts::registry()->contains(c.font)) << "registered when chosen";
    }
}

// 13 x 2.56 is 33.28, in the band up to 42, so both black and green end at numborder40. Through
// scaleLabel black would have led to a noborder font.
TEST_F(GpuFontsTest, NumbersTakeTheNumbersFontWhateverTheColour) {
    app->rescaleRatio = 2.56f;
    for (uint32_t color : {0x000000u, 0x00EA00u}) {
        auto l = label(13, color);
        GpuHelper::scaleLabelNum(*app, *l);
        EXPECT_EQ(l->fontName(), "numborder40");
        EXPECT_FLOAT_EQ(l->scaleY(), 2.56f);
    }
}

TEST_F(GpuFontsTest, FontsRegisterOncePerContextAndAgainAfterAReset) {
    EXPECT_EQ(GpuHelper::getBorderFont(15), "border15");
    const Texture* first = atlasOf("border15");
    ASSERT_TRUE(first);
    EXPECT_EQ(GpuFonts::initializedFonts().at("border15"), "1");
    EXPECT_EQ(GpuFonts::registry()->size(), 1u) << "only the font asked for";

    GpuHelper::getBorderFont(15);
    EXPECT_EQ(atlasOf("border15"), first) << "a second ask registers nothing";

    GpuFonts::resetFonts();
    // The list of names is empty at once, but a new atlas appears only when a font is next asked
    // for.
    EXPECT_TRUE(GpuFonts::initializedFonts().empty());
    GpuHelper::getBorderFont(15);
    const Texture* second = atlasOf("border15");
    EXPECT_NE(second, first) << "registered again with a new texture";
    // A further ask after the reset must again change nothing: one reset allows one new
    // registration, not one for each ask.
    GpuHelper::getBorderFont(15);
    EXPECT_EQ(atlasOf("border15"), second);
}

TEST_F(GpuFontsTest, AnUnknownNameIsRememberedButRegistersNothing) {
    // The names fail in different ways: a known prefix with a size that is no band, a band size
    // with an unknown prefix, a name shorter than any prefix, and no name at all.
    for (const char* name : {"noborder12", "bold15", "nu", ""}) {
        GpuFonts::initializeFont(name);
        // The name is listed although no font came of it. A missing context is treated
        // differently: there the name stays off the list so that a later ask can succeed.
        EXPECT_EQ(GpuFonts::initializedFonts().count(name), 1u) << name;
    }
    EXPECT_EQ(GpuFonts::registry()->size(), 0u);
}

TEST_F(GpuFontsTest, WithoutAContextAFontWaitsForTheFirstThatAsks) {
    // A source that returns null stands for a client without a context; configuring again below
    // puts the real one in its place.
    GpuFonts::configure(VH_FONT_DIR, [] { return nullptr; });
    GpuHelper::getNoBorderFont(15);
    EXPECT_FALSE(GpuFonts::registry()->contains("noborder15"));
    // Were the name listed now, the ask after the context arrives would count as done and the font
    // would never be registered.
    EXPECT_EQ(GpuFonts::initializedFonts().count("noborder15"), 0u);
    GpuFonts::configure(VH_FONT_DIR, GpuHelper::texturesOf(app));
    GpuHelper::getNoBorderFont(15);
    EXPECT_TRUE(GpuFonts::registry()->contains("noborder15"));
}

TEST_F(GpuFontsTest, ObjectsGrowByTheStageWidthAndKeepTheirAspect) {
    // A stage 1000 wide gives a factor of 2 here: 35 x 20 becomes 70 x 40.
    app->stageW = 1000;
    auto image = std::make_shared<GpuQuad>(35, 20);
    GpuHelper::scaleObject(app.get(), image.get());
    EXPECT_FLOAT_EQ(image->width(), 70);
    EXPECT_FLOAT_EQ(image->height(), 40);
    // The factor applies to the current width, 70 to 140, not to the original one, so a caller
    // must scale an object once only.
    GpuHelper::scaleButton(app.get(), image.get());
    EXPECT_FLOAT_EQ(image->width(), 140) << "each call scales again";
    // With either argument null the call does nothing; the width below is still 140.
    GpuHelper::scaleObject(app.get(), nullptr);
    GpuHelper::scaleObject(nullptr, image.get());
    EXPECT_FLOAT_EQ(image->width(), 140);
    // Keeping the aspect means dividing by the width, so a quad of width 0 has to be left as it
    // is, height included.
    auto flat = std::make_shared<GpuQuad>(0, 20);
    GpuHelper::scaleObject(app.get(), flat.get());
    EXPECT_FLOAT_EQ(flat->height(), 20) << "no width, no aspect to keep";
}

TEST_F(GpuFontsTest, ATextNeedsMoreHeightWhenNarrowerOrLonger) {
    const std::string text = "The duel begins when both players have chosen their decks";
    const float wide = TextUtils::calculateTextFieldH(app.get(), 230, text, 14);
    const float narrow = TextUtils::calculateTextFieldH(app.get(), 120, text, 14);
    const float longer =
        TextUtils::calculateTextFieldH(app.get(), 230, text + " and the first turn is drawn", 14);
    EXPECT_GT(wide, 0);
    // Text breaks into whole lines, so a somewhat narrower field or longer text may still need the
    // same number of lines; hence "at least". Width 40 is narrow enough to demand a strictly
    // greater height.
    EXPECT_GE(narrow, wide);
    EXPECT_GE(longer, wide);
    EXPECT_GT(TextUtils::calculateTextFieldH(app.get(), 40, text, 14), wide);
}

}  // namespace
}  // namespace vh::test

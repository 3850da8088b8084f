// Pixels on a real GL context: bitmap-font text on the GPU layer, and the
// classic layer above it with TrueType text under the shared drop shadow and
// an input field being typed into.
#include <gtest/gtest.h>

#include "platform/classic/ClassicLayer.h"
#include "platform/classic/ClassicPresenter.h"
#include "platform/classic/InputField.h"
#include "platform/classic/Sprite.h"
#include "platform/classic/TextInputService.h"
#include "platform/classic/TrueTypeFonts.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/GpuQuad.h"
#include "platform/gputext/BitmapFontLoader.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

constexpr int W = 240, H = 120;

// How many pixels of a block satisfy a test.
template <class F>
int countPixels(const test::GlTestContext& gl, Rect r, F test) {
    const auto px = gl.pixels(static_cast<int>(r.x), static_cast<int>(r.y),
                              static_cast<int>(r.width), static_cast<int>(r.height));
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += test(px[i], px[i + 1], px[i + 2]) ? 1 : 0;
    return n;
}

TEST(ClassicGl, BitmapTextShadowedTrueTypeTextAndAnInputField) {
    test::GlTestContext gl{W, H};
    ASSERT_TRUE(gl.ok()) << SDL_GetError();
    auto device = std::make_shared<GlDevice>();
    GpuLayer gpu(device, Rect{0, 0, W, H}, [] { return std::make_shared<Container>(); });
    gpu.start();
    gpu.poll();
    ASSERT_TRUE(gpu.contextReady());
    GlRenderer renderer(W, H);
    ASSERT_TRUE(renderer.ok());
    auto& root = static_cast<Container&>(*gpu.root());

    // GPU layer: a blue ground, "88" in the outlined numeric font tinted red.
    root.addChild(std::make_shared<GpuQuad>(W, H, 0x0000FF));
    auto fonts = std::make_shared<FontRegistry>();
    ASSERT_TRUE(
        loadBitmapFont(*fonts, gpu.textures(), std::string(VH_FONT_DIR) + "/numborder40.fnt"));
    auto label =
        std::make_shared<BitmapTextField>(fonts, 100, 50, "88", "numborder40", 40, 0xFF0000);
    root.addChild(label);

    // Classic layer: white text with the dark halo, and an input field on a
    // white backing with typed text and its caret.
    auto ttf = std::make_shared<TrueTypeFonts>();
    ttf->registerFace("Alger", TrueTypeFonts::filesIn(VH_FONT_DIR));
    TextFormat fmt;
    fmt.font = "Alger";
    fmt.size = 18;
    fmt.bold = true;
    ClassicLayer classic(W, H);
    auto title = std::make_shared<TextField>(ttf);
    title->setDefaultTextFormat(fmt);
    title->setTextColor(0xFFFFFF);
    title->setBoxSize(110, 30);
    title->setPosition(120, 5);
    title->setText("HELLO");
    DropShadowFilter halo;
    halo.distance = 0;
    halo.angle = 0;
    halo.blurX = halo.blurY = 2.5f;
    halo.strength = 4;
    title->setDropShadow(halo);
    classic.stage()->addChild(title);

    auto backing = std::make_shared<Sprite>();
    backing->fillRect({0, 0, 200, 30}, 0xFFFFFF);
    backing->setPosition(20, 70);
    classic.stage()->addChild(backing);
    auto field = std::make_shared<InputField>(ttf);
    fmt.bold = false;
    field->setDefaultTextFormat(fmt);
    field->setBoxSize(200, 30);
    field->setPosition(20, 70);
    classic.stage()->addChild(field);
    FocusManager focus(classic.stage(), std::make_shared<HeadlessTextInput>(),
                       std::make_shared<HeadlessClipboard>());
    focus.setFocus(field);
    focus.textTyped("Hola, se\xC3\xB1or");

    ClassicPresenter presenter(device);
    renderer.renderFrame(&gpu, presenter.present(classic));

    auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
    auto black = [](int r, int g, int b) { return r < 40 && g < 40 && b < 40; };
    auto white = [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; };
    auto blue = [](int r, int g, int b) { return r < 30 && g < 30 && b > 220; };

    const Rect labelBox{0, 0, 100, 50};
    EXPECT_GT(countPixels(gl, labelBox, red), 60) << "tinted glyphs";
    EXPECT_GT(countPixels(gl, labelBox, black), 30) << "their outline";
    EXPECT_GT(countPixels(gl, labelBox, blue), 1500) << "ground between the glyphs";

    const Rect titleBox{120, 5, 110, 30};
    EXPECT_GT(countPixels(gl, titleBox, white), 40) << "TrueType glyphs";
    EXPECT_GT(countPixels(gl, titleBox, black), 40) << "the shadow's halo";

    const Rect fieldBox{20, 70, 200, 30};
    const int ink = countPixels(gl, fieldBox, black);
    EXPECT_GT(ink, 60) << "typed text";
    EXPECT_GT(countPixels(gl, fieldBox, white), 3000) << "the backing";
    // Unfocused, only the caret goes: a little less ink.
    focus.setFocus(nullptr);
    renderer.renderFrame(&gpu, presenter.present(classic));
    const int inkWithoutCaret = countPixels(gl, fieldBox, black);
    EXPECT_LT(inkWithoutCaret, ink);
    EXPECT_GT(inkWithoutCaret, ink - 40);
}

// The classic layer alone on a GL context, drawn by the renderer.
struct ClassicScene : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(gl.ok()) << SDL_GetError(); }
    test::GlTestContext gl{W, H};
    std::shared_ptr<GlDevice> device = std::make_shared<GlDevice>();
    GlRenderer renderer{W, H};
    ClassicLayer classic{W, H};
};

// The classic texture is kept and written where the frame changed: what the
// window shows then is what a texture made from the whole frame shows.
TEST_F(ClassicScene, ATextureWrittenWhereTheFrameChangedShowsTheWholeFrame) {
    auto ground = std::make_shared<Sprite>();
    ground->fillRect({0, 0, W, H}, 0x406080, 0.5f);
    ground->fillRoundRect({30, 30, 120, 60}, 20, 20, 0xF0E0A0, 0.8f);
    classic.stage()->addChild(ground);
    auto spinner = std::make_shared<Sprite>();
    spinner->fillRect({-6, -6, 12, 12}, 0xFF2020, 0.7f);
    spinner->setPosition(60, 60);
    classic.stage()->addChild(spinner);
    ClassicPresenter presenter(device);
    renderer.renderFrame(nullptr, presenter.present(classic));
    const int uploads = device->glBackend().pixelUploads();

    for (int step = 1; step <= 3; ++step) {
        spinner->setRotation(step * 25.f);
        spinner->setX(60.f + step * 7);
        renderer.renderFrame(nullptr, presenter.present(classic));
        const std::vector<uint8_t> partly = gl.pixels(0, 0, W, H);

        ClassicPresenter fresh(device);
        renderer.renderFrame(nullptr, fresh.present(classic));
        EXPECT_TRUE(renderer.drewLastFrame()) << "a new texture is a new picture";
        EXPECT_TRUE(gl.pixels(0, 0, W, H) == partly) << "step " << step;
    }
    EXPECT_EQ(device->glBackend().pixelUploads(), uploads + 3) << "only the fresh presenters";
    EXPECT_GE(device->glBackend().pixelUpdates(), 3);
}

// A classic frame with nothing in it costs the renderer nothing and keeps
// no texture nor pixels, and what changed while it was empty is all there once it
// shows something again.
TEST_F(ClassicScene, AnEmptyFrameDrawsNothingAndTheNextShownFrameIsWhole) {
    auto box = std::make_shared<Sprite>();
    box->fillRect({0, 0, 50, 40}, 0xF0E0A0, 0.9f);
    box->setPosition(20, 20);
    classic.stage()->addChild(box);
    ClassicPresenter presenter(device);
    renderer.renderFrame(nullptr, presenter.present(classic));
    EXPECT_EQ(renderer.quadsDrawn(), 1);

    box->setVisible(false);
    Stage* shownStage = presenter.present(classic);
    renderer.renderFrame(nullptr, shownStage);
    EXPECT_EQ(renderer.quadsDrawn(), 0);
    ASSERT_EQ(shownStage->numChildren(), 1);
    auto image = std::dynamic_pointer_cast<GpuImage>(shownStage->childAt(0));
    ASSERT_TRUE(image && image->texture());
    EXPECT_FALSE(image->texture()->valid()) << "the empty frame's texture is let go";
    EXPECT_TRUE(classic.frame().empty()) << "and so are the frame's pixels";
    EXPECT_EQ(countPixels(gl, {0, 0, W, H}, [](int r, int g, int b) { return r + g + b > 0; }), 0);

    // Moved while nothing was shown, then shown: the texture holds no trace
    // of where it was.
    box->setPosition(140, 60);
    renderer.renderFrame(nullptr, presenter.present(classic));
    box->setVisible(true);
    renderer.renderFrame(nullptr, presenter.present(classic));
    const std::vector<uint8_t> shown = gl.pixels(0, 0, W, H);
    ClassicPresenter fresh(device);
    renderer.renderFrame(nullptr, fresh.present(classic));
    EXPECT_TRUE(gl.pixels(0, 0, W, H) == shown);
    EXPECT_EQ(countPixels(gl, {20, 20, 50, 40}, [](int r, int g, int b) { return r + g + b > 0; }),
              0);
}

}  // namespace
}  // namespace vh

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/gpu/EtcDecoder.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/GpuQuad.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/runtime/Random.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

using Rgb = std::array<int, 3>;

PixelImage solid(int w, int h, Rgb c) {
    PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        for (int k = 0; k < 3; ++k) img.rgba[i + k] = static_cast<uint8_t>(c[k]);
    }
    return img;
}

// One ETC1 block of one colour: individual mode, both halves alike, table 0,
// every pixel index 0 (colour + 2).
CompressedImage etc1Solid(int r4, int g4, int b4, int w = 4, int h = 4) {
    CompressedImage img{TextureFormat::Etc1Rgb8, w, h, {}};
    for (uint64_t n = 0; n < etcLevelSize(w, h) / 8; ++n) {
        img.data.push_back(static_cast<uint8_t>(r4 << 4 | r4));
        img.data.push_back(static_cast<uint8_t>(g4 << 4 | g4));
        img.data.push_back(static_cast<uint8_t>(b4 << 4 | b4));
        img.data.resize(img.data.size() + 5, 0);
    }
    return img;
}

void expectNear(std::array<uint8_t, 4> got, Rgb want, const char* what, int tolerance = 3) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got[i], want[i], tolerance) << what << " channel " << i;
    }
}

// A 64 x 48 window; the GPU layer's viewport is x 8..56, leaving two black margins.
struct GlScene : ::testing::Test {
    test::GlTestContext gl{64, 48};
    std::shared_ptr<GlDevice> device;
    std::unique_ptr<GpuLayer> layer;
    std::unique_ptr<GlRenderer> renderer;
    std::shared_ptr<Stage> classic = std::make_shared<Stage>(64, 48);

    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << SDL_GetError();
        device = std::make_shared<GlDevice>();
        layer = std::make_unique<GpuLayer>(device, Rect{8, 0, 48, 48},
                                           [] { return std::make_shared<Container>(); });
        layer->start();
        layer->poll();
        ASSERT_TRUE(layer->contextReady());
        renderer = std::make_unique<GlRenderer>(64, 48);
        ASSERT_TRUE(renderer->ok());
    }
    Container& root() { return static_cast<Container&>(*layer->root()); }
    template <class T>
    std::shared_ptr<T> place(std::shared_ptr<T> obj, float x, float y) {
        obj->setPosition(x, y);
        root().addChild(obj);
        return obj;
    }
    void draw() { renderer->renderFrame(layer.get(), classic.get()); }
};

TEST_F(GlScene, DrawsQuadsImagesGreyedAndCompressedTexturesInsideTheViewport) {
    place(std::make_shared<GpuQuad>(10, 10, 0xFF0000), 0, 0);
    // A 2x2 texture stretched over 10x10 without smoothing: sharp halves.
    PixelImage checker = solid(2, 2, {0, 0, 255});
    for (int k = 4; k < 8; ++k) checker.rgba[k] = 255;  // the top-right texel white
    auto image = place(std::make_shared<GpuImage>(layer->textures().fromPixels(checker)), 12, 0);
    image->setWidth(10);
    image->setHeight(10);
    image->setSmoothing(false);
    // The greying cards get: saturation -1, brightness -0.1, on pure green.
    auto greyed = place(
        std::make_shared<GpuImage>(layer->textures().fromPixels(solid(8, 8, {0, 255, 0}))), 24, 0);
    greyed->setColorMatrix(ColorMatrix().adjustSaturation(-1).adjustBrightness(-0.1f));
    // A compressed texture, straight to the GPU.
    auto packed = place(
        std::make_shared<GpuImage>(layer->textures().fromCompressed(etc1Solid(3, 8, 12))), 36, 0);
    packed->setWidth(8);
    packed->setHeight(8);
    // Alpha tweened past 1 draws opaque; additive blending adds.
    auto over = place(std::make_shared<GpuQuad>(10, 10, 0x0000FF), 0, 20);
    over->setAlpha(3);
    auto add = place(std::make_shared<GpuQuad>(10, 10, 0x00FF00), 0, 20);
    add->setBlendMode(BlendMode::Add);
    auto half = place(std::make_shared<GpuQuad>(10, 10, 0xFFFFFF), 12, 20);
    half->setAlpha(0.5f);
    // Beyond the viewport: cut off, the margin stays black.
    place(std::make_shared<GpuQuad>(10, 10, 0xFFFFFF), -8, 36);
    // The classic layer is drawn on top, over the whole window.
    auto note = std::make_shared<GpuQuad>(4, 4, 0xFFFF00);
    note->setPosition(60, 44);
    classic->addChild(note);
    draw();

    expectNear(gl.pixel(8 + 5, 5), {255, 0, 0}, "quad");
    expectNear(gl.pixel(8 + 14, 2), {0, 0, 255}, "image, left texel");
    expectNear(gl.pixel(8 + 19, 2), {255, 255, 255}, "image, right texel");
    int grey = static_cast<int>(0.587 * 255 - 0.1 * 255);
    expectNear(gl.pixel(8 + 28, 4), {grey, grey, grey}, "greyed");
    expectNear(gl.pixel(8 + 40, 4), {0x33 + 2, 0x88 + 2, 0xCC + 2}, "compressed");
    expectNear(gl.pixel(8 + 5, 25), {0, 255, 255}, "alpha 3 then additive");
    expectNear(gl.pixel(8 + 16, 25), {128, 128, 128}, "half alpha over black", 2);
    expectNear(gl.pixel(2, 40), {0, 0, 0}, "left margin");
    expectNear(gl.pixel(8 + 1, 40), {255, 255, 255}, "inside the viewport");
    expectNear(gl.pixel(61, 45), {255, 255, 0}, "classic layer in the margin");
    expectNear(gl.pixel(60, 10), {0, 0, 0}, "right margin");
    EXPECT_EQ(device->glBackend().compressedUploads(), 1);
}

// A container that limits its children to a rectangle of its own space.
class Clipped : public Container {
  public:
    explicit Clipped(Rect r) : clip_(r) {}

  protected:
    void draw(Painter& p, const RenderState& s) override {
        p.pushClip(s.matrix.mapRect(clip_));
        Container::draw(p, s);
        p.popClip();
    }

  private:
    Rect clip_;
};

TEST_F(GlScene, ClipsLimitDrawingInStageCoordinatesAndNest) {
    auto outer = place(std::make_shared<Clipped>(Rect{0, 0, 20, 20}), 10, 10);
    outer->addChild(std::make_shared<GpuQuad>(40, 40, 0xFF0000));
    auto inner = std::make_shared<Clipped>(Rect{15, 15, 20, 20});
    inner->addChild(std::make_shared<GpuQuad>(40, 40, 0x00FF00));
    outer->addChild(inner);
    place(std::make_shared<GpuQuad>(4, 4, 0x0000FF), 40, 40);  // after the clips: drawn
    draw();
    expectNear(gl.pixel(8 + 12, 12), {255, 0, 0}, "inside the outer clip");
    expectNear(gl.pixel(8 + 32, 12), {0, 0, 0}, "right of the outer clip");
    expectNear(gl.pixel(8 + 12, 32), {0, 0, 0}, "below the outer clip");
    expectNear(gl.pixel(8 + 27, 27), {0, 255, 0}, "inside both");
    expectNear(gl.pixel(8 + 33, 27), {0, 0, 0}, "inside the inner clip only");
    expectNear(gl.pixel(8 + 42, 42), {0, 0, 255}, "after popping");
}

TEST_F(GlScene, FreedTexturesAndAStoppedLayerDrawNothing) {
    auto tex = layer->textures().fromPixels(solid(4, 4, {255, 255, 255}));
    place(std::make_shared<GpuImage>(tex), 0, 0);
    draw();
    expectNear(gl.pixel(8 + 1, 1), {255, 255, 255}, "shown");
    tex->dispose();
    draw();
    expectNear(gl.pixel(8 + 1, 1), {0, 0, 0}, "freed");

    place(std::make_shared<GpuQuad>(4, 4, 0xFFFFFF), 10, 0);
    layer->stop();
    draw();
    expectNear(gl.pixel(8 + 11, 1), {0, 0, 0}, "stopped");
}

TEST_F(GlScene, AfterALostContextOnlyNewTexturesDraw) {
    auto old = layer->textures().fromPixels(solid(4, 4, {255, 0, 0}));
    place(std::make_shared<GpuImage>(old), 0, 0);
    int created = 0;
    layer->addListener(EventType::ContextCreated, [&](Event&) { ++created; });
    device->contextLost();
    device->contextRestored();
    layer->poll();
    EXPECT_FALSE(old->valid());
    layer->poll();
    EXPECT_EQ(created, 1);
    renderer = std::make_unique<GlRenderer>(64, 48);  // its GL objects went with the old context
    place(std::make_shared<GpuImage>(layer->textures().fromPixels(solid(4, 4, {0, 255, 0}))), 10,
          0);
    draw();
    expectNear(gl.pixel(8 + 1, 1), {0, 0, 0}, "old texture");
    expectNear(gl.pixel(8 + 11, 1), {0, 255, 0}, "new texture");
}

TEST_F(GlScene, CompressedDataIsUploadedUndecodedWhereTheGlTakesIt) {
    for (TextureFormat f : {TextureFormat::Etc1Rgb8, TextureFormat::Etc2Rgb8}) {
        CompressedImage img = etc1Solid(15, 0, 0);
        img.format = f;
        EXPECT_TRUE(layer->textures().fromCompressed(img)->valid());
    }
    EXPECT_EQ(device->glBackend().compressedUploads(), 2);
    EXPECT_EQ(device->glBackend().pixelUploads(), 0);

    // A GL that took neither: decoded here, and the picture is the same.
    device->glBackend().refuse(TextureFormat::Etc1Rgb8);
    device->glBackend().refuse(TextureFormat::Etc2Rgb8);
    auto decoded = place(
        std::make_shared<GpuImage>(layer->textures().fromCompressed(etc1Solid(3, 8, 12))), 0, 0);
    EXPECT_EQ(device->glBackend().pixelUploads(), 1);
    draw();
    expectNear(gl.pixel(8 + 2, 2), {0x33 + 2, 0x88 + 2, 0xCC + 2}, "decoded");
}

TEST_F(GlScene, OurEtc2DecodingMatchesTheGpu) {
    // Random blocks hit every mode: individual, differential and, where the
    // second colour overflows, the T, H and planar modes.
    constexpr int kW = 64, kH = 32;
    CompressedImage img{TextureFormat::Etc2Rgb8, kW, kH, {}};
    SeededRandom rnd(7);
    for (uint64_t i = 0; i < etcLevelSize(kW, kH); ++i) {
        img.data.push_back(static_cast<uint8_t>(rnd.next() * 256));
    }
    auto reference = EtcDecoder::decode(img);
    ASSERT_TRUE(reference);
    auto gpuImage = std::make_shared<GpuImage>(layer->textures().fromCompressed(img));
    gpuImage->setSmoothing(false);
    layer->stop();  // drawn on the classic layer, at one texel a pixel
    classic->addChild(gpuImage);
    draw();
    std::vector<uint8_t> shown = gl.pixels(0, 0, kW, kH);
    int worst = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i % 4 == 3) continue;
        worst = std::max(worst, std::abs(shown[i] - reference->rgba[i]));
    }
    EXPECT_LE(worst, 1);
}

// The driver is never handed a frame while it still works on two: such a
// frame is skipped, and what changed in it is drawn by the next frame the
// driver can take, so nothing is lost. The driver's work is seen to end
// without anyone waiting for it, so frames are taken again. (Whether a frame
// is skipped depends on the driver's speed; the overdraw makes it likely.)
TEST_F(GlScene, FramesBeyondTwoUnfinishedAreSkippedAndTheirChangesDrawnLater) {
    for (int i = 0; i < 300; ++i) place(std::make_shared<GpuQuad>(48, 48, 0x000000), 0, 0);
    auto marker = place(std::make_shared<GpuQuad>(4, 4, 0x00FF00), 0, 0);
    const int frames = 60;
    int drawn = 0;
    for (int i = 0; i < frames; ++i) {
        marker->setX(static_cast<float>(i % 40));
        draw();
        drawn += renderer->drewLastFrame();
    }
    EXPECT_EQ(drawn + renderer->framesSkipped(), frames);
    bool drewAgain = false;
    for (int i = 0; i < 5000 && !drewAgain; ++i) {
        renderer->invalidate();
        draw();
        drewAgain = renderer->drewLastFrame();
        if (!drewAgain) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(drewAgain) << "the frames in flight were never seen to finish";
    // The last position, whether its own frame was drawn or skipped.
    expectNear(gl.pixel(8 + (frames - 1) % 40 + 1, 1), {0, 255, 0}, "marker");
    expectNear(gl.pixel(8 + 10, 1), {0, 0, 0}, "background");
    glFinish();
    EXPECT_TRUE(renderer->readyForFrame());
}

// What a frame shows when the renderer is allowed to leave it standing: a
// magenta screen after the first frame stays magenta unless the next frame
// has something new to show.
TEST_F(GlScene, AFrameIsDrawnOnlyWhenWhatItShowsChanged) {
    auto quad = place(std::make_shared<GpuQuad>(6, 6, 0xFF0000), 0, 0);
    // Its own texture: pictures on a shared page are not updated in place.
    auto tex = layer->textures().fromPixels(solid(4, 4, {0, 0, 255}), false);
    auto image = place(std::make_shared<GpuImage>(tex), 20, 0);
    std::vector<uint8_t> greenPixels(4 * 4 * 4, 0);
    for (size_t i = 0; i < greenPixels.size(); i += 4)
        greenPixels[i + 1] = greenPixels[i + 3] = 255;
    struct Case {
        const char* what;
        std::function<void()> change;
        int x, y;
        Rgb shows;
    };
    const Case cases[] = {
        {"moved", [&] { quad->setX(30); }, 8 + 32, 2, {255, 0, 0}},
        {"alpha", [&] { quad->setAlpha(0.5f); }, 8 + 32, 2, {128, 0, 0}},
        {"hidden", [&] { quad->setVisible(false); }, 8 + 32, 2, {0, 0, 0}},
        {"pixels replaced in place",
         [&] {
             layer->textures().update(*tex, {0, 0, 4, 4, greenPixels.data(), 4});
         },
         8 + 21,
         1,
         {0, 255, 0}},
        {"a texture arrived",
         [&] {
             image->setTexture(layer->textures().fromPixels(solid(4, 4, {255, 255, 255})));
         },
         8 + 21,
         1,
         {255, 255, 255}},
        {"the window asked", [&] { renderer->invalidate(); }, 8 + 21, 1, {255, 255, 255}},
    };
    draw();
    EXPECT_TRUE(renderer->drewLastFrame());
    for (const Case& c : cases) {
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        draw();
        EXPECT_FALSE(renderer->drewLastFrame()) << c.what;
        expectNear(gl.pixel(4, 40), {255, 0, 255}, c.what);
        c.change();
        draw();
        EXPECT_TRUE(renderer->drewLastFrame()) << c.what;
        expectNear(gl.pixel(c.x, c.y), c.shows, c.what, 2);
    }
}

// Sprites of three textures interleaved, some off the stage, outside a clip
// or faded out, with a colour matrix and additive blending between them. Culling
// changes the number of quads drawn, never the picture; pictures sharing a
// page are drawn together and look as they do on textures of their own.
TEST_F(GlScene, CulledAndPagedSpritesDrawWhatEverySpriteDrawnAloneDraws) {
    auto scene = [&](bool paged) {
        device->glBackend().setPageSide(paged ? 2048 : 0);
        root().removeChildren(true);
        std::shared_ptr<Texture> textures[3];
        for (int t = 0; t < 3; ++t) {
            PixelImage img = solid(4, 4, {60 * t, 255 - 60 * t, 90});
            // Half transparent texels: blending order and premultiplied alpha show.
            for (size_t i = 3; i < img.rgba.size(); i += 8) img.rgba[i] = 128;
            textures[t] = layer->textures().fromPixels(img);
            EXPECT_EQ(textures[t]->shared(), paged);
        }
        auto clip = place(std::make_shared<Clipped>(Rect{0, 0, 20, 20}), 4, 4);
        SeededRandom rnd(11);
        for (int i = 0; i < 300; ++i) {
            auto img = std::make_shared<GpuImage>(textures[i % 3]);
            img->setPosition(static_cast<float>(rnd.next() * 100 - 30),
                             static_cast<float>(rnd.next() * 90 - 20));
            img->setScale(1 + static_cast<float>(rnd.next() * 2));
            img->setSmoothing(i % 5 != 0);
            if (i % 7 == 0) img->setColorMatrix(ColorMatrix().adjustSaturation(-1));
            if (i % 11 == 0) img->setBlendMode(BlendMode::Add);
            // Faded out, in both blend modes, some greyed: nothing to see.
            if (i % 13 == 0) img->setAlpha(i % 2 ? 0.001f : 0);
            if (i % 4 == 0) {
                clip->addChild(img);
            } else {
                root().addChild(img);
            }
        }
    };
    scene(false);
    renderer->setCulling(false);
    draw();
    const int callsAlone = renderer->drawCalls();
    const std::vector<uint8_t> alone = gl.pixels(0, 0, 64, 48);

    scene(true);
    draw();
    const std::vector<uint8_t> paged = gl.pixels(0, 0, 64, 48);
    // Filtering, matrix and blend changes still end batches; textures no longer do.
    EXPECT_LT(renderer->drawCalls() * 4, callsAlone * 3);
    int worst = 0;
    for (size_t i = 0; i < alone.size(); ++i)
        worst = std::max(worst, std::abs(alone[i] - paged[i]));
    EXPECT_LE(worst, 1) << "placed on a page, texture coordinates round a little differently";

    renderer->setCulling(true);
    draw();
    EXPECT_GT(renderer->quadsCulled(), 0);
    EXPECT_TRUE(gl.pixels(0, 0, 64, 48) == paged) << "culling changed the picture";
}

// A quad of another texture than the last batch's joins the latest batch of
// its own when it meets no quad of the batches between, so a row of cards
// whose icons and numbers alternate is two draw calls; whatever overlaps
// keeps the painter's order, pixel for pixel, as the picture painted here
// quad by quad shows (opaque colours, whole pixels). The last two pictures
// share a page: one batch, in which order shows too.
TEST_F(GlScene, QuadsJoinEarlierBatchesOnlyWhereThePaintersOrderIsKept) {
    const Rgb colours[] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 0}, {0, 255, 255}};
    std::shared_ptr<Texture> textures[5];
    for (int t = 0; t < 5; ++t)
        textures[t] = layer->textures().fromPixels(solid(2, 2, colours[t]), t >= 3);
    ASSERT_EQ(textures[3]->backendId(), textures[4]->backendId());
    struct Sprite {
        int texture, x, y, w, h;
        // Drawn inside a clip that keeps its left half.
        bool clipped = false;
    };
    std::vector<Sprite> cards;
    for (int c = 0; c < 5; ++c) {
        // Two icons, each with its number over a corner of it.
        for (int row : {0, 12}) {
            cards.push_back({0, c * 9, row, 6, 6});
            cards.push_back({1, c * 9 + 3, row + 3, 5, 5});
        }
    }
    std::vector<Sprite> scattered;
    SeededRandom rnd(3);
    for (int i = 0; i < 80; ++i) {
        scattered.push_back({static_cast<int>(rnd.next() * 5), static_cast<int>(rnd.next() * 44),
                             static_cast<int>(rnd.next() * 44),
                             1 + static_cast<int>(rnd.next() * 6),
                             1 + static_cast<int>(rnd.next() * 6), i % 10 == 0});
    }
    struct Case {
        const char* what;
        std::vector<Sprite> sprites;
        // 0: as many as the texture changes at most.
        int drawCalls;
    };
    const Case cases[] = {
        {"apart, alternating",
         {{0, 0, 0, 4, 4}, {1, 6, 0, 4, 4}, {0, 12, 0, 4, 4}, {1, 18, 0, 4, 4}},
         2},
        {"edges touching", {{0, 0, 0, 4, 4}, {1, 4, 0, 4, 4}, {0, 8, 0, 4, 4}, {1, 8, 4, 4, 4}}, 2},
        {"each over the one before", {{0, 0, 0, 6, 6}, {1, 3, 3, 6, 6}, {0, 6, 6, 6, 6}}, 3},
        {"over a quad of a later batch",
         {{0, 0, 0, 4, 4}, {1, 10, 0, 4, 4}, {2, 30, 0, 4, 4}, {0, 12, 2, 4, 4}},
         4},
        {"under nothing of a later batch, over its own",
         {{0, 0, 0, 4, 4}, {1, 10, 0, 4, 4}, {0, 2, 2, 4, 4}},
         2},
        {"overlapping in one batch between others",
         {{3, 0, 0, 6, 6}, {0, 10, 0, 4, 4}, {4, 3, 3, 6, 6}, {1, 20, 0, 4, 4}, {3, 5, 5, 4, 4}},
         3},
        {"clipped, beside a batch of its texture unclipped",
         {{0, 0, 0, 4, 4}, {0, 10, 0, 4, 4, true}},
         2},
        {"a row of cards", cards, 2},
        {"scattered", scattered, 0},
    };
    for (const Case& c : cases) {
        root().removeChildren(true);
        std::vector<Rgb> painted(48 * 48, Rgb{0, 0, 0});
        int changes = 0;
        for (size_t i = 0; i < c.sprites.size(); ++i) {
            const Sprite& s = c.sprites[i];
            changes +=
                i == 0 || s.clipped || c.sprites[i - 1].clipped ||
                textures[s.texture]->backendId() != textures[c.sprites[i - 1].texture]->backendId();
            auto img = std::make_shared<GpuImage>(textures[s.texture]);
            img->setPosition(static_cast<float>(s.x), static_cast<float>(s.y));
            img->setWidth(static_cast<float>(s.w));
            img->setHeight(static_cast<float>(s.h));
            img->setSmoothing(false);
            const int shownW = s.clipped ? s.w / 2 : s.w;
            if (s.clipped) {
                auto clip = place(std::make_shared<Clipped>(
                                      Rect{static_cast<float>(s.x), static_cast<float>(s.y),
                                           static_cast<float>(shownW), static_cast<float>(s.h)}),
                                  0, 0);
                clip->addChild(img);
            } else {
                root().addChild(img);
            }
            for (int y = s.y; y < std::min(s.y + s.h, 48); ++y) {
                for (int x = s.x; x < std::min(s.x + shownW, 48); ++x)
                    painted[y * 48 + x] = colours[s.texture];
            }
        }
        draw();
        if (c.drawCalls > 0) {
            EXPECT_EQ(renderer->drawCalls(), c.drawCalls) << c.what;
        } else {
            EXPECT_LT(renderer->drawCalls(), changes) << c.what;
        }
        const std::vector<uint8_t> shown = gl.pixels(8, 0, 48, 48);
        int wrong = 0;
        for (int i = 0; i < 48 * 48; ++i) {
            for (int k = 0; k < 3; ++k) wrong += shown[i * 4 + k] != painted[i][k];
        }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

// Textures are premultiplied when uploaded and blended as such: a half
// transparent texel over white gives what straight blending gives.
TEST_F(GlScene, HalfTransparentTexelsBlendAsStraightColoursWould) {
    place(std::make_shared<GpuQuad>(10, 10, 0xFFFFFF), 0, 0);
    PixelImage img = solid(10, 10, {255, 0, 0});
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 128;
    place(std::make_shared<GpuImage>(layer->textures().fromPixels(img)), 0, 0);
    auto greyed = place(std::make_shared<GpuImage>(layer->textures().fromPixels(img)), 20, 0);
    greyed->setColorMatrix(ColorMatrix().adjustSaturation(-1));
    draw();
    expectNear(gl.pixel(8 + 5, 5), {255, 127, 127}, "over white", 2);
    const int grey = static_cast<int>(0.299 * 255 * 128 / 255);
    expectNear(gl.pixel(8 + 25, 5), {grey, grey, grey}, "greyed over black", 2);
}

// A texture knows it is wholly opaque from the pixels it was made and
// updated with, on a page or alone; one clear texel is enough to lose it.
TEST_F(GlScene, TexturesKnowWhetherEveryTexelIsOpaque) {
    PixelImage oneClear = solid(4, 4, {10, 20, 30});
    oneClear.rgba[4 * 5 + 3] = 0;
    PixelImage premultiplied = solid(4, 4, {10, 20, 30});
    premultiplied.premultiplied = true;
    TexturePool& pool = layer->textures();
    const struct {
        const char* label;
        std::shared_ptr<Texture> texture;
        bool opaque;
    } cases[] = {
        {"opaque on a page", pool.fromPixels(solid(4, 4, {1, 2, 3})), true},
        {"opaque alone", pool.fromPixels(solid(4, 4, {1, 2, 3}), false), true},
        {"one clear texel on a page", pool.fromPixels(oneClear), false},
        {"one clear texel alone", pool.fromPixels(oneClear, false), false},
        {"premultiplied", pool.fromPremultiplied(4, 4, premultiplied.rgba.data()), true},
        {"premultiplied, one clear", pool.fromPremultiplied(4, 4, oneClear.rgba.data()), false},
        {"compressed", pool.fromCompressed(etc1Solid(8, 4, 2)), true},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.texture->valid()) << c.label;
        EXPECT_EQ(c.texture->opaque(), c.opaque) << c.label;
    }

    auto own = pool.fromPixels(solid(4, 4, {1, 2, 3}), false);
    const PixelImage corner = solid(2, 2, {9, 9, 9});
    ASSERT_TRUE(pool.update(*own, {0, 0, 2, 2, corner.rgba.data(), 2}));
    EXPECT_TRUE(own->opaque()) << "an opaque write";
    ASSERT_TRUE(pool.update(*own, {1, 1, 2, 2, oneClear.rgba.data(), 4}));
    EXPECT_FALSE(own->opaque()) << "a write with a clear texel";
}

// Opaque quads drawn without blending give exactly the blended picture:
// opaque pictures (on a page, alone, tinted) and plain quads over others,
// beside what must stay blended (a picture with one clear texel, faded,
// added, greyed), in one frame whose batches stay as they were.
TEST_F(GlScene, OpaqueQuadsDrawnWithoutBlendingMatchTheBlendedPicture) {
    PixelImage holed = solid(4, 4, {200, 40, 90});
    holed.rgba[4 * 5 + 3] = 0;  // texel (1, 1)
    PixelImage soft = solid(4, 4, {30, 220, 60});
    for (size_t i = 3; i < soft.rgba.size(); i += 8) soft.rgba[i] = 100;
    TexturePool& pool = layer->textures();
    const std::shared_ptr<Texture> textures[] = {
        pool.fromPixels(solid(4, 4, {250, 200, 10})),
        pool.fromPixels(solid(6, 3, {10, 90, 250}), false),
        pool.fromPixels(holed),
        pool.fromPixels(soft),
    };
    place(std::make_shared<GpuQuad>(48, 48, 0x336699), 0, 0);
    SeededRandom rnd(5);
    for (int i = 0; i < 120; ++i) {
        std::shared_ptr<DisplayObject> obj;
        if (i % 6 == 5) {
            obj = std::make_shared<GpuQuad>(7, 5, 0x10203 * static_cast<uint32_t>(i));
        } else {
            auto img = std::make_shared<GpuImage>(textures[i % 4]);
            if (i % 5 == 0) img->setColor(0xC08040);
            if (i % 7 == 0) img->setColorMatrix(ColorMatrix().adjustSaturation(-1));
            obj = img;
        }
        obj->setScale(1 + static_cast<float>(rnd.next() * 2));
        if (i % 9 == 0) obj->setBlendMode(BlendMode::Add);
        if (i % 8 == 0) obj->setAlpha(0.6f);
        place(obj, static_cast<float>(rnd.next() * 50 - 5),
              static_cast<float>(rnd.next() * 50 - 5));
    }
    renderer->setOpaqueUnblended(false);
    draw();
    const int callsBlended = renderer->drawCalls();
    const std::vector<uint8_t> blended = gl.pixels(0, 0, 64, 48);
    renderer->setOpaqueUnblended(true);
    renderer->invalidate();
    draw();
    EXPECT_EQ(renderer->drawCalls(), callsBlended);
    EXPECT_TRUE(gl.pixels(0, 0, 64, 48) == blended)
        << "drawing without blending changed the picture";

    // The clear texel of a picture over all that still shows what is beneath.
    root().removeChildren(true);
    place(std::make_shared<GpuQuad>(48, 48, 0x00FF00), 0, 0);
    auto holedImage = place(std::make_shared<GpuImage>(textures[2]), 0, 0);
    holedImage->setScale(4);
    holedImage->setSmoothing(false);
    draw();
    expectNear(gl.pixel(8 + 6, 6), {0, 255, 0}, "the clear texel", 0);
    expectNear(gl.pixel(8 + 13, 13), {200, 40, 90}, "the picture", 0);
}

// A page lives while a picture on it does; pictures too large for a page, or
// asked for alone, get textures of their own.
TEST_F(GlScene, ASharedPageIsFreedWithItsLastPicture) {
    auto a = layer->textures().fromPixels(solid(4, 4, {255, 0, 0}));
    auto b = layer->textures().fromPixels(solid(8, 2, {0, 255, 0}));
    ASSERT_TRUE(a->shared() && b->shared());
    EXPECT_EQ(a->backendId(), b->backendId());
    EXPECT_FALSE(
        layer->textures().fromPixels(solid(TexturePool::kMaxSharedSide + 1, 1, {}))->shared());
    EXPECT_FALSE(layer->textures().fromPixels(solid(4, 4, {}), false)->shared());
    const GLuint page = a->backendId();
    a->dispose();
    EXPECT_TRUE(b->valid());
    EXPECT_TRUE(glIsTexture(page));
    place(std::make_shared<GpuImage>(b), 0, 0)->setScale(4);
    draw();
    expectNear(gl.pixel(8 + 30, 6), {0, 255, 0}, "the picture left on the page");
    b->dispose();
    EXPECT_FALSE(glIsTexture(page));
}

// Rectangles written into textures wait for the next frame; a texture freed
// before then takes its waiting writes with it, so a texture that gets its
// name next shows only its own pixels.
TEST_F(GlScene, AWaitingWriteDiesWithItsTexture) {
    GlTextureBackend& backend = device->glBackend();
    const uint32_t gone = backend.uploadBlank(4, 4);
    ASSERT_NE(gone, 0u);
    const PixelImage red = solid(4, 4, {255, 0, 0});
    ASSERT_TRUE(backend.updatePixels(gone, {0, 0, 4, 4, red.rgba.data(), 4}));
    backend.release(gone);
    auto blue = layer->textures().fromPixels(solid(4, 4, {0, 0, 255}), false);
    place(std::make_shared<GpuImage>(blue), 0, 0)->setScale(4);
    draw();
    expectNear(gl.pixel(8 + 6, 6), {0, 0, 255}, "the new texture");

    // A write that waits shows in the frame drawn next.
    const PixelImage green = solid(2, 2, {0, 255, 0});
    ASSERT_TRUE(layer->textures().update(*blue, {0, 0, 2, 2, green.rgba.data(), 2}));
    draw();
    expectNear(gl.pixel(8 + 2, 2), {0, 255, 0}, "the written corner");
    expectNear(gl.pixel(8 + 12, 12), {0, 0, 255}, "the rest");
}

// What the backend counts as held follows every kind of texture made and
// released, so a bench's figure of the client's texture bytes is what the
// driver was given; the peak stays after a release.
TEST_F(GlScene, HeldTextureBytesFollowWhatIsMadeAndReleased) {
    GlTextureBackend& backend = device->glBackend();
    const size_t before = backend.bytesHeld();
    const size_t texturesBefore = backend.texturesHeld();
    // ETC1 data is ETC2 data too, and every GLES 3.0 context takes ETC2.
    CompressedImage etc = etc1Solid(1, 2, 3, 8, 8);
    etc.format = TextureFormat::Etc2Rgb8;
    const std::vector<uint8_t> pixels(8 * 4 * 4, 255);
    const std::vector<uint8_t> greys(8 * 4 * 2, 255);
    struct Made {
        const char* what;
        uint32_t id;
        size_t bytes;
    };
    const Made made[] = {
        {"blank", backend.uploadBlank(16, 8), 16 * 8 * 4},
        {"premultiplied", backend.uploadPremultiplied(8, 4, pixels.data()), 8 * 4 * 4},
        {"straight", backend.uploadPixels(solid(3, 5, {1, 2, 3})), 3 * 5 * 4},
        {"one grey channel", backend.uploadGreys(8, 4, 1, greys.data()), 8 * 4},
        {"two grey channels", backend.uploadGreys(8, 4, 2, greys.data()), 8 * 4 * 2},
        {"compressed", backend.uploadCompressed(etc), 32},
    };
    size_t sum = before;
    for (const Made& m : made) {
        ASSERT_NE(m.id, 0u) << m.what;
        sum += m.bytes;
    }
    EXPECT_EQ(backend.bytesHeld(), sum);
    EXPECT_EQ(backend.texturesHeld(), texturesBefore + std::size(made));
    const size_t peak = backend.peakBytesHeld();
    EXPECT_GE(peak, sum);
    for (const Made& m : made) {
        backend.release(m.id);
        sum -= m.bytes;
        EXPECT_EQ(backend.bytesHeld(), sum) << m.what;
    }
    // Released twice, or a name never made: nothing more comes off.
    backend.release(made[0].id);
    backend.release(987654);
    EXPECT_EQ(backend.bytesHeld(), before);
    EXPECT_EQ(backend.peakBytesHeld(), peak);
    backend.resetPeakBytes();
    EXPECT_EQ(backend.peakBytesHeld(), before);
}

// The renderer's buffers: the index buffer from the start, and a vertex
// buffer for each frame drawn, kept at the largest size it held.
TEST_F(GlScene, BufferBytesGrowWithTheLargestFrameOnly) {
    const size_t start = renderer->bufferBytes();
    EXPECT_GT(start, 0u);
    for (int i = 0; i < 20; ++i) place(std::make_shared<GpuQuad>(2, 2, 0xFF0000), i * 2.0f, 0);
    std::vector<size_t> seen;
    for (int f = 0; f < 8; ++f) {
        renderer->invalidate();
        while (!renderer->readyForFrame())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        draw();
        seen.push_back(renderer->bufferBytes());
    }
    EXPECT_GT(seen.back(), start);
    // Three buffers taken in turn: from the third frame on nothing grows.
    for (size_t f = 3; f < seen.size(); ++f) EXPECT_EQ(seen[f], seen[2]) << "frame " << f;
}

// Quads handed over as runs of one look, or the same quads one call each.
class QuadRuns : public DisplayObject {
  public:
    struct Part {
        QuadRun look;
        std::vector<RunQuad> quads;
    };
    std::vector<Part> parts;
    bool asRuns = true;

  protected:
    void draw(Painter& p, const RenderState&) override {
        for (const Part& part : parts) {
            if (asRuns) {
                p.drawRun(part.look, part.quads);
            } else {
                p.Painter::drawRun(part.look, part.quads);  // one drawQuad each
            }
        }
    }
};

// A run is drawn as its quads drawn one by one: the same pixels, batches and
// culling, for every look (a page, a texture of its own, none, greyed,
// added, freed), faded, clear and off-stage quads among them, with pictures
// drawn between the runs and over them.
TEST_F(GlScene, ARunDrawsWhatItsQuadsDrawnOneByOneDraw) {
    device->glBackend().setPageSide(2048);
    PixelImage halfClear = solid(4, 4, {200, 40, 90});
    for (size_t i = 3; i < halfClear.rgba.size(); i += 8) halfClear.rgba[i] = 128;
    auto paged = layer->textures().fromPixels(halfClear);
    auto own = layer->textures().fromPixels(solid(4, 4, {30, 220, 60}), false);
    auto freed = layer->textures().fromPixels(solid(4, 4, {255, 255, 255}));
    freed->dispose();
    ASSERT_TRUE(paged->shared() && !own->shared());
    const ColorMatrix grey = ColorMatrix().adjustSaturation(-1);

    place(std::make_shared<GpuQuad>(48, 48, 0x203040), 0, 0);
    auto runs = place(std::make_shared<QuadRuns>(), 0, 0);
    place(std::make_shared<GpuImage>(paged), 20, 20)->setScale(3);
    auto onTop = std::make_shared<QuadRuns>();
    root().addChild(onTop);
    struct Look {
        const Texture* texture;
        BlendMode blend;
        const ColorMatrix* matrix;
        bool smoothing;
    };
    const Look looks[] = {{paged.get(), BlendMode::Normal, nullptr, true},
                          {own.get(), BlendMode::Add, nullptr, false},
                          {nullptr, BlendMode::Normal, nullptr, true},
                          {own.get(), BlendMode::Normal, &grey, true},
                          {freed.get(), BlendMode::Normal, nullptr, true},
                          {own.get(), BlendMode::Auto, nullptr, true}};
    const float alphas[] = {1, 0.5f, 0, 0.001f, 1.5f};
    SeededRandom rnd(5);
    int n = 0;
    for (const Look& l : looks) {
        QuadRuns::Part part{{l.texture, l.smoothing, l.blend, l.matrix}, {}};
        for (int i = 0; i < 12; ++i, ++n) {
            const auto x = static_cast<float>(rnd.next() * 70 - 15);
            const auto y = static_cast<float>(rnd.next() * 70 - 15);
            const auto side = static_cast<float>(2 + rnd.next() * 12);
            RunQuad q;
            q.corners = {Point{x, y}, Point{x + side, y + 1}, Point{x + side - 1, y + side},
                         Point{x, y + side}};
            if (i % 3 == 0) q.u0 = q.v0 = 0.25f, q.u1 = q.v1 = 0.75f;
            q.color = static_cast<uint32_t>(rnd.next() * 0xFFFFFF);
            q.alpha = alphas[n % 5];
            part.quads.push_back(q);
        }
        (n % 24 == 12 ? onTop : runs)->parts.push_back(part);
    }

    struct Drawn {
        std::vector<uint8_t> pixels;
        int calls, quads, culled;
    };
    const auto frame = [&](bool asRuns) {
        runs->asRuns = onTop->asRuns = asRuns;
        renderer->invalidate();
        while (!renderer->readyForFrame())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        draw();
        return Drawn{gl.pixels(0, 0, 64, 48), renderer->drawCalls(), renderer->quadsDrawn(),
                     renderer->quadsCulled()};
    };
    const Drawn one = frame(false), run = frame(true);
    EXPECT_GT(one.quads, 20);
    EXPECT_GT(one.culled, 0);
    EXPECT_EQ(run.calls, one.calls);
    EXPECT_EQ(run.quads, one.quads);
    EXPECT_EQ(run.culled, one.culled);
    EXPECT_TRUE(run.pixels == one.pixels) << "a run drew another picture";

    NullRenderer null;
    runs->asRuns = onTop->asRuns = false;
    null.renderFrame(layer.get(), nullptr);
    const std::vector<NullRenderer::Drawn> byQuad = null.lastFrame();
    runs->asRuns = onTop->asRuns = true;
    null.renderFrame(layer.get(), nullptr);
    ASSERT_EQ(null.lastFrame().size(), byQuad.size());
    for (size_t i = 0; i < byQuad.size(); ++i) {
        const NullRenderer::Drawn &a = null.lastFrame()[i], &b = byQuad[i];
        EXPECT_TRUE(a.textureId == b.textureId && a.alpha == b.alpha && a.color == b.color &&
                    a.colorMatrix == b.colorMatrix)
            << "quad " << i;
    }
}

}  // namespace
}  // namespace vh

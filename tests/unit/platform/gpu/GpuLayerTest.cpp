/*
 * Runs the GPU layer, its textures, images and buttons on a headless device. Tests steer the
 * context through readyOnRequest, loseContext() and makeReady(), and the layer takes note of a
 * change when poll() is called, so most steps are a change on the device, a poll and then a look
 * at the result. Drawing is judged by the quads the null renderer kept from its last frame, and
 * memory by the backend's live set and upload counters. Button tests either dispatch touches
 * straight to the button or send pointer input through a router.
 */
#include <gtest/gtest.h>

#include <SDL_surface.h>

#include <functional>

#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/GpuQuad.h"
#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/input/PointerRouter.h"
#include "platform/render/NullRenderer.h"
#include "unit/platform/display/TestShapes.h"

namespace vh {
namespace {

// Each byte is 200, since these tests look at sizes, ids and lifetimes and not at colours. The
// buffer is exactly w * h * 4 bytes, the length an upload requires.
PixelImage pixels(int w, int h) {
    return {w, h, std::vector<uint8_t>(w * h * 4, 200)};
}

// Handed to the layer as the factory for its root. The name lets a test find the root on the
// stage, and the object must stay a Container because LayerFixture::root() casts to that.
std::shared_ptr<DisplayObject> makeRoot() {
    auto root = std::make_shared<Container>();
    root->setName("GpuStart");
    return root;
}

// A headless device and a layer on a 100 x 50 viewport at x 20.
struct LayerFixture {
    std::shared_ptr<HeadlessGpuDevice> device = std::make_shared<HeadlessGpuDevice>();
    // Members are initialised in the order they are declared, so device has to stay above layer:
    // make() passes it on to the new layer.
    std::unique_ptr<GpuLayer> layer = make();
    int created = 0;

    // Also called by tests to replace the layer, after they have swapped the device or disposed
    // the old layer. The new layer is started but has no context until it is polled.
    std::unique_ptr<GpuLayer> make() {
        auto l = std::make_unique<GpuLayer>(device, Rect{20, 0, 100, 50}, makeRoot);
        // The listener captures the fixture itself, so a fixture must stay where it is while its
        // layer lives. Layers made later count into the same number.
        l->addListener(EventType::ContextCreated, [this](Event&) { ++created; });
        l->start();
        return l;
    }
    // Usable only after a poll() has brought the context; before that the layer's root is null and
    // there is nothing to dereference.
    Container& root() { return static_cast<Container&>(*layer->root()); }
    // Textured quads the null renderer drew in the GPU layer.
    static size_t textured(const NullRenderer& r) {
        size_t n = 0;
        // Adds 1 where both conditions hold; a quad with texture id 0 has no texture and is left
        // out.
        for (const auto& d : r.lastFrame()) n += d.gpuLayer && d.textureId != 0;
        return n;
    }
};

TEST(GpuLayerLifecycle, ContextCreatedArrivesOnALaterFrameWithTheRootInPlace) {
    LayerFixture f;
    EXPECT_EQ(f.created, 0);  // never during the call that made the layer
    EXPECT_EQ(f.layer->root(), nullptr);
    EXPECT_FALSE(f.layer->contextReady());

    bool rootPlacedFirst = false;
    // The comparison is made inside the listener because the order matters: after poll() returns
    // the root would be on the stage either way.
    f.layer->addListener(EventType::ContextCreated, [&](Event&) {
        rootPlacedFirst = f.layer->stage()->childByName("GpuStart") == f.layer->root();
    });
    f.layer->poll();
    EXPECT_EQ(f.created, 1);
    EXPECT_TRUE(rootPlacedFirst);
    // The stage takes the viewport's own width, without its x offset of 20.
    EXPECT_EQ(f.layer->stage()->stageWidth(), 100);
    f.layer->poll();
    EXPECT_EQ(f.created, 1);

    // A device that is slow to give a context: the event waits for it.
    LayerFixture slow;
    // The fixture has already made a layer on a ready device, so both are replaced, and
    // readyOnRequest is cleared before make() starts the new layer.
    slow.device = std::make_shared<HeadlessGpuDevice>();
    slow.device->readyOnRequest = false;
    slow.layer = slow.make();
    slow.layer->poll();
    EXPECT_EQ(slow.created, 0);
    slow.device->makeReady();
    slow.layer->poll();
    EXPECT_EQ(slow.created, 1);
}

TEST(GpuLayerLifecycle, TexturesOfARebuiltLayerDrawNothingAndStaySafe) {
    LayerFixture f;
    f.layer->poll();
    auto old = f.layer->textures().fromPixels(pixels(4, 4));
    auto image = std::make_shared<GpuImage>(old);
    f.root().addChild(image);
    NullRenderer r;
    r.renderFrame(f.layer.get(), nullptr);
    EXPECT_EQ(LayerFixture::textured(r), 1u);

    // Rebuild: the old layer is disposed with its tree and textures, a new one made.
    f.layer->dispose();
    EXPECT_FALSE(old->valid());
    EXPECT_TRUE(f.device->backend().live.empty());
    EXPECT_TRUE(image->disposed());
    // The rebuilt layer counts on from the first one's event, hence 2 after its poll.
    f.layer = f.make();
    f.layer->poll();
    EXPECT_EQ(f.created, 2);
    // An old texture shown in the new layer, and the old image itself, draw nothing.
    f.root().addChild(std::make_shared<GpuImage>(old));
    // Two images are added but one quad is expected: the one with the new layer's texture.
    f.root().addChild(std::make_shared<GpuImage>(f.layer->textures().fromPixels(pixels(2, 2))));
    r.renderFrame(f.layer.get(), nullptr);
    EXPECT_EQ(LayerFixture::textured(r), 1u);
    test::RecordingPainter painter;
    // Called directly, as the disposed image is no longer in a tree that a frame would walk.
    image->render(painter, {});
    EXPECT_TRUE(painter.quads.empty());
}

TEST(GpuLayerLifecycle, ALostContextEmptiesTexturesAndComesBackWithTheSameRoot) {
    LayerFixture f;
    f.layer->poll();
    auto root = f.layer->root();
    auto tex = f.layer->textures().fromPixels(pixels(4, 4));
    f.device->readyOnRequest = false;  // the context comes back only when the test says
    f.device->loseContext();
    f.layer->poll();
    EXPECT_FALSE(tex->valid());
    EXPECT_FALSE(f.layer->contextReady());
    // A further poll with no context on offer must not announce one.
    f.layer->poll();
    EXPECT_EQ(f.created, 1);

    f.device->makeReady();
    f.layer->poll();
    EXPECT_EQ(f.created, 2);
    // The same object comes back, so whatever the application has put under the root survives the
    // loss.
    EXPECT_EQ(f.layer->root(), root);
    EXPECT_FALSE(tex->valid());  // textures are not brought back
    EXPECT_TRUE(f.layer->textures().fromPixels(pixels(1, 1))->valid());

    // Lost and back again between two frames: still a loss.
    auto later = f.layer->textures().fromPixels(pixels(1, 1));
    f.device->loseContext();
    f.device->makeReady();
    // The device is ready again by now, so looking only at its present state would miss the loss;
    // the old texture must go all the same. The event is checked after one more poll.
    f.layer->poll();
    EXPECT_FALSE(later->valid());
    f.layer->poll();
    EXPECT_EQ(f.created, 3);

    // Without automatic restoring the layer stays without a context.
    LayerFixture manual;
    manual.layer->setAutoRestore(false);
    manual.layer->poll();
    manual.device->readyOnRequest = false;
    manual.device->loseContext();
    manual.layer->poll();
    // The device does have a context again here; it is the switched-off restoring that keeps the
    // layer from taking it.
    manual.device->makeReady();
    manual.layer->poll();
    EXPECT_EQ(manual.created, 1);
    EXPECT_FALSE(manual.layer->contextReady());
}

TEST(GpuLayerLifecycle, DrawsOnlyWhileStartedAndANeverReadyDeviceIsHarmless) {
    LayerFixture f;
    f.layer->poll();
    f.root().addChild(std::make_shared<GpuQuad>(10, 10, 0xFF0000));
    auto classic = std::make_shared<Stage>(140, 50);
    classic->addChild(std::make_shared<GpuQuad>(5, 5));
    NullRenderer r;
    f.layer->stop();
    r.renderFrame(f.layer.get(), classic.get());
    // An assertion and not an expectation, since the next line indexes the frame.
    ASSERT_EQ(r.lastFrame().size(), 1u);
    EXPECT_FALSE(r.lastFrame()[0].gpuLayer);  // the classic layer still draws
    f.layer->start();
    r.renderFrame(f.layer.get(), classic.get());
    ASSERT_EQ(r.lastFrame().size(), 2u);
    EXPECT_TRUE(r.lastFrame()[0].gpuLayer);  // GPU layer first, classic above it

    LayerFixture broken;
    broken.device = std::make_shared<HeadlessGpuDevice>();
    broken.device->broken = true;
    broken.layer = broken.make();
    // Several polls, so that a failure met again and again still raises no event.
    for (int i = 0; i < 3; ++i) broken.layer->poll();
    EXPECT_EQ(broken.created, 0);
    EXPECT_FALSE(broken.layer->textures().fromPixels(pixels(2, 2))->valid());
    // The renderer's last frame held two quads, so an empty one shows that this call replaced it.
    r.renderFrame(broken.layer.get(), nullptr);
    EXPECT_TRUE(r.lastFrame().empty());
}

TEST(GpuTextures, DisposingFreesAtOnceAndImagesShowingItDrawNothing) {
    LayerFixture f;
    f.layer->poll();
    auto& backend = f.device->backend();
    auto tex = f.layer->textures().fromPixels(pixels(8, 4));
    auto a = std::make_shared<GpuImage>(tex);
    auto b = std::make_shared<GpuImage>(tex);
    f.root().addChild(a);
    f.root().addChild(b);
    EXPECT_EQ(a->width(), 8);
    // Two images share the one texture, so the backend holds a single entry.
    EXPECT_EQ(backend.live.size(), 1u);
    tex->dispose();
    EXPECT_TRUE(backend.live.empty());
    tex->dispose();  // twice is harmless
    NullRenderer r;
    r.renderFrame(f.layer.get(), nullptr);
    EXPECT_EQ(LayerFixture::textured(r), 0u);

    // The last owner letting go frees it too.
    auto shortLived = f.layer->textures().fromPixels(pixels(2, 2));
    EXPECT_EQ(backend.live.size(), 1u);
    // Freeing here depends on the pool keeping no owning reference to the textures it hands out.
    shortLived.reset();
    EXPECT_TRUE(backend.live.empty());

    // Bad pixel buffers give an empty texture of the asked size, never an upload.
    PixelImage cut{4, 4, std::vector<uint8_t>(10)};
    auto bad = f.layer->textures().fromPixels(cut);
    EXPECT_FALSE(bad->valid());
    EXPECT_EQ(bad->width(), 4);
    // The two uploads are the 8 x 4 and the 2 x 2 picture; the short buffer adds none.
    EXPECT_EQ(backend.pixelUploads, 2);
}

TEST(GpuTextures, DecodedPicturesOfAnyPixelFormatArriveAsRgba) {
    auto backend = std::make_shared<HeadlessTextureBackend>();
    TexturePool pool(backend);
    struct Case {
        Uint32 format;
        std::vector<uint8_t> bytes;  // one pixel of R 0x11, G 0x22, B 0x33 as stored
        uint8_t alpha;
    };
    // Packed formats name their channels from the high byte of the word down, so ARGB8888
    // 0x80112233 lies in memory as 33 22 11 80. RGB24 names the bytes in order and has no alpha,
    // which must come out as 0xFF.
    const Case cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, {0x33, 0x22, 0x11, 0x80}, 0x80},  // little-endian words
        {SDL_PIXELFORMAT_ABGR8888, {0x11, 0x22, 0x33, 0x80}, 0x80},
        {SDL_PIXELFORMAT_RGB24, {0x11, 0x22, 0x33}, 0xFF},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, c.format);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Rows are found by pitch: three RGB24 pixels take 9 bytes, but SDL pads the row
                // to a multiple of 4, which is 12.
                auto* px =
                    static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
                std::copy(c.bytes.begin(), c.bytes.end(), px);
            }
        }
        auto tex = pool.fromSurface(s);
        SDL_FreeSurface(s);
        EXPECT_TRUE(tex->valid());
        EXPECT_EQ(tex->width(), 3);
        const auto& rgba = backend->lastPixels.rgba;
        ASSERT_EQ(rgba.size(), 3u * 2 * 4);
        EXPECT_EQ(std::vector<uint8_t>(rgba.end() - 4, rgba.end()),
                  (std::vector<uint8_t>{0x11, 0x22, 0x33, c.alpha}));
    }
    EXPECT_FALSE(pool.fromSurface(nullptr)->valid());
}

TEST(GpuImages, TextureSwapFillsTheRectangleAndTheGreyFilterReachesThePainter) {
    LayerFixture f;
    f.layer->poll();
    auto small = f.layer->textures().fromPixels(pixels(2, 2));
    auto big = f.layer->textures().fromPixels(pixels(64, 32));
    auto image = std::make_shared<GpuImage>(small);
    image->setWidth(50);
    image->setHeight(40);
    // The size set by hand wins over the new texture's 64 x 32.
    image->setTexture(big);
    EXPECT_FLOAT_EQ(image->width(), 50);
    EXPECT_FLOAT_EQ(image->height(), 40);
    // An image (or button) made before its texture existed shows the first
    // one it is given at that texture's size.
    auto late = std::make_shared<GpuImage>(nullptr);
    late->setTexture(big);
    EXPECT_FLOAT_EQ(late->width(), 64);
    auto lateButton = std::make_shared<GpuButton>(nullptr);
    lateButton->setUpTexture(small);
    EXPECT_FLOAT_EQ(lateButton->height(), 2);

    ColorMatrix grey;
    grey.adjustSaturation(-1).adjustBrightness(-0.1f);
    image->setColorMatrix(grey);
    f.root().addChild(image);
    NullRenderer r;
    r.renderFrame(f.layer.get(), nullptr);
    ASSERT_EQ(r.lastFrame().size(), 1u);
    EXPECT_EQ(r.lastFrame()[0].textureId, big->backendId());
    // Shows that a matrix reached the quad; its values are not compared.
    EXPECT_TRUE(r.lastFrame()[0].colorMatrix);
}

TEST(GpuButtons, ShowTheirDownStateAndTriggerOnlyWhenReleasedOverThemselves) {
    LayerFixture f;
    f.layer->poll();
    auto up = f.layer->textures().fromPixels(pixels(20, 10));
    // Same size as the up texture but a separate object, so comparing pointers tells which state
    // is shown.
    auto down = f.layer->textures().fromPixels(pixels(20, 10));
    auto button = std::make_shared<GpuButton>(up, down);
    button->setPosition(10, 10);
    f.root().addChild(button);
    int triggered = 0;
    // Listening on the root and not on the button also proves that the event bubbles and keeps the
    // button as its target.
    f.root().addListener(EventType::Triggered, [&](Event& e) {
        EXPECT_EQ(e.target, button);
        ++triggered;
    });
    // Goes to the button whatever the point is, with no hit test before it, so the button itself
    // has to judge stagePoint. It covers x 10 to 30 and y 10 to 20: 15 and 25 are on it, 60 is
    // off.
    auto touch = [&](TouchPhase phase, float x, float y) {
        Event e(EventType::Touch, true);
        e.phase = phase;
        e.stagePoint = {x, y};
        e.target = button;
        button->dispatchEvent(e);
    };

    touch(TouchPhase::Began, 15, 15);
    EXPECT_EQ(button->texture(), down);
    touch(TouchPhase::Moved, 60, 15);  // dragged off: up again
    EXPECT_EQ(button->texture(), up);
    touch(TouchPhase::Ended, 60, 15);
    EXPECT_EQ(triggered, 0);

    touch(TouchPhase::Began, 15, 15);
    touch(TouchPhase::Moved, 60, 15);
    touch(TouchPhase::Moved, 25, 15);  // and back on
    EXPECT_EQ(button->texture(), down);
    touch(TouchPhase::Ended, 25, 15);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(button->texture(), up);
}

TEST(GpuButtons, APressThatEndsWithoutARealReleaseNeverTriggers) {
    using Kind = PointerInput::Kind;
    struct Case {
        const char* what;
        // How the press ends, applied to a router that already holds the button down.
        std::function<void(PointerRouter&)> end;
        int triggered;
    };
    const Case cases[] = {
        {"released over it",
         [](PointerRouter& r) {
             r.handle({Kind::Up, 0, {15, 15}});
         },
         1},
        {"the application left the front", [](PointerRouter& r) { r.cancel(); }, 0},
        {"its release went missing",
         [](PointerRouter& r) {
             // A second Down with no Up between them: the first press is over, but it must not
             // count as a click.
             r.handle({Kind::Down, 0, {15, 15}});
         },
         0},
    };
    TexturePool pool(std::make_shared<HeadlessTextureBackend>());
    auto face = pool.fromPixels(pixels(20, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Left empty, so nothing on the classic stage can take the press from the button.
        auto classic = std::make_shared<Stage>(100, 50);
        auto gpu = std::make_shared<Stage>(100, 50);
        auto button = std::make_shared<GpuButton>(face);
        button->setPosition(10, 10);
        gpu->addChild(button);
        int triggered = 0;
        gpu->addListener(EventType::Triggered, [&](Event&) { ++triggered; });
        PointerRouter router;
        router.setClassicStage(classic);
        router.setGpuStage(gpu, {0, 0});
        router.handle({Kind::Down, 0, {15, 15}});
        // Without a press that really began, a count of 0 would prove nothing in the cases that
        // expect it.
        ASSERT_TRUE(button->pressed());
        c.end(router);
        EXPECT_EQ(triggered, c.triggered);
    }
}

}  // namespace
}  // namespace vh

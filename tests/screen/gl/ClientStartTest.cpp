#include <GLES3/gl3.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/ClientScene.h"
#include "app/DeferredServices.h"
#include "core/stage/BuildFlags.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/anim/Tween.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/display/Container.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/runtime/Sleeper.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/system/HeadlessSystem.h"
#include "platform/window/GlWindow.h"

namespace vh {
namespace {

// Counts the frames the loop runs.
struct CountingTurn : Pollable {
    explicit CountingTurn(int& n) : n(n) {}
    void poll() override { ++n; }
    int& n;
};

// The client binary's scene on headless services in an offscreen window of
// the options' size.
struct OffscreenClient {
    explicit OffscreenClient(const AppOptions& options,
                             std::shared_ptr<SystemServices> system = nullptr,
                             std::shared_ptr<Audio> audio = nullptr) {
        WindowOptions wo;
        wo.width = options.width;
        wo.height = options.height;
        std::string error;
        auto window = GlWindow::open(wo, error);
        if (!window) throw std::runtime_error(error);
        auto clockOwned = std::make_unique<VirtualClock>();
        VirtualClock& clock = *clockOwned;
        app = std::make_unique<App>(
            options, App::Platform{std::move(clockOwned), std::make_unique<VirtualSleeper>(clock),
                                   std::move(window)});
        ClientScene::Services services;
        services.tcp = std::make_shared<HeadlessTcpFactory>();
        services.http = std::make_shared<HeadlessHttpClient>(&clock);
        services.preferences = std::make_unique<MemoryPreferenceStore>();
        services.system = std::move(system);
        services.audio = std::move(audio);
        scene =
            std::make_unique<ClientScene>(*app, options.width, options.height, std::move(services));
    }

    std::unique_ptr<App> app;
    std::unique_ptr<ClientScene> scene;
};

// The client in a window of this size after its first frame.
std::unique_ptr<OffscreenClient> startedAt(int w, int h) {
    AppOptions options;
    options.width = w;
    options.height = h;
    auto client = std::make_unique<OffscreenClient>(options);
    client->app->loop().step();
    return client;
}

// The frame the scene draws now, read back top row first (GL reads
// bottom-up).
std::vector<uint8_t> drawnTopDown(OffscreenClient& client, int w, int h) {
    client.scene->draw();
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<uint8_t> rgba(rows.size());
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        std::copy_n(&rows[static_cast<size_t>(h - 1 - y) * stride], stride,
                    &rgba[static_cast<size_t>(y) * stride]);
    }
    return rgba;
}

// The client binary's own scene in an offscreen window: the splash first,
// then the GPU layer once its context exists.
TEST(ClientStart, ShowsTheSplashThenTheGpuLayer) {
    constexpr int kW = 800, kH = 480;  // a phone-sized window, wider than 1.6
    AppOptions options;
    options.width = kW;
    options.height = kH;
    OffscreenClient client(options);
    App& app = *client.app;
    ClientScene& scene = *client.scene;
    Vorhast& v = scene.vorhast();

    // Lit pixels of the frame as it is drawn now (read before presenting).
    auto litPixels = [&] {
        scene.draw();
        std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        int lit = 0;
        for (size_t i = 0; i < px.size(); i += 4) {
            if (px[i] + px[i + 1] + px[i + 2] > 60) ++lit;
        }
        return lit;
    };

    app.loop().step();
    EXPECT_EQ(v.stageW, 768);
    EXPECT_EQ(v.displacementW, 16);
    EXPECT_TRUE(v.childByName("logoIns"));
    EXPECT_GT(litPixels(), kW * kH / 20) << "the splash shows";
    EXPECT_FALSE(v.gpuLayer());

    for (int i = 0; i < 10 && v.contextCreatedFirstTimeCreated; ++i) app.loop().step();
    ASSERT_FALSE(v.contextCreatedFirstTimeCreated);
    ASSERT_TRUE(v.gpuLayer());
    EXPECT_TRUE(v.gpuLayer()->isRendering());
    EXPECT_FALSE(v.childByName("logoIns")) << "the splash is gone";
    EXPECT_EQ(v.gpuLayer()->viewport().x, 16);
    EXPECT_EQ(v.gpuLayer()->viewport().width, 768);
    // The login screen, the client's first, now covers the stage where the
    // splash was.
    EXPECT_TRUE(v.getPreviousVHScreen("VHLogin")) << "the login replaced the splash";
}

// The splash as the player sees it on screens of each shape the stage rules
// treat differently: 4:3, between 4:3 and the 1.6 cap, at the cap, beyond it
// (black margins) and narrower than 4:3. Saved as pictures to look at when
// VH_TEST_OUTPUT_DIR is set.
TEST(SplashPicture, ShowsTheSplashOnScreensOfEveryShape) {
    const std::pair<int, int> sizes[] = {
        {1000, 750}, {960, 640}, {960, 600}, {1280, 720}, {1000, 800}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto client = startedAt(w, h);
        Vorhast& v = client->scene->vorhast();
        ASSERT_TRUE(v.childByName("logoIns"));
        std::vector<uint8_t> rgba = drawnTopDown(*client, w, h);
        // Both margins are black and the usable area is not.
        auto lit = [&](int x, int y) {
            const uint8_t* px = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            return px[0] + px[1] + px[2] > 0;
        };
        if (v.displacementW > 0) {
            EXPECT_FALSE(lit(0, h / 2));
            EXPECT_FALSE(lit(w - 1, h / 2));
        }
        EXPECT_TRUE(lit(static_cast<int>(v.displacementW) + 2, h / 2));
        if (const char* dir = std::getenv("VH_TEST_OUTPUT_DIR")) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4,
                                                                SDL_PIXELFORMAT_RGBA32);
            ASSERT_TRUE(s);
            const std::string file = std::string(dir) + "/splash_" + std::to_string(w) + "x" +
                                     std::to_string(h) + ".png";
            EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
            SDL_FreeSurface(s);
        }
    }
}

// The first frame at the size the splash's rasters are drawn 1:1: the
// backdrop, with the logo and the clock blended over it where they are laid,
// each picture as its PNG holds it. Whatever the start-up skips or merges
// to reach its first swap sooner, the window shows this.
TEST(SplashPicture, TheFirstFrameIsTheBackdropWithTheLogoAndTheClockOverIt) {
    constexpr int kW = 1000, kH = 750;
    auto client = startedAt(kW, kH);
    Vorhast& v = client->scene->vorhast();

    // Premultiplied RGBA of a PNG, as the classic layer blends it.
    struct Picture {
        int w = 0, h = 0;
        std::vector<uint8_t> px;
    };
    auto premultipliedPng = [](const std::string& name) {
        Picture p;
        SDL_Surface* loaded = IMG_Load((VH_TEST_ASSET_DIR "/ui/" + name + ".png").c_str());
        if (!loaded) return p;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!s) return p;
        p.w = s->w, p.h = s->h;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w * 4; x += 4) {
                const unsigned a = row[x + 3];
                for (int k = 0; k < 3; ++k)
                    p.px.push_back(static_cast<uint8_t>((row[x + k] * a + 127) / 255));
                p.px.push_back(static_cast<uint8_t>(a));
            }
        }
        SDL_FreeSurface(s);
        return p;
    };
    std::vector<uint8_t> expected(static_cast<size_t>(kW) * kH * 4, 0);
    const std::pair<const char*, const char*> laid[] = {{"backLineIns", "logingBackground"},
                                                        {"logoIns", "logoVorhast"},
                                                        {"clockImg", "clockImage"}};
    for (const auto& [child, picture] : laid) {
        SCOPED_TRACE(picture);
        auto shown = v.childByName(child);
        ASSERT_TRUE(shown);
        const Picture p = premultipliedPng(picture);
        ASSERT_GT(p.w, 0);
        const Rect at = shown->bounds();
        // Laid on whole pixels at its raster's size, so each texel is one pixel.
        ASSERT_FLOAT_EQ(at.width, static_cast<float>(p.w));
        ASSERT_FLOAT_EQ(at.height, static_cast<float>(p.h));
        ASSERT_FLOAT_EQ(at.x, std::round(at.x));
        ASSERT_FLOAT_EQ(at.y, std::round(at.y));
        for (int y = 0; y < p.h; ++y) {
            for (int x = 0; x < p.w; ++x) {
                const int wx = static_cast<int>(at.x) + x, wy = static_cast<int>(at.y) + y;
                if (wx < 0 || wy < 0 || wx >= kW || wy >= kH) continue;
                const uint8_t* s = &p.px[(static_cast<size_t>(y) * p.w + x) * 4];
                uint8_t* d = &expected[(static_cast<size_t>(wy) * kW + wx) * 4];
                for (int k = 0; k < 4; ++k)
                    d[k] = static_cast<uint8_t>(
                        std::min(255, s[k] + (d[k] * (255 - s[3]) + 127) / 255));
            }
        }
    }

    const std::vector<uint8_t> drawn = drawnTopDown(*client, kW, kH);
    // The window's alpha is not compared.
    int off = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const uint8_t* got = &drawn[(static_cast<size_t>(y) * kW + x) * 4];
            const uint8_t* want = &expected[(static_cast<size_t>(y) * kW + x) * 4];
            bool near = true;
            for (int k = 0; k < 3; ++k) near &= std::abs(got[k] - want[k]) <= 2;
            if (near) continue;
            if (off++ == 0) firstX = x, firstY = y;
        }
    }
    EXPECT_EQ(off, 0) << "first at " << firstX << "," << firstY;
}

// The logo is laid at the top edge of the stage: a drawing that reaches its
// picture's edge is cut there.
TEST(SplashPicture, TheLogoStaysInsideItsPicture) {
    SDL_Surface* loaded = IMG_Load(VH_TEST_ASSET_DIR "/ui/logoVorhast.png");
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* logo = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(logo);
    auto alpha = [&](int x, int y) {
        return static_cast<const uint8_t*>(logo->pixels)[y * logo->pitch + x * 4 + 3];
    };
    int edgePixels = 0;
    for (int x = 0; x < logo->w; ++x) edgePixels += alpha(x, 0) > 0 ? 1 : 0;
    for (int x = 0; x < logo->w; ++x) edgePixels += alpha(x, logo->h - 1) > 0 ? 1 : 0;
    for (int y = 0; y < logo->h; ++y) edgePixels += alpha(0, y) > 0 ? 1 : 0;
    for (int y = 0; y < logo->h; ++y) edgePixels += alpha(logo->w - 1, y) > 0 ? 1 : 0;
    SDL_FreeSurface(logo);
    EXPECT_EQ(edgePixels, 0);
}

// The binary gives the client its GPU layer's clock, and keeps the classic
// layer's (the caret's) to itself: a switch that leaves a screen stops what
// runs on the first and leaves the second running.
TEST(ClientStart, ASwitchStopsTheGpuClockAndNotTheClassicOne) {
    OffscreenClient client{AppOptions{}};
    App& app = *client.app;
    Vorhast& v = client.scene->vorhast();
    for (int i = 0; i < 10 && v.contextCreatedFirstTimeCreated; ++i) app.loop().step();
    ASSERT_FALSE(v.contextCreatedFirstTimeCreated);
    auto target = std::make_shared<Container>();
    app.gpuClock().tween(target, 0.5)->animate(TweenProp::X, 100);
    app.classicClock().tween(target, 0.5)->animate(TweenProp::Y, 100);
    ASSERT_TRUE(v.transitionTo("VHLogin", "VHDialogWait"));
    app.loop().run(30);
    EXPECT_FLOAT_EQ(target->x(), 0);
    EXPECT_FLOAT_EQ(target->y(), 100);
}

// The connectivity probe's address is the build's unless the command line
// names another.
// Exit in the options asks the device to quit: the client's loop ends after
// that frame, long before its frame limit, and returns success.
TEST(ClientStart, ADeviceQuitRequestEndsTheLoop) {
    AppOptions options;
    options.width = 640;
    options.height = 400;
    options.frameLimit = 100000;
    auto system = std::make_shared<HeadlessSystem>();
    OffscreenClient client(options, system);
    int frames = 0;
    auto counter = std::make_shared<CountingTurn>(frames);
    client.app->loop().addPollable(counter);
    system->quit();
    EXPECT_EQ(client.app->run(), 0);
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 10);
}

// A track the media layer is asked for plays on the client's audio, which
// the binary makes only after the first frame: the request makes it sooner.
TEST(ClientStart, TheMediaLayersMusicPlaysOnTheClientsAudio) {
    auto recording = std::make_shared<RecordingAudio>();
    auto audio = std::make_shared<DeferredAudio>([recording] { return recording; });
    OffscreenClient client(AppOptions{}, nullptr, audio);
    auto media = std::dynamic_pointer_cast<MediaLayer>(client.scene->vorhast().mediaCaches());
    ASSERT_TRUE(media);
    auto track = media->music().fetchMusic("battle1.mp3", 0.5);
    for (int i = 0; i < 10 && recording->tracks().empty(); ++i) client.app->loop().step();
    EXPECT_TRUE(audio->made());
    ASSERT_EQ(recording->tracks().size(), 1u);
    EXPECT_FALSE(recording->tracks()[0]->bytes().empty());
    EXPECT_DOUBLE_EQ(recording->tracks()[0]->volume(), 0.5);
}

TEST(ClientStart, TakesTheProbeAddressFromTheCommandLineOrTheBuild) {
    const std::optional<std::string> cases[] = {std::nullopt, "http://web.test/checkconn.txt", ""};
    for (const auto& given : cases) {
        SCOPED_TRACE(given.value_or("<not given>"));
        AppOptions options;
        options.checkInternetURL = given;
        OffscreenClient client(options);
        EXPECT_EQ(client.scene->vorhast().baseURLCheckInternet,
                  given.value_or(build::kCheckInternetURL));
    }
}

}  // namespace
}  // namespace vh

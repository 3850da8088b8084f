#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ClientScene.h"
#include "core/stage/BuildFlags.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/runtime/Sleeper.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/window/GlWindow.h"

namespace vh {
namespace {

// The client binary's scene on headless services in an offscreen window of
// the options' size.
struct OffscreenClient {
    explicit OffscreenClient(const AppOptions& options) {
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
        scene =
            std::make_unique<ClientScene>(*app, options.width, options.height, std::move(services));
    }

    std::unique_ptr<App> app;
    std::unique_ptr<ClientScene> scene;
};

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
    EXPECT_FALSE(v._gpu);

    for (int i = 0; i < 10 && v.contextCreatedFirstTimeCreated; ++i) app.loop().step();
    ASSERT_FALSE(v.contextCreatedFirstTimeCreated);
    ASSERT_TRUE(v._gpu);
    EXPECT_TRUE(v._gpu->isRendering());
    EXPECT_FALSE(v.childByName("logoIns")) << "the splash is gone";
    EXPECT_EQ(v._gpu->viewport().x, 16);
    EXPECT_EQ(v._gpu->viewport().width, 768);
    EXPECT_LT(litPixels(), kW * kH / 100) << "nothing is left of the splash";
}

// The connectivity probe's address is the build's unless the command line
// names another.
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

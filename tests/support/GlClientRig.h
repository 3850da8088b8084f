#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/ClientAssembly.h"
#include "core/kit/ClassicScreenKit.h"
#include "platform/classic/ClassicLayer.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/render/GlDevice.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Sleeper.h"
#include "support/DrawnFrame.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh::test {

// The whole client on the GL device in an offscreen context of that size,
// on the headless socket and HTTP and the virtual clock: what every gl test
// of screens runs. A test fills the platform its screens need and starts it.
// The including test target defines VH_TEST_ASSET_DIR, the build's assets.
struct GlClientRig {
    GlClientRig(int w, int h)
        : w(w), h(h), gl(w, h), classic(static_cast<float>(w), static_cast<float>(h)) {}

    // Builds the client on `p`, given the GL device and the packaged kit
    // unless it has one.
    void assemble(VorhastScreenPlatform p) {
        p.gpuDevice = device;
        if (!p.kit) p.kit = std::make_shared<ClassicScreenKit>(VH_TEST_ASSET_DIR);
        app = assembleClient({loop, clock, tcp, http, std::move(p), VH_TEST_ASSET_DIR},
                             *classic.stage());
    }
    // Runs frames until the client's first GPU context.
    void reachFirstContext() {
        for (int i = 0; i < 8 && app->contextCreatedFirstTimeCreated; ++i) loop.step();
    }
    void start(VorhastScreenPlatform p) {
        assemble(std::move(p));
        reachFirstContext();
    }
    // Opens the world connection and lets its session id come.
    void enterWorld() {
        app->serverIPSecondary = "world.test";
        app->serverPortSecondary = 7002;
        app->connectSecondary();
        loop.step();
        tcp->last()->pushData("W@#@");
        loop.step();
    }
    // The frame as drawn now, top row first, saved under that file name
    // when the test has an output folder.
    std::vector<uint8_t> draw(const std::string& file) {
        return drawFrame(gl, device, app->gpuLayer(), classic, w, h, file);
    }

    int w, h;
    GlTestContext gl;
    std::shared_ptr<GlDevice> device = std::make_shared<GlDevice>();
    VirtualClock clock;
    VirtualSleeper sleeper{clock};
    FrameLoop loop{clock, sleeper};
    std::shared_ptr<HeadlessTcpFactory> tcp = std::make_shared<HeadlessTcpFactory>();
    std::shared_ptr<HeadlessHttpClient> http = std::make_shared<HeadlessHttpClient>(&clock);
    ClassicLayer classic;
    std::shared_ptr<Vorhast> app;
};

}  // namespace vh::test

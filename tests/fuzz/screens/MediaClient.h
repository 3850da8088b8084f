#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ClientLoop.h"
#include "downloaders/client/VorhastMediaHost.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/anim/AnimClock.h"
#include "platform/storage/MemoryFileStore.h"
#include "support/TestPng.h"

namespace vh::fuzz {

// The shared client on a media layer whose packaged files hold only the
// loading placeholder, so every content picture comes from the content host
// behind the loop's HTTP table, which serves what `serve` names.
struct MediaClient {
    static constexpr const char* kBase = "http://content.test/vh/";

    MediaClient() : MediaClient(nullptr) {}
    // With a clock, the GPU layer's tweens, waits and particle systems run
    // on the loop; without one they never start.
    explicit MediaClient(std::shared_ptr<AnimClock> gpuClock)
        : anim(std::move(gpuClock)), client(run, platformOf(media, anim, run)) {
        std::ifstream in(std::string(VH_ASSET_DIR) + "/ui/" + MediaLayer::kPlaceholder + ".png",
                         std::ios::binary);
        files->put(Folder::App, std::string("ui/") + MediaLayer::kPlaceholder + ".png",
                   std::string(std::istreambuf_iterator<char>(in), {}));
        run.loop.addPollable(files);
        host->attach(client.app, *media);
    }
    // A small picture under the content host, by name.
    void serve(const std::string& name) { serveAt(std::string(kBase) + name); }
    void serveAt(const std::string& address) {
        PixelImage p{4, 3, std::vector<uint8_t>(48, 200), false};
        run.http->setBody(address, test::encodePng(p));
    }

    static VorhastScreenPlatform platformOf(std::shared_ptr<MediaLayer> m,
                                            const std::shared_ptr<AnimClock>& clock,
                                            ClientLoop& loop) {
        VorhastScreenPlatform p;
        p.caches = std::move(m);
        p.baseURL = kBase;
        if (clock) loop.loop.addClock(clock);
        p.gpuClock = clock;
        return p;
    }

    ClientLoop run;
    std::shared_ptr<MemoryFileStore> files = std::make_shared<MemoryFileStore>();
    std::shared_ptr<VorhastMediaHost> host = std::make_shared<VorhastMediaHost>(run.clock);
    std::shared_ptr<MediaLayer> media =
        std::make_shared<MediaLayer>(files, run.http, host, MediaLayer::Settings{});
    std::shared_ptr<AnimClock> anim;
    SharedClient client;
};

}  // namespace vh::fuzz

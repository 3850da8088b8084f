#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "downloaders/client/VorhastMediaHost.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/storage/DiskFileStore.h"
#include "support/GlClientRig.h"

namespace vh::test {

// The whole client for the gl tests of screens that load content pictures:
// its media on the build's packaged files and a device folder of its own,
// which goes with the rig.
struct MediaClientRig : GlClientRig {
    MediaClientRig(int w, int h, const std::string& tag) : GlClientRig(w, h) {
        storage = std::filesystem::temp_directory_path() /
                  ("vh_" + tag + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(storage);
        files = std::make_shared<DiskFileStore>(
            DiskFileStore::Folders{VH_TEST_ASSET_DIR, storage, storage});
        loop.addPollable(files);
        host = std::make_shared<VorhastMediaHost>(clock);
        media = std::make_shared<MediaLayer>(files, http, host, MediaLayer::Settings{});
    }
    ~MediaClientRig() {
        app.reset();
        // Downloads still being stored would land in the removed folder.
        files->finishWrites();
        std::error_code ec;
        std::filesystem::remove_all(storage, ec);
    }
    // Builds the client on `p` with the media, up to its first context.
    void startMedia(VorhastScreenPlatform p) {
        p.caches = media;
        assemble(std::move(p));
        host->attach(app, *media);
        reachFirstContext();
    }

    // Frames of 33 ms each, for the files and downloads to arrive and the
    // screens to settle.
    void settle(int frames = 40) {
        for (int i = 0; i < frames; ++i) {
            clock.advance(33);
            loop.step();
        }
    }

    std::filesystem::path storage;
    std::shared_ptr<DiskFileStore> files;
    std::shared_ptr<VorhastMediaHost> host;
    std::shared_ptr<MediaLayer> media;
};

}  // namespace vh::test

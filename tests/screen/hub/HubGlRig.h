#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "client/ClientAssembly.h"
#include "core/Vorhast.h"
#include "downloaders/client/VorhastMediaHost.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/storage/DiskFileStore.h"
#include "screens/ScreenTable.h"
#include "support/GlClientRig.h"

namespace vh::test {

// A device the pictures are saved at, and the languages they are saved in.
struct Device {
    const char* name;
    int w;
    int h;
    bool phone;
};
inline constexpr const char* kLanguages[] = {"en", "es"};

// The whole client with every registered screen and its media on the
// build's files, and a world connection whose session has come.
struct HubGlRig : GlClientRig {
    HubGlRig(int width, int height, bool phone, const char* language, const std::string& tag)
        : GlClientRig(width, height) {
        storage = std::filesystem::temp_directory_path() /
                  ("vh_" + tag + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(storage);
        files = std::make_shared<DiskFileStore>(
            DiskFileStore::Folders{VH_TEST_ASSET_DIR, storage, storage});
        loop.addPollable(files);
        auto host = std::make_shared<VorhastMediaHost>(clock);
        media = std::make_shared<MediaLayer>(files, http, host, MediaLayer::Settings{});
        VorhastScreenPlatform p;
        p.flags.isFash = !phone;
        p.flags.isAndroid = phone;
        p.deviceLanguage = language;
        p.caches = media;
        addAllScreens(p.screens);
        assemble(std::move(p));
        host->attach(app, *media);
        reachFirstContext();
        app->serverIPSecondary = "world.test";
        app->serverPortSecondary = 7002;
        app->connectSecondary();
        loop.step();
        tcp->last()->pushData("W@#@");
        loop.step();
    }
    ~HubGlRig() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(storage, ec);
    }

    std::filesystem::path storage;
    std::shared_ptr<DiskFileStore> files;
    std::shared_ptr<MediaLayer> media;
};

}  // namespace vh::test

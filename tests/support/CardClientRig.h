#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "cards/CardDefinition.h"
#include "core/cardtypes/CardViewServices.h"
#include "downloaders/client/VorhastMediaHost.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/storage/DiskFileStore.h"
#include "support/ContentTree.h"
#include "support/GlClientRig.h"

namespace vh::test {

// The whole client for the gl tests that draw cards: its media on the
// build's packaged files, a device folder of its own, the content tree
// served as the content host, and card views on the packaged catalogue.
struct CardClientRig : GlClientRig {
    static constexpr const char* kBase = "http://content.test/";

    CardClientRig(int w, int h) : GlClientRig(w, h) {
        serveContentTree(*http, kBase);
        storage = std::filesystem::temp_directory_path() /
                  ("vh_cardclient_" + std::to_string(::getpid()));
        std::filesystem::create_directories(storage);
        files = std::make_shared<DiskFileStore>(
            DiskFileStore::Folders{VH_TEST_ASSET_DIR, storage, storage});
        loop.addPollable(files);
        host = std::make_shared<VorhastMediaHost>(clock);
        media = std::make_shared<MediaLayer>(files, http, host, MediaLayer::Settings{});
        catalogue = parseCardCatalogue(
            files->read(Folder::App, "config/cards3.txt").value_or(std::string()));
        services = std::make_shared<ClientCardViewServices>(
            std::weak_ptr<const Vorhast>(), media, [this](std::string_view code) -> CardPtr {
                auto it = catalogue.find(code);
                return it == catalogue.end() ? nullptr : it->second;
            });
        services->setTable([this]() { return &catalogue; });
    }
    ~CardClientRig() {
        app.reset();
        // Downloads still being stored would land in the removed folder.
        files->finishWrites();
        std::error_code ec;
        std::filesystem::remove_all(storage, ec);
    }
    // Builds the client on `p` with the media and the card views, up to
    // its first context.
    void startCards(VorhastScreenPlatform p) {
        p.caches = media;
        p.cardViews = services;
        assemble(std::move(p));
        host->attach(app, *media);
        services->attach(app);
        app->baseURL = kBase;
        reachFirstContext();
    }
    // Frames enough for the pictures to arrive.
    void settle() {
        for (int i = 0; i < 40; ++i) loop.step();
    }

    std::filesystem::path storage;
    std::shared_ptr<DiskFileStore> files;
    std::shared_ptr<VorhastMediaHost> host;
    std::shared_ptr<MediaLayer> media;
    CardTable catalogue;
    std::shared_ptr<ClientCardViewServices> services;
};

}  // namespace vh::test

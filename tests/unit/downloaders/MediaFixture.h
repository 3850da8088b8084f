/*
 * Sets up a media layer that needs no disk, network or GPU, for tests to derive from. A test puts
 * files and scripted replies in place, fetches with a receiver, and calls settle() to let the
 * answers arrive. The layer, the test and the helpers share the same files, HTTP client and host,
 * so a change to any of them also reaches a layer that already exists.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "downloaders/files/PictureCodec.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/storage/MemoryFileStore.h"
#include "support/TestPng.h"
#include "unit/downloaders/FakeMediaHost.h"

namespace vh::test {

// Records what reaches it, in order.
struct Receiver : IVHCardLoaderCaller {
    std::string name;
    // Optional and not owned. Several receivers may share one log to show the order of delivery;
    // failures are only counted, not logged.
    std::vector<std::string>* log = nullptr;
    std::vector<std::shared_ptr<const BitmapData>> images;
    std::vector<std::shared_ptr<Texture>> textures;
    void imageLoaded(const std::shared_ptr<const BitmapData>& d) override {
        images.push_back(d);
        if (log) log->push_back(name);
    }
    void textureLoaded(const std::shared_ptr<Texture>& t) override {
        textures.push_back(t);
        if (log) log->push_back(name);
    }
    void textureFailed() override { ++failures; }
    void imageFailed() override { ++imageFailures; }
    int failures = 0;
    int imageFailures = 0;
};

// A picture of one colour, as a file or a download holds it.
inline PixelImage solid(int w, int h, uint8_t r) {
    PixelImage p{w, h, {}};
    p.rgba.reserve(static_cast<size_t>(w * h) * 4);
    for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, 0, 0, 255});
    return p;
}
inline std::string png(int w, int h, uint8_t r = 200, std::string_view tag = "any") {
    return encodePng(solid(w, h, r), tag);
}

// The media layer on memory files, the scripted HTTP client and the
// headless GPU's textures.
struct MediaFixture : ::testing::Test {
    std::shared_ptr<MemoryFileStore> files = std::make_shared<MemoryFileStore>();
    std::shared_ptr<HeadlessHttpClient> http = std::make_shared<HeadlessHttpClient>();
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    std::shared_ptr<HeadlessTextureBackend> backend = std::make_shared<HeadlessTextureBackend>();
    std::unique_ptr<TexturePool> pool = std::make_unique<TexturePool>(backend);
    // Declared last so that it is destroyed first, before the pool that the host points to.
    std::shared_ptr<MediaLayer> media;

    MediaFixture() {
        host->pool = pool.get();
        files->put(Folder::App, "ui/blankLoading.png", png(4, 4, 9));
        media = makeMedia();
    }
    // Files, HTTP client and host carry over while the layer's own memory starts empty, which is
    // how tests act out a later run.
    std::shared_ptr<MediaLayer> makeMedia(MediaLayer::Settings s = {}) {
        return std::make_shared<MediaLayer>(files, http, host, s);
    }
    // A new GPU context: every texture of the old one is empty.
    void rebuildContext() {
        pool->invalidateAll();
        pool = std::make_unique<TexturePool>(backend);
        // The assignment above destroyed the old pool, so the host's raw pointer must be moved
        // before the next load.
        host->pool = pool.get();
    }
    // Turns of the frame loop: file reads and downloads answer.
    void settle(int turns = 8) {
        for (int i = 0; i < turns; ++i) {
            // Files come first, so a download started by a file's answer is already requested when
            // the HTTP client is polled in the same turn.
            files->poll();
            http->poll();
        }
    }
    // The query must equal FakeHost::appVersion(), or scripted replies and request counts no
    // longer match what the loaders ask for.
    std::string url(const std::string& name) const { return host->base + name + "?2.1.1"; }
    int requestsOf(const std::string& name) const {
        int n = 0;
        for (const auto& r : http->requests())
            if (r == url(name)) ++n;
        return n;
    }
    std::shared_ptr<Receiver> receiver(std::string name = {},
                                       std::vector<std::string>* log = nullptr) {
        auto r = std::make_shared<Receiver>();
        r->name = std::move(name);
        r->log = log;
        return r;
    }
};

}  // namespace vh::test

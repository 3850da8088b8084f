/*
 * Answers the loaders' questions about the client from public fields, so a test changes a
 * condition by assigning to it and the next call sees the new value.
 */
#pragma once

#include <string>

#include "downloaders/files/MediaHost.h"

namespace vh::test {

// A client as the loaders see it, set field by field.
struct FakeHost : MediaHost {
    bool files = true;
    bool loadingContext = false;
    std::string base = "http://content.test/vh/";
    std::string emblems = "http://emblems.test/clanlogos/";
    int64_t now = 1700000000000;
    // Not owned: whoever sets it must keep the pool alive while loaders use this host.
    TexturePool* pool = nullptr;

    bool fileCompatible() const override { return files; }
    bool gpuContextLoading() const override { return loadingContext; }
    std::string baseURL() const override { return base; }
    std::string appVersion() const override { return "2.1.1"; }
    std::string emblemBaseURL() const override { return emblems; }
    int64_t epochMs() const override { return now; }
    TexturePool* textures() override { return pool; }
};

}  // namespace vh::test

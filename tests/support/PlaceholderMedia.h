#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "downloaders/client/VorhastMediaHost.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/storage/MemoryFileStore.h"
#include "support/HeadlessFixture.h"
#include "support/TestPng.h"

namespace vh::test {

// A media layer whose packaged files hold only the placeholder the widgets
// wait with, so every content picture comes from the content host behind
// `http`; the files poll on the loop.
struct PlaceholderMedia {
    std::shared_ptr<MemoryFileStore> files;
    std::shared_ptr<VorhastMediaHost> host;
    std::shared_ptr<MediaLayer> layer;
};

inline PlaceholderMedia placeholderMedia(FrameLoop& loop, VirtualClock& clock,
                                         const std::shared_ptr<HeadlessHttpClient>& http) {
    PlaceholderMedia m;
    m.files = std::make_shared<MemoryFileStore>();
    std::ifstream blank(std::string(VH_TEST_ASSET_DIR) + "/ui/" + MediaLayer::kPlaceholder + ".png",
                        std::ios::binary);
    m.files->put(Folder::App, std::string("ui/") + MediaLayer::kPlaceholder + ".png",
                 std::string(std::istreambuf_iterator<char>(blank), {}));
    loop.addPollable(m.files);
    m.host = std::make_shared<VorhastMediaHost>(clock);
    m.layer = std::make_shared<MediaLayer>(m.files, http, m.host, MediaLayer::Settings{});
    return m;
}

// A plain picture of that size the content host serves at `address`.
inline void servePicture(HeadlessHttpClient& http, const std::string& address, int w, int h) {
    PixelImage p{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 200), false};
    http.setBody(address, encodePng(p));
}

}  // namespace vh::test

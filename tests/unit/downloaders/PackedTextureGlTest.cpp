/*
 * Loads the two packaged backgrounds from the asset folder on a real GL context and checks that
 * they are uploaded in compressed form. The GPU layer has to be started and polled until its
 * context is ready before its texture pool is given to the host. Upload counters of the GL backend
 * are then compared across the creation of the images and the loading of their files.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHPackedTextureImageEx.h"
#include "platform/display/Container.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/render/GlDevice.h"
#include "platform/storage/DiskFileStore.h"
#include "unit/downloaders/MediaFixture.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

TEST(PackedTextureGl, ThePackagedBackgroundsReachTheGpuCompressed) {
    test::GlTestContext gl(64, 48);
    ASSERT_TRUE(gl.ok()) << SDL_GetError();
    auto device = std::make_shared<GlDevice>();
    GpuLayer layer(device, Rect{0, 0, 64, 48}, [] { return std::make_shared<Container>(); });
    layer.start();
    layer.poll();
    ASSERT_TRUE(layer.contextReady());
    auto host = std::make_shared<test::FakeHost>();
    host->pool = &layer.textures();
    auto files = std::make_shared<DiskFileStore>(DiskFileStore::Folders{VH_ASSET_DIR, {}, {}});
    auto http = std::make_shared<HeadlessHttpClient>();
    MediaLayer::Settings s;
    // The file store has only its asset folder set, so the device cache is switched off.
    s.deviceCache = false;
    auto media = std::make_shared<MediaLayer>(files, http, host, s);

    const int pixelUploadsBefore = device->glBackend().pixelUploads();
    std::vector<std::shared_ptr<VHPackedTextureImageEx>> images;
    for (const char* name :
         {PackedTextureCache::kDeckBackground, PackedTextureCache::kDuelBackground})
        images.push_back(VHPackedTextureImageEx::create(media, name));
    // Taken before any file is polled, so it counts only what creating the images uploaded.
    const int placeholderUploads = device->glBackend().pixelUploads() - pixelUploadsBefore;
    // Stops once both textures are cached; the limit of 50 turns makes a missing asset fail the
    // checks below instead of hanging the test.
    for (int i = 0;
         i < 50 && !(media->packedTextures().isTextureCached(PackedTextureCache::kDeckBackground) &&
                     media->packedTextures().isTextureCached(PackedTextureCache::kDuelBackground));
         ++i)
        files->poll();
    // Proves that the textures came from the package and not from the content host.
    EXPECT_TRUE(http->requests().empty());
    ASSERT_TRUE(images[0]->texture()->valid());
    EXPECT_EQ(images[0]->texture()->width(), 1000);
    EXPECT_EQ(images[0]->texture()->height(), 700);
    EXPECT_EQ(images[1]->texture()->height(), 600);
    for (auto& image : images) EXPECT_NE(image->texture()->format(), TextureFormat::Rgba8);
    EXPECT_EQ(device->glBackend().compressedUploads(), 2);
    // No pixels went up besides the placeholder: nothing was decoded here.
    EXPECT_EQ(device->glBackend().pixelUploads() - pixelUploadsBefore, placeholderUploads);
}

}  // namespace
}  // namespace vh

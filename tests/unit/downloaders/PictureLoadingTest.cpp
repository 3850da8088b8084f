#include "downloaders/files/DeviceCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

#include <cstdlib>

#include "downloaders/files/PictureNames.h"
#include "unit/downloaders/MediaFixture.h"

namespace vh::test {
namespace {

using Pictures = MediaFixture;

// Where a picture is found, by what is at hand: the packaged file wins,
// then the device cache, then the content host; without usable files the
// host is asked whatever the device holds.
struct LookupCase {
    const char* label;
    bool packaged;
    bool deviceCached;
    bool filesUsable;
    bool deviceCacheBuild;
    uint8_t expectedRed;  // packaged 10, device 20, host 30
};

class LookupOrder : public MediaFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupOrder, TakesTheFirstSourceThatHasThePicture) {
    const auto& c = GetParam();
    const std::string name = "ext/boards/Dark.png";
    if (c.packaged) files->put(Folder::App, name, png(2, 2, 10));
    if (c.deviceCached) files->put(Folder::Storage, "vhimg_dark", png(2, 2, 20, name));
    http->setBody(url(name), png(2, 2, 30));
    host->files = c.filesUsable;
    MediaLayer::Settings s;
    s.deviceCache = c.deviceCacheBuild;
    media = makeMedia(s);
    auto r = receiver();
    media->pictures().fetchImage(name, r);
    EXPECT_TRUE(r->images.empty()) << "a load answers on a later turn";
    settle();
    ASSERT_EQ(r->images.size(), 1u);
    EXPECT_EQ(r->images[0]->argbAt(0, 0) >> 16 & 0xFF, c.expectedRed);
    EXPECT_EQ(requestsOf(name), c.expectedRed == 30 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Media, LookupOrder,
    ::testing::Values(LookupCase{"PackagedFirst", true, true, true, true, 10},
                      LookupCase{"DeviceBeforeHost", false, true, true, true, 20},
                      LookupCase{"HostLast", false, false, true, true, 30},
                      LookupCase{"NoFilesMeansHost", true, true, false, true, 30},
                      LookupCase{"BuildWithoutDeviceCache", false, true, true, false, 30}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(Pictures, WaitersShareOneLoadAndAreToldInOrder) {
    http->setBody(url("ext/a.png"), png(3, 3));
    std::vector<std::string> log;
    auto first = receiver("first", &log), second = receiver("second", &log);
    media->pictures().fetchImage("ext/a.png", first);
    media->pictures().fetchImage("ext/a.png", second);
    EXPECT_TRUE(media->pictures().isLoading("ext/a.png"));
    settle();
    EXPECT_EQ(requestsOf("ext/a.png"), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(first->images[0], second->images[0]);
    EXPECT_EQ(media->pictures().timesUsed("ext/a.png"), 1);

    // A stored picture is delivered inside the call and counts a use.
    auto third = receiver();
    media->pictures().fetchImage("ext/a.png", third);
    EXPECT_EQ(third->images.size(), 1u);
    EXPECT_EQ(media->pictures().timesUsed("ext/a.png"), 2);
}

TEST_F(Pictures, AFailedLoadTellsEachAskerOnceAndTheNextRequestLoadsAgain) {
    auto r = receiver();
    auto other = receiver();
    media->pictures().fetchImage("ext/missing.png", r);
    media->pictures().fetchImage("ext/missing.png", other);
    EXPECT_EQ(r->imageFailures, 0) << "told when the load ends, not before";
    settle();
    EXPECT_TRUE(r->images.empty());
    EXPECT_EQ(r->imageFailures, 1);
    EXPECT_EQ(other->imageFailures, 1);
    EXPECT_FALSE(media->pictures().isLoading("ext/missing.png"));
    http->setBody(url("ext/missing.png"), png(1, 1));
    media->pictures().fetchImage("ext/missing.png", r);
    settle();
    EXPECT_EQ(requestsOf("ext/missing.png"), 2);
    EXPECT_EQ(r->images.size(), 1u);
}

// Stores `n` pictures "p<i>.png" through the host, re-using those that
// `uses` gives a count for.
void store(MediaFixture& f, int n, const std::function<int(int)>& uses,
           const std::string& prefix = "p") {
    for (int i = 0; i < n; ++i) {
        const std::string name = prefix + std::to_string(i) + ".png";
        f.http->setBody(f.url(name), png(1, 1));
        f.media->pictures().fetchImage(name, f.receiver());
    }
    f.settle();
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < uses(i); ++k)
            f.media->pictures().addTimesUsed(prefix + std::to_string(i) + ".png");
}

TEST_F(Pictures, EvictionFreesTheNeverReusedFirstThenTheLeastUsed) {
    // 12 never re-used of 60: 10 of them go.
    store(*this, 60, [](int i) { return i < 12 ? 0 : 1; });
    auto shown = media->pictures().getCachedImage("p0.png");
    media->pictures().flushImages();
    EXPECT_EQ(media->pictures().size(), 50u);
    int neverReusedLeft = 0;
    for (int i = 0; i < 12; ++i)
        neverReusedLeft += media->pictures().isImageCached('p' + std::to_string(i) + ".png");
    EXPECT_EQ(neverReusedLeft, 2);
    for (int i = 12; i < 60; ++i)
        EXPECT_TRUE(media->pictures().isImageCached('p' + std::to_string(i) + ".png"));
    // A freed picture's pixels went at once; what shows it draws nothing.
    if (!media->pictures().isImageCached("p0.png")) {
        EXPECT_TRUE(shown->empty());
    }
}

TEST_F(Pictures, EvictionOfReusedPicturesTakesTheLowestCountsAndSparesTheChatPanel) {
    media = makeMedia();
    files->put(Folder::App, "ext/chat_back.png", png(1, 1));
    media->pictures().fetchImage("ext/chat_back.png", receiver());
    // 60 more, all re-used: counts 1..60.
    store(*this, 60, [](int i) { return i + 1; });
    media->pictures().flushImages();
    EXPECT_EQ(media->pictures().size(), 50u);
    EXPECT_TRUE(media->pictures().isImageCached("ext/chat_back.png"));
    for (int i = 0; i < 11; ++i)
        EXPECT_FALSE(media->pictures().isImageCached('p' + std::to_string(i) + ".png")) << i;
    EXPECT_TRUE(media->pictures().isImageCached("p11.png"));
    media->pictures().flushImages(true);
    EXPECT_EQ(media->pictures().size(), 0u);
}

TEST_F(Pictures, AFlushDuringALoadStillServesItsCallers) {
    HeadlessHttpClient::Reply slow;
    slow.body = png(2, 2);
    http->setReply(url("ext/slow.png"), slow);
    auto r = receiver();
    media->pictures().fetchImage("ext/slow.png", r);
    media->flushImages();
    media->pictures().flushImages(true);
    settle();
    ASSERT_EQ(r->images.size(), 1u);
    EXPECT_TRUE(media->pictures().isImageCached("ext/slow.png"));
}

// glibc's own allocator only: the address sanitizer's allocator keeps its
// own pools and ignores the threshold.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// Once the media layer exists, a picture-sized block goes back to the system
// when freed, even after a larger one was freed before it (which would have
// raised glibc's own threshold above it and left it in the heap).
TEST_F(Pictures, APictureSizedBlockIsFreedToTheSystem) {
    const auto mappedNow = [] { return mallinfo2().hblks; };
    const size_t larger = 8u << 20, picture = 2u << 20;
    // Through volatile pointers, so the compiler keeps each pair.
    void* volatile first = std::malloc(larger);
    std::free(first);
    void* volatile block = std::malloc(picture);
    ASSERT_NE(block, nullptr);
    const size_t mapped = mappedNow();
    std::free(block);
    EXPECT_EQ(mappedNow(), mapped - 1);
    block = std::malloc(MediaLayer::kOwnMappingBytes);
    EXPECT_EQ(mappedNow(), mapped);
    std::free(block);
}
#endif

TEST(DeviceCacheNames, ShortNamesAsTheCacheHasAlwaysNamedThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"ext/boards/Dark.JPG", "vhimg_dark"},
        {"ext/cardbacks/X_d.png", "vhimg_x_d"},
        {"plain.png", "vhimg_plain"},
        {"a/b.png.jpg", "vhimg_b"},
        {"a/b.jpg.png", "vhimg_b"},
    };
    for (auto [name, file] : cases) EXPECT_EQ(DeviceCache::cleanImageName(name), file) << name;
    EXPECT_EQ(DeviceCache::collisionFreeName("ext/boards/Dark.JPG"),
              "vhimg_=ext=boards=^dark.^j^p^g");
    EXPECT_TRUE(
        FileStore::acceptsName(Folder::Storage, DeviceCache::collisionFreeName("a/B-c_d.png")));
}

// The device cache's files of earlier runs are PNGs with the picture's name
// in a text chunk; they read back as their name and their very pixels:
// opaque pictures, pictures with alpha, widths whose rows are no multiple of
// four bytes.
TEST(DeviceCacheFiles, EarlierRunsPngsReadBackAsTheirNameAndPixels) {
    auto varied = [](int w, int h, bool alpha) {
        PixelImage p{w, h, {}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.rgba.insert(p.rgba.end(),
                              {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 13),
                               static_cast<uint8_t>((x ^ y) * 5),
                               static_cast<uint8_t>(alpha ? (x * y) % 256 : 255)});
        return p;
    };
    PixelImage oneClear = solid(5, 3, 90);
    oneClear.rgba[4 * 7 + 3] = 0;
    const std::pair<const char*, PixelImage> cases[] = {
        {"opaque", varied(71, 40, false)},
        {"alpha", varied(64, 33, true)},
        {"one clear pixel", oneClear},
        {"one pixel", solid(1, 1, 7)},
    };
    for (const auto& [label, pixels] : cases) {
        const std::string file = encodePng(pixels, "ext/x.png");
        EXPECT_EQ(PictureCodec::pngTag(file), "ext/x.png") << label;
        const std::optional<DeviceCache::Stored> stored = DeviceCache::unpack(file);
        ASSERT_TRUE(stored) << label;
        EXPECT_EQ(stored->name, "ext/x.png") << label;
        EXPECT_EQ(stored->bytes, file) << label;
        const std::optional<PixelImage> back = PictureCodec::decode(stored->bytes);
        ASSERT_TRUE(back) << label;
        EXPECT_EQ(back->width, pixels.width) << label;
        EXPECT_EQ(back->height, pixels.height) << label;
        EXPECT_TRUE(back->rgba == pixels.rgba) << label;
    }
}

// A JPEG as a content host serves one (SDL_image's writer), of one colour.
std::string jpeg(int w, int h, uint8_t r) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, 40, 90, 255));
    std::string out(1 << 16, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    IMG_SaveJPG_RW(s, rw, 0, 90);
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// A download goes to the device as the bytes that came, PNG or JPEG, with
// the picture's name after them; nothing is encoded, and the file lands
// after the frame that got the download, when the store's background write
// is done. A later run reads it back as the picture the download was.
TEST_F(Pictures, ADownloadIsStoredAsItCameAfterItsFrame) {
    const std::pair<std::string, std::string> cases[] = {
        {"ext/boards/Dark.jpg", jpeg(24, 16, 180)},
        {"ext/boards/Light.png", png(7, 5, 120)},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        const std::string file = DeviceCache::cleanImageName(name);
        http->setBody(url(name), body);
        auto r = receiver();
        media->textures().fetchTexture(name, r);
        for (int i = 0; i < 8 && r->textures.empty(); ++i) http->poll();
        ASSERT_EQ(r->textures.size(), 1u);
        EXPECT_FALSE(files->exists(Folder::Storage, file)) << "written inside the frame";
        settle();
        const std::optional<std::string> stored = files->read(Folder::Storage, file);
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, DeviceCache::pack(name, body));
        const auto unpacked = DeviceCache::unpack(*stored);
        ASSERT_TRUE(unpacked);
        EXPECT_EQ(unpacked->name, name);
        EXPECT_EQ(unpacked->bytes, body) << "the bytes stored are the bytes fetched";

        http->clearReplies();
        media = makeMedia();
        auto again = receiver();
        media->pictures().fetchImage(name, again);
        settle();
        ASSERT_EQ(again->images.size(), 1u);
        const std::optional<PixelImage> fetched = PictureCodec::decode(body);
        ASSERT_TRUE(fetched);
        EXPECT_EQ(again->images[0]->toStraightRgba(), fetched->rgba);
        EXPECT_EQ(requestsOf(name), 1);
    }
}

// A wipe of the device cache (a new version) that comes while a download
// is still being written leaves no file of it, and the picture is fetched
// anew by the next run.
TEST_F(Pictures, AWipeDuringAWriteLeavesNoFile) {
    http->setBody(url("ext/w.png"), png(2, 2, 70));
    auto r = receiver();
    media->textures().fetchTexture("ext/w.png", r);
    for (int i = 0; i < 8 && r->textures.empty(); ++i) http->poll();
    ASSERT_EQ(r->textures.size(), 1u);
    media->clearCacheDisk();
    settle();
    EXPECT_TRUE(files->list(Folder::Storage).empty());

    // The same picture downloaded again after the wipe is stored.
    media = makeMedia();
    media->textures().fetchTexture("ext/w.png", receiver());
    settle();
    EXPECT_EQ(requestsOf("ext/w.png"), 2);
    EXPECT_TRUE(files->exists(Folder::Storage, "vhimg_w"));
}

// Files that name no picture are not the cache's: cut before the name's
// end, a length that runs past the file, or no name at all.
TEST(DeviceCacheFiles, AFileCutOrWithoutItsNameNamesNoPicture) {
    const std::string untagged = encodePng(solid(2, 2, 1));
    const std::string whole = DeviceCache::pack("ext/a.png", untagged);
    EXPECT_TRUE(DeviceCache::unpack(whole));
    std::string overlong = whole;
    overlong[whole.size() - 13] = '\x7f';
    for (const std::string& bad :
         {whole.substr(0, whole.size() - 1), whole.substr(0, whole.size() / 2), overlong, untagged,
          DeviceCache::pack("", untagged), std::string("vhpicture")}) {
        EXPECT_FALSE(DeviceCache::unpack(bad));
    }
}

TEST_F(Pictures, PicturesOfOneFileNameInTwoFoldersKeepTheirOwnCacheFiles) {
    http->setBody(url("ext/boards/x.png"), png(2, 2, 40));
    http->setBody(url("ext/cardbacks/X.png"), png(2, 2, 50));
    auto a = receiver(), b = receiver();
    media->textures().fetchTexture("ext/boards/x.png", a);
    media->textures().fetchTexture("ext/cardbacks/X.png", b);
    settle();
    EXPECT_TRUE(files->exists(Folder::Storage, "vhimg_x"));
    EXPECT_TRUE(files->exists(Folder::Storage, "vhimg_=ext=cardbacks=^x.png"));

    // A later run finds both on the device, each its own picture.
    http->clearReplies();
    media = makeMedia();
    auto ra = receiver(), rb = receiver();
    media->pictures().fetchImage("ext/boards/x.png", ra);
    media->pictures().fetchImage("ext/cardbacks/X.png", rb);
    settle();
    ASSERT_EQ(ra->images.size(), 1u);
    ASSERT_EQ(rb->images.size(), 1u);
    EXPECT_EQ(ra->images[0]->argbAt(0, 0) >> 16 & 0xFF, 40u);
    EXPECT_EQ(rb->images[0]->argbAt(0, 0) >> 16 & 0xFF, 50u);
}

TEST_F(Pictures, ADamagedCacheFileIsRemovedAndThePictureFetchedAgain) {
    const std::string whole = png(2, 2, 60, "ext/y.png");
    std::string flipped = whole;
    flipped[whole.size() - 20] ^= 0x5A;
    for (const std::string& bad :
         {whole.substr(0, whole.size() / 2), std::string("not a picture"), flipped}) {
        files->put(Folder::Storage, "vhimg_y", bad);
        http->setBody(url("ext/y.png"), png(2, 2, 61));
        media = makeMedia();
        auto r = receiver();
        media->pictures().fetchImage("ext/y.png", r);
        settle();
        ASSERT_EQ(r->images.size(), 1u);
        EXPECT_EQ(r->images[0]->argbAt(0, 0) >> 16 & 0xFF, 61u);
        EXPECT_FALSE(files->exists(Folder::Storage, "vhimg_y"));
    }
}

TEST_F(Pictures, AnAnswerThatIsNoPictureIsAFailedLoadAndNeverCached) {
    const std::string cut = png(8, 8).substr(0, 40);
    for (const std::string& body : {std::string("<html>gone</html>"), cut}) {
        http->setBody(url("ext/z.png"), body);
        auto r = receiver();
        media->textures().fetchTexture("ext/z.png", r);
        settle();
        EXPECT_TRUE(r->textures.empty());
        EXPECT_FALSE(media->textures().isTextureCached("ext/z.png"));
        EXPECT_TRUE(files->list(Folder::Storage).empty());
    }
}

TEST_F(Pictures, NamesThatCouldLeaveTheirFolderOrBendTheAddressAreRefused) {
    for (const char* name : {"", "../x.png", "a/../x.png", "/etc/x.png", "a//x.png", "x.png?v=1",
                             "x.png#f", "a\\x.png", "c:x.png", "x%2e.png", "a b.png", "./x.png"}) {
        EXPECT_FALSE(PictureNames::acceptsPicture(name)) << name;
        auto r = receiver();
        media->pictures().fetchImage(name, r);
        EXPECT_EQ(r->imageFailures, 1) << "a refused name fails inside the call: " << name;
        media->textures().fetchTexture(name, r);
        EXPECT_FALSE(media->pictures().isLoading(name));
    }
    settle();
    EXPECT_TRUE(http->requests().empty());
    for (const char* name : {"ext/chat_back.png", "card-clp-12_t.jpg", "campaign/map_1.jpg"})
        EXPECT_TRUE(PictureNames::acceptsPicture(name)) << name;
}

TEST(CardPictures, TheLowSizeRenamesTheFirstJpegAndUnsafeNamesGiveNone) {
    const struct {
        const char* name;
        bool low;
        std::optional<std::string> want;
    } cases[] = {
        {"card-clp-12.jpg", false, "card-clp-12.jpg"},
        {"card-clp-12.jpg", true, "card-clp-12_low.jpg"},
        {"a.jpg.jpg", true, "a_low.jpg.jpg"},
        {"card.png", true, "card.png"},
        {"../card.jpg", true, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureNames::cardPicture(c.name, c.low), c.want) << c.name << " " << c.low;
    }
}

TEST_F(Pictures, ClearingTheDeviceCacheTakesOnlyItsOwnFiles) {
    files->put(Folder::Storage, "vhimg_a", "x");
    files->put(Folder::Storage, "old_vhimg_b", "x");
    files->put(Folder::Storage, "Vorhast.json", "{}");
    media->clearCacheDisk();
    EXPECT_EQ(files->list(Folder::Storage), std::vector<std::string>{"Vorhast.json"});
    // A build without the cache leaves even its own names alone.
    files->put(Folder::Storage, "vhimg_a", "x");
    MediaLayer::Settings s;
    s.deviceCache = false;
    makeMedia(s)->clearCacheDisk();
    EXPECT_TRUE(files->exists(Folder::Storage, "vhimg_a"));
}

}  // namespace
}  // namespace vh::test

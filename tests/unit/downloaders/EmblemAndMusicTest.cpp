/*
 * Drives the emblem and music loaders through the media layer on memory files and a scripted HTTP
 * client. A fetch only starts the work for anything not yet stored; settle() then lets file reads
 * and downloads answer, so what a test does between the two decides what the answer meets. Emblem
 * results are collected by a caller object together with the tag of their request, while music
 * results are read from the recording audio, which keeps the bytes of each started sound.
 */
#include "platform/audio/RecordingAudio.h"
#include "unit/downloaders/MediaFixture.h"

namespace vh::test {
namespace {

struct Emblems : MediaFixture {
    struct Caller : IVHClanLogoLoaderCaller {
        std::vector<std::pair<std::shared_ptr<const BitmapData>, std::string>> images;
        std::vector<std::pair<std::shared_ptr<Texture>, std::string>> textures;
        void imageLoaded(const std::shared_ptr<const BitmapData>& d,
                         const std::string& tag) override {
            images.emplace_back(d, tag);
        }
        void textureLoaded(const std::shared_ptr<Texture>& t, const std::string& tag) override {
            textures.emplace_back(t, tag);
        }
    };
    std::shared_ptr<Caller> caller = std::make_shared<Caller>();
    // Reads the clock when called, so an address built before host->now moves does not match a
    // request made after it. The id must be passed already percent-encoded.
    std::string emblemUrl(const std::string& encodedId) const {
        return host->emblems + encodedId + "?rnd=" + std::to_string(host->now);
    }
};

TEST_F(Emblems, EveryRequestOfAnUnstoredIdDownloadsAndAllGetTheStoredEmblem) {
    http->setBody(emblemUrl("42"), png(2, 2));
    media->emblems().fetchImage("42", caller, "siegeClan1");
    // Asked before settle(), when the first download has not been stored yet, so this request goes
    // out as well.
    media->emblems().fetchImage("42", caller, "siegeClan2");
    settle();
    EXPECT_EQ(http->requests().size(), 2u);
    ASSERT_EQ(caller->images.size(), 2u);
    EXPECT_EQ(caller->images[0].first, caller->images[1].first);
    EXPECT_EQ(caller->images[0].second, "siegeClan1");
    EXPECT_EQ(caller->images[1].second, "siegeClan2");
    // Stored: two textures, each made for its request.
    media->emblems().fetchTexture("42", caller, "a");
    media->emblems().fetchTexture("42", caller, "b");
    // There is no settle() before this check: a stored emblem's texture is handed over inside the
    // call.
    ASSERT_EQ(caller->textures.size(), 2u);
    EXPECT_NE(caller->textures[0].first, caller->textures[1].first);
    // After a flush the next request downloads again, with a new query.
    media->emblems().flushImages();
    // The caller still holds the bitmap, but the flush has emptied it, so holding the pointer does
    // not keep the pixels.
    EXPECT_TRUE(caller->images[0].first->empty());
    host->now += 5;
    media->emblems().fetchImage("42", caller, "x");
    EXPECT_EQ(http->requests().back(), emblemUrl("42"));
}

TEST_F(Emblems, AnEmblemArrivingDuringAContextBuildIsDroppedAndIdsAreEncoded) {
    http->setBody(emblemUrl("7"), png(2, 2));
    media->emblems().fetchTexture("7", caller, "t");
    // Set after the request and before its answer, so the download goes out normally and only its
    // arrival meets the context build.
    host->loadingContext = true;
    settle();
    host->loadingContext = false;
    EXPECT_TRUE(caller->textures.empty());
    EXPECT_FALSE(media->emblems().isStored("7"));

    // Ids from the server are names, never address parts or folder steps.
    media->emblems().fetchImage("a/b?c=1#d", caller, "t");
    EXPECT_EQ(http->requests().back(), emblemUrl("a%2Fb%3Fc%3D1%23d"));
    const size_t before = http->requests().size();
    // Percent-encoding leaves dots unchanged and has nothing to encode in an empty id, so these
    // are refused before a request is made.
    for (const char* id : {"", ".", ".."}) media->emblems().fetchImage(id, caller, "t");
    EXPECT_EQ(http->requests().size(), before);
    // An answer that is no picture is silent and stores nothing.
    http->setBody(emblemUrl("9"), "<html>404</html>");
    media->emblems().fetchImage("9", caller, "t");
    settle();
    EXPECT_FALSE(media->emblems().isStored("9"));
}

struct Music : MediaFixture {
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    // Gives a new layer that plays through the recording audio. A test must assign it to media,
    // since the layer made by the fixture was built without this audio.
    std::shared_ptr<MediaLayer> withAudio() {
        return std::make_shared<MediaLayer>(files, http, host, MediaLayer::Settings{}, audio);
    }
};

TEST_F(Music, APackagedTrackNeverAsksTheHostAndEachRequestIsANewSound) {
    files->put(Folder::App, "music/intro.mp3", "ID3 packaged");
    // The two sources hold different bytes, so the recorded sound shows which one was used.
    http->setBody(url("music/intro.mp3"), "ID3 streamed");
    media = withAudio();
    auto a = media->music().fetchMusic("intro.mp3");
    auto b = media->music().fetchMusic("intro.mp3");
    EXPECT_NE(a, b);
    // A track counts as playing from the request on, even though its bytes arrive only in
    // settle().
    EXPECT_TRUE(a->playing());
    settle();
    EXPECT_EQ(requestsOf("music/intro.mp3"), 0);
    ASSERT_EQ(audio->tracks().size(), 2u);
    EXPECT_EQ(audio->tracks()[0]->bytes(), "ID3 packaged");

    // Without files every track comes from the content host.
    host->files = false;
    // The returned track is dropped at once, and the streamed sound still reaches the audio.
    media->music().fetchMusic("intro.mp3");
    settle();
    EXPECT_EQ(requestsOf("music/intro.mp3"), 1);
    EXPECT_EQ(audio->tracks().back()->bytes(), "ID3 streamed");
}

TEST_F(Music, ATrackThatCannotBeHadCompletesWithoutASound) {
    media = withAudio();
    for (const char* name : {"missing.mp3", "../intro.mp3", "music/intro.mp3"}) {
        auto track = media->music().fetchMusic(name);
        bool ended = false;
        // Setting the callback after the fetch is early enough even for a refused name, because
        // the end is reported on a later turn.
        track->setOnComplete([&] { ended = true; });
        settle();
        EXPECT_TRUE(ended) << name;
        EXPECT_FALSE(track->playing()) << name;
    }
    EXPECT_TRUE(audio->tracks().empty());
    // A stopped track never starts.
    files->put(Folder::App, "music/battle1.mp3", "ID3");
    media->music().fetchMusic("battle1.mp3")->stop();
    settle();
    EXPECT_TRUE(audio->tracks().empty());
}

// The audio runs the ends of one poll from copies: a track let go in
// another's end is never called back (under the sanitizer, a freed one
// would be).
TEST_F(Music, ATrackLetGoInAnotherTracksEndIsNeverCalledBack) {
    files->put(Folder::App, "music/intro.mp3", "ID3");
    media = withAudio();
    auto first = media->music().fetchMusic("intro.mp3");
    auto second = media->music().fetchMusic("intro.mp3");
    settle();
    ASSERT_EQ(audio->tracks().size(), 2u);
    bool secondEnded = false;
    first->setOnComplete([&] { second.reset(); });
    second->setOnComplete([&] { secondEnded = true; });
    // Both ends are marked before the single poll, so they fall into the same round and the first
    // callback can release the second track while its end is still waiting.
    audio->finish(audio->tracks()[0]);
    audio->finish(audio->tracks()[1]);
    audio->poll();
    EXPECT_FALSE(second);
    EXPECT_FALSE(secondEnded);
}

}  // namespace
}  // namespace vh::test

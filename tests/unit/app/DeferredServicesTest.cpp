#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/DeferredServices.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/net/HeadlessHttpClient.h"

namespace vh {
namespace {

// A deferred audio whose maker counts its calls and loads one effect, as the
// client's maker loads the packaged ones.
struct CountedAudio {
    CountedAudio()
        : audio([this] {
              ++makes;
              made = std::make_shared<RecordingAudio>();
              made->loadEffect("click", "bytes");
              return made;
          }) {}
    int makes = 0;
    std::shared_ptr<RecordingAudio> made;
    DeferredAudio audio;
};

TEST(DeferredAudio, PollingMakesNothingAndTheFirstUseGetsTheLoadedAudioAtOnce) {
    CountedAudio c;
    c.audio.poll();
    EXPECT_EQ(c.makes, 0);
    EXPECT_TRUE(c.audio.playEffect("click")) << "an effect played before the first frame";
    c.audio.make();
    auto track = c.audio.playTrack("music");
    EXPECT_EQ(c.makes, 1);
    EXPECT_EQ(c.made->effects(), (std::vector<std::string>{"click"}));
    ASSERT_EQ(c.made->tracks().size(), 1u);
    // The track's end reaches its handler through the deferred audio's polls.
    bool ended = false;
    track->setOnComplete([&] { ended = true; });
    c.made->finish(track);
    c.audio.poll();
    EXPECT_TRUE(ended);
}

TEST(DeferredHttpClient, CancelCountAndPollMakeNothingAndARequestIsAnsweredThroughIt) {
    int makes = 0;
    std::shared_ptr<HeadlessHttpClient> made;
    DeferredHttpClient http([&] {
        ++makes;
        made = std::make_shared<HeadlessHttpClient>();
        made->setBody("http://a/version", "7");
        return made;
    });
    http.cancel(1);
    http.poll();
    EXPECT_EQ(http.activeCount(), 0u);
    EXPECT_EQ(makes, 0);
    std::string body;
    http.get("http://a/version", {nullptr, [&](const HttpResult& r) { body = r.body; }});
    http.make();
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(http.activeCount(), 1u);
    http.poll();
    EXPECT_EQ(body, "7");
    EXPECT_EQ(http.activeCount(), 0u);
    // A request cancelled through it is never answered.
    bool answered = false;
    auto id = http.get("http://a/version", {nullptr, [&](const HttpResult&) { answered = true; }});
    http.cancel(id);
    http.poll();
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace vh

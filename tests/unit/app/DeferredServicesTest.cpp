/*
 * Checks wrappers that put off making a real service until it is needed, for audio, HTTP and the
 * credential store. A counting maker shows when the real service is built and that it is built
 * once, and the test shares that object to look inside it. Calls that need no service must leave
 * the count at 0. Requests made early must still reach the real one, and their answers come back
 * through the wrapper's poll().
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DeferredServices.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/storage/MemoryCredentialStore.h"

namespace vh {
namespace {

// A deferred service over a headless one that its maker counts and
// prepares, as the client's makers load the packaged effects.
template <class Deferred, class Real>
struct Counted {
    explicit Counted(std::function<void(Real&)> prepare)
        : service([this, prepare] {
              ++makes;
              made = std::make_shared<Real>();
              // prepare runs before the service is handed back, so no caller can reach it without
              // its effects, bodies or passwords.
              prepare(*made);
              return made;
          }) {}
    // makes and made stand before service so that they are initialised before it and destroyed
    // after it, as its maker writes to both.
    int makes = 0;
    std::shared_ptr<Real> made;
    Deferred service;
};

struct CountedAudio : Counted<DeferredAudio, RecordingAudio> {
    CountedAudio() : Counted([](RecordingAudio& a) { a.loadEffect("click", "bytes"); }) {}
    DeferredAudio& audio = service;
};

TEST(DeferredAudio, PollingMakesNothingAndTheFirstUseGetsTheLoadedAudioAtOnce) {
    CountedAudio c;
    c.audio.poll();
    EXPECT_EQ(c.makes, 0);
    // No make() has been called yet, so this call itself has to build the audio, with "click"
    // already loaded, to return true.
    EXPECT_TRUE(c.audio.playEffect("click")) << "an effect played before the first frame";
    c.audio.make();
    auto track = c.audio.playTrack("music");
    // playEffect had already built it, so the explicit make() must not build a second one, which
    // would lose the effect recorded in the first.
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
    Counted<DeferredHttpClient, HeadlessHttpClient> c(
        [](HeadlessHttpClient& h) { h.setBody("http://a/version", "7"); });
    DeferredHttpClient& http = c.service;
    int& makes = c.makes;
    // No request was made, so id 1 is unknown here and cancelling it must do nothing.
    http.cancel(1);
    http.poll();
    EXPECT_EQ(http.activeCount(), 0u);
    EXPECT_EQ(makes, 0);
    std::string body;
    http.get("http://a/version", {nullptr, [&](const HttpResult& r) { body = r.body; }});
    http.make();
    EXPECT_EQ(makes, 1);
    // The request counts as active until poll() delivers its answer, even though the body was set
    // beforehand.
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

// A deferred keyring over a memory store holding a remembered password.
struct CountedKeyring : Counted<DeferredCredentialStore, MemoryCredentialStore> {
    CountedKeyring()
        : Counted([](MemoryCredentialStore& m) {
              m.write("password", "old", nullptr);
              m.poll();
          }) {}
    DeferredCredentialStore& keyring = service;
};

TEST(DeferredCredentialStore, WhatIsAskedBeforeItIsMadeIsHandedOnInOrderOnceItIs) {
    CountedKeyring c;
    std::vector<std::string> seen;
    // The list shows the order: this read is asked before the write and must see "old", the later
    // one "new". Handing them on in another order would change the answers.
    c.keyring.read("password",
                   [&](std::optional<std::string> s) { seen.push_back(s.value_or("-")); });
    c.keyring.write("password", "new",
                    [&](bool ok) { seen.push_back(ok ? "written" : "refused"); });
    c.keyring.read("password",
                   [&](std::optional<std::string> s) { seen.push_back(s.value_or("-")); });
    c.keyring.poll();
    EXPECT_EQ(c.makes, 0);
    EXPECT_TRUE(seen.empty()) << "nothing answers before the store is made";
    c.keyring.make();
    c.keyring.poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"old", "written", "new"}));
    // Once made, a request goes straight to it.
    c.keyring.erase("password", nullptr);
    // There is no poll() between the erase and this look, so the request cannot have been sitting
    // in a queue.
    EXPECT_EQ(c.made->peek("password"), std::nullopt);
    EXPECT_EQ(c.makes, 1);
}

TEST(DeferredCredentialStore, WaitingAtExitMakesItOnlyWhenSomethingWaits) {
    CountedKeyring idle;
    // With nothing waiting it reports success straight away and leaves the keyring unmade.
    EXPECT_TRUE(idle.keyring.completePending(std::chrono::milliseconds(10)));
    EXPECT_EQ(idle.makes, 0);
    // "Remember me" switched off before the first frame still forgets.
    CountedKeyring forgetting;
    forgetting.keyring.erase("password", nullptr);
    // Here the queued erase forces the store to be made. Dropping it instead would leave "old"
    // remembered.
    EXPECT_TRUE(forgetting.keyring.completePending(std::chrono::milliseconds(10)));
    ASSERT_EQ(forgetting.makes, 1);
    EXPECT_EQ(forgetting.made->peek("password"), std::nullopt);
}

}  // namespace
}  // namespace vh

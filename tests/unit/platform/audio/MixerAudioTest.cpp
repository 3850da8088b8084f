#include "platform/audio/MixerAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace vh {
namespace {

// A mono 16-bit WAV of the given length: a quiet square wave.
std::string wav(int milliseconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = rate * static_cast<uint32_t>(milliseconds) / 1000;
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16((i / 50) % 2 ? 0x0400 : 0xfc00);
    return out;
}

bool pollUntil(Audio& audio, const std::function<bool()>& done, int seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        audio.poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Runs on SDL's dummy audio driver, which plays in real time without a
// device.
class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!audio.ready()) GTEST_SKIP() << "no audio driver could open";
    }
    MixerAudio audio;
};

TEST_F(MixerAudioTest, EffectsPlayByNameAndUnknownOnesDoNot) {
    EXPECT_FALSE(audio.loadEffect("broken", "not a sound"));
    ASSERT_TRUE(audio.loadEffect("btnLPressed", wav(30)));
    EXPECT_TRUE(audio.playEffect("btnLPressed"));
    EXPECT_TRUE(audio.playEffect("btnLPressed")) << "each play is a new instance";
    EXPECT_FALSE(audio.playEffect("broken"));
    EXPECT_FALSE(audio.playEffect("nothing"));
}

TEST_F(MixerAudioTest, ATrackCompletesOnceAfterPlayingToItsEnd) {
    auto track = audio.playTrack(wav(80), 0.5, -0.25);
    int completions = 0;
    track->setOnComplete([&] { ++completions; });
    EXPECT_TRUE(track->playing());
    EXPECT_DOUBLE_EQ(track->volume(), 0.5);
    EXPECT_DOUBLE_EQ(track->pan(), -0.25);
    ASSERT_TRUE(pollUntil(audio, [&] { return completions > 0; }));
    EXPECT_FALSE(track->playing());
    for (int i = 0; i < 10; ++i) audio.poll();
    EXPECT_EQ(completions, 1);
}

TEST_F(MixerAudioTest, StoppedAndUndecodableTracks) {
    // A stopped track, also one stopped while still decoding, never
    // completes; an undecodable one completes so nobody waits for it.
    auto stopped = audio.playTrack(wav(2000));
    auto early = audio.playTrack(wav(2000));
    auto broken = audio.playTrack("garbage");
    int stoppedEnds = 0, brokenEnds = 0;
    stopped->setOnComplete([&] { ++stoppedEnds; });
    early->setOnComplete([&] { ++stoppedEnds; });
    broken->setOnComplete([&] { ++brokenEnds; });
    early->stop();
    ASSERT_TRUE(pollUntil(audio, [&] { return brokenEnds > 0 && stopped->playing(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    audio.poll();
    stopped->stop();
    for (int i = 0; i < 20; ++i) audio.poll();
    EXPECT_EQ(stoppedEnds, 0);
    EXPECT_FALSE(stopped->playing());
    EXPECT_FALSE(early->playing());
}

TEST_F(MixerAudioTest, TracksSoundTogetherAndOneCompletionMayStartTheNext) {
    auto fading = audio.playTrack(wav(3000));
    auto first = audio.playTrack(wav(60));
    std::shared_ptr<AudioChannel> next;
    bool nextEnded = false;
    first->setOnComplete([&] {
        next = audio.playTrack(wav(60));
        next->setOnComplete([&] { nextEnded = true; });
    });
    ASSERT_TRUE(pollUntil(audio, [&] { return nextEnded; }));
    EXPECT_TRUE(fading->playing());
    fading->setVolume(0.1);
    EXPECT_DOUBLE_EQ(fading->volume(), 0.1);
}

TEST_F(MixerAudioTest, VolumeAndPanStayInRangeWhateverTheyAreGiven) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double given;
        double volume;
        double pan;
    };
    const std::vector<Case> cases = {
        {0.25, 0.25, 0.25}, {-3, 0, -1}, {7, 1, 1}, {inf, 1, 1}, {-inf, 0, -1}, {nan, 0, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.given);
        auto track = audio.playTrack(wav(500), test.given, test.given);
        EXPECT_DOUBLE_EQ(track->volume(), test.volume);
        EXPECT_DOUBLE_EQ(track->pan(), test.pan);
        // Once decoded it plays, and a value set now reaches the mixer.
        for (int i = 0; i < 25; ++i) {
            audio.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(track->playing());
        track->setVolume(test.given);
        track->setPan(test.given);
        EXPECT_DOUBLE_EQ(track->volume(), test.volume);
        EXPECT_DOUBLE_EQ(track->pan(), test.pan);
        track->stop();
    }
}

TEST(MixerAudio, ClosingWhileTracksStillDecodeLeavesThemSafe) {
    // Decodes run one at a time off the loop; closing the audio right after
    // starting several leaves some queued and one running, and tracks kept
    // by their callers past the close.
    std::vector<std::shared_ptr<AudioChannel>> kept;
    {
        MixerAudio audio;
        if (!audio.ready()) GTEST_SKIP() << "no audio driver could open";
        for (int i = 0; i < 8; ++i) {
            auto track = audio.playTrack(wav(10000));
            if (i % 2 == 0) kept.push_back(track);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (auto& track : kept) {
        track->setVolume(0.5);
        track->stop();
        EXPECT_FALSE(track->playing());
    }
}

TEST(MixerAudio, OpensTheMachinesOwnDeviceOrNoneWithoutPrinting) {
    // SDL's own choice of driver, as a player's machine has it: a device
    // that opens prints nothing, and neither does a machine without one
    // (ALSA's library would print its failures to open one).
    const char* forced = std::getenv("SDL_AUDIODRIVER");
    const std::string kept = forced ? forced : "";
    unsetenv("SDL_AUDIODRIVER");
    testing::internal::CaptureStderr();
    { MixerAudio audio; }
    const std::string printed = testing::internal::GetCapturedStderr();
    if (forced) setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    EXPECT_EQ(printed, "");
}

}  // namespace
}  // namespace vh

/*
 * Pins how the recording audio behaves: an effect that was not loaded is logged with a leading
 * question mark, and the end requested by finish reaches a track's callback on the next poll, not
 * inside finish itself.
 */
#include "platform/audio/RecordingAudio.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

TEST(RecordingAudio, RecordsPlaysAndEndsTracksOnTheNextPoll) {
    RecordingAudio audio;
    audio.loadEffect("popUp", "bytes");
    audio.playEffect("popUp");
    audio.playEffect("missing");
    EXPECT_EQ(audio.effects(), (std::vector<std::string>{"popUp", "?missing"}));

    auto track = audio.playTrack("intro", 1.0, 0.0);
    int ends = 0;
    track->setOnComplete([&] { ++ends; });
    audio.finish(track);
    EXPECT_EQ(ends, 0);
    audio.poll();
    // A second poll shows the end is reported once; a repeat would make ends 2.
    audio.poll();
    EXPECT_EQ(ends, 1);

    auto stopped = audio.playTrack("battle1");
    stopped->setOnComplete([&] { ++ends; });
    stopped->stop();
    audio.finish(stopped);
    audio.poll();
    EXPECT_EQ(ends, 1) << "a stopped track reports no end";

    auto endedThenStopped = audio.playTrack("battle2");
    endedThenStopped->setOnComplete([&] { ++ends; });
    audio.finish(endedThenStopped);
    endedThenStopped->stop();
    audio.poll();
    // Still 1, from the first track alone.
    EXPECT_EQ(ends, 1) << "nor does one stopped before its end was reported";
    EXPECT_EQ(audio.tracks().size(), 3u);
    EXPECT_EQ(audio.tracks()[0]->bytes(), "intro");
}

}  // namespace
}  // namespace vh

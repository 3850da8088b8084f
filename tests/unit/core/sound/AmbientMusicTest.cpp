/*
 * Drives the ambient music through virtual time and a recording audio device, so minutes of
 * silence pass without waiting. A rig joins clock, timers, audio and track source to one music
 * object, and the tests read that object's channel, fades and last stop time directly. Random
 * draws are either scripted, to hit an exact track or silence, or seeded, to check long runs. Time
 * moves only when a test ticks or sets the clock, and the end of a track is noticed only when the
 * audio is polled.
 */
#include "core/sound/AmbientMusic.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/sound/MusicTracks.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/TimerService.h"

namespace vh {
namespace {

// Each track's bytes are its file name, so a channel says what it plays.
class NamedTracks final : public MusicTracks {
  public:
    std::string fetchMusic(const std::string& fileName) override { return fileName; }
};

// The draws a test wants, then one value for ever.
class ScriptedRandom final : public Random {
  public:
    // With an empty script the generator is a constant, so the outcome does not depend on how many
    // draws are made.
    explicit ScriptedRandom(std::deque<double> values, double then = 0.5)
        : values_(std::move(values)), then_(then) {}
    double next() override {
        if (values_.empty()) return then_;
        double v = values_.front();
        values_.pop_front();
        return v;
    }

  private:
    std::deque<double> values_;
    double then_;
};

// The music is declared last because its constructor is given the members above it; this also
// makes it the first to be destroyed. The lambda reads musicOn at each call, so a test can flip
// the switch while music runs.
struct Rig {
    explicit Rig(Random& random)
        : music({&audio, &tracks, random, clock, timers}, [this] { return musicOn; }) {}

    // One fade tick, as the frame loop's timers would run it.
    void tick() {
        // The clock moves first so that the timers find the tick due; polling last delivers track
        // ends after the fades of this tick.
        clock.advance(AmbientMusic::kFadeTickMs);
        timers.update();
        audio.poll();
    }
    // The track that is playing now, by file name; "" while silent.
    std::string playing() const {
        // An ended or stopped track leaves sndChannel null. The cast holds because the channels
        // here come from RecordingAudio.
        if (!music.sndChannel) return "";
        return static_cast<const RecordingAudio::Channel&>(*music.sndChannel).bytes();
    }
    void endCurrentTrack() {
        // finish() ends the channel, but the music learns of it only through the poll.
        audio.finish(music.sndChannel);
        audio.poll();
    }

    VirtualClock clock;
    TimerService timers{clock};
    RecordingAudio audio;
    NamedTracks tracks;
    bool musicOn = true;
    AmbientMusic music;
};

TEST(MusicDraws, EachDrawPlaysItsTrack) {
    struct Case {
        const char* ambient;
        std::string lastPlayed;
        std::deque<double> draws;
        std::string track;
    };
    // The generic draw is rounded over five places in the order generic1, generic2, generic3,
    // intro, generic4: 0.1249 * 4 = 0.4996 gives place 0, 0.125 * 4 = 0.5 gives place 1. Battle
    // uses draw * 3 in the same way. A repeat is drawn again, so generic2 with 0.2 then 0.625 ends
    // at intro. A repeated intro is different: a second draw would use the default 0.5 and give
    // generic3, but generic2 is expected, so it is swapped without drawing.
    const std::vector<Case> cases = {
        {AmbientMusic::AMBIENT_INTRO, "generic1", {}, "intro.mp3"},
        {AmbientMusic::AMBIENT_W, "", {}, "result_w.mp3"},
        {AmbientMusic::AMBIENT_L, "", {}, "result_l.mp3"},
        {AmbientMusic::AMBIENT_GENERIC, "", {0.0}, "generic1.mp3"},
        {AmbientMusic::AMBIENT_GENERIC, "", {0.1249}, "generic1.mp3"},
        {AmbientMusic::AMBIENT_GENERIC, "", {0.125}, "generic2.mp3"},  // halves round up
        {AmbientMusic::AMBIENT_GENERIC, "", {0.5}, "generic3.mp3"},
        {AmbientMusic::AMBIENT_GENERIC, "", {0.625}, "intro.mp3"},
        {AmbientMusic::AMBIENT_GENERIC, "intro", {0.625}, "generic2.mp3"},
        {AmbientMusic::AMBIENT_GENERIC, "", {0.875}, "generic4.mp3"},
        {AmbientMusic::AMBIENT_GENERIC, "", {0.9999}, "generic4.mp3"},
        {AmbientMusic::AMBIENT_GENERIC, "generic1", {0.0, 0.0, 0.5}, "generic3.mp3"},
        {AmbientMusic::AMBIENT_GENERIC, "generic2", {0.2, 0.625}, "intro.mp3"},
        {AmbientMusic::AMBIENT_BATTLE, "", {0.0}, "battle1.mp3"},
        {AmbientMusic::AMBIENT_BATTLE, "", {1.0 / 6}, "battle2.mp3"},
        {AmbientMusic::AMBIENT_BATTLE, "", {0.5}, "battle3.mp3"},
        {AmbientMusic::AMBIENT_BATTLE, "", {0.9999}, "battle4.mp3"},
        {AmbientMusic::AMBIENT_BATTLE, "battle4", {0.9, 0.0}, "battle1.mp3"},
    };
    for (const auto& c : cases) {
        ScriptedRandom random(c.draws);
        Rig rig(random);
        rig.music.lastPlayedName = c.lastPlayed;
        rig.music.playMusic(c.ambient);
        EXPECT_EQ(rig.playing(), c.track) << c.ambient << " after " << c.lastPlayed;
    }
}

// Rounding gives the two end places half the width of the others: generic1 gets draws below 0.125,
// generic2 those from 0.125 up to 0.375. Hence the shares of one eighth and one quarter.
TEST(MusicDraws, TheCityDrawFavoursTheMiddleTracks) {
    SeededRandom random(15);
    Rig rig(random);
    std::map<std::string, int> counts;
    const int rounds = 8000;
    for (int i = 0; i < rounds; ++i) {
        // A name that matches no track keeps the rule against repeats from bending the shares. The
        // stop is needed too, since asking for the ambient already playing does nothing.
        rig.music.lastPlayedName = "none";
        rig.music.stopMusic();
        rig.music.playMusic(AmbientMusic::AMBIENT_GENERIC);
        ++counts[rig.playing()];
    }
    const std::map<std::string, double> share = {{"generic1.mp3", 0.125},
                                                 {"generic2.mp3", 0.25},
                                                 {"generic3.mp3", 0.25},
                                                 {"intro.mp3", 0.25},
                                                 {"generic4.mp3", 0.125}};
    for (const auto& [track, expected] : share)
        EXPECT_NEAR(counts[track] / double(rounds), expected, 0.02) << track;
}

TEST(MusicDraws, NoAmbientPlaysTheSameTrackTwiceInARow) {
    for (const char* ambient : {AmbientMusic::AMBIENT_GENERIC, AmbientMusic::AMBIENT_BATTLE}) {
        SeededRandom random(7);
        Rig rig(random);
        std::string last;
        for (int i = 0; i < 300; ++i) {
            rig.music.playMusic(ambient);
            // In the first round last is "", so this also proves that something started.
            ASSERT_NE(rig.playing(), last) << ambient << " round " << i;
            last = rig.playing();
            // Without this end the next request for the same ambient would be ignored and the same
            // track would still be playing.
            rig.endCurrentTrack();
        }
    }
}

// A repeated request is ignored only while the track plays. After its end the same call starts a
// new one at full volume, with no fade and no fade timer because there was nothing to replace.
TEST(MusicAmbient, SameAmbientPlayingDoesNothingSilentStartsAtOnce) {
    SeededRandom random(3);
    Rig rig(random);
    rig.music.playMusic(AmbientMusic::AMBIENT_BATTLE);
    rig.music.playMusic(AmbientMusic::AMBIENT_BATTLE);
    EXPECT_EQ(rig.audio.tracks().size(), 1u);
    rig.endCurrentTrack();
    EXPECT_EQ(rig.playing(), "");
    rig.music.playMusic(AmbientMusic::AMBIENT_BATTLE);
    EXPECT_EQ(rig.audio.tracks().size(), 2u);
    EXPECT_TRUE(rig.audio.tracks().back()->playing());
    EXPECT_TRUE(rig.music.fades.empty());
    EXPECT_EQ(rig.music.fadeOuttimer, nullptr) << "nothing was replaced";
    EXPECT_EQ(rig.audio.tracks().back()->volume(), 1.0);
    EXPECT_EQ(rig.audio.tracks().back()->pan(), 0.0);
}

TEST(MusicFade, AReplacedTrackFadesATenthEveryTickAndOnlyOneStopsPerTick) {
    SeededRandom random(5);
    Rig rig(random);
    rig.music.playMusic(AmbientMusic::AMBIENT_INTRO);
    // Keeps the channel within reach after the music has moved on to the next one.
    auto first = rig.music.sndChannel;
    rig.music.playMusic(AmbientMusic::AMBIENT_GENERIC);
    auto second = rig.music.sndChannel;
    rig.music.playMusic(AmbientMusic::AMBIENT_BATTLE);
    ASSERT_NE(rig.music.fadeOuttimer, nullptr);
    ASSERT_EQ(rig.music.fades.size(), 2u);

    // Volume of each fading channel after every tick; -1: stopped.
    auto state = [](const std::shared_ptr<AudioChannel>& c) {
        return c->playing() ? c->volume() : -1.0;
    };
    // Both channels start fading from 1.0 together. At 0.2 the next step is a stop, not 0.1, and
    // the tick that stops one channel leaves the rest untouched: on tick 9 the first stops while
    // the second stays at 0.2, and on tick 10 the second stops.
    const std::vector<std::pair<double, double>> expected = {
        {0.9, 0.9}, {0.8, 0.8}, {0.7, 0.7}, {0.6, 0.6}, {0.5, 0.5},
        {0.4, 0.4}, {0.3, 0.3}, {0.2, 0.2}, {-1, 0.2},  {-1, -1},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        rig.tick();
        EXPECT_NEAR(state(first), expected[i].first, 1e-9) << "tick " << i + 1;
        EXPECT_NEAR(state(second), expected[i].second, 1e-9) << "tick " << i + 1;
    }
    EXPECT_TRUE(rig.music.fades.empty());
    EXPECT_TRUE(rig.music.sndChannel->playing());
    EXPECT_EQ(rig.music.sndChannel->volume(), 1.0) << "the new track never fades";
}

TEST(MusicStop, StopsTheTrackAtOnceAndLetsTheFadesGoOn) {
    SeededRandom random(9);
    Rig rig(random);
    rig.music.playMusic(AmbientMusic::AMBIENT_INTRO);
    auto fading = rig.music.sndChannel;
    rig.music.playMusic(AmbientMusic::AMBIENT_W);
    auto current = rig.music.sndChannel;
    rig.music.stopMusic();
    EXPECT_FALSE(current->playing());
    EXPECT_EQ(rig.music.sndChannel, nullptr);
    EXPECT_EQ(current->volume(), 1.0) << "no fade";
    rig.tick();
    EXPECT_NEAR(fading->volume(), 0.9, 1e-9);
    // Only a natural end of the current track records a time, and that time is what the silence is
    // measured from.
    EXPECT_EQ(rig.music.lastStopMusicTime, 0) << "a stop is not an end";
}

// A first ambient, replaced once so the tick exists, whose track then ends
// at `endAt`; the result ambient draws nothing, so only thresholds are drawn.
void endATrackAfterAReplacement(Rig& rig, int64_t endAt) {
    rig.music.playMusic(AmbientMusic::AMBIENT_INTRO);
    rig.music.playMusic(AmbientMusic::AMBIENT_W);
    while (rig.clock.nowMs() + AmbientMusic::kFadeTickMs <= endAt) rig.tick();
    // Ticks land on multiples of the tick length; setting the clock puts the end at the exact time
    // asked for.
    rig.clock.set(endAt);
    rig.endCurrentTrack();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(rig.music.lastStopMusicTime, endAt);
}

TEST(MusicSilence, TheAmbientReturnsOnlyAfterTheDrawnSilence) {
    struct Case {
        double draw;
        int64_t threshold;
    };
    // The silence is 180000 ms plus the draw times 120000, without the fraction: 0.5 gives 240000,
    // and 0.99999999 gives 299999.
    const std::vector<Case> cases = {{0.0, 180000}, {0.5, 240000}, {0.99999999, 299999}};
    for (const auto& c : cases) {
        ScriptedRandom random({}, c.draw);
        Rig rig(random);
        const int64_t end = 4321;
        endATrackAfterAReplacement(rig, end);
        const size_t before = rig.audio.tracks().size();
        while (rig.audio.tracks().size() == before && rig.clock.nowMs() < end + 400000) rig.tick();
        const int64_t silence = rig.clock.nowMs() - end;
        // The threshold must be exceeded, not just reached, and it is looked at only on ticks, so
        // the restart may come up to one tick late.
        EXPECT_GT(silence, c.threshold) << c.draw;
        EXPECT_LE(silence, c.threshold + AmbientMusic::kFadeTickMs) << c.draw;
        EXPECT_EQ(rig.playing(), "result_w.mp3");
        EXPECT_EQ(rig.audio.tracks().back()->volume(), 1.0) << "no fade into a silence";
    }
}

// The limit on the clock in the loop ends a run in which nothing restarts; its silence is then far
// above 300000 and fails the upper check.
TEST(MusicSilence, SeededRestartsComeBetweenThreeAndFiveMinutes) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SeededRandom random(seed);
        Rig rig(random);
        endATrackAfterAReplacement(rig, 1000);
        const size_t before = rig.audio.tracks().size();
        while (rig.audio.tracks().size() == before && rig.clock.nowMs() < 400000) rig.tick();
        const int64_t silence = rig.clock.nowMs() - 1000;
        EXPECT_GT(silence, 180000) << "seed " << seed;
        EXPECT_LE(silence, 300000) << "seed " << seed;
    }
}

// The silence is watched by the same timer that runs the fades, and that timer exists only after a
// first replacement.
TEST(MusicSilence, WithoutAReplacementAnEndedTrackStaysSilent) {
    SeededRandom random(11);
    Rig rig(random);
    rig.music.playMusic(AmbientMusic::AMBIENT_INTRO);
    rig.endCurrentTrack();
    for (int i = 0; i < 800; ++i) rig.tick();
    EXPECT_EQ(rig.audio.tracks().size(), 1u);
}

TEST(MusicSwitch, MusicOffStartsNothingAndOnAgainPlays) {
    SeededRandom random(13);
    Rig rig(random);
    endATrackAfterAReplacement(rig, 2000);
    rig.musicOn = false;
    rig.music.playMusic(AmbientMusic::AMBIENT_BATTLE);
    for (int i = 0; i < 800; ++i) rig.tick();
    const size_t started = rig.audio.tracks().size();
    EXPECT_EQ(started, 2u) << "neither a call nor the silence started a track";
    rig.musicOn = true;
    rig.music.playMusic(AmbientMusic::AMBIENT_BATTLE);
    EXPECT_EQ(rig.audio.tracks().size(), started + 1);
}

// Suspending holds back the restart but does not stop the silence from growing, so the first tick
// after resuming starts the track.
TEST(MusicSwitch, ASuspendedMusicLetsNoSilenceEnd) {
    SeededRandom random(17);
    Rig rig(random);
    endATrackAfterAReplacement(rig, 500);
    rig.music.setSuspended(true);
    for (int i = 0; i < 800; ++i) rig.tick();
    EXPECT_EQ(rig.audio.tracks().size(), 2u);
    rig.music.setSuspended(false);
    rig.tick();
    EXPECT_EQ(rig.audio.tracks().size(), 3u) << "the long silence ends at the next tick";
}

TEST(MusicSwitch, SetAmbientChoosesWhatTheSilenceRestarts) {
    // A draw of 0.0 gives the shortest silence, 180000 ms.
    ScriptedRandom random({}, 0.0);
    Rig rig(random);
    endATrackAfterAReplacement(rig, 500);
    rig.music.setMusicAmbient(AmbientMusic::AMBIENT_L);
    EXPECT_EQ(rig.audio.tracks().size(), 2u) << "nothing starts now";
    while (rig.audio.tracks().size() == 2u) rig.tick();
    EXPECT_EQ(rig.playing(), "result_l.mp3");
}

TEST(MusicEnd, TheEndOfAFadingTrackChangesNothing) {
    SeededRandom random(19);
    Rig rig(random);
    rig.music.playMusic(AmbientMusic::AMBIENT_INTRO);
    auto fading = rig.music.sndChannel;
    rig.music.playMusic(AmbientMusic::AMBIENT_W);
    // The replaced channel is no longer sndChannel, so its end must neither record a stop time nor
    // clear the current track.
    rig.audio.finish(fading);
    rig.audio.poll();
    EXPECT_EQ(rig.music.lastStopMusicTime, 0);
    EXPECT_NE(rig.music.sndChannel, nullptr);
}

TEST(MusicEnd, AnEndReportedAfterTheMusicIsGoneReachesNothing) {
    SeededRandom random(23);
    VirtualClock clock;
    TimerService timers{clock};
    RecordingAudio audio;
    NamedTracks tracks;
    // Built without the rig, because the music has to be destroyed while the audio and its
    // unreported end live on.
    auto music = std::make_unique<AmbientMusic>(
        AmbientMusic::Services{&audio, &tracks, random, clock, timers}, [] { return true; });
    music->playMusic(AmbientMusic::AMBIENT_INTRO);
    audio.finish(music->sndChannel);
    music.reset();
    audio.poll();
    EXPECT_FALSE(audio.tracks().front()->playing());
}

}  // namespace
}  // namespace vh

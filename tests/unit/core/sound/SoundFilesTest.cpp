/*
 * Checks the sound files that the build packages against the tables of names in the code. Effects
 * are read straight from the asset folder, decoded by a small WAV parser and measured for length,
 * loudness and clipping. Music tracks and the effect loader go through the file store instead. The
 * results depend on the built assets, so a changed sound file can fail here without any change in
 * code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/sound/MusicTracks.h"
#include "core/sound/SoundNames.h"
#include "core/stage/BuildFlags.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/storage/DiskFileStore.h"

namespace vh {
namespace {

// A missing file gives nullopt, which keeps it apart from an empty one.
std::optional<std::string> readAsset(const std::string& name) {
    std::ifstream in(std::string(build::kBuildAssetDir) + "/" + name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The samples of a 16-bit mono PCM WAV file; none for anything else.
struct Wav {
    int rate = 0;
    std::vector<int16_t> samples;
};

// Reads a little-endian number from its last byte down: the bytes 44 AC (hex) give AC first, then
// AC44, which is 44100. The cast to uint8_t stops a negative char from filling the upper bits. The
// caller makes sure that the bytes exist.
uint32_t le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// Walks the chunks after the 12-byte RIFF header and returns at the first data chunk that follows
// a format chunk. Other chunks are skipped, and a chunk that claims more bytes than the file has
// makes the whole file invalid.
std::optional<Wav> parseWav(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return {};
    Wav wav;
    bool format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = le(b, at + 4, 4);
        const size_t body = at + 8;
        if (body + size > b.size()) return {};
        if (id == "fmt ") {
            // Format tag 1 is plain PCM; then come one channel and, at offset 14, 16 bits a
            // sample.
            if (le(b, body, 2) != 1 || le(b, body + 2, 2) != 1 || le(b, body + 14, 2) != 16)
                return {};
            wav.rate = static_cast<int>(le(b, body + 4, 4));
            format = true;
        } else if (id == "data" && format) {
            // An odd last byte is left out, as it makes no whole sample.
            for (size_t i = body; i + 1 < body + size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(le(b, i, 2)));
            return wav;
        }
        // RIFF chunks are padded to an even length, so a chunk of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    return {};
}

// The level the build brings every effect to: the RMS of the loudest 100 ms
// (of the whole sound when shorter), in dB of full scale.
double loudestLevelDb(const Wav& wav) {
    // Blocks of 10 ms, 441 samples at 44100 Hz, let the 100 ms window of ten blocks slide in steps
    // of one block. The rate must be at least 100 and there must be samples.
    const size_t block = wav.rate / 100;
    std::vector<double> blocks;
    for (size_t i = 0; i < wav.samples.size(); i += block) {
        double sum = 0;
        for (size_t j = i; j < std::min(i + block, wav.samples.size()); ++j) {
            const double s = wav.samples[j] / 32768.0;
            sum += s * s;
        }
        blocks.push_back(sum);
    }
    const size_t span = std::min<size_t>(10, blocks.size());
    double best = 0;
    for (size_t i = 0; i + span <= blocks.size(); ++i) {
        double sum = 0;
        for (size_t j = i; j < i + span; ++j) sum += blocks[j];
        best = std::max(best, sum);
    }
    // The mean of the squares is a power, so 10 * log10 gives the RMS level without a square root:
    // a steady 0.158 of full scale has a mean of about 0.025, which is -16 dB.
    return 10 * std::log10(best / static_cast<double>(span * block));
}

// The build's packaged folder; the writable folders are never touched.
DiskFileStore::Folders packagedOnly() {
    return {build::kBuildAssetDir, ::testing::TempDir(), ::testing::TempDir()};
}

TEST(SoundFiles, EveryCallNameHasAShortSoundAtTheCommonLevel) {
    std::map<std::string, std::string> seen;  // bytes to sound, to tell them apart
    for (std::string_view call : soundCallNames()) {
        auto sound = embeddedSoundFor(call);
        ASSERT_TRUE(sound) << call;
        auto bytes = readAsset(packagedSoundFile(*sound));
        ASSERT_TRUE(bytes) << call << ": no file for " << *sound;
        auto wav = parseWav(*bytes);
        ASSERT_TRUE(wav) << *sound << " is no 16-bit mono WAV";
        const double seconds = wav->samples.size() / double(wav->rate);
        EXPECT_GE(seconds, 0.04) << *sound;
        EXPECT_LE(seconds, 2.5) << *sound;
        EXPECT_NEAR(loudestLevelDb(*wav), -16.0, 1.5) << *sound;
        // Compared as int because the magnitude of -32768 does not fit in 16 bits; such a sample
        // gives a peak of 32768 and counts as clipping.
        const int peak = std::abs(*std::max_element(
            wav->samples.begin(), wav->samples.end(),
            [](int16_t a, int16_t b) { return std::abs(int(a)) < std::abs(int(b)); }));
        EXPECT_LT(peak, 32767) << *sound << " clips";
        auto [it, fresh] = seen.emplace(*bytes, std::string(*sound));
        // Several calls may share one sound, but two different sounds must not have the same
        // bytes.
        EXPECT_TRUE(fresh || it->second == *sound) << *sound << " sounds as " << it->second;
    }
    // Also fails when a sound in the table is reached by no call name.
    EXPECT_EQ(seen.size(), embeddedSounds().size());
}

// Lookup is exact in case and spaces. It takes call names, not sound names: "end_turn" leads to
// the sound "endTurn", which is itself no call.
TEST(SoundFiles, NamesOutsideTheTableHaveNoSound) {
    for (std::string_view name : {"", "btnlpressed", "endTurn", "magicEffect6", "popUp "})
        EXPECT_FALSE(embeddedSoundFor(name)) << "'" << name << "'";
    EXPECT_EQ(embeddedSoundFor("end_turn"), "endTurn");
    EXPECT_EQ(embeddedSoundFor("attackEffect2"), "btnSuperPressed");
    EXPECT_EQ(embeddedSoundFor("invocation3"), "newHandUnit");
}

TEST(SoundFiles, EveryTrackIsPackagedAndLastsHalfAMinute) {
    DiskFileStore files(packagedOnly());
    PackagedMusicTracks tracks(files);
    for (const char* track : {"intro.mp3", "generic1.mp3", "generic2.mp3", "generic3.mp3",
                              "generic4.mp3", "battle1.mp3", "battle2.mp3", "battle3.mp3",
                              "battle4.mp3", "result_w.mp3", "result_l.mp3"}) {
        const std::string bytes = tracks.fetchMusic(track);
        // Stops the test before the first bytes are looked at below.
        ASSERT_GT(bytes.size(), 4u) << track;
        const bool tagged = bytes.compare(0, 3, "ID3") == 0;
        // An MP3 frame starts with eleven set bits: a full FF byte and the top three bits of the
        // next.
        const bool framed = static_cast<uint8_t>(bytes[0]) == 0xFF &&
                            (static_cast<uint8_t>(bytes[1]) & 0xE0) == 0xE0;
        EXPECT_TRUE(tagged || framed) << track << " is no MP3";
        // 64 kbit/s, constant: 8000 bytes a second.
        EXPECT_GE(bytes.size(), 30u * 8000u) << track;
    }
    EXPECT_EQ(tracks.fetchMusic("missing.mp3"), "");
}

TEST(SoundFiles, EveryPackagedEffectLoads) {
    DiskFileStore files(packagedOnly());
    RecordingAudio audio;
    // The returned count must cover the whole table, so one effect that fails to load shows up
    // here.
    EXPECT_EQ(loadPackagedEffects(audio, files), static_cast<int>(embeddedSounds().size()));
    EXPECT_TRUE(audio.playEffect("thunder"));
}

}  // namespace
}  // namespace vh

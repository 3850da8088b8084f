/*
 * Runs hand-built byte strings through soundBytesAcceptable and compares each verdict with the
 * expected one. Most of the broken WAVs are the same valid 44-byte header with one field
 * overwritten, so a wrong verdict points at that field.
 */
#include "platform/audio/SoundBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace vh {
namespace {

TEST(SoundBytes, OnlyWavAndMp3WithinTheSizeLimitReachTheMixer) {
    // 44.1 kHz mono 16-bit, then an empty data chunk.
    const std::string format("\x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0", 20);
    // The explicit lengths keep the zero bytes; without them each string would end at its first
    // zero.
    const std::string wavHeader =
        std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + format + std::string("data\0\0\0\0", 8);
    std::string lyingLength = wavHeader;  // the data chunk claims 4 GiB
    lyingLength.replace(lyingLength.size() - 4, 4, "\x02\xff\xff\xff");
    std::string slowRate = wavHeader;  // 1 Hz
    slowRate.replace(24, 4, std::string("\x01\0\0\0", 4));
    std::string manyChannels = wavHeader;
    // Channels sit at byte 22: 16 bytes through the fmt tag, 4 of chunk size, 2 of format code.
    // The sample rate follows at 24.
    manyChannels.replace(22, 2, std::string("\x40\0", 2));
    const std::string samplesFirst =
        std::string("RIFF\x24\0\0\0WAVE", 12) + std::string("data\0\0\0\0", 8) + "fmt " + format;
    const std::string mpegFrame("\xFF\xFB\x90\x64", 4);  // MPEG-1 layer III, 128 kbit/s
    // Samples to the end of the file, as large as allowed or one byte more.
    auto withSamples = [&](size_t fileSize) {
        std::string w = wavHeader;
        const auto n = static_cast<uint32_t>(fileSize - w.size());
        // Little-endian, written before the resize while the length field is still the last four
        // bytes: a 300-byte file gives n = 256, stored as 0, 1, 0, 0. The RIFF size stays at 36,
        // so the accepted largest case also shows that a mismatch there is tolerated.
        for (int i = 0; i < 4; ++i) w[w.size() - 4 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        w.resize(fileSize, '\0');
        return w;
    };
    const std::string largest = withSamples(kMaxSoundBytes);
    const std::string tooLarge = withSamples(kMaxSoundBytes + 1);
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    // The reserved MPEG cases each change one byte of the good frame: 0xEB sets the version bits
    // to 01, 0xF0 the bit-rate index to 15, 0x9C the sample-rate index to 3.
    const Case cases[] = {
        {"WAV", wavHeader, true},
        {"WAV as large as allowed", largest, true},
        {"WAV one byte too large", tooLarge, false},
        {"MP3 with a tag", std::string("ID3\x04\0\0\0\0\0\0", 10) + mpegFrame, true},
        {"MP3 frame", mpegFrame + std::string(100, '\0'), true},
        {"MPEG frame of a reserved version", std::string("\xFF\xEB\x90\x64", 4), false},
        {"MPEG frame of a reserved bit rate", std::string("\xFF\xFB\xF0\x64", 4), false},
        {"MPEG frame of a reserved sample rate", std::string("\xFF\xFB\x9C\x64", 4), false},
        {"WAV whose samples claim more than the file", lyingLength, false},
        {"WAV of a rate of one hertz", slowRate, false},
        {"WAV of 64 channels", manyChannels, false},
        {"WAV with its samples before their format", samplesFirst, false},
        {"WAV cut inside its format", wavHeader.substr(0, 30), false},
        {"RIFF of another kind", std::string("RIFF\x24\0\0\0AVI LIST", 16), false},
        {"Ogg", std::string("OggS\0\x02", 6) + std::string(40, '\0'), false},
        {"FLAC", std::string("fLaC\0\0\0\x22", 8), false},
        {"MIDI", std::string("MThd\0\0\0\x06", 8), false},
        {"a vector drawing", "<svg", false},
        {"an error page", "<html>404</html>", false},
        {"nothing", "", false},
        {"a cut tag", "ID3", false},
    };
    for (const auto& c : cases) EXPECT_EQ(soundBytesAcceptable(c.bytes), c.accepted) << c.what;
}

}  // namespace
}  // namespace vh

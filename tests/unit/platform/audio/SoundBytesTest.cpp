#include "platform/audio/SoundBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace vh {
namespace {

TEST(SoundBytes, OnlyWavAndMp3WithinTheSizeLimitReachTheMixer) {
    const std::string wavHeader = std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
    const std::string mpegFrame("\xFF\xFB\x90\x64", 4);  // MPEG-1 layer III, 128 kbit/s
    std::string tooLarge = wavHeader;
    tooLarge.resize(kMaxSoundBytes + 1, '\0');
    std::string largest = wavHeader;
    largest.resize(kMaxSoundBytes, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"WAV", wavHeader, true},
        {"WAV as large as allowed", largest, true},
        {"WAV one byte too large", tooLarge, false},
        {"MP3 with a tag", std::string("ID3\x04\0\0\0\0\0\0", 10) + mpegFrame, true},
        {"MP3 frame", mpegFrame + std::string(100, '\0'), true},
        {"MPEG frame of a reserved version", std::string("\xFF\xEB\x90\x64", 4), false},
        {"MPEG frame of a reserved bit rate", std::string("\xFF\xFB\xF0\x64", 4), false},
        {"MPEG frame of a reserved sample rate", std::string("\xFF\xFB\x9C\x64", 4), false},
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

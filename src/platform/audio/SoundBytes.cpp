#include "platform/audio/SoundBytes.h"

#include <cstdint>

namespace vh {

namespace {

uint8_t byteAt(std::string_view b, size_t at) {
    return static_cast<uint8_t>(b[at]);
}

bool isWav(std::string_view b) {
    return b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE";
}

// An MPEG audio frame header: the sync bits, a layer, and a bit rate and
// sample rate that are not the reserved values.
bool isMpegFrame(std::string_view b) {
    if (b.size() < 4 || byteAt(b, 0) != 0xFF || (byteAt(b, 1) & 0xE0) != 0xE0) return false;
    const int version = (byteAt(b, 1) >> 3) & 3;
    const int layer = (byteAt(b, 1) >> 1) & 3;
    const int bitRate = byteAt(b, 2) >> 4;
    const int sampleRate = (byteAt(b, 2) >> 2) & 3;
    return version != 1 && layer != 0 && bitRate != 15 && sampleRate != 3;
}

bool isMp3(std::string_view b) {
    return (b.size() >= 10 && b.substr(0, 3) == "ID3") || isMpegFrame(b);
}

}  // namespace

bool soundBytesAcceptable(std::string_view bytes) {
    return bytes.size() <= kMaxSoundBytes && (isWav(bytes) || isMp3(bytes));
}

}  // namespace vh

#include "platform/audio/SoundBytes.h"

#include <cstdint>

namespace vh {

namespace {

uint8_t byteAt(std::string_view b, size_t at) {
    return static_cast<uint8_t>(b[at]);
}

uint32_t readLe(std::string_view b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | byteAt(b, at + i);
    return v;
}

// A WAV whose chunks each lie inside the file, with a format of a sane rate
// and channel count before its samples. The decoder takes a chunk's length
// as it stands (a few bytes claiming 4 GiB are allocated as such), and a
// rate of a few hertz turns into a huge buffer once resampled for the
// device.
bool isWav(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return false;
    bool format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string_view id = b.substr(at, 4);
        const uint32_t length = readLe(b, at + 4, 4);
        if (length > b.size() - at - 8) return false;
        if (id == "fmt ") {
            if (length < 16) return false;
            const uint32_t channels = readLe(b, at + 10, 2);
            const uint32_t rate = readLe(b, at + 12, 4);
            format = channels >= 1 && channels <= 8 && rate >= 8000 && rate <= 192000;
            if (!format) return false;
        }
        if (id == "data") return format;
        // Chunks are padded to an even length.
        at += 8 + static_cast<size_t>(length) + (length & 1);
    }
    return false;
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

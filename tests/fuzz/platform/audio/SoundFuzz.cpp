// Any bytes given as a sound are refused or decoded by the mixer without a
// crash or a leak; only a WAV or an MP3 within the size limit is decoded.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/audio/MixerAudio.h"
#include "platform/audio/SoundBytes.h"

namespace {

vh::MixerAudio& audio() {
    static vh::MixerAudio a;
    return a;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The dummy driver mixes without a device, as in the mixer's tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool loaded = audio().loadEffect("fuzzed", bytes);
    if (loaded && !vh::soundBytesAcceptable(bytes)) std::abort();
    return 0;
}

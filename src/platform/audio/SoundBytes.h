#pragma once

#include <cstddef>
#include <string_view>

namespace vh {

// The largest sound handed to the mixer: a track is a few hundred
// kilobytes, and the whole of it is decoded into memory.
inline constexpr size_t kMaxSoundBytes = 16u << 20;

// Whether bytes may reach the mixer: a WAV or an MP3 (an ID3 tag or an MPEG
// audio frame header first), no larger than kMaxSoundBytes. The mixer would
// otherwise pick any of its many decoders from the content.
bool soundBytesAcceptable(std::string_view bytes);

}  // namespace vh

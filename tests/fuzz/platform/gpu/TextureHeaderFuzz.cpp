#include <cstddef>
#include <cstdint>

#include "platform/gpu/CompressedTextureFile.h"
#include "platform/gpu/EtcDecoder.h"

// Any bytes: the reader either refuses them or gives an image whose data is
// as long as its size says, which the decoder must then take.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto img = vh::CompressedTextureFile::parse({data, size});
    if (img && img->width <= 256 && img->height <= 256) (void)vh::EtcDecoder::decode(*img);
    return 0;
}

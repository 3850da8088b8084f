#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gpu/TextureFormat.h"

namespace vh {

// Reads the first level of an ETC1 or ETC2 RGB texture from a PKM or KTX1
// file. Anything else (another format, a cut file, absurd sizes) gives nullopt.
class CompressedTextureFile {
  public:
    static std::optional<CompressedImage> parse(std::span<const uint8_t> bytes);

  private:
    static std::optional<CompressedImage> parsePkm(std::span<const uint8_t> bytes);
    static std::optional<CompressedImage> parseKtx(std::span<const uint8_t> bytes);
};

}  // namespace vh

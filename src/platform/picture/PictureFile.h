#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace vh {

// The only formats a picture may be, told by its first bytes: the decoder
// library would otherwise guess one from the content, and some of its
// guesses (vector drawings, rarely used formats) hang or leak on bad input.
enum class PictureFormat { None, Png, Jpeg };
PictureFormat pictureFormat(std::string_view bytes);

// One chunk of a PNG, as views into its bytes.
struct PngChunk {
    std::string_view type;
    std::string_view data;
};

// Walks a PNG's chunks in order; false when the bytes are no PNG, a length
// runs past the end of the file or the chunks stop before IEND.
bool walkPngChunks(std::string_view bytes, const std::function<void(const PngChunk&)>& each);

// Whether the bytes are a whole picture of one of the two formats, of a size
// the client can draw: every PNG chunk lies inside the file up to IEND, a
// JPEG's segments lie inside it and it ends with its end marker, and the
// declared size is within kMaxTextureSide. Checked before any decoding,
// since a length that points past the end is what sends a decoder astray.
bool pictureLooksWhole(std::string_view bytes);

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The bytes decoded as the format their signature names; null for anything
// that is not a whole PNG or JPEG. Packaged, cached and downloaded pictures
// all come through here.
SurfacePtr decodePicture(std::string_view bytes);

// The largest picture file read from disk: far above any picture the client
// ships or caches.
inline constexpr size_t kMaxPictureFileBytes = 64u << 20;

// Reads a picture file and decodes it as above; null when it cannot be read,
// is larger than kMaxPictureFileBytes or does not decode.
SurfacePtr loadPictureFile(const std::string& path);

}  // namespace vh

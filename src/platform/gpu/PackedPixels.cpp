/*
 * Packs R G B A pictures into as few channels as their colours need and expands them again.
 * Packing scans the rows to choose the channel count before it writes. Either direction can
 * multiply colour by alpha on the way, and the premultiplied flag travels with the bytes so that
 * it happens once.
 */
#include "platform/gpu/PackedPixels.h"

#include <algorithm>

namespace vh {

namespace {

uint8_t times(unsigned c, unsigned a) {
    // Rounds to nearest: 128 times 128 gives (16384 + 127) / 255 = 64, and 255 times an alpha
    // gives that alpha exactly.
    return static_cast<uint8_t>((c * a + 127) / 255);
}

// The fewest channels that hold these rows exactly.
int channelsOf(const PixelRows& rows) {
    int channels = 1;
    for (int y = 0; y < rows.height && channels < 4; ++y) {
        const uint8_t* p = rows.pixels + static_cast<size_t>(y) * rows.pitch;
        for (int x = 0; x < rows.width; ++x, p += 4) {
            // One coloured pixel settles it at four; a grey only raises it to two, as a later
            // pixel may still be coloured. Colour under zero alpha counts too, so a clear black
            // pixel among white ones asks for two channels.
            if (p[0] != p[1] || p[0] != p[2]) return 4;
            if (p[0] != 255) channels = 2;
        }
    }
    return channels;
}

}  // namespace

PackedPixels packPixels(const PixelRows& rows, bool premultiply) {
    const bool multiply = premultiply && !rows.premultiplied;
    PackedPixels packed{rows.width, rows.height, 1, {}, rows.premultiplied || multiply};
    if (rows.width <= 0 || rows.height <= 0 || !rows.pixels) {
        packed.width = packed.height = 0;
        return packed;
    }
    packed.channels = channelsOf(rows);
    const size_t n = static_cast<size_t>(rows.width) * static_cast<size_t>(rows.height);
    packed.bytes.resize(n * static_cast<size_t>(packed.channels));
    uint8_t* out = packed.bytes.data();
    for (int y = 0; y < rows.height; ++y) {
        const uint8_t* p = rows.pixels + static_cast<size_t>(y) * rows.pitch;
        for (int x = 0; x < rows.width; ++x, p += 4) {
            const unsigned a = p[3];
            // With one channel no colour is written: alpha alone stands for white.
            if (packed.channels == 4) {
                for (int k = 0; k < 3; ++k) *out++ = multiply ? times(p[k], a) : p[k];
            } else if (packed.channels == 2) {
                *out++ = multiply ? times(p[0], a) : p[0];
            }
            *out++ = p[3];
        }
    }
    return packed;
}

// A picture whose bytes do not match its size is moved through unmultiplied with its flag
// unchanged, so unpackPixels() can still tell what it holds.
PackedPixels packPixels(PixelImage image, bool premultiply) {
    const size_t n = static_cast<size_t>(std::max(image.width, 0)) *
                     static_cast<size_t>(std::max(image.height, 0));
    if (image.rgba.size() != n * 4 || n == 0) {
        // Not rows of that size: kept as they came.
        return {image.width, image.height, image.rgba.empty() ? 1 : 4, std::move(image.rgba),
                image.premultiplied};
    }
    const PixelRows rows{image.width, image.height, image.rgba.data(),
                         static_cast<size_t>(image.width) * 4, image.premultiplied};
    return packPixels(rows, premultiply);
}

PixelImage unpackPixels(const PackedPixels& packed, bool premultiply) {
    PixelImage image{packed.width, packed.height, {}, packed.premultiplied};
    const bool multiply = premultiply && !packed.premultiplied;
    if (packed.channels == 4) {
        image.rgba = packed.bytes;
        if (multiply) {
            // The bound skips a cut-off last pixel, which a picture kept as it came may have.
            for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
                const unsigned a = image.rgba[i + 3];
                for (size_t k = 0; k < 3; ++k) image.rgba[i + k] = times(image.rgba[i + k], a);
            }
        }
    } else {
        // Each context uploads the pages again, so grey and alpha become
        // premultiplied RGBA in the one pass that writes them.
        const size_t n = packed.channels > 0 ? packed.bytes.size() / packed.channels : 0;
        // Sized from the bytes, not from width and height: 6 bytes in two channels are 3 pixels,
        // so 12 bytes out.
        image.rgba.resize(n * 4);
        const uint8_t* in = packed.bytes.data();
        uint8_t* out = image.rgba.data();
        if (packed.channels == 2) {
            for (size_t i = 0; i < n; ++i, in += 2, out += 4) {
                const uint8_t c = multiply ? times(in[0], in[1]) : in[0];
                out[0] = out[1] = out[2] = c;
                out[3] = in[1];
            }
        } else {
            for (size_t i = 0; i < n; ++i, ++in, out += 4) {
                // White times its alpha is the alpha.
                out[0] = out[1] = out[2] = multiply || packed.premultiplied ? *in : 255;
                out[3] = *in;
            }
        }
    }
    image.premultiplied = image.premultiplied || multiply;
    return image;
}

}  // namespace vh

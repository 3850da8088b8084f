/*
 * Turns 8-byte ETC blocks into RGBA pixels on the CPU. decode checks the image, walks its blocks
 * in rows and crops each decoded 4x4 block to the image's edges. decodeBlock loads a block into
 * one 64-bit word and either colours two halves from a base colour plus per-pixel offsets, or, for
 * ETC2, hands the word to the T, H or planar decoder. All of them write through put, which clamps
 * the channels, so the colour arithmetic before it may run outside 0..255.
 */
#include "platform/gpu/EtcDecoder.h"

#include <algorithm>

namespace vh {

namespace {

// One row per table number, holding the small and the large offset; the sign comes from the high
// bit of the pixel index.
constexpr int kModifiers[8][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                  {18, 60}, {24, 80}, {33, 106}, {47, 183}};
constexpr int kDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};

uint8_t clamp255(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}
// The ext helpers widen a channel to 8 bits by repeating its top bits below, so that zero stays 0
// and the maximum becomes 255: ext4(10) is 170, ext5(16) is 132.
int ext4(int v) {
    return (v << 4) | v;
}
int ext5(int v) {
    return (v << 3) | (v >> 2);
}
int ext6(int v) {
    return (v << 2) | (v >> 4);
}
int ext7(int v) {
    return (v << 1) | (v >> 6);
}
// Takes count bits of w, the highest being bit hi: bits(w, 63, 5) reads bits 63 to 59.
uint32_t bits(uint64_t w, int hi, int count) {
    return static_cast<uint32_t>((w >> (hi - count + 1)) & ((1u << count) - 1));
}
// Three-bit two's complement: 3 stays 3, 4 becomes -4 and 7 becomes -1.
int signed3(uint32_t v) {
    return v >= 4 ? static_cast<int>(v) - 8 : static_cast<int>(v);
}

// The 2-bit index of pixel (x, y): column-major, high bits in the upper half.
int pixelIndex(uint64_t w, int x, int y) {
    // Pixel (1, 2) gives i = 6, so its index comes from bits 22 and 6.
    int i = x * 4 + y;
    int msb = static_cast<int>((w >> (16 + i)) & 1);
    int lsb = static_cast<int>((w >> i) & 1);
    return (msb << 1) | lsb;
}

void put(uint8_t out[64], int x, int y, int r, int g, int b) {
    uint8_t* p = out + (y * 4 + x) * 4;
    p[0] = clamp255(r);
    p[1] = clamp255(g);
    p[2] = clamp255(b);
    p[3] = 255;
}

// Four paint colours chosen by each pixel's index (the T and H modes).
void paint(uint64_t w, const int colours[4][3], uint8_t out[64]) {
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const int* c = colours[pixelIndex(w, x, y)];
            put(out, x, y, c[0], c[1], c[2]);
        }
    }
}

// Red is split around bit 58, which, like bits 63 to 61, only serves to make the red sum overflow
// and select this mode. The distance index likewise steps over bit 33, the differential flag.
void decodeT(uint64_t w, uint8_t out[64]) {
    int r1 = ext4(static_cast<int>((bits(w, 60, 2) << 2) | bits(w, 57, 2)));
    int g1 = ext4(static_cast<int>(bits(w, 55, 4)));
    int b1 = ext4(static_cast<int>(bits(w, 51, 4)));
    int r2 = ext4(static_cast<int>(bits(w, 47, 4)));
    int g2 = ext4(static_cast<int>(bits(w, 43, 4)));
    int b2 = ext4(static_cast<int>(bits(w, 39, 4)));
    int d = kDistances[(bits(w, 35, 2) << 1) | bits(w, 32, 1)];
    const int colours[4][3] = {
        {r1, g1, b1}, {r2 + d, g2 + d, b2 + d}, {r2, g2, b2}, {r2 - d, g2 - d, b2 - d}};
    paint(w, colours, out);
}

void decodeH(uint64_t w, uint8_t out[64]) {
    int r1 = static_cast<int>(bits(w, 62, 4));
    int g1 = static_cast<int>((bits(w, 58, 3) << 1) | bits(w, 52, 1));
    int b1 = static_cast<int>((bits(w, 51, 1) << 3) | bits(w, 49, 3));
    int r2 = static_cast<int>(bits(w, 46, 4));
    int g2 = static_cast<int>(bits(w, 42, 4));
    int b2 = static_cast<int>(bits(w, 38, 4));
    int packed1 = (r1 << 8) | (g1 << 4) | b1;
    int packed2 = (r2 << 8) | (g2 << 4) | b2;
    // The lowest index bit is not stored but implied by the order of the two colours. With bit 34
    // set, bit 32 clear and packed1 >= packed2, the index is 5 and the distance 32. The packing
    // needs the 4-bit values, so they are widened only afterwards.
    int index = static_cast<int>((bits(w, 34, 1) << 2) | (bits(w, 32, 1) << 1)) |
                (packed1 >= packed2 ? 1 : 0);
    int d = kDistances[index];
    r1 = ext4(r1), g1 = ext4(g1), b1 = ext4(b1);
    r2 = ext4(r2), g2 = ext4(g2), b2 = ext4(b2);
    const int colours[4][3] = {{r1 + d, g1 + d, b1 + d},
                               {r1 - d, g1 - d, b1 - d},
                               {r2 + d, g2 + d, b2 + d},
                               {r2 - d, g2 - d, b2 - d}};
    paint(w, colours, out);
}

// Blends three colours: one at pixel (0, 0), one four pixels to the right and one four pixels
// down. There are no per-pixel indices, as their bits hold colour here.
void decodePlanar(uint64_t w, uint8_t out[64]) {
    int ro = ext6(static_cast<int>(bits(w, 62, 6)));
    int go = ext7(static_cast<int>((bits(w, 56, 1) << 6) | bits(w, 54, 6)));
    int bo = ext6(static_cast<int>((bits(w, 48, 1) << 5) | (bits(w, 44, 2) << 3) | bits(w, 41, 3)));
    int rh = ext6(static_cast<int>((bits(w, 38, 5) << 1) | bits(w, 32, 1)));
    int gh = ext7(static_cast<int>(bits(w, 31, 7)));
    int bh = ext6(static_cast<int>(bits(w, 24, 6)));
    int rv = ext6(static_cast<int>(bits(w, 18, 6)));
    int gv = ext7(static_cast<int>(bits(w, 12, 7)));
    int bv = ext6(static_cast<int>(bits(w, 5, 6)));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The 2 rounds the division by four: with ro = 0 and rh = 255, pixel (3, 0) gets (765
            // + 2) >> 2 = 191. Steep slopes can leave 0..255, which put clamps.
            put(out, x, y, (x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2,
                (x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2,
                (x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2);
        }
    }
}

}  // namespace

void EtcDecoder::decodeBlock(const uint8_t* block, bool etc2, uint8_t out[64]) {
    uint64_t w = 0;
    // The first byte becomes bits 63 to 56, whatever the host's byte order.
    for (int i = 0; i < 8; ++i) w = (w << 8) | block[i];
    bool diff = bits(w, 33, 1) != 0;
    bool flip = bits(w, 32, 1) != 0;
    int base[2][3];
    if (diff) {
        int r = static_cast<int>(bits(w, 63, 5)), g = static_cast<int>(bits(w, 55, 5)),
            b = static_cast<int>(bits(w, 47, 5));
        // The second colour is stored as an offset of -4..3 from the first, so the sum can leave
        // the 5-bit range.
        int r2 = r + signed3(bits(w, 58, 3)), g2 = g + signed3(bits(w, 50, 3)),
            b2 = b + signed3(bits(w, 42, 3));
        if (etc2) {
            // A second colour outside 0..31 selects one of the modes ETC2 adds.
            if (r2 < 0 || r2 > 31) return decodeT(w, out);
            // The order of these tests matters: green is looked at only when red is in range, and
            // blue only when both are.
            if (g2 < 0 || g2 > 31) return decodeH(w, out);
            if (b2 < 0 || b2 > 31) return decodePlanar(w, out);
        }
        // ETC1 leaves overflow undefined; keep it in range.
        r2 = std::clamp(r2, 0, 31), g2 = std::clamp(g2, 0, 31), b2 = std::clamp(b2, 0, 31);
        int c[2][3] = {{ext5(r), ext5(g), ext5(b)}, {ext5(r2), ext5(g2), ext5(b2)}};
        std::copy(&c[0][0], &c[0][0] + 6, &base[0][0]);
    } else {
        // Without the differential flag the halves have independent 4-bit colours, which cannot
        // overflow.
        int c[2][3] = {
            {ext4(static_cast<int>(bits(w, 63, 4))), ext4(static_cast<int>(bits(w, 55, 4))),
             ext4(static_cast<int>(bits(w, 47, 4)))},
            {ext4(static_cast<int>(bits(w, 59, 4))), ext4(static_cast<int>(bits(w, 51, 4))),
             ext4(static_cast<int>(bits(w, 43, 4)))}};
        std::copy(&c[0][0], &c[0][0] + 6, &base[0][0]);
    }
    const int tables[2] = {static_cast<int>(bits(w, 39, 3)), static_cast<int>(bits(w, 36, 3))};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // With flip set the halves lie one above the other, otherwise side by side.
            int sub = flip ? (y >= 2) : (x >= 2);
            int idx = pixelIndex(w, x, y);
            const int* m = kModifiers[tables[sub]];
            // With table 0 the indices 0, 1, 2 and 3 give +2, +8, -2 and -8, added alike to all
            // three channels.
            int delta = (idx & 1) ? m[1] : m[0];
            if (idx & 2) delta = -delta;
            put(out, x, y, base[sub][0] + delta, base[sub][1] + delta, base[sub][2] + delta);
        }
    }
}

std::optional<PixelImage> EtcDecoder::decode(const CompressedImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxTextureSide ||
        image.height > kMaxTextureSide) {
        return std::nullopt;
    }
    if (image.data.size() < etcLevelSize(image.width, image.height)) return std::nullopt;
    bool etc2 = image.format == TextureFormat::Etc2Rgb8;
    PixelImage out;
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    // Rounded up, so a width of 5 takes two blocks per row.
    int blocksX = (image.width + 3) / 4;
    uint8_t px[64];
    for (int by = 0; by * 4 < image.height; ++by) {
        for (int bx = 0; bx < blocksX; ++bx) {
            decodeBlock(image.data.data() + (static_cast<size_t>(by) * blocksX + bx) * 8, etc2, px);
            // Edge blocks are stored whole, so their pixels beyond the image are skipped here.
            for (int y = 0; y < 4 && by * 4 + y < image.height; ++y) {
                for (int x = 0; x < 4 && bx * 4 + x < image.width; ++x) {
                    size_t dst = (static_cast<size_t>(by * 4 + y) * image.width + bx * 4 + x) * 4;
                    std::copy(px + (y * 4 + x) * 4, px + (y * 4 + x) * 4 + 4,
                              out.rgba.begin() + dst);
                }
            }
        }
    }
    return out;
}

}  // namespace vh

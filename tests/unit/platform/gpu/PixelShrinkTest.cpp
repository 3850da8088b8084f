/*
 * Runs small pictures with results worked out by hand through shrinkPixels() and compares the
 * size, the premultiplied flag and each byte.
 */
#include <gtest/gtest.h>

#include "platform/gpu/PixelShrink.h"

namespace vh {
namespace {

TEST(ShrinkPixels, EachPixelAveragesTheBlockItCovers) {
    const uint8_t kRed[4] = {255, 0, 0, 255}, kBlue[4] = {0, 0, 255, 255},
                  kClearGreen[4] = {0, 255, 0, 0};
    auto picture = [](int w, int h, std::initializer_list<const uint8_t*> pixels,
                      bool premultiplied = false) {
        PixelImage p{w, h, {}, premultiplied};
        p.rgba.reserve(pixels.size() * 4);
        for (const uint8_t* px : pixels) p.rgba.insert(p.rgba.end(), px, px + 4);
        return p;
    };
    // Half values come out rounded up: red and blue in equal parts give (255 + 0) / 2 = 127.5,
    // stored as 128. With straight alpha the colours are weighted by it, so red beside clear green
    // stays 255 and only alpha drops to 128. Marked premultiplied, the same two pixels average
    // channel by channel to 128, 128, 0, 128.
    struct Case {
        const char* name;
        PixelImage in;
        // The output size rounds up, so 3 columns by 2 give 2. A cut block divides by the pixels
        // it really holds, which keeps the lone blue one at 255.
        int factor;
        PixelImage out;
    } cases[] = {
        {"opaque colours mix", picture(2, 2, {kRed, kBlue, kRed, kBlue}), 2,
         PixelImage{1, 1, {128, 0, 128, 255}}},
        // A transparent pixel lends its alpha, never its colour.
        {"clear pixels keep out of the colour", picture(2, 1, {kRed, kClearGreen}), 2,
         PixelImage{1, 1, {255, 0, 0, 128}}},
        {"all clear", picture(2, 1, {kClearGreen, kClearGreen}), 2, PixelImage{1, 1, {0, 0, 0, 0}}},
        {"premultiplied averages as it is", picture(2, 1, {kRed, kClearGreen}, true), 2,
         PixelImage{1, 1, {128, 128, 0, 128}, true}},
        // 3 x 1 by 2: the last block holds one pixel.
        {"a block cut by the edge", picture(3, 1, {kRed, kRed, kBlue}), 2,
         PixelImage{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}}},
        {"factor 1 is the picture", picture(2, 1, {kRed, kBlue}), 1, picture(2, 1, {kRed, kBlue})},
        {"bytes that do not match the size", PixelImage{4, 4, {1, 2, 3, 4}}, 2,
         PixelImage{4, 4, {1, 2, 3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelImage got = shrinkPixels(c.in, c.factor);
        EXPECT_EQ(got.width, c.out.width);
        EXPECT_EQ(got.height, c.out.height);
        EXPECT_EQ(got.premultiplied, c.out.premultiplied);
        EXPECT_EQ(got.rgba, c.out.rgba);
    }
}

}  // namespace
}  // namespace vh

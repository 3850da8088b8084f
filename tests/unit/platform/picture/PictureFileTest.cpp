#include "platform/picture/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace vh {
namespace {

// What SDL_image writes into a string, so the tests start from real files.
std::string saved(bool jpeg, int width = 8, int height = 6) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 90, 255));
    // A name of this process and call alone: ctest runs this file's tests in
    // parallel processes, and one removing a shared file under another's
    // read made a picture of nothing.
    static int calls = 0;
    const std::string path = testing::TempDir() + "picture-test-" + std::to_string(getpid()) + "-" +
                             std::to_string(++calls) + (jpeg ? ".jpg" : ".png");
    if (jpeg) {
        IMG_SaveJPG(s, path.c_str(), 90);
    } else {
        IMG_SavePNG(s, path.c_str());
    }
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

void putBe32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}

// A 64x64 RGBA header followed by a chunk whose length points far past the
// end of the 47 bytes: the system's decoder spins on it for ever.
std::string endlessPng() {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    b += std::string("\0\0\0\x0dIHDR", 8);
    b += std::string("\0\0\0\x40\0\0\0\x40\x08\x06\0\0\0", 13);
    b += std::string("\0\0\0\0", 4);  // the checksum is not what hangs it
    b += std::string(
        "\x14\xe1\x84\x84"
        "bKGD",
        8);
    b += std::string(6, '\0');
    return b;
}

TEST(PictureFile, HostileAndBrokenBytesFailWithoutDecoding) {
    const std::string png = saved(false);
    const std::string jpeg = saved(true);
    ASSERT_EQ(pictureFormat(png), PictureFormat::Png);
    ASSERT_EQ(pictureFormat(jpeg), PictureFormat::Jpeg);
    std::string hugePng = png;
    putBe32(hugePng, 16, 40000);  // IHDR width
    std::string hugeJpeg = jpeg;
    const size_t sof = hugeJpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    hugeJpeg[sof + 7] = '\xFF';  // width 65280-odd
    hugeJpeg[sof + 8] = '\x00';
    // Each side a texture may have, but far more pixels than any picture:
    // a few bytes would ask for gigabytes.
    std::string vastPng = png;
    putBe32(vastPng, 16, 16384);
    putBe32(vastPng, 20, 16384);
    std::string vastJpeg = jpeg;
    for (size_t at : {sof + 5, sof + 7}) {
        vastJpeg[at] = '\x40';
        vastJpeg[at + 1] = '\x00';
    }
    std::string longSegment = jpeg;
    longSegment[4] = '\x7F';  // the first segment claims more than the file
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"endless chunk", endlessPng()},
        {"vector drawing", "<svg"},
        {"nothing", ""},
        {"GIF", "GIF89a\x01\0\x01\0\0\0\0;"},
        {"bitmap", std::string("BM") + std::string(60, '\0')},
        {"PNG cut before its end", png.substr(0, png.size() - 12)},
        {"PNG of only its signature", png.substr(0, 8)},
        {"PNG wider than a texture", hugePng},
        {"JPEG cut before its end", jpeg.substr(0, jpeg.size() / 2)},
        {"JPEG signature then text", "\xFF\xD8\xFF<html>error</html>\xFF\xD9"},
        {"JPEG wider than a texture", hugeJpeg},
        {"JPEG segment past the end", longSegment},
        {"PNG of 16384 x 16384", vastPng},
        {"JPEG of 16384 x 16384", vastJpeg},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(pictureLooksWhole(c.bytes)) << c.what;
        EXPECT_EQ(decodePicture(c.bytes), nullptr) << c.what;
    }
}

TEST(PictureFile, WholePicturesDecodeByTheirSignature) {
    for (bool jpeg : {false, true}) {
        const std::string bytes = saved(jpeg, 8, 6);
        SurfacePtr s = decodePicture(bytes);
        ASSERT_NE(s, nullptr) << jpeg;
        EXPECT_EQ(s->w, 8);
        EXPECT_EQ(s->h, 6);
        // Padding after the end marker is no reason to refuse a JPEG.
        if (jpeg) {
            EXPECT_NE(decodePicture(bytes + std::string(3, '\0')), nullptr);
        }
    }
}

TEST(PictureFile, FilesGoThroughTheSameChecks) {
    const std::string dir = testing::TempDir();
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    const Case cases[] = {
        {"endless.png", endlessPng(), false},
        {"drawing.png", "<svg", false},
        {"fine.png", saved(false), true},
    };
    for (const auto& c : cases) {
        const std::string path = dir + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(loadPictureFile(path) != nullptr, c.loads) << c.name;
        std::remove(path.c_str());
    }
    EXPECT_EQ(loadPictureFile(dir + "no-such-picture.png"), nullptr);
}

}  // namespace
}  // namespace vh

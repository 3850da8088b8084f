/*
 * Checks how PKM and KTX1 files holding ETC data are read, decoded on the CPU and handed to the
 * GPU. The KTX files are built in memory around the level taken from one PKM picture on disk, so
 * both containers are judged by the same blocks. The upload test relabels that picture and reads
 * the headless backend's counters to see whether the pool sent the blocks as they are or decoded
 * them first.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/gpu/CompressedTextureFile.h"
#include "platform/gpu/EtcDecoder.h"
#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/gpu/TexturePool.h"

namespace vh {
namespace {

// A file that cannot be opened reads as an empty vector, not as an error.
std::vector<uint8_t> readFile(const std::string& name) {
    std::ifstream in(std::string(VH_GPU_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The word 0x04030201 goes out as 01 02 03 04 in little-endian order and as 04 03 02 01 in
// big-endian order.
void put32(std::vector<uint8_t>& out, uint32_t v, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i)));
    }
}

// A KTX1 file around one level of ETC data.
std::vector<uint8_t> ktx(uint32_t internalFormat, uint32_t w, uint32_t h,
                         const std::vector<uint8_t>& level, bool bigEndian = false,
                         uint32_t keyValueBytes = 0) {
    const uint8_t id[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> out(id, id + 12);
    // This mark tells a reader the byte order, so every later word has to be written with the same
    // flag.
    put32(out, 0x04030201, bigEndian);
    // Twelve words follow the 16 bytes of identifier and byte order mark, which makes a 64-byte
    // header. The key-value length is the last, at 16 + 11 * 4 = 60, the offset that a refusal
    // case below patches.
    const uint32_t fields[] = {0, 1, 0, internalFormat, 0x1907, w, h, 0, 0, 1, 1, keyValueBytes};
    for (uint32_t f : fields) put32(out, f, bigEndian);
    out.resize(out.size() + keyValueBytes, 0);
    put32(out, static_cast<uint32_t>(level.size()), bigEndian);
    out.insert(out.end(), level.begin(), level.end());
    return out;
}

TEST(CompressedTextureFile, ReadsEtc1ToolOutputAndDecodesItAsEtc1ToolDoes) {
    std::vector<uint8_t> pkm = readFile("pattern.pkm");
    ASSERT_GT(pkm.size(), 16u);
    auto img = CompressedTextureFile::parse(pkm);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->format, TextureFormat::Etc1Rgb8);
    EXPECT_EQ(img->width, 30);  // the real size, not the padded one
    EXPECT_EQ(img->height, 22);
    // ETC1 packs 4 x 4 pixels into 8 bytes, so 30 x 22 rounds up to 8 x 6 blocks, 384 bytes.
    EXPECT_EQ(img->data.size(), etcLevelSize(30, 22));

    auto decoded = EtcDecoder::decode(*img);
    ASSERT_TRUE(decoded);
    SDL_Surface* loaded = IMG_Load((std::string(VH_GPU_TEST_DATA) + "/pattern_etc1.png").c_str());
    ASSERT_NE(loaded, nullptr);
    // RGBA32 names an order of bytes, not of bits in a word, so the rows compare with the
    // decoder's on any machine.
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(ref->w, 30);
    int mismatches = 0;
    for (int y = 0; y < ref->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(ref->pixels) + y * ref->pitch;
        for (int x = 0; x < ref->w * 4; x += 4) {
            const uint8_t* mine = decoded->rgba.data() + (y * 30 * 4 + x);
            // Only R, G and B are compared, as ETC1 carries no alpha.
            mismatches += std::memcmp(mine, row + x, 3) != 0;
        }
    }
    SDL_FreeSurface(ref);
    EXPECT_EQ(mismatches, 0);
}

TEST(CompressedTextureFile, ReadsKtxInEitherByteOrder) {
    auto pkm = CompressedTextureFile::parse(readFile("pattern.pkm"));
    ASSERT_TRUE(pkm);
    for (bool big : {false, true}) {
        for (uint32_t fmt : {0x8D64u, 0x9274u}) {
            // The 16 key-value bytes move the level further back; a reader that did not skip them
            // would take zeros for the level's size.
            auto img = CompressedTextureFile::parse(ktx(fmt, 30, 22, pkm->data, big, 16));
            ASSERT_TRUE(img) << big << " " << fmt;
            EXPECT_EQ(img->format,
                      fmt == 0x8D64 ? TextureFormat::Etc1Rgb8 : TextureFormat::Etc2Rgb8);
            EXPECT_EQ(img->width, 30);
            EXPECT_EQ(img->data, pkm->data);
        }
    }
}

TEST(CompressedTextureFile, RefusesWhatItCannotTrust) {
    std::vector<uint8_t> pkm = readFile("pattern.pkm");
    auto level = CompressedTextureFile::parse(pkm)->data;
    auto cut = [](std::vector<uint8_t> v, size_t n) {
        v.resize(n);
        return v;
    };
    // Overwrites in place and does not grow the vector, so the offset plus the patch must fit
    // inside it.
    auto patched = [](std::vector<uint8_t> v, size_t at, std::vector<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), v.begin() + at);
        return v;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // PKM keeps big-endian 16-bit sizes, the padded ones at 8 and 10, the real ones at 12 and 14;
    // {0, 40} at 12 thus claims a width of 40 where 30 pads to 32. The huge KTX needs 2^28 * 2^28
    // blocks of 8 bytes, 2^59 in all, which is 0 in 32 bits. The key-value length 0xFFFFFFF0 added
    // to 64 wraps to 48 in 32 bits, so a bounds check has to work in wider numbers.
    const Case cases[] = {
        {"empty", {}},
        {"magic only", {'P', 'K', 'M', ' '}},
        {"header cut", cut(pkm, 12)},
        {"data cut", cut(pkm, pkm.size() - 1)},
        {"pkm version 30", patched(pkm, 4, {'3', '0'})},
        {"pkm alpha type", patched(pkm, 4, {'2', '0', 0, 3})},
        {"real size above padded", patched(pkm, 12, {0, 40})},
        {"zero size", patched(pkm, 8, {0, 0, 0, 0, 0, 0, 0, 0})},
        {"not a texture", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"ktx other format", ktx(0x8C00, 30, 22, level)},
        {"ktx huge", ktx(0x8D64, 1u << 30, 1u << 30, level)},
        {"ktx level cut", ktx(0x8D64, 30, 22, cut(level, level.size() - 8))},
        {"ktx key-values past the end",
         patched(ktx(0x8D64, 30, 22, level), 60, {0xF0, 0xFF, 0xFF, 0xFF})},
        {"ktx bad byte order", patched(ktx(0x8D64, 30, 22, level), 12, {1, 1, 1, 1})},
    };
    for (const Case& c : cases) EXPECT_FALSE(CompressedTextureFile::parse(c.bytes)) << c.what;
}

TEST(CompressedTextures, GoToTheGpuUndecodedWhereTheFormatIsTaken) {
    auto img = CompressedTextureFile::parse(readFile("pattern.pkm"));
    ASSERT_TRUE(img);
    struct Case {
        bool etc1, etc2;
        TextureFormat format;
        int compressed, decoded;
    };
    const Case cases[] = {
        {true, true, TextureFormat::Etc1Rgb8, 1, 0},
        {false, true, TextureFormat::Etc1Rgb8, 1, 0},  // ETC1 data is valid ETC2 data
        {false, false, TextureFormat::Etc1Rgb8, 0, 1},
        {true, false, TextureFormat::Etc2Rgb8, 0, 1},
    };
    for (const Case& c : cases) {
        // A new backend for each case starts its upload counters at zero.
        auto backend = std::make_shared<HeadlessTextureBackend>();
        backend->takesEtc1 = c.etc1;
        backend->takesEtc2 = c.etc2;
        TexturePool pool(backend);
        CompressedImage copy = *img;
        // Only the label changes; the blocks stay those of the ETC1 file, since the case is about
        // the path taken, not the colours.
        copy.format = c.format;
        auto tex = pool.fromCompressed(copy);
        EXPECT_TRUE(tex->valid());
        EXPECT_EQ(tex->width(), 30);
        EXPECT_EQ(backend->compressedUploads, c.compressed);
        EXPECT_EQ(backend->pixelUploads, c.decoded);
        if (c.decoded) {
            // The pixels have the real size: 30 * 22 * 4 = 2640 bytes, where the padded 32 x 24
            // would give 3072.
            EXPECT_EQ(backend->lastPixels.rgba.size(), 30u * 22 * 4);
        }
    }
    // Short data and sizes of no area never reach the GPU.
    auto backend = std::make_shared<HeadlessTextureBackend>();
    TexturePool pool(backend);
    CompressedImage shortData = *img;
    // One block of 8 bytes where 384 are needed.
    shortData.data.resize(8);
    CompressedImage noWidth = *img;
    noWidth.width = 0;
    CompressedImage negative = *img;
    negative.height = -4;
    for (const CompressedImage* bad : {&shortData, &noWidth, &negative}) {
        // A refused image still yields a Texture object, just not a valid one, so the result can
        // be used without a null check.
        EXPECT_FALSE(pool.fromCompressed(*bad)->valid());
    }
    EXPECT_EQ(backend->compressedUploads + backend->pixelUploads, 0);
}

}  // namespace
}  // namespace vh

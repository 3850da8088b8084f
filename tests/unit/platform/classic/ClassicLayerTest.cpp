#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/classic/Bitmap.h"
#include "platform/classic/ClassicLayer.h"
#include "platform/classic/DropShadowFilter.h"
#include "platform/classic/SimpleButton.h"
#include "platform/classic/Sprite.h"

namespace vh {
namespace {

std::shared_ptr<Sprite> box(float w, float h, uint32_t color, float alpha = 1) {
    auto s = std::make_shared<Sprite>();
    s->fillRect({0, 0, w, h}, color, alpha);
    return s;
}

uint32_t at(ClassicLayer& layer, int x, int y) {
    return layer.frame().argbAt(x, y);
}

// A 4 x 2 picture: left half red, right half blue.
std::shared_ptr<BitmapData> redBlue() {
    std::vector<uint8_t> px;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool red = x < 2;
            px.insert(px.end(), {uint8_t(red ? 255 : 0), 0, uint8_t(red ? 0 : 255), 255});
        }
    return std::make_shared<BitmapData>(BitmapData::fromStraightRgba(4, 2, px));
}

TEST(ClassicLayer, ComposesShapesPicturesAndAlphaInOrder) {
    ClassicLayer layer(40, 20);
    layer.stage()->addChild(box(40, 20, 0xFFFFFF));
    auto half = box(10, 10, 0x000000, 0.5f);
    half->setPosition(20, 0);
    layer.stage()->addChild(half);
    auto pic = std::make_shared<Bitmap>(redBlue());
    pic->setPosition(0, 10);
    pic->setScale(2);  // 8 x 4, nearest texel
    layer.stage()->addChild(pic);
    layer.renderFrame();

    EXPECT_EQ(at(layer, 30, 5), 0xFFFFFFFFu);  // white background
    const uint32_t grey = at(layer, 25, 5);
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 128, 2);  // black at half opacity over white
    EXPECT_EQ(at(layer, 1, 11), 0xFFFF0000u);
    EXPECT_EQ(at(layer, 7, 13), 0xFF0000FFu);
    EXPECT_EQ(at(layer, 9, 13), 0xFFFFFFFFu);  // past the picture

    // Alpha is stored as set but drawn clamped; a hidden layer draws nothing.
    half->setAlpha(3);
    layer.renderFrame();
    EXPECT_EQ(at(layer, 25, 5), grey);
    layer.setVisible(false);
    layer.renderFrame();
    EXPECT_EQ(at(layer, 30, 5), 0u);
}

TEST(BitmapData, DecodedPicturesRoundTripThroughPremultipliedPixels) {
    // A 2 x 1 picture: opaque orange, then half-transparent white, in
    // layouts that are converted and in those read as they are (compressed
    // pictures decode to RGBA, uncompressed ones to BGRA); then the orange
    // alone in the layouts of pictures without alpha.
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32,
                                SDL_PIXELFORMAT_BGRA32, SDL_PIXELFORMAT_RGBA8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, format);
        ASSERT_NE(s, nullptr);
        auto* px = static_cast<uint32_t*>(s->pixels);
        px[0] = SDL_MapRGBA(s->format, 0xFF, 0x80, 0x00, 0xFF);
        px[1] = SDL_MapRGBA(s->format, 0xFF, 0xFF, 0xFF, 0x80);
        const BitmapData b = BitmapData::fromSurface(s);
        SDL_FreeSurface(s);
        ASSERT_EQ(b.width(), 2);
        EXPECT_EQ(b.argbAt(0, 0), 0xFFFF8000u);
        EXPECT_EQ(b.pixel(1, 0)[0], 0x80);  // stored premultiplied
        EXPECT_EQ(b.argbAt(1, 0), 0x80FFFFFFu);
        const auto straight = b.toStraightRgba();
        EXPECT_EQ(std::vector<uint8_t>(straight.begin() + 4, straight.end()),
                  (std::vector<uint8_t>{255, 255, 255, 0x80}));
    }
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 1, 2, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(rgb, nullptr);
        for (int y = 0; y < 2; ++y) {
            auto* row = static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch;
            row[0] = 0xFF, row[1] = 0x80, row[2] = 0x00;
        }
        SDL_Surface* laid = SDL_ConvertSurfaceFormat(rgb, format, 0);
        SDL_FreeSurface(rgb);
        ASSERT_NE(laid, nullptr);
        const BitmapData opaque = BitmapData::fromSurface(laid);
        SDL_FreeSurface(laid);
        ASSERT_EQ(opaque.height(), 2);
        EXPECT_EQ(opaque.argbAt(0, 1), 0xFFFF8000u);
    }
    EXPECT_TRUE(BitmapData::fromSurface(nullptr).empty());
    // A buffer of the wrong size is refused, not read past.
    EXPECT_EQ(BitmapData::fromStraightRgba(4, 4, {1, 2, 3}).argbAt(0, 0), 0u);
}

// Pixel files are read straight into place: what was written comes back
// byte for byte, and a file that is short, of another form or of an
// impossible size gives an empty bitmap rather than a read past its end.
TEST(BitmapData, PixelFilesRoundTripAndRefuseWhatIsNotOne) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "vh-pixel-file-test.pixels").string();
    BitmapData picture(3, 2, 0x80FF8000u);
    picture.pixel(2, 1)[0] = 7;
    ASSERT_TRUE(picture.writePixelFile(path));
    const BitmapData read = BitmapData::readPixelFile(path);
    EXPECT_EQ(read.width(), 3);
    EXPECT_EQ(read.height(), 2);
    EXPECT_EQ(read.bytes(), picture.bytes());

    std::string whole;
    {
        std::ifstream in(path, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto header = [](uint32_t w, uint32_t h) {
        std::string out = "VHPM";
        for (uint32_t v : {w, h}) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
        }
        return out;
    };
    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"empty", ""},
        {"cut in the header", whole.substr(0, 7)},
        {"cut in the pixels", whole.substr(0, whole.size() - 1)},
        {"another form", "PNG!" + whole.substr(4)},
        {"no width", header(0, 2) + std::string(24, 'x')},
        {"too wide", header(BitmapData::kMaxSide + 1, 1) + std::string(64, 'x')},
        {"a size that overflows", header(0xFFFFFFFFu, 0xFFFFFFFFu)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_TRUE(BitmapData::readPixelFile(path).empty());
    }
    std::remove(path.c_str());
    EXPECT_TRUE(BitmapData::readPixelFile(path).empty());
    EXPECT_FALSE(BitmapData().writePixelFile(path));
}

// A pixel file's pixels are the file's pages until written to: a copy, a
// drawing into one of them and the file written anew each leave the others
// as they were.
TEST(BitmapData, APictureReadFromAFileIsItsOwn) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "vh-pixel-file-own.pixels").string();
    ASSERT_TRUE(BitmapData(4, 3, 0xFF102030u).writePixelFile(path));
    const BitmapData read = BitmapData::readPixelFile(path);
    ASSERT_EQ(read.width(), 4);
    BitmapData drawn = read;
    drawn.pixel(1, 1)[0] = 99;
    BitmapData filled = read;
    filled.fill(0xFF00FF00u);
    EXPECT_EQ(read.argbAt(1, 1), 0xFF102030u);
    EXPECT_EQ(drawn.argbAt(1, 1) & 0xFF0000u, 99u << 16);
    EXPECT_EQ(drawn.argbAt(0, 0), 0xFF102030u);
    EXPECT_EQ(filled.argbAt(3, 2), 0xFF00FF00u);

    ASSERT_TRUE(BitmapData(2, 2, 0xFFFFFFFFu).writePixelFile(path));
    EXPECT_EQ(read.argbAt(3, 2), 0xFF102030u) << "read before the file changed";
    EXPECT_EQ(read.bytes().size(), 4u * 3 * 4);
    EXPECT_EQ(BitmapData::readPixelFile(path).argbAt(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(BitmapData::readPixelFile(path + "x").width(), 0);
    std::remove(path.c_str());
}

TEST(ClassicLayer, RoundedCornersLeaveTheCornerPixelsOut) {
    ClassicLayer layer(20, 20);
    auto s = std::make_shared<Sprite>();
    s->fillRoundRect({0, 0, 20, 20}, 12, 12, 0x00FF00);
    layer.stage()->addChild(s);
    layer.renderFrame();
    EXPECT_EQ(at(layer, 0, 0), 0u);
    EXPECT_EQ(at(layer, 19, 19), 0u);
    EXPECT_EQ(at(layer, 10, 10), 0xFF00FF00u);
    EXPECT_EQ(at(layer, 10, 0), 0xFF00FF00u);  // straight edges are full
}

TEST(ClassicLayer, AMaskShowsOnlyWhatLiesUnderItsShape) {
    ClassicLayer layer(40, 40);
    auto content = std::make_shared<Sprite>();
    content->addChild(box(40, 40, 0xFF0000));
    auto panel = std::make_shared<Sprite>();
    panel->setPosition(5, 5);
    panel->addChild(content);
    auto maskShape = box(10, 10, 0x000000);
    maskShape->setPosition(0, 0);  // in the panel, like a scroller's window
    panel->addChild(maskShape);
    content->setMask(maskShape);
    layer.stage()->addChild(panel);

    content->setY(-20);  // scrolled: the window still sits at the panel's origin
    layer.renderFrame();
    EXPECT_EQ(at(layer, 7, 7), 0xFFFF0000u);
    EXPECT_EQ(at(layer, 16, 16), 0u);
    EXPECT_EQ(at(layer, 20, 7), 0u);
    EXPECT_FALSE(maskShape->visible());  // the mask itself never shows

    // Only what shows can be touched: a control scrolled out of the window
    // does not catch a press that lands where it would be.
    auto control = box(40, 10, 0x00FF00);
    control->setY(30);  // content y -20 + 30: panel y 10..20, outside the window
    content->addChild(control);
    const Point inWindow{5 + 5, 5 + 8}, outside{5 + 5, 5 + 15};
    EXPECT_NE(layer.stage()->hitTest(inWindow), layer.stage());
    EXPECT_EQ(layer.stage()->hitTest(outside), layer.stage());
    // A fully transparent fill still catches inside the window.
    auto clear = std::make_shared<Sprite>();
    clear->fillRect({0, 0, 10, 10}, 0, 0);
    clear->setPosition(30, 30);
    layer.stage()->addChild(clear);
    EXPECT_EQ(layer.stage()->hitTest({32, 32}), clear);
}

TEST(ClassicLayer, ACachedDrawingIsReusedWhenMovedAndRedrawnWhenChanged) {
    ClassicLayer layer(30, 10);
    auto s = box(5, 5, 0x0000FF);
    s->setCacheAsBitmap(true);
    layer.stage()->addChild(s);
    layer.renderFrame();
    EXPECT_FALSE(s->drewFromCache());
    s->setX(10);
    layer.renderFrame();
    EXPECT_TRUE(s->drewFromCache());
    EXPECT_EQ(at(layer, 12, 2), 0xFF0000FFu);
    EXPECT_EQ(at(layer, 2, 2), 0u);
    s->clearGraphics();
    s->fillRect({0, 0, 5, 5}, 0x00FF00);
    layer.renderFrame();
    EXPECT_FALSE(s->drewFromCache());
    EXPECT_EQ(at(layer, 12, 2), 0xFF00FF00u);
    s->setScale(2);  // a new scale draws afresh
    layer.renderFrame();
    EXPECT_FALSE(s->drewFromCache());
    // So does a new colour matrix, its own or a container's.
    auto holder = std::make_shared<Sprite>();
    layer.stage()->addChild(holder);
    holder->addChild(s);
    s->setScale(1);
    layer.renderFrame();
    for (Sprite* greyed : {s.get(), holder.get()}) {
        greyed->setColorMatrix(ColorMatrix().adjustSaturation(-1));
        layer.renderFrame();
        EXPECT_FALSE(s->drewFromCache());
        const uint32_t grey = at(layer, 12, 2);
        EXPECT_EQ(grey >> 16 & 0xFF, grey >> 8 & 0xFF);  // no longer green
        greyed->setColorMatrix(std::nullopt);
        layer.renderFrame();
        EXPECT_EQ(at(layer, 12, 2), 0xFF00FF00u);
    }

    // A drawing cached while wholly or partly off the layer (a panel sliding
    // in) is drawn anew when it comes into view, never shown cut.
    for (float offAt : {40.f, 27.f, -3.f}) {
        ClassicLayer l(30, 10);
        auto panel = box(5, 5, 0x0000FF);
        panel->setCacheAsBitmap(true);
        panel->setX(offAt);
        l.stage()->addChild(panel);
        l.renderFrame();
        panel->setX(10);
        l.renderFrame();
        for (int x = 10; x < 15; ++x) EXPECT_EQ(at(l, x, 2), 0xFF0000FFu) << offAt << " " << x;
        panel->setX(20);  // cached whole now: moving reuses it
        l.renderFrame();
        EXPECT_TRUE(panel->drewFromCache()) << offAt;
        EXPECT_EQ(at(l, 22, 2), 0xFF0000FFu) << offAt;
    }
}

TEST(ClassicLayer, AFrameIsComposedOnlyWhenSomethingChanged) {
    ClassicLayer layer(20, 20);
    auto s = box(5, 5, 0xFF0000);
    auto inner = box(2, 2, 0x00FF00);
    s->addChild(inner);
    layer.stage()->addChild(s);
    layer.renderFrame();
    EXPECT_TRUE(layer.frameChanged());
    layer.renderFrame();
    EXPECT_FALSE(layer.frameChanged());
    // Each kind of change is seen: a nested object's geometry and alpha, a
    // drawing, the child list, the layer's visibility.
    const std::function<void()> changes[] = {
        [&] { inner->setX(1); },
        [&] { inner->setAlpha(0.5f); },
        [&] {
            inner->fillRect({0, 0, 1, 1}, 0);
        },
        [&] { s->addChild(box(1, 1, 0)); },
        [&] { layer.setVisible(false); },
        [&] { layer.invalidate(); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        layer.renderFrame();
        EXPECT_TRUE(layer.frameChanged()) << i;
        layer.renderFrame();
        EXPECT_FALSE(layer.frameChanged()) << i;
    }
}

// A frame let go holds no pixels until something changes; the one composed
// then is the whole frame, whatever changed meanwhile (a move, the size).
TEST(ClassicLayer, AFrameLetGoStaysEmptyUntilAChangeComposesItWhole) {
    struct Case {
        const char* what;
        std::function<void(ClassicLayer&, Sprite&)> change;
    };
    const Case cases[] = {
        {"shown again", [](ClassicLayer&, Sprite& s) { s.setVisible(true); }},
        {"moved, then shown",
         [](ClassicLayer& l, Sprite& s) {
             s.setPosition(30, 12);
             l.renderFrame();
             ASSERT_TRUE(l.frameChanged());
             l.releaseFrame();
             s.setVisible(true);
         }},
        {"resized, then shown",
         [](ClassicLayer& l, Sprite& s) {
             l.resize(50, 30);
             s.setVisible(true);
         }},
        {"the layer made to compose",
         [](ClassicLayer& l, Sprite& s) {
             s.setVisible(true);
             l.invalidate();
         }},
    };
    for (const Case& c : cases) {
        ClassicLayer layer(40, 20);
        auto s = box(8, 6, 0x3080F0, 0.7f);
        s->setPosition(4, 4);
        layer.stage()->addChild(box(2, 2, 0xFF0000));
        layer.stage()->addChild(s);
        layer.renderFrame();
        s->setVisible(false);
        layer.renderFrame();
        layer.releaseFrame();
        layer.renderFrame();
        EXPECT_FALSE(layer.frameChanged()) << c.what;
        EXPECT_TRUE(layer.frame().empty()) << c.what << ": nothing changed, nothing is held";

        c.change(layer, *s);
        layer.renderFrame();
        EXPECT_TRUE(layer.frameChanged()) << c.what;
        EXPECT_FALSE(layer.frameReleased()) << c.what;
        const int w = static_cast<int>(layer.stage()->stageWidth());
        const int h = static_cast<int>(layer.stage()->stageHeight());
        BitmapData whole(w, h);
        ClassicLayer::drawInto(whole, *layer.stage());
        EXPECT_EQ(layer.frame().width(), w) << c.what;
        EXPECT_TRUE(whole.bytes() == layer.frame().bytes()) << c.what;
    }
}

TEST(ClassicLayer, AStageWiderThanTheLargestFrameIsNotComposedAgainEachFrame) {
    // The frame is capped at the largest picture; an unchanged stage beyond
    // that size must not count as resized on every frame.
    ClassicLayer layer(static_cast<float>(BitmapData::kMaxSide) + 100, 4);
    layer.stage()->addChild(box(2, 2, 0xFF0000));
    layer.renderFrame();
    EXPECT_TRUE(layer.frameChanged());
    layer.renderFrame();
    EXPECT_FALSE(layer.frameChanged());
}

TEST(ClassicLayer, DrawingIntoABitmapOverWhiteKeepsWhatNothingCovers) {
    ClassicLayer layer(20, 10);
    auto s = box(5, 5, 0x000000);
    s->setPosition(10, 0);
    layer.stage()->addChild(s);
    layer.setVisible(false);  // drawing the layer works while it is hidden
    BitmapData snapshot(20, 10, 0xFFFFFFFF);
    ClassicLayer::drawInto(snapshot, *layer.stage());
    EXPECT_EQ(snapshot.argbAt(12, 2), 0xFF000000u);
    EXPECT_EQ(snapshot.argbAt(2, 2), 0xFFFFFFFFu);
    const auto straight = snapshot.toStraightRgba();
    EXPECT_EQ(straight.size(), 20u * 10 * 4);
}

// A picture at its own size on whole pixels is blended byte for byte; an
// opaque one at full alpha simply replaces what is under it.
TEST(ClassicLayer, APictureAtItsOwnSizeCoversOrBlendsExactly) {
    struct Case {
        float alpha;
        uint32_t red, blue;
    };
    for (const Case c :
         {Case{1.f, 0xFFFF0000u, 0xFF0000FFu}, Case{0.5f, 0xFF800000u, 0xFF000080u}}) {
        ClassicLayer layer(8, 4);
        layer.stage()->addChild(box(8, 4, 0x000000));
        auto pic = std::make_shared<Bitmap>(redBlue());
        pic->setPosition(1, 1);
        pic->setAlpha(c.alpha);
        layer.stage()->addChild(pic);
        layer.renderFrame();
        EXPECT_EQ(at(layer, 1, 1), c.red) << c.alpha;
        EXPECT_EQ(at(layer, 4, 2), c.blue) << c.alpha;
        EXPECT_EQ(at(layer, 5, 1), 0xFF000000u) << c.alpha;
    }
}

// A smoothed picture stretched four times blends its neighbouring texels
// by where each pixel's centre falls, and repeats its edge texels past the
// outer centres: red grows along x, green along y, so a texel read from the
// wrong column or row shows in the other channel.
TEST(ClassicLayer, AStretchedSmoothedPictureBlendsItsNeighboursAndHoldsItsEdges) {
    // Its four texels row by row: black, red; green, yellow.
    const std::vector<uint8_t> px = {0, 0,   0, 255, 255, 0,   0, 255,
                                     0, 255, 0, 255, 255, 255, 0, 255};
    ClassicLayer layer(8, 8);
    auto pic = std::make_shared<Bitmap>(
        std::make_shared<BitmapData>(BitmapData::fromStraightRgba(2, 2, px)), true);
    pic->setScale(4);
    layer.stage()->addChild(pic);
    layer.renderFrame();
    struct Case {
        int x, y;
        uint32_t red, green;
    };
    for (const Case c :
         {Case{0, 0, 0, 0}, Case{1, 6, 0, 255}, Case{2, 3, 32, 96}, Case{3, 4, 96, 159},
          Case{5, 2, 223, 32}, Case{4, 5, 159, 223}, Case{6, 3, 255, 96}, Case{7, 7, 255, 255}}) {
        EXPECT_EQ(at(layer, c.x, c.y), 0xFF000000u | c.red << 16 | c.green << 8)
            << c.x << "," << c.y;
    }
}

// A picture whose edges lie along the axes has its texels found by column
// and by row; moved partly off the frame, flipped or stretched unevenly it
// must still show what the pixel-by-pixel path shows for it turned by a
// hair (the same texels, within a step of rounding).
TEST(ClassicLayer, APictureAlongTheAxesDrawsAsWhenTurnedByAHair) {
    const std::vector<uint8_t> px = {0, 0,   0, 255, 255, 0,   0, 255, 0, 0, 255, 255,
                                     0, 255, 0, 255, 255, 255, 0, 255, 0, 0, 0,   128};
    struct Case {
        const char* name;
        float x, y, scaleX, scaleY;
        bool smoothing;
        float alpha = 1;
    };
    for (const Case c :
         {Case{"partly off the top left", -3, -2, 4, 4, true},
          Case{"flipped across", 9, 0, -3, 4, true}, Case{"flipped down", 0, 9, 3, -4, true},
          Case{"uneven, partly off the bottom right", 5.7f, 6.7f, 2.5f, 1.75f, true},
          Case{"unsmoothed and flipped", 9.75f, 0.25f, -2.5f, 3, false},
          Case{"faded", 0.5f, 1.25f, 3.25f, 4, true, 0.4f},
          Case{"faded and unsmoothed", 0.3f, 0.2f, 3, 4.5f, false, 0.7f}}) {
        auto frameOf = [&](float turn) {
            ClassicLayer layer(10, 10);
            layer.stage()->addChild(box(10, 10, 0x204060));
            auto pic = std::make_shared<Bitmap>(
                std::make_shared<BitmapData>(BitmapData::fromStraightRgba(3, 2, px)), c.smoothing);
            pic->setPosition(c.x, c.y);
            pic->setScaleX(c.scaleX);
            pic->setScaleY(c.scaleY);
            pic->setRotation(turn);
            pic->setAlpha(c.alpha);
            layer.stage()->addChild(pic);
            layer.renderFrame();
            return layer.frame();
        };
        const BitmapData along = frameOf(0), turned = frameOf(0.001f);
        for (size_t i = 0; i < along.bytes().size(); ++i) {
            ASSERT_NEAR(along.bytes()[i], turned.bytes()[i], 2)
                << c.name << ": pixel " << i / 4 % 10 << "," << i / 40;
        }
    }
}

TEST(ClassicLayer, DropShadowDarkensAroundTheObject) {
    ClassicLayer layer(30, 30);
    layer.stage()->addChild(box(30, 30, 0xFFFFFF));
    auto s = box(10, 10, 0xFFFFFF);
    s->setPosition(10, 10);
    DropShadowFilter f;
    f.distance = 0;
    f.blurX = f.blurY = 2.5f;
    f.strength = 4;
    s->setDropShadow(f);
    layer.stage()->addChild(s);
    layer.renderFrame();
    EXPECT_EQ(at(layer, 15, 15), 0xFFFFFFFFu);  // the object itself
    EXPECT_LT(at(layer, 9, 15) & 0xFF, 0x80u);  // dark just outside
    EXPECT_EQ(at(layer, 2, 2), 0xFFFFFFFFu);    // nothing far away
}

// A shadow's blur is a box of 2r + 1 texels plus a share of the next on
// either side, along each axis: one opaque texel spreads by those weights
// (here 1/3.5 and 0.25/3.5 for a blur of 2.5), nothing reaches past them,
// none is lost where the plane's edge cuts the box off but what falls past
// it, and wider blurs of many passes are the box summed tap by tap.
TEST(ClassicLayer, AShadowsBlurSpreadsATexelByItsBoxAndKeepsItsAlpha) {
    const auto dotShadow = [](int size, int x, int y, float blur, int quality, float distance = 0,
                              float angle = 0) {
        BitmapData dot(size, size);
        uint8_t* p = dot.pixel(x, y);
        p[0] = p[1] = p[2] = 0, p[3] = 255;
        DropShadowFilter f;
        f.distance = distance;
        f.angle = angle;
        f.blurX = f.blurY = blur;
        f.quality = quality;
        return makeDropShadow(dot, f);
    };
    const auto alpha = [](const BitmapData& b, int x, int y) { return int{b.pixel(x, y)[3]}; };
    const BitmapData one = dotShadow(21, 10, 10, 2.5f, 1);
    struct Case {
        int dx, dy, alpha;
    };
    // 255 / 3.5^2 = 20.8; 255 * 0.25 / 3.5^2 = 5.2; 255 * 0.25^2 / 3.5^2 = 1.3.
    for (const Case c :
         {Case{0, 0, 21}, Case{1, 0, 21}, Case{-1, 1, 21}, Case{2, 0, 5}, Case{0, -2, 5},
          Case{2, 2, 1}, Case{-2, 1, 5}, Case{3, 0, 0}, Case{0, 3, 0}, Case{3, 3, 0}}) {
        EXPECT_EQ(alpha(one, 10 + c.dx, 10 + c.dy), c.alpha) << c.dx << "," << c.dy;
    }
    // Cast to either side, the same spread moves with it.
    for (const auto& [angle, dx] : {std::pair{0.f, 3}, std::pair{180.f, -3}, std::pair{90.f, 0}}) {
        const BitmapData cast = dotShadow(21, 10, 10, 2.5f, 1, 3, angle);
        const int dy = angle == 90 ? 3 : 0;
        EXPECT_EQ(alpha(cast, 10 + dx, 10 + dy), 21) << angle;
        EXPECT_EQ(alpha(cast, 12 + dx, 10 + dy), 5) << angle;
        EXPECT_EQ(alpha(cast, 10 - dx, 10 - dy), 0) << angle;
    }
    // Against the left edge the box loses the column past it and nothing else.
    const BitmapData edge = dotShadow(21, 0, 10, 2.5f, 1);
    EXPECT_EQ(alpha(edge, 0, 10), 21);
    EXPECT_EQ(alpha(edge, 2, 10), 5);
    EXPECT_EQ(alpha(edge, 3, 10), 0);
    // Wider blurs and more passes against the box summed tap by tap, over
    // a patch of varied alpha: within a step of rounding everywhere.
    BitmapData patch(60, 40);
    for (int y = 8; y < 30; ++y) {
        for (int x = 5; x < 50; ++x) {
            patch.pixel(x, y)[3] = static_cast<uint8_t>((x * 37 + y * 11) % 256);
        }
    }
    for (const auto& [blur, quality] :
         {std::pair{2.5f, 3}, std::pair{9.f, 2}, std::pair{40.f, 1}}) {
        DropShadowFilter f;
        f.distance = 0;
        f.blurX = blur, f.blurY = blur / 3;
        f.quality = quality;
        const BitmapData got = makeDropShadow(patch, f);
        std::vector<double> plane(60 * 40);
        for (int i = 0; i < 60 * 40; ++i) plane[i] = patch.pixel(i % 60, i / 60)[3] / 255.0;
        const auto pass = [&](double radius, bool across) {
            const int r = static_cast<int>(radius);
            const double frac = radius - r;
            std::vector<double> out(plane.size());
            const auto tap = [&](int x, int y) {
                return x < 0 || y < 0 || x >= 60 || y >= 40 ? 0.0 : plane[y * 60 + x];
            };
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 60; ++x) {
                    double sum = 0;
                    for (int k = -r - 1; k <= r + 1; ++k) {
                        const double weight = k < -r || k > r ? frac : 1;
                        sum += weight * (across ? tap(x + k, y) : tap(x, y + k));
                    }
                    out[y * 60 + x] = sum / (2 * radius + 1);
                }
            }
            plane = out;
        };
        for (int q = 0; q < quality; ++q) {
            pass(blur / 2, true);
            pass(blur / 6, false);
        }
        for (int i = 0; i < 60 * 40; ++i) {
            ASSERT_NEAR(got.pixel(i % 60, i / 60)[3], std::min(1.0, plane[i]) * 255, 1.01)
                << blur << ": " << i % 60 << "," << i / 60;
        }
    }
}

// A drawing kept as a picture and faded, or shadowed and faded, shows as
// the same drawing faded without being kept, within a step of rounding:
// over a coloured ground and over nothing, translucent and opaque.
TEST(ClassicLayer, AKeptDrawingFadedShowsAsTheDrawingFaded) {
    for (const float alpha : {1.f, 0.6f, 0.25f}) {
        for (const float fill : {1.f, 0.5f}) {
            for (const bool ground : {true, false}) {
                auto frameOf = [&](bool kept) {
                    ClassicLayer layer(12, 12);
                    if (ground) layer.stage()->addChild(box(12, 12, 0x3070A0));
                    auto s = box(8, 8, 0xF0C020, fill);
                    s->setPosition(2, 2);
                    s->setAlpha(alpha);
                    s->setCacheAsBitmap(kept);
                    layer.stage()->addChild(s);
                    layer.renderFrame();
                    return layer.frame();
                };
                const BitmapData kept = frameOf(true), plain = frameOf(false);
                for (size_t i = 0; i < kept.bytes().size(); ++i) {
                    ASSERT_NEAR(kept.bytes()[i], plain.bytes()[i], 1)
                        << alpha << " " << fill << " " << ground << ": byte " << i;
                }
            }
        }
    }
}

// An object that draws through a sprite it holds outside the tree, as a
// label drawing its text field does.
class Wrapper : public DisplayObject {
  public:
    std::shared_ptr<Sprite> held = box(10, 10, 0x00FFFF);
    Rect localBounds() const override { return held->localBounds(); }
    uint64_t drawingStamp() const override { return held->contentStamp(); }

  protected:
    void draw(Painter& painter, const RenderState& state) override { held->render(painter, state); }
};

// A frame updated where it changed holds exactly the pixels of the whole
// tree composed afresh, whatever the change: over shapes, pictures scaled,
// rotated and smoothed, a shadow, a mask, a cached drawing and alpha. The
// changes follow one another, so what each frame remembers is tried too.
TEST(ClassicLayer, APartlyComposedFrameIsTheFrameComposedWhole) {
    constexpr int kW = 160, kH = 120;
    struct Scene {
        ClassicLayer layer{kW, kH};
        std::shared_ptr<Sprite> group = box(40, 30, 0x2040C0, 0.8f);
        std::shared_ptr<Sprite> small = box(6, 6, 0xFF8000);
        std::shared_ptr<Sprite> shadowed = box(20, 12, 0xFFFFFF);
        std::shared_ptr<Sprite> masked = box(50, 40, 0x00C060);
        std::shared_ptr<Sprite> mask = box(20, 20, 0);
        std::shared_ptr<Sprite> cached = box(16, 16, 0x804020);
        std::shared_ptr<Bitmap> pic = std::make_shared<Bitmap>(redBlue(), true);
        std::shared_ptr<Wrapper> wrapper = std::make_shared<Wrapper>();
        Scene() {
            auto& stage = *layer.stage();
            auto ground = box(kW, kH, 0x808080);
            ground->fillRoundRect({10, 60, 60, 40}, 16, 12, 0xE0E0E0, 0.6f);
            stage.addChild(ground);
            group->setPosition(90, 10);
            group->addChild(small);
            small->setPosition(4, 4);
            stage.addChild(group);
            pic->setPosition(20, 20);
            pic->setScale(5);
            pic->setRotation(20);
            stage.addChild(pic);
            DropShadowFilter f;
            f.blurX = f.blurY = 3;
            shadowed->setDropShadow(f);
            shadowed->setPosition(100, 70);
            stage.addChild(shadowed);
            masked->setPosition(10, 70);
            mask->setPosition(15, 75);
            stage.addChild(mask);
            masked->setMask(mask);
            stage.addChild(masked);
            cached->setCacheAsBitmap(true);
            cached->setPosition(130, 90);
            cached->setAlpha(0.7f);
            stage.addChild(cached);
            wrapper->setPosition(70, 95);
            stage.addChild(wrapper);
        }
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"a small object moves", [](Scene& s) { s.small->setPosition(20, 15); }},
        {"its container moves", [](Scene& s) { s.group->setX(70.5f); }},
        {"the small one moves again", [](Scene& s) { s.small->setY(2); }},
        {"a picture turns", [](Scene& s) { s.pic->setRotation(-35); }},
        {"a picture stops smoothing", [](Scene& s) { s.pic->setSmoothing(false); }},
        {"alpha", [](Scene& s) { s.small->setAlpha(0.3f); }},
        {"hidden", [](Scene& s) { s.shadowed->setVisible(false); }},
        {"a shadow moves", [](Scene& s) { s.shadowed->setPosition(60, 50); }},
        {"the mask moves", [](Scene& s) { s.mask->setPosition(35, 85); }},
        {"a cached drawing moves", [](Scene& s) { s.cached->setPosition(120, 80); }},
        {"one is removed", [](Scene& s) { s.group->removeChild(s.small); }},
        {"one moves to another parent", [](Scene& s) { s.layer.stage()->addChild(s.small); }},
        {"one is added", [](Scene& s) { s.group->addChild(box(8, 8, 0xFFFF00)); }},
        {"the order changes", [](Scene& s) { s.layer.stage()->setChildIndex(s.pic.get(), 5); }},
        {"a shape is added",
         [](Scene& s) {
             s.shadowed->fillRect({2, 2, 5, 5}, 0x000000);
         }},
        {"what a held sprite draws",
         [](Scene& s) {
             s.wrapper->held->fillRect({2, 2, 4, 4}, 0xFF00FF);
         }},
    };
    Scene s;
    s.layer.renderFrame();
    for (const Case& c : cases) {
        c.change(s);
        s.layer.renderFrame();
        ASSERT_TRUE(s.layer.frameChanged()) << c.what;
        int damaged = 0;
        for (const PixelBox& b : s.layer.damage()) damaged += b.width() * b.height();
        EXPECT_LT(damaged, kW * kH) << c.what << ": only a part is composed";
        BitmapData whole(kW, kH);
        ClassicLayer::drawInto(whole, *s.layer.stage());
        EXPECT_TRUE(whole.bytes() == s.layer.frame().bytes()) << c.what;
    }
}

TEST(SimpleButton, ShowsDownWhilePressedAndHitsByItsHitShape) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto up = box(20, 10, 0x111111), over = box(20, 10, 0x222222), down = box(20, 10, 0x333333);
    auto hit = box(40, 10, 0);
    auto b = SimpleButton::create(up, over, down, hit);
    b->setPosition(10, 10);
    stage->addChild(b);

    EXPECT_EQ(stage->hitTest({45, 15}), b);  // in the hit shape, beyond the up look
    EXPECT_EQ(stage->hitTest({55, 15}), stage);

    Event press(EventType::PointerPress, true);
    b->dispatchEvent(press);
    EXPECT_EQ(b->state(), SimpleButton::State::Down);
    EXPECT_EQ(b->currentLook(), down);
    // Released somewhere else on the stage: the press is over.
    Event release(EventType::PointerRelease, true);
    stage->dispatchEvent(release);
    EXPECT_EQ(b->state(), SimpleButton::State::Up);

    Event hover(EventType::PointerMove, true);
    hover.stagePoint = {15, 15};
    b->dispatchEvent(hover);
    EXPECT_EQ(b->state(), SimpleButton::State::Over);
    Event away(EventType::PointerMove, true);
    away.stagePoint = {90, 90};
    stage->dispatchEvent(away);
    EXPECT_EQ(b->state(), SimpleButton::State::Up);

    // A button without an over look shows its up look.
    auto plain = SimpleButton::create(up, nullptr, down);
    plain->dispatchEvent(hover);
    EXPECT_EQ(plain->currentLook(), up);
}

}  // namespace
}  // namespace vh

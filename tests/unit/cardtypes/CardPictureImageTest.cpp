/*
 * Checks how a card picture changes between its small table texture and a full one as its
 * container is scaled. A recording painter shows which texture each frame used, while the loader
 * callback stores every request and its row count, to be answered by hand or at once. Requests are
 * made from rendering, so a test must draw a frame before it can expect one. Together the tests
 * cover when the picture asks, when it asks again, and when it stops.
 */
#include <gtest/gtest.h>

#include "core/cardtypes/CardPictureImage.h"
#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/gpu/TexturePool.h"
#include "unit/platform/display/TestShapes.h"

namespace vh {
namespace {

// A picture whose table texture is 10 x 20 texels and whose full one is
// 40 x 80, drawn inside a container scaled as a zoom scales a card.
struct CardPictureImageTest : ::testing::Test {
    // Members are built in order of declaration: the pool needs the backend, the textures need the
    // pool, and the image needs the small texture.
    std::shared_ptr<HeadlessTextureBackend> backend = std::make_shared<HeadlessTextureBackend>();
    TexturePool pool{backend};
    std::shared_ptr<Texture> small = texture(10, 20);
    std::shared_ptr<Texture> full = texture(40, 80);
    // Weak pointers leave the caller's lifetime to the image, so expiry shows that it dropped a
    // request.
    std::vector<std::weak_ptr<IVHCardLoaderCaller>> asks;
    std::vector<int> askedRows;
    bool answerAtOnce = false;
    std::shared_ptr<Container> holder = std::make_shared<Container>();
    std::shared_ptr<CardPictureImage> image = std::make_shared<CardPictureImage>(
        small, [this](std::weak_ptr<IVHCardLoaderCaller> c, int rows) {
            asks.push_back(c);
            askedRows.push_back(rows);
            if (auto caller = c.lock(); caller && answerAtOnce) caller->textureLoaded(full);
        });

    CardPictureImageTest() { holder->addChild(image); }
    std::shared_ptr<Texture> texture(int w, int h) {
        return pool.fromPixels(PixelImage{w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255)},
                               false);
    }
    // The texture the frame drew the picture from.
    const Texture* drawnAt(float scale) {
        holder->setScaleX(scale);
        holder->setScaleY(scale);
        test::RecordingPainter p;
        holder->render(p, RenderState{});
        // The last quad is the picture, and no quads at all means that nothing was drawn.
        return p.quads.empty() ? nullptr : p.quads.back().texture;
    }
};

TEST_F(CardPictureImageTest, AsksForTheFullPictureOnceWhileShownLargeAndLetsItGoAfter) {
    EXPECT_EQ(drawnAt(1), small.get());
    EXPECT_EQ(drawnAt(1.05f), small.get()) << "a little stretch is left to filtering";
    EXPECT_TRUE(asks.empty());

    EXPECT_EQ(drawnAt(4), small.get()) << "until the full picture comes";
    EXPECT_EQ(drawnAt(4), small.get());
    ASSERT_EQ(asks.size(), 1u) << "asked once, not every frame";
    asks[0].lock()->textureLoaded(full);
    EXPECT_EQ(drawnAt(4), full.get());
    EXPECT_TRUE(image->showsFull());

    EXPECT_EQ(drawnAt(1), small.get());
    EXPECT_FALSE(image->showsFull());
    // The one reference left is the fixture's own.
    EXPECT_EQ(full.use_count(), 1) << "the image let go of the full picture";
    EXPECT_TRUE(asks[0].expired()) << "so a late answer reaches nothing";

    answerAtOnce = true;
    EXPECT_EQ(drawnAt(3), full.get()) << "an answer inside the ask is drawn in that frame";
    EXPECT_EQ(asks.size(), 2u);
}

// The full picture is asked for at the rows it is drawn with, and again
// only once it is drawn a tenth taller than that, as a zoom grows it.
TEST_F(CardPictureImageTest, AsksForTheRowsItIsDrawnWithAndAgainOnlyWhenDrawnTaller) {
    // Twice the 20 rows of the small texture makes 40. A scale of 2.2 draws 44, still within a
    // tenth, while 3 draws 60 and asks again.
    drawnAt(2);
    ASSERT_EQ(askedRows, std::vector<int>{40});
    asks[0].lock()->textureLoaded(full);
    drawnAt(2.1f);
    drawnAt(2.2f);
    EXPECT_EQ(askedRows.size(), 1u) << "within a tenth of what was asked";
    EXPECT_EQ(drawnAt(3), full.get()) << "the one it has, until the taller one comes";
    EXPECT_EQ(askedRows, (std::vector<int>{40, 60}));
    EXPECT_TRUE(asks[0].expired()) << "the answer to the first ask reaches nothing now";
    drawnAt(3);
    EXPECT_EQ(askedRows.size(), 2u) << "asked once for that size";
}

TEST_F(CardPictureImageTest, AFailedOrDisposedPictureNeitherAsksAgainNorDrawsAnother) {
    drawnAt(4);
    ASSERT_EQ(asks.size(), 1u);
    // A failure must be remembered, or each later frame would ask again.
    asks[0].lock()->textureFailed();
    EXPECT_EQ(drawnAt(4), small.get());
    EXPECT_EQ(asks.size(), 1u);

    image->dispose();
    EXPECT_EQ(drawnAt(1), nullptr);
    EXPECT_EQ(drawnAt(4), nullptr);
    EXPECT_EQ(asks.size(), 1u);
}

}  // namespace
}  // namespace vh

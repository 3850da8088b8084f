#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/stage/StageGeometry.h"
#include "core/stage/VersionChange.h"

namespace vh {
namespace {

struct GeometryCase {
    double screenW, screenH;
    double stageW, stageH, margin, ratio;
    int cardW, cardH;
    bool lowQuality;  // in a phone build
};

TEST(StageGeometry, DeviceSizesGiveStageMarginsFactorAndCards) {
    const GeometryCase cases[] = {
        // Ratio 2: capped to 1.6 with 100-pixel margins.
        {1000, 500, 800, 500, 100, 1.6, 152, 195, true},
        // A portrait report is used in landscape, then capped.
        {480, 800, 768, 480, 16, 1.536, 145, 187, true},
        // 4:3 fills the stage; the design height is exactly 768 pixels.
        {1024, 768, 1024, 768, 0, 2.048, 194, 249, false},
        // Exactly 1.6 is not above the cap.
        {640, 400, 640, 400, 0, 1.28, 121, 156, true},
        // The low-quality line lies between 519 and 520.
        {800, 519, 800, 519, 0, 1.6, 152, 195, true},
        {800, 520, 800, 520, 0, 1.6, 152, 195, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH);
        StageGeometry g = StageGeometry::fromScreen(c.screenW, c.screenH);
        EXPECT_DOUBLE_EQ(g.stageW, c.stageW);
        EXPECT_DOUBLE_EQ(g.stageH, c.stageH);
        EXPECT_DOUBLE_EQ(g.displacementW, c.margin);
        EXPECT_DOUBLE_EQ(g.rescaleRatio, c.ratio);
        EXPECT_EQ(g.cardsWScaled(), c.cardW);
        EXPECT_EQ(g.cardsHScaled(), c.cardH);
        EXPECT_EQ(StageGeometry::lowQualityFor(g.stageH, false), c.lowQuality);
        EXPECT_FALSE(StageGeometry::lowQualityFor(g.stageH, true)) << "desktop never low";
        // The usable area plus both margins is the whole screen width.
        EXPECT_DOUBLE_EQ(g.stageW + 2 * g.displacementW, std::max(c.screenW, c.screenH));
    }
    EXPECT_DOUBLE_EQ(StageGeometry::fromScreen(1024, 768).scaleVNumber(375), 768);
}

TEST(StageGeometry, UnusableScreenSizeGivesNoFactorInsteadOfInfinity) {
    const std::pair<double, double> sizes[] = {{0, 0}, {800, 0}, {-5, 300}, {std::nan(""), 300}};
    for (auto [w, h] : sizes) {
        StageGeometry g = StageGeometry::fromScreen(w, h);
        EXPECT_EQ(g.rescaleRatio, 0);
        EXPECT_EQ(g.scaleVNumberDown(100), 0);
    }
}

TEST(StageGeometry, ScalingHelpersArithmetic) {
    StageGeometry g = StageGeometry::fromScreen(1000, 500);
    for (double v : {0.0, 1.0, 37.5, 500.0}) {
        EXPECT_DOUBLE_EQ(g.scaleVNumberDown(g.scaleVNumber(v)), v);
    }
    // scaleObject keeps the aspect and scales again on a second call.
    ObjectSize once = scaledObjectSize({100, 50}, g.stageW);
    EXPECT_DOUBLE_EQ(once.width, 160);
    EXPECT_DOUBLE_EQ(once.height, 80);
    ObjectSize twice = scaledObjectSize(once, g.stageW);
    EXPECT_DOUBLE_EQ(twice.width, 256);
    EXPECT_DOUBLE_EQ(twice.height, 128);
    // Nothing to scale in a zero-width object, whatever its height.
    ObjectSize flat = scaledObjectSize({0, 40}, g.stageW);
    EXPECT_EQ(flat.width, 0);
    EXPECT_EQ(flat.height, 40);
}

TEST(VersionChange, WipesOnlyOnARealChangeWithFilesAndAlwaysStores) {
    struct Case {
        std::optional<std::string> stored;
        bool fileCompatible;
        bool changed, wipe;
    };
    const Case cases[] = {
        {std::nullopt, true, false, false},  // first start
        {std::nullopt, false, false, false},
        {"2.1.1", true, false, false},  // same version
        {"2.1.1", false, false, false},
        {"2.0.9", true, true, true},    // update
        {"2.0.9", false, true, false},  // update, but no device files to wipe
        {"", true, true, true},         // an empty stored text is a value, not absence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<unset>") + (c.fileCompatible ? " files" : " no files"));
        VersionChange v = VersionChange::decide(c.stored, "2.1.1", c.fileCompatible);
        EXPECT_EQ(v.changed, c.changed);
        EXPECT_EQ(v.wipeDevicePictures, c.wipe);
        EXPECT_EQ(v.versionToStore, "2.1.1");
    }
}

}  // namespace
}  // namespace vh

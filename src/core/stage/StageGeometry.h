#pragma once

namespace vh {

// The usable stage and the factor from the 500 x 375 design to pixels, fixed
// once at start-up from the size the device (or the window) reports.
struct StageGeometry {
    // Design size every layout is written in.
    static constexpr int kOriginalW = 500;
    static constexpr int kOriginalH = 375;
    // Widest width-to-height ratio used; the excess becomes black margins.
    static constexpr double kMaxRatioPermitted = 1.6;
    // Below this stage height the phone builds load their lighter pictures.
    static constexpr double kLowQualityBelowH = 520;
    // Design size of a card view.
    static constexpr double kCardW = 95;
    static constexpr double kCardH = 122;

    double stageW = 0;
    double stageH = 0;
    // Width of each black side margin; 0 unless the screen is wider than 1.6.
    double displacementW = 0;
    // stageW / 500; 0 until the stage is known.
    double rescaleRatio = 0;

    // The geometry for a screen of that size: the longer side is the width
    // (a portrait report is used in landscape), then the ratio cap.
    static StageGeometry fromScreen(double screenW, double screenH);

    // Whether the lighter pictures are used for the whole run.
    static bool lowQualityFor(double stageH, bool desktopBuild) {
        return !desktopBuild && stageH < kLowQualityBelowH;
    }

    // A design length in pixels and back.
    double scaleVNumber(double designUnits) const { return designUnits * rescaleRatio; }
    double scaleVNumberDown(double pixels) const;

    // Pixel size of a card view: the whole part of the scaled design size.
    int cardsWScaled() const;
    int cardsHScaled() const;
};

// A width and height in pixels.
struct ObjectSize {
    double width = 0;
    double height = 0;
};

// The rule of scaleObject and scaleButton: the width becomes width x stageW /
// 500 and the height follows so the aspect stays. A second call scales
// again; a zero-width object has nothing to scale and is returned unchanged.
ObjectSize scaledObjectSize(ObjectSize size, double stageW);

}  // namespace vh

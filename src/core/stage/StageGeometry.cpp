#include "core/stage/StageGeometry.h"

#include <algorithm>
#include <cmath>

namespace vh {

StageGeometry StageGeometry::fromScreen(double screenW, double screenH) {
    StageGeometry g;
    // A screen that reports nonsense (negative, NaN) is treated as no screen,
    // so nothing downstream divides by it.
    if (!(screenW > 0) || !(screenH > 0)) return g;
    g.stageW = std::max(screenW, screenH);
    g.stageH = std::min(screenW, screenH);
    double ratio = g.stageW / g.stageH;
    if (ratio > kMaxRatioPermitted) {
        double newW = g.stageW * kMaxRatioPermitted / ratio;
        g.displacementW = (g.stageW - newW) / 2;
        g.stageW = newW;
    }
    g.rescaleRatio = g.stageW / kOriginalW;
    return g;
}

double StageGeometry::scaleVNumberDown(double pixels) const {
    // Before start-up there is no factor; a length then maps to nothing
    // rather than to infinity.
    return rescaleRatio > 0 ? pixels / rescaleRatio : 0;
}

int StageGeometry::cardsWScaled() const {
    return static_cast<int>(std::trunc(kCardW * rescaleRatio));
}

int StageGeometry::cardsHScaled() const {
    return static_cast<int>(std::trunc(kCardH * rescaleRatio));
}

ObjectSize scaledObjectSize(ObjectSize size, double stageW) {
    if (size.width == 0 || !std::isfinite(size.width)) return size;
    double newW = size.width * stageW / StageGeometry::kOriginalW;
    size.height *= newW / size.width;
    size.width = newW;
    return size;
}

}  // namespace vh

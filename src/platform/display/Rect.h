#pragma once

#include <algorithm>

#include "platform/display/Point.h"

namespace vh {

// An axis-aligned rectangle; width and height are never negative once built
// through fromCorners.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect fromCorners(float x0, float y0, float x1, float y1) {
        float left = std::min(x0, x1);
        float top = std::min(y0, y1);
        return {left, top, std::max(x0, x1) - left, std::max(y0, y1) - top};
    }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    // Half-open on the far edges, so two touching rectangles never both hold a point.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    // The smallest rectangle holding both; an empty side is ignored.
    Rect united(const Rect& o) const {
        if (o.width <= 0 && o.height <= 0) return *this;
        if (width <= 0 && height <= 0) return o;
        return fromCorners(std::min(x, o.x), std::min(y, o.y), std::max(right(), o.right()),
                           std::max(bottom(), o.bottom()));
    }
};

}  // namespace vh

#pragma once

#include "platform/display/Point.h"
#include "platform/display/Rect.h"

namespace vh {

// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scale, then rotate (degrees, clockwise on screen), then translate.
    static Matrix2D compose(float x, float y, float scaleX, float scaleY, float rotationDeg);

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This transform applied after `inner`.
    Matrix2D after(const Matrix2D& inner) const;
    // The inverse, or nullopt-like identity flag: `ok` is false for a singular
    // matrix (a zero scale), whose inverse does not exist.
    Matrix2D inverted(bool* ok) const;
    // The bounds of a rectangle once transformed.
    Rect mapRect(const Rect& r) const;
};

}  // namespace vh

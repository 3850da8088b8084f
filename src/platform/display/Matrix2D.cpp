/*
 * Builds, combines and inverts the affine transforms that carry display objects' points and bounds
 * between coordinate spaces. Display objects compose one each, chain them up through their parents
 * and invert the result to come back down.
 */
#include "platform/display/Matrix2D.h"

#include <cmath>
#include <numbers>

namespace vh {

Matrix2D Matrix2D::compose(float x, float y, float scaleX, float scaleY, float rotationDeg) {
    Matrix2D m;
    if (rotationDeg == 0) {
        m.a = scaleX;
        m.d = scaleY;
    } else {
        // Scale acts before rotation: scaleX 2 at 90 degrees gives a near 0 and b = 2.
        double r = rotationDeg * std::numbers::pi / 180.0;
        float cs = static_cast<float>(std::cos(r));
        float sn = static_cast<float>(std::sin(r));
        m.a = cs * scaleX;
        m.b = sn * scaleX;
        m.c = -sn * scaleY;
        m.d = cs * scaleY;
    }
    m.tx = x;
    m.ty = y;
    return m;
}

// Applies `in` first, then this matrix, so order matters: a child's tx of 10 under a parent with
// scale 2 and tx 5 becomes 25.
Matrix2D Matrix2D::after(const Matrix2D& in) const {
    Matrix2D m;
    m.a = a * in.a + c * in.b;
    m.b = b * in.a + d * in.b;
    m.c = a * in.c + c * in.d;
    m.d = b * in.c + d * in.d;
    m.tx = a * in.tx + c * in.ty + tx;
    m.ty = b * in.tx + d * in.ty + ty;
    return m;
}

Matrix2D Matrix2D::inverted(bool* ok) const {
    float det = a * d - b * c;
    // A zero scale on either axis lands here; the returned default matrix is no inverse, so
    // callers must check `ok`.
    if (det == 0 || !std::isfinite(det)) {
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    Matrix2D m;
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    // Undoes the offset in the inverse's own scale: scale 2 with tx 10 gives -5.
    m.tx = (c * ty - d * tx) / det;
    m.ty = (b * tx - a * ty) / det;
    return m;
}

Rect Matrix2D::mapRect(const Rect& r) const {
    Point p0 = apply({r.x, r.y});
    Point p1 = apply({r.right(), r.y});
    Point p2 = apply({r.right(), r.bottom()});
    Point p3 = apply({r.x, r.bottom()});
    // Rotation or negative scale can make any corner the extreme one, so all four are compared.
    float minX = std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x));
    float maxX = std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x));
    float minY = std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y));
    float maxY = std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y));
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace vh

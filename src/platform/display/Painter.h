#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/display/ColorMatrix.h"
#include "platform/display/Matrix2D.h"
#include "platform/display/Point.h"
#include "platform/display/Rect.h"

namespace vh {

class Texture;

enum class BlendMode : uint8_t {
    // Inherit the parent's mode (Normal at the top).
    Auto,
    Normal,
    Add,
};

// What a parent hands down while its subtree is drawn: the transform to the
// layer's stage, the product of the (clamped) alphas, the blend mode and the
// colour matrix in force.
struct RenderState {
    Matrix2D matrix;
    float alpha = 1;
    BlendMode blend = BlendMode::Normal;
    std::optional<ColorMatrix> colorMatrix;
};

// One quad as display objects hand it to a painter.
struct DrawQuad {
    // Corners in the layer's stage coordinates: top-left, top-right,
    // bottom-right, bottom-left.
    std::array<Point, 4> corners;
    // Texture coordinates of the top-left and bottom-right corners.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Tint (0xRRGGBB) multiplied into the texture, or the colour of a plain quad.
    uint32_t color = 0xFFFFFF;
    float alpha = 1;
    // None draws a solid quad; a texture that is not valid is skipped.
    const Texture* texture = nullptr;
    bool smoothing = true;
    BlendMode blend = BlendMode::Normal;
    const ColorMatrix* colorMatrix = nullptr;
};

// Where display objects draw. The renderers implement it; objects never talk
// to GL themselves.
class Painter {
  public:
    virtual ~Painter() = default;
    virtual void drawQuad(const DrawQuad& quad) = 0;
    // Limits drawing to a rectangle in stage coordinates (intersected with any
    // clip already in force) until the matching popClip.
    virtual void pushClip(const Rect& stageRect) = 0;
    virtual void popClip() = 0;

    // The quad of a local rectangle drawn under a state.
    static DrawQuad quadFor(const Rect& local, const RenderState& state) {
        DrawQuad q;
        q.corners = {state.matrix.apply({local.x, local.y}),
                     state.matrix.apply({local.right(), local.y}),
                     state.matrix.apply({local.right(), local.bottom()}),
                     state.matrix.apply({local.x, local.bottom()})};
        q.alpha = state.alpha;
        q.blend = state.blend;
        return q;
    }
};

}  // namespace vh

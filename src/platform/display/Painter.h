#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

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

// What the quads of a run share.
struct QuadRun {
    // None draws solid quads; a texture that is not valid draws nothing.
    const Texture* texture = nullptr;
    bool smoothing = true;
    BlendMode blend = BlendMode::Normal;
    const ColorMatrix* colorMatrix = nullptr;
};

// One quad of a run: what differs between them.
struct RunQuad {
    std::array<Point, 4> corners;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    uint32_t color = 0xFFFFFF;
    float alpha = 1;
};

// A value of 0..1 (clamped; NaN as 0) as a byte of 0..255, rounded half up
// as std::lround rounds it, without the library call a frame would make for
// every quad's colour.
inline uint8_t unitToByte(float v) {
    const float f = std::clamp(v, 0.f, 1.f) * 255.f;
    if (!(f > 0)) return 0;
    const auto whole = static_cast<uint32_t>(f);
    return static_cast<uint8_t>(whole + (f - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// Where display objects draw. The renderers implement it; objects never talk
// to GL themselves.
class Painter {
  public:
    virtual ~Painter() = default;
    virtual void drawQuad(const DrawQuad& quad) = 0;
    // Quads of one look, in order, as drawQuad would draw each of them. A
    // renderer takes the look once for all of them: a particle system hands
    // over hundreds a frame.
    virtual void drawRun(const QuadRun& run, std::span<const RunQuad> quads) {
        DrawQuad q;
        q.texture = run.texture;
        q.smoothing = run.smoothing;
        q.blend = run.blend;
        q.colorMatrix = run.colorMatrix;
        for (const RunQuad& r : quads) {
            q.corners = r.corners;
            q.u0 = r.u0, q.v0 = r.v0, q.u1 = r.u1, q.v1 = r.v1;
            q.color = r.color;
            q.alpha = r.alpha;
            drawQuad(q);
        }
    }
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

/*
 * Hands the painter one quad per draw, built from the bounds and the inherited state; the colour
 * is read at that moment, so setColor() shows from the next draw.
 */
#pragma once

#include "platform/display/DisplayObject.h"

namespace vh {

// A solid-colour rectangle of the GPU layer.
class GpuQuad : public DisplayObject {
  public:
    GpuQuad(float width, float height, uint32_t rgb = 0xFFFFFF)
        : w_(width), h_(height), color_(rgb) {}

    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb) { color_ = rgb; }
    Rect localBounds() const override { return {0, 0, w_, h_}; }

  protected:
    void draw(Painter& painter, const RenderState& state) override {
        DrawQuad q = Painter::quadFor(localBounds(), state);
        q.color = color_;
        // Points into `state`, so it holds no longer than that does; null means no colour matrix.
        q.colorMatrix = state.colorMatrix ? &*state.colorMatrix : nullptr;
        painter.drawQuad(q);
    }

  private:
    float w_;
    float h_;
    uint32_t color_;
};

}  // namespace vh

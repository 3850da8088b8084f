#pragma once

#include <cstdint>
#include <vector>

#include "platform/classic/ClassicEffects.h"
#include "platform/display/Container.h"

namespace vh {

// A filled shape of a sprite's own drawing.
struct FilledShape {
    Rect rect;
    float ellipseW = 0, ellipseH = 0;  // corner ellipse; 0 for square corners
    uint32_t color = 0;
    float alpha = 1;
};

// The classic layer's container: children, its own filled rectangles and
// rounded rectangles (drawn under the children, in order), and the classic
// effects (mask, drop shadow, cache as bitmap).
class Sprite : public Container, public ClassicEffects {
  public:
    void fillRect(const Rect& r, uint32_t color, float alpha = 1) {
        fillRoundRect(r, 0, 0, color, alpha);
    }
    void fillRoundRect(const Rect& r, float ellipseW, float ellipseH, uint32_t color,
                       float alpha = 1);
    void clearGraphics();
    const std::vector<FilledShape>& shapes() const { return shapes_; }

    // The shapes and the children; a shape drawn at opacity 0 still counts
    // (it catches the pointer without showing). With a mask, only points
    // under the mask's shape hit.
    Rect localBounds() const override;
    std::shared_ptr<DisplayObject> hitTest(Point local) override;

  protected:
    void draw(Painter& painter, const RenderState& state) override;

  private:
    bool insideMask(Point local);
    std::vector<FilledShape> shapes_;
};

}  // namespace vh

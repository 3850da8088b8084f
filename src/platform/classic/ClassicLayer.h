#pragma once

#include <memory>

#include "platform/classic/BitmapData.h"
#include "platform/display/Matrix2D.h"
#include "platform/display/Stage.h"

namespace vh {

// The classic display layer: its stage, whether it is shown, and the frame it
// composes on the CPU for the renderer to put above the GPU layer.
class ClassicLayer {
  public:
    ClassicLayer(float width, float height);

    const std::shared_ptr<Stage>& stage() const { return stage_; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    void resize(float width, float height);

    // Composes the layer into its frame (transparent where nothing is drawn;
    // empty while hidden) and returns it. A frame in which nothing changed
    // (geometry, alpha, visibility, order, or the drawing of a classic object)
    // is not composed again.
    const BitmapData& renderFrame();
    const BitmapData& frame() const { return frame_; }
    // Whether the last renderFrame composed anew (the presenter uploads only then).
    bool frameChanged() const { return changed_; }
    // Forces the next frame to be composed: for objects of other kinds whose
    // drawing changed without the layer being able to see it.
    void invalidate() { forced_ = true; }

    // Draws an object (its content, without its own position, scale and
    // rotation) over what the target already holds, under an extra transform.
    // Drawing the stage draws the whole layer, shown or hidden.
    static void drawInto(BitmapData& target, DisplayObject& object, const Matrix2D& transform = {});

  private:
    std::shared_ptr<Stage> stage_;
    uint64_t signature() const;

    BitmapData frame_;
    bool visible_ = true;
    bool changed_ = false;
    bool forced_ = true;
    uint64_t lastSignature_ = 0;
};

}  // namespace vh

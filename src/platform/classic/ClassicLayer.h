#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/classic/BitmapData.h"
#include "platform/display/Matrix2D.h"
#include "platform/display/Stage.h"

namespace vh {

class Canvas;

// A rectangle of a frame's pixels: columns x0..x1-1, rows y0..y1-1.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelBox&) const = default;
};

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
    // empty while hidden) and returns it. Only what changed is composed
    // again: the places an object was and is, when its geometry, alpha,
    // visibility, order or drawing changed (the whole frame when its size or
    // the layer's visibility did). Each object's stage bounds are remembered
    // from the frame it last changed in, so the place it left is known.
    const BitmapData& renderFrame();
    // The last frame composed; empty while its pixels are let go.
    const BitmapData& frame() const { return frame_; }
    // Lets the frame's pixels go while the layer shows nothing (a GPU screen
    // in front for a whole duel keeps no window-sized frame): the frame stays
    // empty until something changes, which composes a whole frame anew.
    void releaseFrame();
    bool frameReleased() const { return released_; }
    // Whether the last renderFrame composed anew (the presenter uploads only then).
    bool frameChanged() const { return changed_; }
    // The rectangles the last renderFrame composed anew (none when it did not).
    const std::vector<PixelBox>& damage() const { return damage_; }
    // Off: every change composes the whole frame, for comparing pictures.
    void setPartialUpdates(bool on) { partial_ = on; }
    // Forces the next frame to be composed: for objects of other kinds whose
    // drawing changed without the layer being able to see it.
    void invalidate() { forced_ = true; }

    // Draws an object (its content, without its own position, scale and
    // rotation) over what the target already holds, under an extra transform.
    // Drawing the stage draws the whole layer, shown or hidden.
    static void drawInto(BitmapData& target, DisplayObject& object, const Matrix2D& transform = {});

  private:
    // What an object looked like in the frame it was last seen in.
    struct Record {
        std::weak_ptr<const DisplayObject> self;
        uint64_t own = 0;
        // Its pixels, with everything inside it, in frame coordinates.
        Rect bounds;
        // Its children, in kids_.
        uint32_t kidsBegin = 0, kidsEnd = 0;
    };
    using Records = std::unordered_map<const DisplayObject*, Record>;
    // Records an object and what is inside it; adds to the damage where it
    // changed, unless `covered` (an ancestor's damage holds it). Returns
    // whether its bounds may have changed.
    bool visit(const DisplayObject& o, bool covered, bool forceNew);
    void addDamage(const Rect& r);
    // `cleared`: the frame is new and still transparent.
    void compose(const PixelBox& box, bool cleared);
    static void drawOn(Canvas& canvas, DisplayObject& object, const Matrix2D& transform);

    std::shared_ptr<Stage> stage_;
    BitmapData frame_;
    // The frame's size, kept while its pixels are let go.
    int width_ = 0, height_ = 0;
    bool released_ = false;
    bool visible_ = true;
    bool shownVisible_ = false;
    bool changed_ = false;
    bool forced_ = true;
    bool partial_ = true;
    Records records_, next_;
    std::vector<const DisplayObject*> kids_, nextKids_;
    std::vector<PixelBox> damage_;
};

}  // namespace vh

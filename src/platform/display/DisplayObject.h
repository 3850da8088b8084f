#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/anim/Tweenable.h"
#include "platform/display/ColorMatrix.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Matrix2D.h"
#include "platform/display/Painter.h"
#include "platform/display/Rect.h"

namespace vh {

class Container;
class Stage;

// A node of a display tree, shared by the GPU layer and the classic layer.
// Owned by std::shared_ptr: a parent holds its children strongly, a child
// holds its parent weakly. Geometry is in the parent's coordinates.
class DisplayObject : public EventDispatcher,
                      public Tweenable,
                      public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    float x() const { return x_; }
    float y() const { return y_; }
    void setX(float v) { x_ = v; }
    void setY(float v) { y_ = v; }
    void setPosition(float px, float py) { x_ = px, y_ = py; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScaleX(float v) { scaleX_ = v; }
    void setScaleY(float v) { scaleY_ = v; }
    void setScale(float v) { scaleX_ = scaleY_ = v; }
    // Degrees, clockwise on screen.
    float rotation() const { return rotation_; }
    void setRotation(float deg) { rotation_ = deg; }

    // Size in the parent's coordinates (the bounds of the transformed
    // content). Setting it changes the scale; an object without width (or
    // height) has nothing to scale and is left as it is.
    float width() const;
    float height() const;
    void setWidth(float w);
    void setHeight(float h);
    // As setWidth(w) and then setHeight(h), the content measured once.
    void setSize(float w, float h);

    // Alpha is kept as set, even outside 0..1 (tweens take it past 1); it is
    // clamped only when drawn.
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // Whether pointer input may land on this object or, for a container, on
    // anything inside it.
    bool touchable() const { return touchable_; }
    void setTouchable(bool t) { touchable_ = t; }

    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode m) { blend_ = m; }
    // A colour matrix applied to this object and everything inside it.
    const std::optional<ColorMatrix>& colorMatrix() const { return colorMatrix_; }
    void setColorMatrix(std::optional<ColorMatrix> m) { colorMatrix_ = std::move(m); }

    std::shared_ptr<Container> parent() const { return parent_.lock(); }
    // The stage this object is on, or null when it is not on one.
    std::shared_ptr<Stage> stage() const;
    // The topmost ancestor (this object when it has no parent).
    std::shared_ptr<DisplayObject> root();
    // Removes this object from its parent, if any.
    void removeFromParent(bool disposeIt = false);

    // This object as a container, or null. The tree's walks ask it of every
    // object they pass; a dynamic_cast there cost more than the walk itself.
    virtual Container* asContainer() { return nullptr; }
    virtual const Container* asContainer() const { return nullptr; }
    // Whether this object is the root of a layer's tree.
    virtual bool isStage() const { return false; }

    // The content rectangle in this object's own coordinates.
    virtual Rect localBounds() const { return {}; }
    // Changes whenever what the object itself draws changes in a way its
    // geometry, alpha and children do not show (a layer that composes only
    // what changed asks it); an object that draws through another one it
    // holds reports that one's changes.
    virtual uint64_t drawingStamp() const { return 0; }
    // The bounds in another object's coordinates; null means the root's.
    Rect bounds(const DisplayObject* space = nullptr) const;
    Rect boundsInParent() const;
    Matrix2D localMatrix() const;
    // Transform from this object's space to the root's space.
    Matrix2D globalMatrix() const;
    Point localToGlobal(Point p) const;
    // A point in root coordinates in this object's space; an object scaled
    // to zero maps every point to the origin.
    Point globalToLocal(Point p) const;

    // The deepest visible, touchable object under a point given in this
    // object's own space, or null. Alpha plays no part: a transparent object
    // still catches. Subclasses with a shape other than their bounds override.
    virtual std::shared_ptr<DisplayObject> hitTest(Point local);

    // Sends an event to this object; a bubbling event then visits every
    // container above it, until a listener stops it. The path is fixed when
    // the dispatch begins, so listeners may remove objects safely.
    void dispatchEvent(Event& e);
    void dispatchEvent(Event&& e) { dispatchEvent(e); }

    // Draws this object if visible and not fully transparent: the renderer
    // calls it on the stage, containers on their children.
    void render(Painter& painter, const RenderState& parentState);

    // Releases what the object holds (listeners, textures, children). A
    // disposed object draws nothing and catches nothing.
    virtual void dispose();
    bool disposed() const { return disposed_; }

    float tweenGet(TweenProp prop) const override;
    // Final, so that both setters set each property alike.
    void tweenSet(TweenProp prop, float value) final;
    // Measures the content once for both sizes: no property set here moves
    // the content within this object.
    void tweenSetAll(std::span<const TweenValue> values) final;

  protected:
    // The drawing hook: draw this object's own content under `state`.
    virtual void draw(Painter& painter, const RenderState& state) {
        (void)painter;
        (void)state;
    }

  private:
    friend class Container;
    // setWidth and setHeight with the content's bounds `own` already measured.
    void fitWidth(float w, const Rect& own);
    void fitHeight(float h, const Rect& own);
    std::string name_;
    float x_ = 0, y_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float alpha_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    bool disposed_ = false;
    BlendMode blend_ = BlendMode::Auto;
    std::optional<ColorMatrix> colorMatrix_;
    std::weak_ptr<Container> parent_;
};

}  // namespace vh

/*
 * Keeps one list of filled shapes that bounds, touch and painting share. Changing the list
 * invalidates the cache. A touch must pass the mask, then tries children before shapes; painting
 * runs the other way, inside the effects wrapper, so what lies on top is hit first.
 */
#include "platform/classic/Sprite.h"

#include "platform/classic/Canvas.h"

namespace vh {

void Sprite::fillRoundRect(const Rect& r, float ellipseW, float ellipseH, uint32_t color,
                           float alpha) {
    shapes_.push_back({r, ellipseW, ellipseH, color, alpha});
    invalidateCache();
}

void Sprite::clearGraphics() {
    shapes_.clear();
    invalidateCache();
}

Rect Sprite::localBounds() const {
    Rect r = Container::localBounds();
    for (const FilledShape& s : shapes_) r = r.united(s.rect);
    return r;
}

bool Sprite::insideMask(Point local) {
    const auto& m = mask();
    if (!m) return true;
    Point own;
    if (m->parent()) {
        // The mask may sit elsewhere in the tree, so the point goes through global space.
        own = m->globalToLocal(localToGlobal(local));
    } else {
        bool ok = false;
        // A parentless mask's matrix is taken as relative to this sprite; without an inverse, no
        // point hits.
        const Matrix2D inv = m->localMatrix().inverted(&ok);
        if (!ok) return false;
        own = inv.apply(local);
    }
    // The mask is hidden (it is never shown) but its shape still decides.
    m->setVisible(true);
    const bool hit = m->hitTest(own) != nullptr;
    m->setVisible(false);
    return hit;
}

std::shared_ptr<DisplayObject> Sprite::hitTest(Point local) {
    if (!visible() || !touchable() || disposed()) return nullptr;
    // What the mask hides cannot be touched either.
    if (!insideMask(local)) return nullptr;
    if (auto child = Container::hitTest(local)) return child;
    for (const FilledShape& s : shapes_)
        if (s.rect.contains(local)) return shared_from_this();
    return nullptr;
}

void Sprite::draw(Painter& painter, const RenderState& state) {
    drawWithEffects(*this, painter, state, [this](Painter& p, const RenderState& s) {
        auto* canvas = dynamic_cast<Canvas*>(&p);
        for (const FilledShape& shape : shapes_) {
            if (canvas) {
                canvas->fillRoundRect(shape.rect, shape.ellipseW, shape.ellipseH, shape.color,
                                      shape.alpha, s);
            } else {
                // Other painters get plain rectangles without rounded corners. Opacities multiply:
                // 0.5 on the quad and 0.5 on the shape give 0.25.
                DrawQuad q = Painter::quadFor(shape.rect, s);
                q.color = shape.color;
                q.alpha *= shape.alpha;
                p.drawQuad(q);
            }
        }
        Container::draw(p, s);
    });
}

}  // namespace vh

#include "platform/classic/ClassicLayer.h"

#include <algorithm>
#include <cmath>

#include "platform/classic/Bitmap.h"
#include "platform/classic/Canvas.h"
#include "platform/classic/ClassicEffects.h"
#include "platform/classic/SimpleButton.h"
#include "platform/display/Container.h"

namespace vh {

ClassicLayer::ClassicLayer(float width, float height)
    : stage_(std::make_shared<Stage>(width, height)) {}

void ClassicLayer::resize(float width, float height) {
    stage_->setStageSize(width, height);
}

namespace {

// FNV-1a over what decides how an object is drawn.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    template <class T>
    void add(const T& v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof(T); ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
};

void hashTree(const DisplayObject& o, Hasher& h);

// What decides how an object itself is drawn, with the order of its children
// but not what they look like.
void hashOwn(const DisplayObject& o, Hasher& h) {
    h.add(&o);
    h.add(o.x()), h.add(o.y()), h.add(o.scaleX()), h.add(o.scaleY()), h.add(o.rotation());
    h.add(o.alpha()), h.add(o.visible()), h.add(o.disposed()), h.add(o.blendMode());
    h.add(o.colorMatrix().has_value());
    if (const auto& m = o.colorMatrix()) h.add(m->values());
    h.add(o.drawingStamp());
    if (const auto* fx = dynamic_cast<const ClassicEffects*>(&o)) {
        h.add(fx->contentStamp());
        if (fx->mask() && !fx->mask()->parent()) hashTree(*fx->mask(), h);
    }
    if (const auto* bm = dynamic_cast<const Bitmap*>(&o)) h.add(bm->smoothing());
    if (const auto* b = dynamic_cast<const SimpleButton*>(&o)) {
        h.add(b->state());
        if (const auto look = b->currentLook()) hashTree(*look, h);
    }
}

void hashTree(const DisplayObject& o, Hasher& h) {
    hashOwn(o, h);
    if (const auto* c = o.asContainer()) {
        h.add(c->numChildren());
        for (const auto& child : c->children()) hashTree(*child, h);
    }
}

// Which of a sequence may stay where they are: marks the members of one
// longest increasing run (by old position); any two whose order flipped
// cannot both be in it. -1 entries (new here) are never marked.
std::vector<bool> keptInOrder(const std::vector<int>& oldIndex) {
    std::vector<int> tails, tailAt, before(oldIndex.size(), -1);
    for (size_t i = 0; i < oldIndex.size(); ++i) {
        if (oldIndex[i] < 0) continue;
        const auto pos = std::lower_bound(tails.begin(), tails.end(), oldIndex[i]) - tails.begin();
        if (pos > 0) before[i] = tailAt[static_cast<size_t>(pos - 1)];
        if (static_cast<size_t>(pos) == tails.size()) {
            tails.push_back(oldIndex[i]);
            tailAt.push_back(static_cast<int>(i));
        } else {
            tails[static_cast<size_t>(pos)] = oldIndex[i];
            tailAt[static_cast<size_t>(pos)] = static_cast<int>(i);
        }
    }
    std::vector<bool> kept(oldIndex.size(), false);
    for (int i = tailAt.empty() ? -1 : tailAt.back(); i >= 0; i = before[static_cast<size_t>(i)])
        kept[static_cast<size_t>(i)] = true;
    return kept;
}

// The frame's pixels an object's own drawing may touch.
Rect ownPixels(const DisplayObject& o, const DisplayObject& stage) {
    Rect r = o.bounds(&stage);
    const auto* fx = dynamic_cast<const ClassicEffects*>(&o);
    const float m = static_cast<float>(fx ? fx->drawingMargin() : 1);
    return {r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m};
}

}  // namespace

bool ClassicLayer::visit(const DisplayObject& o, bool covered, bool forceNew) {
    Hasher h;
    hashOwn(o, h);
    const auto found = records_.find(&o);
    const Record* prior = found == records_.end() ? nullptr : &found->second;
    // The same object as last frame (an address may be reused after a free).
    const Record* same = prior && !forceNew && prior->self.lock().get() == &o ? prior : nullptr;
    const bool changed = !same || same->own != h.h;

    Record rec;
    rec.self = o.weak_from_this();
    rec.own = h.h;
    // Under a changed ancestor the object may have moved with it.
    bool boundsMoved = changed || covered;
    Rect kidsBounds;
    if (const auto* c = o.asContainer()) {
        const auto& children = c->children();
        // Which children are new here, and whether the old ones kept their order.
        const DisplayObject* const* oldBegin = same ? kids_.data() + same->kidsBegin : nullptr;
        const DisplayObject* const* oldEnd = same ? kids_.data() + same->kidsEnd : nullptr;
        const bool sameList =
            same && static_cast<size_t>(oldEnd - oldBegin) == children.size() &&
            std::equal(children.begin(), children.end(), oldBegin,
                       [](const auto& child, const DisplayObject* k) { return child.get() == k; });
        // Children new here, or moved past others, are drawn as new: the
        // place they left and the place they take.
        std::vector<bool> inPlace(children.size(), true);
        if (same && !sameList) {
            std::vector<int> oldIndex(children.size(), -1);
            for (size_t i = 0; i < children.size(); ++i) {
                const DisplayObject* const* at = std::find(oldBegin, oldEnd, children[i].get());
                if (at != oldEnd) oldIndex[i] = static_cast<int>(at - oldBegin);
            }
            inPlace = keptInOrder(oldIndex);
            // Children that left: the place they were.
            for (const DisplayObject* const* k = oldBegin; k != oldEnd; ++k) {
                const bool stayed =
                    std::any_of(children.begin(), children.end(),
                                [k](const auto& child) { return child.get() == *k; });
                if (stayed || changed || covered) continue;
                if (auto r = records_.find(*k); r != records_.end()) addDamage(r->second.bounds);
            }
        }
        rec.kidsBegin = static_cast<uint32_t>(nextKids_.size());
        for (const auto& child : children) nextKids_.push_back(child.get());
        rec.kidsEnd = static_cast<uint32_t>(nextKids_.size());
        for (size_t i = 0; i < children.size(); ++i) {
            const DisplayObject& child = *children[i];
            boundsMoved |= visit(child, covered || changed, !inPlace[i]);
            kidsBounds = kidsBounds.united(next_[&child].bounds);
        }
    }
    rec.bounds = boundsMoved ? ownPixels(o, *stage_).united(kidsBounds) : same->bounds;
    if (changed && !covered) {
        if (prior) addDamage(prior->bounds);
        addDamage(rec.bounds);
    }
    next_[&o] = rec;
    return boundsMoved;
}

void ClassicLayer::addDamage(const Rect& r) {
    if (r.width <= 0 && r.height <= 0) return;
    const float fx0 = std::floor(r.x), fy0 = std::floor(r.y);
    const float fx1 = std::ceil(r.right()), fy1 = std::ceil(r.bottom());
    PixelBox b{0, 0, width_, height_};
    // A rectangle out of any range (a NaN, a huge scale) damages the whole frame.
    if (std::isfinite(fx0 + fy0 + fx1 + fy1)) {
        const auto clampTo = [](float v, int hi) {
            return static_cast<int>(std::clamp(v, 0.f, static_cast<float>(hi)));
        };
        b = {clampTo(fx0, width_), clampTo(fy0, height_), clampTo(fx1, width_),
             clampTo(fy1, height_)};
    }
    if (b.empty()) return;
    // Boxes that touch or overlap are composed as one.
    for (size_t i = 0; i < damage_.size(); ++i) {
        const PixelBox& d = damage_[i];
        if (b.x0 <= d.x1 && d.x0 <= b.x1 && b.y0 <= d.y1 && d.y0 <= b.y1) {
            b = {std::min(b.x0, d.x0), std::min(b.y0, d.y0), std::max(b.x1, d.x1),
                 std::max(b.y1, d.y1)};
            damage_.erase(damage_.begin() + static_cast<ptrdiff_t>(i));
            i = static_cast<size_t>(-1);
        }
    }
    damage_.push_back(b);
}

const BitmapData& ClassicLayer::renderFrame() {
    // Compared with the frame as it can be made: a stage beyond the largest
    // picture would otherwise look resized, and be drawn anew, every frame.
    const auto side = [](float v) {
        return static_cast<int>(std::clamp(std::ceil(v), 0.f, float{BitmapData::kMaxSide}));
    };
    const int w = side(stage_->stageWidth());
    const int h = side(stage_->stageHeight());
    const bool resized = width_ != w || height_ != h;
    width_ = w;
    height_ = h;
    damage_.clear();
    next_.clear();
    nextKids_.clear();
    if (visible_) visit(*stage_, false, false);
    std::swap(records_, next_);
    std::swap(kids_, nextKids_);
    const PixelBox whole{0, 0, w, h};
    // Past a few boxes, one pass over their hull costs less than many.
    if (damage_.size() > 4) {
        PixelBox hull = damage_[0];
        for (const PixelBox& d : damage_)
            hull = {std::min(hull.x0, d.x0), std::min(hull.y0, d.y0), std::max(hull.x1, d.x1),
                    std::max(hull.y1, d.y1)};
        damage_ = {hull};
    }
    // A frame let go is made again whole: nothing of the last one is left.
    const bool fresh = resized || (released_ && !damage_.empty());
    const bool all = forced_ || fresh || visible_ != shownVisible_;
    if (all || (!partial_ && !damage_.empty())) damage_ = {whole};
    forced_ = false;
    shownVisible_ = visible_;
    changed_ = all || !damage_.empty();
    const bool cleared = resized || (released_ && changed_);
    if (cleared) {
        frame_ = BitmapData(w, h);
        released_ = false;
    }
    for (const PixelBox& box : damage_) compose(box, cleared);
    return frame_;
}

void ClassicLayer::releaseFrame() {
    frame_ = BitmapData();
    released_ = true;
}

void ClassicLayer::compose(const PixelBox& box, bool cleared) {
    for (int y = box.y0; y < box.y1 && !cleared; ++y)
        std::fill_n(frame_.pixel(box.x0, y), static_cast<size_t>(box.width()) * 4, uint8_t{0});
    if (!visible_) return;
    Canvas canvas(frame_);
    canvas.limitTo(box.x0, box.y0, box.x1, box.y1);
    drawOn(canvas, *stage_, {});
}

void ClassicLayer::drawInto(BitmapData& target, DisplayObject& object, const Matrix2D& transform) {
    Canvas canvas(target);
    drawOn(canvas, object, transform);
}

void ClassicLayer::drawOn(Canvas& canvas, DisplayObject& object, const Matrix2D& transform) {
    bool ok = false;
    const Matrix2D undoOwn = object.localMatrix().inverted(&ok);
    if (!ok) return;
    RenderState state;
    state.matrix = transform.after(undoOwn);
    // Drawing an object shows it even when it is hidden in its tree.
    const bool wasVisible = object.visible();
    object.setVisible(true);
    object.render(canvas, state);
    object.setVisible(wasVisible);
}

}  // namespace vh

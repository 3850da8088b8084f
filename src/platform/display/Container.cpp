#include "platform/display/Container.h"

#include <algorithm>
#include <cstdint>

#include "platform/display/Stage.h"

namespace vh {

bool Container::addChild(std::shared_ptr<DisplayObject> child) {
    return addChildAt(std::move(child), numChildren());
}

bool Container::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    // Only a container owned by a shared_ptr can be a parent: children hold it weakly.
    if (!child || child.get() == this || child->isStage() || weak_from_this().expired()) {
        return false;
    }
    auto old = child->parent_.lock();
    if (old.get() == this) {
        // Re-adding a child only moves it; a child of this is no ancestor of it.
        setChildIndex(child.get(), index);
        return true;
    }
    // One walk up both refuses a cycle and finds the root, which says
    // whether the child arrives on a stage.
    const DisplayObject* top = this;
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (p == child) return false;
        top = p.get();
    }
    bool onStage = top->isStage();
    if (old) {
        old->removeChild(child.get());
        // A listener of that removal may have placed the child elsewhere, or
        // moved this container.
        if (child->parent_.lock()) return false;
        onStage = stage() != nullptr;
    }
    insert(child, index);
    if (onStage) dispatchStageEvent(child, EventType::AddedToStage);
    return true;
}

void Container::insert(std::shared_ptr<DisplayObject> child, int index) {
    index = std::clamp(index, 0, numChildren());
    child->parent_ = std::static_pointer_cast<Container>(weak_from_this().lock());
    children_.insert(children_.begin() + index, std::move(child));
}

bool Container::removeChild(const DisplayObject* child, bool disposeIt) {
    int index = childIndex(child);
    if (index < 0) return false;
    std::shared_ptr<DisplayObject> keep = children_[index];
    if (stage()) {
        dispatchStageEvent(keep, EventType::RemovedFromStage);
        // Listeners may have moved it already.
        index = childIndex(child);
    }
    if (index >= 0) {
        children_.erase(children_.begin() + index);
        keep->parent_.reset();
    }
    if (disposeIt) keep->dispose();
    return true;
}

std::shared_ptr<DisplayObject> Container::removeChildAt(int index, bool disposeIt) {
    std::shared_ptr<DisplayObject> child = childAt(index);
    if (child) removeChild(child.get(), disposeIt);
    return child;
}

void Container::removeChildren(bool disposeIt) {
    auto copy = children_;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) removeChild(it->get(), disposeIt);
}

void Container::removeListed(std::span<const std::shared_ptr<DisplayObject>> listed,
                             bool disposeIt) {
    const auto mine = [this](const DisplayObject* o) {
        return o && o->parent_.lock().get() == this;
    };
    // By address, sorted for the pass: the children here when asked, then
    // those of them the listeners left here.
    std::vector<const DisplayObject*> were;
    for (const auto& o : listed) {
        if (mine(o.get())) were.push_back(o.get());
    }
    std::sort(were.begin(), were.end());
    were.erase(std::unique(were.begin(), were.end()), were.end());
    const auto wasMine = [&were](const DisplayObject* o) {
        return std::binary_search(were.begin(), were.end(), o);
    };
    if (!were.empty() && stage()) {
        // Each told once, in the order listed.
        std::vector<bool> told(were.size());
        for (const auto& o : listed) {
            const auto at = std::lower_bound(were.begin(), were.end(), o.get());
            if (at == were.end() || *at != o.get()) continue;
            const auto i = static_cast<size_t>(at - were.begin());
            if (told[i] || !mine(o.get())) continue;
            told[i] = true;
            dispatchStageEvent(o, EventType::RemovedFromStage);
        }
    }
    std::vector<const DisplayObject*> leaving;
    for (const DisplayObject* o : were) {
        if (mine(o)) leaving.push_back(o);
    }
    if (!leaving.empty()) {
        std::erase_if(children_, [&leaving](const std::shared_ptr<DisplayObject>& c) {
            if (!std::binary_search(leaving.begin(), leaving.end(), c.get())) return false;
            c->parent_.reset();
            return true;
        });
    }
    // Disposed as removeChild disposes, moved or not; the others as
    // removeFromParent leaves them.
    for (const auto& o : listed) {
        if (!o) continue;
        if (wasMine(o.get())) {
            if (disposeIt) o->dispose();
        } else {
            o->removeFromParent(disposeIt);
        }
    }
}

std::shared_ptr<DisplayObject> Container::childAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

int Container::childIndex(const DisplayObject* child) const {
    if (!child) return -1;
    // From the top: a child is in the list once, and the children looked for
    // most are the top ones (emptying a container removes from the top, which
    // from the bottom made it quadratic).
    for (size_t i = children_.size(); i-- > 0;) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

bool Container::setChildIndex(const DisplayObject* child, int index) {
    const int from = childIndex(child);
    if (from < 0) return false;
    // The children between the two places shift by one, those outside them
    // stay: raising a child to the top is what layouts do most.
    const int to = std::clamp(index, 0, numChildren() - 1);
    if (from == to) return true;
    const auto at = children_.begin();
    auto keep = std::move(children_[from]);
    if (from < to) {
        std::move(at + from + 1, at + to + 1, at + from);
    } else {
        std::move_backward(at + to, at + from, at + from + 1);
    }
    children_[to] = std::move(keep);
    return true;
}

void Container::raiseChildren(std::span<const DisplayObject* const> listed) {
    // A raised child by its last place in the list, which orders it.
    std::vector<std::shared_ptr<DisplayObject>> held;
    size_t lowest = children_.size();
    // From the top down to the lowest of them: layouts raise what lies near
    // the top, so the children beneath are never read. Each found one is
    // taken out at once, its place left empty. A short list (a page of a
    // few cards) is searched in place; a long one (a page of a hundred
    // thumbnails) by its sorted addresses.
    constexpr size_t kSearchedInPlace = 32;
    if (listed.size() <= kSearchedInPlace) {
        // A bit an address for a first test: most children are not listed,
        // and the mask rules most of them out without a look at the list.
        const auto bit = [](const DisplayObject* o) {
            return uint64_t{1} << ((reinterpret_cast<uintptr_t>(o) >> 5) & 63);
        };
        uint64_t mask = 0;
        // The objects listed, each once: the scan stops when all are found.
        size_t left = 0;
        for (size_t i = 0; i < listed.size(); ++i) {
            if (!listed[i]) continue;
            mask |= bit(listed[i]);
            if (std::find(listed.begin() + static_cast<ptrdiff_t>(i) + 1, listed.end(),
                          listed[i]) == listed.end()) {
                ++left;
            }
        }
        if (left == 0) return;
        held.resize(listed.size());
        for (size_t i = children_.size(); i-- > 0 && left > 0;) {
            const DisplayObject* child = children_[i].get();
            if (!(mask & bit(child))) continue;
            for (size_t place = listed.size(); place-- > 0;) {
                if (listed[place] != child) continue;
                held[place] = std::move(children_[i]);
                lowest = i;
                --left;
                break;
            }
        }
    } else {
        // Each address once, with its last place.
        std::vector<std::pair<const DisplayObject*, size_t>> byAddress;
        byAddress.reserve(listed.size());
        for (size_t i = 0; i < listed.size(); ++i) {
            if (listed[i]) byAddress.emplace_back(listed[i], i);
        }
        std::sort(byAddress.begin(), byAddress.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second > b.second;
        });
        byAddress.erase(
            std::unique(byAddress.begin(), byAddress.end(),
                        [](const auto& a, const auto& b) { return a.first == b.first; }),
            byAddress.end());
        size_t left = byAddress.size();
        if (left == 0) return;
        held.resize(listed.size());
        for (size_t i = children_.size(); i-- > 0 && left > 0;) {
            const DisplayObject* child = children_[i].get();
            const auto at = std::lower_bound(
                byAddress.begin(), byAddress.end(), child,
                [](const auto& entry, const DisplayObject* o) { return entry.first < o; });
            if (at == byAddress.end() || at->first != child) continue;
            held[at->second] = std::move(children_[i]);
            lowest = i;
            --left;
        }
    }
    // The others of that stretch close up, keeping their order; the raised
    // ones follow in their listed order.
    size_t to = lowest;
    for (size_t i = lowest; i < children_.size(); ++i) {
        if (children_[i]) children_[to++] = std::move(children_[i]);
    }
    for (auto& child : held) {
        if (child) children_[to++] = std::move(child);
    }
}

bool Container::contains(const DisplayObject* obj) const {
    for (const DisplayObject* o = obj; o;) {
        if (o == this) return true;
        auto p = o->parent_.lock();
        o = p.get();
    }
    return false;
}

std::shared_ptr<DisplayObject> Container::childByName(std::string_view n) const {
    for (const auto& c : children_) {
        if (c->name() == n) return c;
    }
    return nullptr;
}

Rect Container::localBounds() const {
    Rect r;
    bool any = false;
    for (const auto& c : children_) {
        Rect b = c->boundsInParent();
        if (!any) {
            r = b;
            any = true;
        } else {
            r = Rect::fromCorners(std::min(r.x, b.x), std::min(r.y, b.y),
                                  std::max(r.right(), b.right()), std::max(r.bottom(), b.bottom()));
        }
    }
    return r;
}

std::shared_ptr<DisplayObject> Container::hitTest(Point local) {
    if (!visible() || !touchable() || disposed()) return nullptr;
    // Top to bottom; a copy, as an override may do anything.
    auto copy = children_;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        bool ok = false;
        Matrix2D inv = (*it)->localMatrix().inverted(&ok);
        if (!ok) continue;
        if (auto hit = (*it)->hitTest(inv.apply(local))) return hit;
    }
    return nullptr;
}

void Container::dispose() {
    auto copy = std::move(children_);
    children_.clear();
    for (auto& c : copy) {
        c->parent_.reset();
        c->dispose();
    }
    DisplayObject::dispose();
}

void Container::draw(Painter& painter, const RenderState& state) {
    // Indexes, not iterators: drawing runs no listener, but a draw override
    // further down must not invalidate this loop.
    for (size_t i = 0; i < children_.size(); ++i) {
        // A hidden child draws nothing; skipped here it is not held either
        // (a screen may keep dozens of views hidden for later).
        if (!children_[i]->visible()) continue;
        std::shared_ptr<DisplayObject> c = children_[i];
        c->render(painter, state);
    }
}

}  // namespace vh

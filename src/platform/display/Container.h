#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace vh {

// A display object that holds an ordered list of children; the last child is
// drawn on top and tested first.
class Container : public DisplayObject {
  public:
    // Adds on top. A child that has another parent moves here; a child already
    // here moves to the top. Refuses null, the stage, this container and any
    // of its ancestors (which would make a cycle) and gives false.
    bool addChild(std::shared_ptr<DisplayObject> child);
    // Adds at an index clamped to 0..numChildren.
    bool addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Removes a child; an object that is not a child is ignored (false).
    bool removeChild(const DisplayObject* child, bool disposeIt = false);
    bool removeChild(const std::shared_ptr<DisplayObject>& child, bool disposeIt = false) {
        return removeChild(child.get(), disposeIt);
    }
    // Removes the child at an index; null when out of range.
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool disposeIt = false);
    void removeChildren(bool disposeIt = false);
    // As removeFromParent(disposeIt) of each listed object in turn, with
    // this container's children taken out in one pass: a page of many
    // children is cleared without a search and a shift for each. Each is
    // told it leaves the stage while all are still here; one a listener
    // moves elsewhere stays there.
    void removeListed(std::span<const std::shared_ptr<DisplayObject>> listed,
                      bool disposeIt = false);

    int numChildren() const { return static_cast<int>(children_.size()); }
    // Null when out of range.
    std::shared_ptr<DisplayObject> childAt(int index) const;
    // -1 when not a child.
    int childIndex(const DisplayObject* child) const;
    // Moves a child to an index clamped to 0..numChildren-1; false when not a child.
    bool setChildIndex(const DisplayObject* child, int index);
    // Raises the listed children to the top in the order listed, the others
    // keeping theirs: the order addChild of each in turn gives (one listed
    // twice ends where its last listing puts it), in one pass. What is not a
    // child here is passed over; nothing is notified, as for a re-added child.
    void raiseChildren(std::span<const DisplayObject* const> listed);
    // True for this container and everything inside it.
    bool contains(const DisplayObject* obj) const;
    // The lowest child with that display name, or null.
    std::shared_ptr<DisplayObject> childByName(std::string_view name) const;
    // The children bottom to top. Copy it before changing the list in a loop.
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    Container* asContainer() override { return this; }
    const Container* asContainer() const override { return this; }
    Rect localBounds() const override;
    std::shared_ptr<DisplayObject> hitTest(Point local) override;
    void dispose() override;

  protected:
    void draw(Painter& painter, const RenderState& state) override;

  private:
    void insert(std::shared_ptr<DisplayObject> child, int index);
    std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace vh

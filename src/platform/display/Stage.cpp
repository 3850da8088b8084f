#include "platform/display/Stage.h"

namespace vh {

namespace {
void collect(const std::shared_ptr<DisplayObject>& obj,
             std::vector<std::shared_ptr<DisplayObject>>& out) {
    out.push_back(obj);
    if (const auto* c = obj->asContainer()) {
        for (const auto& child : c->children()) collect(child, out);
    }
}

bool anyListens(const DisplayObject& obj, EventType type) {
    if (obj.hasListener(type)) return true;
    if (const auto* c = obj.asContainer()) {
        for (const auto& child : c->children()) {
            if (anyListens(*child, type)) return true;
        }
    }
    return false;
}
}  // namespace

void dispatchStageEvent(const std::shared_ptr<DisplayObject>& top, EventType type) {
    // Only a listener can change the tree while the event goes round, so a
    // subtree where none listens is left without holding each of its objects.
    if (!anyListens(*top, type)) return;
    std::vector<std::shared_ptr<DisplayObject>> all;
    collect(top, all);
    for (const auto& obj : all) {
        // Few objects listen for these: an event sent to each of a screen's
        // thousands of objects as it is built and taken down was for nothing.
        if (obj->disposed() || !obj->hasListener(type)) continue;
        Event e(type);
        obj->dispatchEvent(e);
    }
}

std::shared_ptr<DisplayObject> Stage::hitTest(Point stagePoint) {
    if (auto hit = Container::hitTest(stagePoint)) return hit;
    return weak_from_this().lock();
}

void Stage::dispatchKeyDown(int32_t keyCode, uint16_t mods) {
    Event e(EventType::KeyDown);
    e.keyCode = keyCode;
    e.keyMods = mods;
    dispatchEvent(e);
}

}  // namespace vh

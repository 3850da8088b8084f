/*
 * Passes each pointer step through the filter in handle(), then to the classic stage, then to the
 * GPU stage. An accepted Down fills active_ and settles which layer owns the press before any
 * listener hears of it. An Up or Cancel is delivered first and clears the shared press state last,
 * since both steps still read the stored targets. Stages and targets are held weakly and locked
 * when needed, so a layer that is gone is passed over.
 */
#include "platform/input/PointerRouter.h"

namespace vh {

namespace {
// Climbs the parents from obj, so an object counts as inside itself; a null obj gives false.
bool sameOrInside(const std::shared_ptr<DisplayObject>& obj,
                  const std::shared_ptr<DisplayObject>& ancestor) {
    for (std::shared_ptr<DisplayObject> o = obj; o; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

void send(const std::shared_ptr<DisplayObject>& target, EventType type, Point stagePoint,
          int64_t id, TouchPhase phase = TouchPhase::Began, bool cancelled = false) {
    // A weakly held target may have expired and locked to null, or been disposed since the press;
    // the event is then dropped.
    if (!target || target->disposed()) return;
    Event e(type, true);
    e.stagePoint = stagePoint;
    e.pointerId = static_cast<int>(id);
    e.phase = phase;
    e.cancelled = cancelled;
    target->dispatchEvent(e);
}
}  // namespace

void PointerRouter::setGpuStage(std::weak_ptr<Stage> stage, Point origin) {
    gpu_ = std::move(stage);
    gpuOrigin_ = origin;
    // A held pointer has no target on the new stage, so the GPU side stays silent until the next
    // Down. active_ is kept: the classic layer still hears the rest of the press.
    touchTarget_.reset();
    gpuOwnsPointer_ = false;
}

void PointerRouter::handle(const PointerInput& in) {
    if (in.kind == PointerInput::Kind::Down && active_ == in.id) {
        // The same pointer down again: its release was lost on the way.
        cancel();
    }
    // Read after the cancel above, which empties active_: with pointer 0 held, another Down for 0
    // ends the old press and starts a new one. Read earlier, that Down would be dropped as a
    // second pointer.
    bool held = active_.has_value();
    if (in.kind == PointerInput::Kind::Down) {
        if (held) return;
        active_ = in.id;
    } else if (held && *active_ != in.id) {
        return;
    } else if (!held && in.kind != PointerInput::Kind::Move) {
        return;  // a release without a press
    }
    last_ = in.position;
    // Hold both stages for the whole step: listeners may drop either layer.
    std::shared_ptr<Stage> classic = classic_.lock();
    if (in.kind == PointerInput::Kind::Down) {
        std::shared_ptr<DisplayObject> hit = classic ? classic->hitTest(in.position) : nullptr;
        gpuOwnsPointer_ = !hit || hit == classic;
    }
    if (classic) classicStep(classic, in);
    // held describes the state before this step, so a Down needs its own test. A Move with nothing
    // pressed is a hover and stops at the classic layer.
    if (held || in.kind == PointerInput::Kind::Down) gpuStep(in);
    if (in.kind == PointerInput::Kind::Up || in.kind == PointerInput::Kind::Cancel) {
        active_.reset();
        gpuOwnsPointer_ = false;
        pressTarget_.reset();
        touchTarget_.reset();
    }
}

void PointerRouter::cancel() {
    if (active_) handle({PointerInput::Kind::Cancel, *active_, last_});
}

void PointerRouter::classicStep(const std::shared_ptr<Stage>& stage, const PointerInput& in) {
    std::shared_ptr<DisplayObject> hit = stage->hitTest(in.position);
    switch (in.kind) {
        case PointerInput::Kind::Down:
            pressTarget_ = hit;
            send(hit, EventType::PointerPress, in.position, in.id);
            break;
        case PointerInput::Kind::Move:
            send(hit, EventType::PointerMove, in.position, in.id);
            break;
        case PointerInput::Kind::Up: {
            std::shared_ptr<DisplayObject> pressed = pressTarget_.lock();
            send(hit, EventType::PointerRelease, in.position, in.id);
            // Listeners of the release may have moved things; test where they are now.
            if (pressed && !pressed->disposed() && pressed->stage() == stage) {
                std::shared_ptr<DisplayObject> now = stage->hitTest(in.position);
                // Pressing a button and releasing over a label inside it clicks the button;
                // pressing the label and releasing on the button's bare area clicks nothing.
                if (sameOrInside(now, pressed)) send(pressed, EventType::Click, in.position, in.id);
            }
            break;
        }
        case PointerInput::Kind::Cancel:
            send(hit, EventType::PointerRelease, in.position, in.id);
            break;
    }
}

void PointerRouter::gpuStep(const PointerInput& in) {
    if (!gpuOwnsPointer_) return;
    std::shared_ptr<Stage> gpu = gpu_.lock();
    if (!gpu) return;
    // With the origin at (10, 40), window position (130, 90) becomes (120, 50) on the GPU stage.
    Point p{in.position.x - gpuOrigin_.x, in.position.y - gpuOrigin_.y};
    switch (in.kind) {
        case PointerInput::Kind::Down: {
            std::shared_ptr<DisplayObject> hit = gpu->hitTest(p);
            touchTarget_ = hit;
            send(hit, EventType::Touch, p, in.id, TouchPhase::Began);
            break;
        }
        case PointerInput::Kind::Move:
            send(touchTarget_.lock(), EventType::Touch, p, in.id, TouchPhase::Moved);
            break;
        case PointerInput::Kind::Up:
        case PointerInput::Kind::Cancel:
            send(touchTarget_.lock(), EventType::Touch, p, in.id, TouchPhase::Ended,
                 in.kind == PointerInput::Kind::Cancel);
            break;
    }
}

void PointerRouter::handleKey(const KeyInput& key) {
    // Both stages are locked before either hears the key, so a classic listener that drops the GPU
    // layer cannot destroy its stage midway.
    std::shared_ptr<Stage> classic = classic_.lock();
    std::shared_ptr<Stage> gpu = gpu_.lock();
    if (classic) classic->dispatchKeyDown(key.keyCode, key.mods);
    if (gpu) gpu->dispatchKeyDown(key.keyCode, key.mods);
}

}  // namespace vh

/*
 * Follows a touch through its phases and keeps pressed_ in step with it; show then picks the
 * texture for that state. The texture setters also go through show, so a change is visible at
 * once, even during a press.
 */
#include "platform/gpu/GpuButton.h"

namespace vh {

// The base is built first, so it gets a copy of up before the member takes it by move.
GpuButton::GpuButton(std::shared_ptr<Texture> up, std::shared_ptr<Texture> down)
    : GpuImage(up), up_(std::move(up)), down_(std::move(down)) {
    // The listener lives in this object's own registry, so it dies with it.
    addListener(EventType::Touch, [this](Event& e) { onTouch(e); });
}

void GpuButton::setUpTexture(std::shared_ptr<Texture> t) {
    up_ = std::move(t);
    show();
}

void GpuButton::setDownTexture(std::shared_ptr<Texture> t) {
    down_ = std::move(t);
    show();
}

void GpuButton::show() {
    setTexture(pressed_ && down_ ? down_ : up_);
}

void GpuButton::onTouch(Event& e) {
    // Only touches that began on this button itself count.
    if (e.target.get() != this) return;
    Point local = globalToLocal(e.stagePoint);
    bool over = localBounds().contains(local);
    switch (e.phase) {
        case TouchPhase::Began:
            pressed_ = true;
            break;
        case TouchPhase::Moved:
            pressed_ = over;
            break;
        case TouchPhase::Ended: {
            bool fire = pressed_ && over && !e.cancelled;
            // Released before Triggered goes out, so listeners already see the button up.
            pressed_ = false;
            show();
            if (fire) dispatchEvent(Event(EventType::Triggered, true));
            return;
        }
    }
    show();
}

void GpuButton::dispose() {
    up_.reset();
    down_.reset();
    GpuImage::dispose();
}

}  // namespace vh

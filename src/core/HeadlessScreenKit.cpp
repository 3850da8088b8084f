/*
 * Builds pictures, buttons and labels whose sizes come from the UiPictures table and a fixed
 * estimate of character width. Buttons are made of two pictures, and labels share the measuring
 * formula with calculateTextFieldH, so a screen's layout and its labels agree on text height.
 */
#include "core/HeadlessScreenKit.h"

#include <algorithm>
#include <cmath>

#include "core/UiPictures.h"
#include "platform/text/Utf8.h"

namespace vh {

KitButton::KitButton(std::shared_ptr<KitPicture> u, std::shared_ptr<KitPicture> d)
    : up(std::move(u)), down(std::move(d)) {}

void KitButton::init() {
    addChild(up);
    down->setVisible(false);
    down->setTouchable(false);
    addChild(down);
    // shared_from_this needs an owning pointer, so this cannot move into the constructor. The
    // listeners live in the button; a strong pointer in them would keep it alive forever.
    std::weak_ptr<KitButton> weak = std::static_pointer_cast<KitButton>(shared_from_this());
    auto show = [weak](bool pressed) {
        if (auto b = weak.lock()) {
            b->up->setVisible(!pressed);
            b->down->setVisible(pressed);
        }
    };
    addListener(EventType::PointerPress, [show](Event&) { show(true); });
    addListener(EventType::PointerRelease, [show](Event&) { show(false); });
}

std::shared_ptr<DisplayObject> KitButton::hitTest(Point local) {
    if (!visible() || !touchable() || disposed()) return nullptr;
    // Only the up picture's bounds count, even while it is hidden, so the touch area stays the
    // same during a press.
    return up->boundsInParent().contains(local) ? shared_from_this() : nullptr;
}

float KitTextLabel::textHeight() const {
    // Without wrapping the width is practically endless, and only line breaks add lines.
    return HeadlessScreenKit::measure(text_, wrap_ ? w_ : 1e9f, format.size.value_or(12));
}

float KitTextLabel::textWidth() const {
    return static_cast<float>(utf8::length(text_)) * format.size.value_or(12) * 0.55f + 4;
}

float HeadlessScreenKit::measure(std::string_view text, float width, float fontSize) {
    float charW = fontSize * 0.55f;
    // At least one character per line, which keeps the division below from dividing by zero in
    // very narrow fields.
    int perLine = std::max(1, static_cast<int>(std::floor((width - 4) / charW)));
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        auto part = text.substr(start, end == std::string_view::npos ? end : end - start);
        // Rounds up, and an empty part still takes a line. At size 10 and width 60 a line holds 10
        // characters, so 25 characters need 3 lines and the height is 3 * 12 + 4 = 40.
        lines += std::max<int>(1, static_cast<int>((utf8::length(part) + perLine - 1) / perLine));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return static_cast<float>(lines) * fontSize * 1.2f + 4;
}

std::shared_ptr<DisplayObject> HeadlessScreenKit::picture(std::string_view name) {
    auto size = UiPictures::designSize(name);
    // An unknown name is recorded and still yields a 10 by 10 picture, so building the screen
    // continues.
    if (!size) unknownPictures.emplace_back(name);
    auto s = size.value_or(UiPictures::Size{10, 10});
    return std::make_shared<KitPicture>(std::string(name), s.width, s.height, false);
}

std::shared_ptr<DisplayObject> HeadlessScreenKit::gpuImage(std::string_view name) {
    auto p = std::static_pointer_cast<KitPicture>(picture(name));
    p->gpu = true;
    return p;
}

std::shared_ptr<DisplayObject> HeadlessScreenKit::button(std::string_view up,
                                                         std::string_view down) {
    auto b = std::make_shared<KitButton>(std::static_pointer_cast<KitPicture>(picture(up)),
                                         std::static_pointer_cast<KitPicture>(picture(down)));
    b->init();
    return b;
}

std::shared_ptr<KitLabel> HeadlessScreenKit::label(const TextFormat& format) {
    return std::make_shared<KitTextLabel>(format);
}

float HeadlessScreenKit::calculateTextFieldH(std::string_view text, float width, float fontSize) {
    return measure(text, width, fontSize);
}

}  // namespace vh

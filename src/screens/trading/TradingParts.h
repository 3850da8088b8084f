#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Vorhast.h"
#include "platform/display/Container.h"
#include "platform/display/Rect.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuImage.h"
#include "screens/common/GpuParts.h"

namespace vh {
class VHCardInstanceEx;
}

namespace vh::trading {

// A content picture by a name the server gave (checked already: none for a
// name that was no plain file name), or the loading placeholder.
std::shared_ptr<GpuImage> pictureOrPlaceholder(Vorhast& app,
                                               const std::optional<std::string>& name);

// The plain background of a trading screen under its header and footer
// strips, whole stage wide; none of them takes touches but the background.
void addBackdrop(Vorhast& app, Container& screen);

// A content button of a design size at a place in screen units, added on
// top of `screen`, its trigger running `handler` while the screen lives.
template <class S>
std::shared_ptr<GpuButton> addButton(S& screen, const std::string& picture, const std::string& name,
                                     float w, float h, float x, float y, void (S::*handler)()) {
    Vorhast& app = *screen.parentVorhast;
    auto b = parts::gpuContentButton(app, picture);
    b->setName(name);
    b->setWidth(app.scaleVNumber(w));
    b->setHeight(app.scaleVNumber(h));
    b->setPosition(x, y);
    b->addListener(EventType::Triggered, std::static_pointer_cast<S>(screen.shared_from_this()),
                   [handler](S& s, Event&) { (s.*handler)(); });
    screen.addChild(b);
    return b;
}

// The zoom of a market card: it flies, raised and its description hidden,
// from its place to the stage's top left at a multiple of its size; there
// it shows its description again without its profession mark, over a
// dimmer ("backDisable") that leaves only it and the panel reachable; back
// at its place it shows the mark again. `from` is the place it came from.
class CardZoom {
  public:
    void grow(Vorhast& app, ScreenBase& screen, const std::shared_ptr<VHCardInstanceEx>& card,
              float times, std::function<void()> landed);
    void landed(Vorhast& app, Container& screen, VHCardInstanceEx& card);
    // Back to `from`; a card no longer there (none given) lets the same
    // half second pass.
    void shrink(Vorhast& app, ScreenBase& screen, const std::shared_ptr<VHCardInstanceEx>& card,
                std::function<void()> back);
    // The end of the way back: the card that flew, if any, settled.
    std::shared_ptr<VHCardInstanceEx> settle();
    // The flight stops where it is, the dimmer goes; neither end runs.
    void stop(Vorhast& app);
    const std::shared_ptr<VHCardInstanceEx>& flying() const { return flying_; }
    Rect from;

  private:
    void removeDimmer();
    std::shared_ptr<VHCardInstanceEx> flying_;
    std::shared_ptr<DisplayObject> dimmer_;
};

// The zoom's flight of a market card: 0.5 s to a box, eased both ways, or
// at once without an animation clock; `landed` runs at the end only while
// `screen` is loaded. A card without a flight to make (none given) waits
// the same half second, so the zoom ends alike.
void flyCard(Vorhast& app, ScreenBase& screen, const std::shared_ptr<DisplayObject>& card,
             const Rect& to, std::function<void()> landed);
// Stops a card's flight where it is; its `landed` never runs.
void stopFlight(Vorhast& app, const DisplayObject& card);

}  // namespace vh::trading

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Container.h"
#include "platform/text/TextFormat.h"

namespace vh {

class TexturePool;

// A classic text label as the core's windows use it: a text in a box of a
// set size, word-wrapped or not.
class KitLabel : public DisplayObject {
  public:
    virtual void setText(std::string text) = 0;
    virtual const std::string& text() const = 0;
    virtual void setColor(uint32_t rgb) = 0;
    virtual uint32_t color() const = 0;
    virtual void setWordWrap(bool wrap) = 0;
    // The box in unscaled units; the label's scale then applies on top.
    virtual void setBoxSize(float w, float h) = 0;
    // The height its current text needs at its current box width.
    virtual float textHeight() const = 0;
    // The width its current text needs on one line.
    virtual float textWidth() const = 0;
};

// Where the core's windows get their pictures, buttons and labels. The
// classic and GPU layers and the picture caches supply them. Every call
// makes a new object.
class ScreenKit {
  public:
    virtual ~ScreenKit() = default;
    // Where GPU images get their textures: the client's current GPU layer.
    // The client sets it when it is made and clears it when it goes, so a
    // kit that outlives it never reaches it.
    virtual void setTextureSource(std::function<TexturePool*()> source) { (void)source; }
    // A classic picture of an embedded picture (e.g. "backDisabled"), sized
    // at the picture's design size, smoothed.
    virtual std::shared_ptr<DisplayObject> picture(std::string_view name) = 0;
    // The same picture as a GPU image.
    virtual std::shared_ptr<DisplayObject> gpuImage(std::string_view name) = 0;
    // A classic button showing `up` when up or hovered and `down` while
    // pressed; its hit area is the up picture. It dispatches Click when a
    // press is released over it.
    virtual std::shared_ptr<DisplayObject> button(std::string_view up, std::string_view down) = 0;
    virtual std::shared_ptr<KitLabel> label(const TextFormat& format) = 0;
    // The height a text needs, word-wrapped at that width, at a font size:
    // the measure the dialogs size their boxes by.
    virtual float calculateTextFieldH(std::string_view text, float width, float fontSize) = 0;
};

}  // namespace vh

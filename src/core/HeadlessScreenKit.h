#pragma once

#include <string>
#include <vector>

#include "core/ScreenKit.h"

namespace vh {

// A picture as the headless kit makes it: a rectangle of the picture's
// design size that remembers which picture it shows.
class KitPicture : public DisplayObject {
  public:
    KitPicture(std::string picture, float w, float h, bool gpu)
        : picture(std::move(picture)), gpu(gpu), w_(w), h_(h) {}
    Rect localBounds() const override { return {0, 0, w_, h_}; }
    std::string picture;
    bool gpu;

  private:
    float w_, h_;
};

// A button: the up picture, swapped for the down one while pressed.
class KitButton : public Container {
  public:
    KitButton(std::shared_ptr<KitPicture> up, std::shared_ptr<KitPicture> down);
    void init();
    // The hit area is the up picture's, in every state.
    std::shared_ptr<DisplayObject> hitTest(Point local) override;
    std::shared_ptr<KitPicture> up, down;
};

// A label whose text height follows a fixed measure: characters of 0.55 of
// the font size, lines of 1.2 times it, 4 units of gutter.
class KitTextLabel : public KitLabel {
  public:
    explicit KitTextLabel(const TextFormat& f) : format(f) {}
    void setText(std::string t) override { text_ = std::move(t); }
    const std::string& text() const override { return text_; }
    void setColor(uint32_t rgb) override { color_ = rgb; }
    uint32_t color() const override { return color_; }
    void setWordWrap(bool wrap) override { wrap_ = wrap; }
    void setBoxSize(float w, float h) override { w_ = w, h_ = h; }
    float textHeight() const override;
    float textWidth() const override;
    Rect localBounds() const override { return {0, 0, w_, h_}; }
    bool wordWrap() const { return wrap_; }
    TextFormat format;

  private:
    std::string text_;
    uint32_t color_ = 0;
    bool wrap_ = false;
    float w_ = 0, h_ = 0;
};

// The kit of screen tests: no pixels, every size known.
class HeadlessScreenKit : public ScreenKit {
  public:
    std::shared_ptr<DisplayObject> picture(std::string_view name) override;
    std::shared_ptr<DisplayObject> gpuImage(std::string_view name) override;
    std::shared_ptr<DisplayObject> button(std::string_view up, std::string_view down) override;
    std::shared_ptr<KitLabel> label(const TextFormat& format) override;
    float calculateTextFieldH(std::string_view text, float width, float fontSize) override;

    // The measure the kit uses, for tests that predict a layout.
    static float measure(std::string_view text, float width, float fontSize);
    // Names asked for that are not interface pictures.
    std::vector<std::string> unknownPictures;
};

}  // namespace vh

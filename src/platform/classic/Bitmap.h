#pragma once

#include <memory>

#include "platform/classic/BitmapData.h"
#include "platform/classic/ClassicEffects.h"
#include "platform/display/DisplayObject.h"

namespace vh {

// A picture on the classic layer. Several bitmaps may show the same pixels;
// a bitmap without pixels (a freed picture) draws nothing and is safe.
class Bitmap : public DisplayObject, public ClassicEffects {
  public:
    explicit Bitmap(std::shared_ptr<const BitmapData> data = nullptr, bool smoothing = false)
        : data_(std::move(data)), smoothing_(smoothing) {}

    const std::shared_ptr<const BitmapData>& bitmapData() const { return data_; }
    // Keeps the scale, so the size follows the new picture.
    void setBitmapData(std::shared_ptr<const BitmapData> data) {
        data_ = std::move(data);
        invalidateCache();
    }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s) { smoothing_ = s; }

    Rect localBounds() const override {
        return data_ ? Rect{0, 0, static_cast<float>(data_->width()),
                            static_cast<float>(data_->height())}
                     : Rect{};
    }
    void dispose() override {
        data_.reset();
        DisplayObject::dispose();
    }

  protected:
    void draw(Painter& painter, const RenderState& state) override;

  private:
    std::shared_ptr<const BitmapData> data_;
    bool smoothing_;
};

}  // namespace vh

#include "core/cardtypes/CardPictureImage.h"

#include <cmath>

#include "platform/display/Painter.h"

namespace vh {

namespace {

// How much taller than its texels a picture may be drawn before the full one
// is asked for: bilinear filtering hides a little stretch, and a card drawn
// about as tall as its texture does not flip between the two.
constexpr float kStretchShown = 1.1f;

}  // namespace

class CardPictureImage::FullRequest : public IVHCardLoaderCaller {
  public:
    explicit FullRequest(std::weak_ptr<CardPictureImage> image) : image_(std::move(image)) {}
    void textureLoaded(const std::shared_ptr<Texture>& texture) override {
        if (auto image = image_.lock()) image->fullArrived(this, texture);
    }

  private:
    std::weak_ptr<CardPictureImage> image_;
};

CardPictureImage::CardPictureImage(std::shared_ptr<Texture> texture, AskFull askFull)
    : GpuImage(texture), small_(std::move(texture)), askFull_(std::move(askFull)) {}

void CardPictureImage::draw(Painter& painter, const RenderState& state) {
    if (small_ && askFull_) {
        const DrawQuad q = Painter::quadFor(localBounds(), state);
        const float shown =
            std::hypot(q.corners[3].x - q.corners[0].x, q.corners[3].y - q.corners[0].y);
        const bool large = shown > static_cast<float>(small_->height()) * kStretchShown;
        // A picture that came for a smaller size is asked for again once
        // drawn noticeably taller than that; one that failed is not.
        const bool taller = full_ && shown > static_cast<float>(askedRows_) * kStretchShown;
        auto self = std::static_pointer_cast<CardPictureImage>(weak_from_this().lock());
        if (large && (!request_ || taller) && self) {
            request_ = std::make_shared<FullRequest>(self);
            askedRows_ = static_cast<int>(std::lround(shown));
            askFull_(request_, askedRows_);
        } else if (!large && request_) {
            request_.reset();
            full_.reset();
            setTexture(small_);
        }
    }
    GpuImage::draw(painter, state);
}

void CardPictureImage::dispose() {
    request_.reset();
    full_.reset();
    small_.reset();
    askFull_ = nullptr;
    GpuImage::dispose();
}

void CardPictureImage::fullArrived(const FullRequest* request,
                                   const std::shared_ptr<Texture>& texture) {
    if (request != request_.get() || !texture) return;
    full_ = texture;
    setTexture(full_);
}

}  // namespace vh

/*
 * Shows a picture at once when the picture cache holds it, and otherwise a placeholder until
 * imageLoaded brings the real one. The waiting_ flag mirrors this object's share of the media
 * layer's pending count: create adds one, and either the arrival or the destructor takes it back.
 * The layer and the target are held weakly, so a bitmap keeps neither of them alive.
 */
#include "downloaders/widgets/VHBitmap.h"

#include "downloaders/layer/MediaLayer.h"
#include "platform/classic/SimpleButton.h"

namespace vh {

VHBitmap::VHBitmap(std::weak_ptr<MediaLayer> media, std::string name,
                   std::weak_ptr<DisplayObject> target, std::string state)
    : media_(std::move(media)),
      name_(std::move(name)),
      target_(std::move(target)),
      state_(std::move(state)) {}

std::shared_ptr<VHBitmap> VHBitmap::create(const std::shared_ptr<MediaLayer>& media,
                                           std::string name, std::shared_ptr<DisplayObject> target,
                                           std::string state) {
    std::shared_ptr<VHBitmap> b(new VHBitmap(media, std::move(name), target, std::move(state)));
    auto& pictures = media->pictures();
    if (auto data = pictures.getCachedImage(b->name_)) {
        b->setBitmapData(data);
        b->fillButton(data);
        return b;
    }
    b->setBitmapData(media->classicPlaceholder());
    // Flag and count are set before the request, because imageLoaded drops an answer that finds
    // waiting_ false.
    b->waiting_ = true;
    media->changePending(false, +1);
    pictures.fetchImage(b->name_, std::weak_ptr<IVHCardLoaderCaller>(b));
    return b;
}

VHBitmap::~VHBitmap() {
    // A picture that can no longer arrive is no longer pending.
    if (waiting_)
        if (auto m = media_.lock()) m->changePending(false, -1);
}

void VHBitmap::fillButton(const std::shared_ptr<const BitmapData>& data) {
    auto button = std::dynamic_pointer_cast<SimpleButton>(target_.lock());
    // Also the way out when no target was given or it is already gone.
    if (!button) return;
    // The button keeps the size it was given, whenever its picture comes.
    const int w = static_cast<int>(button->width());
    const int h = static_cast<int>(button->height());
    fillFaces(*button, data);
    // Sizes were cut to whole numbers, so 80.6 by 40.2 is put back as 80 by 40.
    if (w > 0 && h > 0) {
        button->setWidth(static_cast<float>(w));
        button->setHeight(static_cast<float>(h));
    }
}

void VHBitmap::fillFaces(SimpleButton& button, const std::shared_ptr<const BitmapData>& data) {
    if (state_ == "D") {
        button.setDownState(std::make_shared<Bitmap>(data));
    } else {
        auto up = std::make_shared<Bitmap>(data);
        button.setUpState(up);
        button.setHitState(up);
        button.setOverState(std::make_shared<Bitmap>(data));
    }
}

void VHBitmap::imageLoaded(const std::shared_ptr<const BitmapData>& data) {
    if (!waiting_) return;
    waiting_ = false;
    if (auto m = media_.lock()) m->changePending(false, -1);
    // With a button as target only its faces change; this bitmap itself goes on holding the
    // placeholder.
    if (std::dynamic_pointer_cast<SimpleButton>(target_.lock())) {
        fillButton(data);
        return;
    }
    const int w = static_cast<int>(width());
    const int h = static_cast<int>(height());
    // Smoothing is read before the swap and set again after it, so it survives whatever the new
    // data does to it.
    const bool smooth = smoothing();
    setBitmapData(data);
    // An empty placeholder (no packaged files) took no size: the picture
    // keeps its own rather than being scaled to nothing.
    if (w > 0 && h > 0) {
        setWidth(static_cast<float>(w));
        setHeight(static_cast<float>(h));
    }
    if (smooth) setSmoothing(true);
}

}  // namespace vh

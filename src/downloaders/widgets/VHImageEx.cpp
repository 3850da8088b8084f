/*
 * Creates an image that shows its stored texture straight away or the placeholder while a load
 * runs, and tells the listener once the real picture is set. The pending count of the media layer
 * goes up in create and comes down on arrival or, if the picture never came, in the destructor.
 */
#include "downloaders/widgets/VHImageEx.h"

#include "downloaders/layer/MediaLayer.h"
#include "platform/runtime/Guarded.h"

namespace vh {

VHImageEx::VHImageEx(std::shared_ptr<Texture> texture, std::weak_ptr<MediaLayer> media,
                     std::string name, std::weak_ptr<IVHImageExListener> listener)
    : GpuImage(std::move(texture)),
      media_(std::move(media)),
      name_(std::move(name)),
      listener_(std::move(listener)) {}

std::shared_ptr<VHImageEx> VHImageEx::create(const std::shared_ptr<MediaLayer>& media,
                                             std::string name,
                                             std::weak_ptr<IVHImageExListener> listener,
                                             bool cache) {
    auto& textures = media->textures();
    if (cache) {
        if (auto stored = textures.getCachedTexture(name)) {
            std::shared_ptr<VHImageEx> image(
                new VHImageEx(stored, media, std::move(name), listener));
            // Here the listener hears of the image before create has returned it, so it must work
            // from the reference it is given.
            if (auto l = listener.lock()) runGuarded([&] { l->imageExLoaded(*image); });
            return image;
        }
    }
    std::shared_ptr<VHImageEx> image(
        new VHImageEx(media->gpuPlaceholder(), media, std::move(name), std::move(listener)));
    image->waiting_ = true;
    media->changePending(true, +1);
    // The name is read from the image, as the parameter has been moved from by now.
    textures.fetchTexture(image->name_, std::weak_ptr<IVHCardLoaderCaller>(image), cache);
    return image;
}

VHImageEx::~VHImageEx() {
    if (waiting_)
        if (auto m = media_.lock()) m->changePending(true, -1);
}

void VHImageEx::textureLoaded(const std::shared_ptr<Texture>& texture) {
    // waiting_ is set nowhere but in create, so a second answer is ignored and the listener is
    // told at most once.
    if (!waiting_) return;
    waiting_ = false;
    if (auto m = media_.lock()) m->changePending(true, -1);
    setTexture(texture);
    if (auto l = listener_.lock()) runGuarded([&] { l->imageExLoaded(*this); });
}

}  // namespace vh

/*
 * Keeps a button's two looks on one named texture that can be changed at run time. updateTexture
 * either shows a stored texture or starts a load through a fresh receiver, and textureLoaded ends
 * that load. While waiting_ is set, the button accounts for exactly one pending load in the media
 * layer.
 */
#include "downloaders/widgets/VHButtonEx.h"

#include "downloaders/layer/MediaLayer.h"

namespace vh {

VHButtonEx::VHButtonEx(std::shared_ptr<Texture> texture, std::weak_ptr<MediaLayer> media)
    : GpuButton(texture, texture), media_(std::move(media)) {}

std::shared_ptr<VHButtonEx> VHButtonEx::create(const std::shared_ptr<MediaLayer>& media,
                                               std::string name) {
    auto stored = media->textures().getCachedTexture(name);
    std::shared_ptr<VHButtonEx> b(new VHButtonEx(stored ? stored : media->gpuPlaceholder(), media));
    // Runs only once a shared_ptr owns the button, since self() relies on shared_from_this.
    if (!stored) b->updateTexture(name);
    return b;
}

VHButtonEx::~VHButtonEx() {
    if (waiting_)
        if (auto m = media_.lock()) m->changePending(true, -1);
}

void VHButtonEx::show(const std::shared_ptr<Texture>& texture) {
    setUpTexture(texture);
    setDownTexture(texture);
}

void VHButtonEx::updateTexture(const std::string& name) {
    auto m = media_.lock();
    if (!m) return;
    // An older ask still under way will not show any more.
    receiver_.reset();
    // Asking for B while A is loading takes A's one off the count before B adds its own, so the
    // count never holds two for one button.
    if (waiting_) m->changePending(true, -1);
    waiting_ = false;
    if (auto stored = m->textures().getCachedTexture(name)) {
        show(stored);
        return;
    }
    m->changePending(true, +1);
    waiting_ = true;
    // The request sees the receiver only weakly, so receiver_ is what keeps it alive until the
    // answer.
    receiver_ = std::make_shared<Receiver>();
    receiver_->button = self();
    m->textures().fetchTexture(name, std::weak_ptr<IVHCardLoaderCaller>(receiver_), true);
}

void VHButtonEx::textureLoaded(const std::shared_ptr<Texture>& texture) {
    if (!waiting_) return;
    waiting_ = false;
    receiver_.reset();
    if (auto m = media_.lock()) m->changePending(true, -1);
    show(texture);
}

}  // namespace vh

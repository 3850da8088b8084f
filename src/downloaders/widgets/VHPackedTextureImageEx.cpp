/*
 * Shows a stored packed texture, or the placeholder until the fetched one replaces it. Unlike its
 * sibling widgets it keeps no waiting flag and leaves the media layer's pending count alone, so
 * dropping it early needs no clean-up.
 */
#include "downloaders/widgets/VHPackedTextureImageEx.h"

#include "downloaders/layer/MediaLayer.h"

namespace vh {

std::shared_ptr<VHPackedTextureImageEx> VHPackedTextureImageEx::create(
    const std::shared_ptr<MediaLayer>& media, const std::string& name) {
    auto& packed = media->packedTextures();
    if (auto stored = packed.getCachedTexture(name))
        return std::shared_ptr<VHPackedTextureImageEx>(new VHPackedTextureImageEx(stored));
    std::shared_ptr<VHPackedTextureImageEx> image(new VHPackedTextureImageEx(
        media->textures().getTextureFromBitmap(MediaLayer::kPlaceholder)));
    packed.fetchPackedTexture(name, std::weak_ptr<IVHPackedTextureLoaderCaller>(image));
    return image;
}

}  // namespace vh

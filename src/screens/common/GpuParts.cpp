/*
 * Makes images, buttons and labels for the GPU layer and copies the classic layer into a texture.
 * Content parts come from the media layer if there is one, else they show the packaged
 * placeholder. Packaged pictures come from the app's kit, and a texture that cannot be found there
 * is handed on as null.
 */
#include "screens/common/GpuParts.h"

#include "core/Vorhast.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHButtonEx.h"
#include "downloaders/widgets/VHImageEx.h"
#include "platform/classic/BitmapData.h"
#include "platform/classic/ClassicLayer.h"
#include "platform/display/Matrix2D.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TexturePool.h"
#include "platform/gputext/BitmapTextField.h"
#include "utils/gpufonts/GpuFonts.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh::parts {

namespace {

std::shared_ptr<MediaLayer> mediaOf(Vorhast& app) {
    return app.screenMedia();
}

std::shared_ptr<Texture> textureOf(Vorhast& app, std::string_view picture) {
    auto image = gpuPackagedImage(app, picture);
    return image ? image->texture() : nullptr;
}

}  // namespace

std::shared_ptr<GpuImage> gpuContentImage(Vorhast& app, const std::string& name) {
    if (auto media = mediaOf(app)) return VHImageEx::create(media, name);
    return std::make_shared<GpuImage>(textureOf(app, MediaLayer::kPlaceholder));
}

std::shared_ptr<GpuButton> gpuContentButton(Vorhast& app, const std::string& name) {
    if (auto media = mediaOf(app)) return VHButtonEx::create(media, name);
    return std::make_shared<GpuButton>(textureOf(app, MediaLayer::kPlaceholder));
}

std::shared_ptr<GpuImage> gpuPackagedImage(Vorhast& app, std::string_view picture) {
    // The cast gives null both when the kit returns nothing and when its image is of another
    // class, so callers must test the result.
    return std::dynamic_pointer_cast<GpuImage>(app.kit().gpuImage(picture));
}

std::shared_ptr<GpuButton> gpuPackagedButton(Vorhast& app, std::string_view up,
                                             std::string_view down) {
    // An empty `down` means no pressed texture and skips the lookup, so the kit is not asked for a
    // picture with an empty name.
    return std::make_shared<GpuButton>(textureOf(app, up),
                                       down.empty() ? nullptr : textureOf(app, down));
}

std::shared_ptr<BitmapTextField> gpuLabel(Vorhast& app, const std::string& text, float size,
                                          float w, float h, uint32_t color) {
    auto field = std::make_shared<BitmapTextField>(GpuFonts::registry(), w, h, text,
                                                   GpuFonts::kDefaultFace, size, color);
    field->setHAlign(HAlign::Center);
    field->setTouchable(false);
    GpuHelper::scaleLabel(app, *field);
    return field;
}

std::shared_ptr<Texture> classicLayerTexture(Vorhast& app) {
    constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
    // The usable area starts past the left margin.
    BitmapData picture(static_cast<int>(app.stageW), static_cast<int>(app.stageH), kOpaqueWhite);
    // The negative shift cancels the left margin: with a displacementW of 40, what the layer draws
    // at x 40 lands in column 0 of the bitmap.
    ClassicLayer::drawInto(picture, app, Matrix2D::compose(-app.displacementW, 0, 1, 1, 0));
    if (!app.gpuLayer()) return nullptr;
    return app.gpuLayer()->textures().fromPremultiplied(picture.width(), picture.height(),
                                                        picture.bytes().data());
}

void sizeTo(Vorhast& app, GpuImage& image, float w, float h) {
    // The design size must be set before scaleObject. Setting it afterwards would replace the
    // scaled size with the unscaled one.
    image.setWidth(w);
    image.setHeight(h);
    app.scaleObject(image);
}

}  // namespace vh::parts

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vh {

class BitmapTextField;
class GpuButton;
class GpuImage;
class Texture;
class Vorhast;

// The GPU parts of the screens drawn on the GPU layer.
namespace parts {

// A content picture, or a button showing one, through the shared caches;
// the loading placeholder when the client has no media layer.
std::shared_ptr<GpuImage> gpuContentImage(Vorhast& app, const std::string& name);
std::shared_ptr<GpuButton> gpuContentButton(Vorhast& app, const std::string& name);
// A packaged picture ("backDisabled", "selected"...), or null.
std::shared_ptr<GpuImage> gpuPackagedImage(Vorhast& app, std::string_view picture);
// A button of a packaged picture, pressed look optional.
std::shared_ptr<GpuButton> gpuPackagedButton(Vorhast& app, std::string_view up,
                                             std::string_view down = {});
// A centred label of a design box and font size, scaled to the stage; it
// takes no taps.
std::shared_ptr<BitmapTextField> gpuLabel(Vorhast& app, const std::string& text, float size,
                                          float w, float h, uint32_t color = 0xFFFFFF);
// The classic layer as it looks now, on white where only GPU content lies,
// as a texture of the stage's size: what a GPU pop-up over classic screens
// shows of them while it hides their layer. Null without a GPU layer.
std::shared_ptr<Texture> classicLayerTexture(Vorhast& app);
// Sizes a picture to design units and scales it to the stage.
void sizeTo(Vorhast& app, GpuImage& image, float w, float h);

}  // namespace parts
}  // namespace vh

#pragma once
// The kit the screen targets share across their runs.
#include <map>
#include <memory>
#include <string>

#include "core/kit/ClassicScreenKit.h"
#include "platform/classic/Bitmap.h"
#include "platform/gpu/GpuImage.h"

namespace vh::fuzz {

// The one kit, which also keeps the pixels of each packaged picture it gave
// a classic picture or button and the texture of each it gave a GPU image:
// the kit itself keeps them only while something shows them, so every
// input's screen would decode (inflate and premultiply) or upload them all
// again, which took most of a run.
class KeepingKit final : public ClassicScreenKit {
  public:
    using ClassicScreenKit::ClassicScreenKit;
    std::shared_ptr<DisplayObject> picture(std::string_view name) override {
        auto shown = ClassicScreenKit::picture(name);
        // The pixels the picture holds: asking the kit again would read a
        // missing file a second time.
        const auto* bitmap = dynamic_cast<const Bitmap*>(shown.get());
        if (bitmap && bitmap->bitmapData() && !bitmap->bitmapData()->empty() &&
            pixels_.find(name) == pixels_.end()) {
            pixels_.emplace(std::string(name), bitmap->bitmapData());
        }
        return shown;
    }
    std::shared_ptr<DisplayObject> gpuImage(std::string_view name) override {
        auto image = ClassicScreenKit::gpuImage(name);
        if (auto* gpu = dynamic_cast<GpuImage*>(image.get())) {
            auto it = kept_.find(name);
            if (it == kept_.end()) {
                kept_.emplace(std::string(name), gpu->texture());
            } else if (it->second != gpu->texture()) {
                it->second = gpu->texture();
            }
        }
        return image;
    }

  private:
    std::map<std::string, std::shared_ptr<const BitmapData>, std::less<>> pixels_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> kept_;
};

// One kit for every run, as the client keeps one for its whole life: its
// packaged pictures are decoded once, where decoding them again for each
// input took most of a run and is not what is fuzzed. A client lets go of
// the kit's texture source when it ends, so each run's client takes it over.
inline std::shared_ptr<ClassicScreenKit> packagedKit() {
    static const auto kit = std::make_shared<KeepingKit>(VH_ASSET_DIR);
    return kit;
}

}  // namespace vh::fuzz

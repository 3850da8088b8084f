#include "screens/trading/TradingParts.h"

#include "downloaders/layer/MediaLayer.h"

namespace vh::trading {

std::shared_ptr<GpuImage> pictureOrPlaceholder(Vorhast& app,
                                               const std::optional<std::string>& name) {
    if (name) return parts::gpuContentImage(app, *name);
    if (auto p = parts::gpuPackagedImage(app, MediaLayer::kPlaceholder)) return p;
    return parts::gpuContentImage(app, "");
}

}  // namespace vh::trading

#include "screens/trading/TradingParts.h"

#include "downloaders/layer/MediaLayer.h"
#include "platform/gpu/GpuQuad.h"

namespace vh::trading {

std::shared_ptr<GpuImage> pictureOrPlaceholder(Vorhast& app,
                                               const std::optional<std::string>& name) {
    if (name) return parts::gpuContentImage(app, *name);
    if (auto p = parts::gpuPackagedImage(app, MediaLayer::kPlaceholder)) return p;
    return parts::gpuContentImage(app, "");
}

void addBackdrop(Vorhast& app, Container& screen) {
    constexpr uint32_t kBackground = 0x2A1C12;
    const float w = app.stageW;
    const float h = app.stageH;
    auto back = std::make_shared<GpuQuad>(w, h, kBackground);
    back->setName("background");
    screen.addChild(back);
    const float stripH = app.scaleVNumber(15);
    for (const auto& [file, name, y] :
         {std::tuple{"ext/header.png", "header", 0.f}, {"ext/footer.png", "footer", h - stripH}}) {
        auto strip = parts::gpuContentImage(app, file);
        strip->setName(name);
        strip->setTouchable(false);
        strip->setPosition(0, y);
        strip->setWidth(w);
        strip->setHeight(stripH);
        screen.addChild(strip);
    }
}

}  // namespace vh::trading

#include "utils/gpufonts/GpuHelper.h"

#include <array>
#include <cmath>

#include "core/Vorhast.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gputext/BitmapTextField.h"
#include "utils/TextFit.h"

namespace vh {

namespace {

std::string fontOf(const char* family, float size) {
    std::string name = family + std::to_string(GpuHelper::fontSizeBand(size));
    GpuFonts::initializeFont(name);
    return name;
}

// The label's size on the screen, whole pixels cut toward zero; the font is
// chosen for it, not for the design size.
float scaledFontSize(const Vorhast& app, const BitmapTextField& label) {
    return std::trunc(label.fontSize() * app.rescaleRatio);
}

}  // namespace

int GpuHelper::fontSizeBand(float s) {
    struct Band {
        float top;
        int font;
    };
    static constexpr std::array<Band, 6> kBands = {
        {{7, 6}, {12.5f, 11}, {16, 15}, {22, 20}, {32, 30}, {42, 40}}};
    // A text too small to show, or a size made of a bad ratio, is drawn with
    // the finest glyphs rather than the coarsest.
    if (!(s > 0)) return kBands.front().font;
    for (const Band& b : kBands) {
        if (s <= b.top) return b.font;
    }
    return 60;
}

std::string GpuHelper::getNoBorderFont(float size) {
    return fontOf("noborder", size);
}
std::string GpuHelper::getBorderFont(float size) {
    return fontOf("border", size);
}
std::string GpuHelper::getBorderFontNum(float size) {
    return fontOf("numborder", size);
}

void GpuHelper::scaleObject(const Vorhast* app, DisplayObject* object) {
    // The classic rule is the same rule: one place keeps it.
    if (app && object) app->scaleObject(*object);
}

void GpuHelper::scaleLabel(const Vorhast& app, BitmapTextField& label) {
    label.setScale(app.rescaleRatio);
    const float size = scaledFontSize(app, label);
    label.setFontName(label.color() == 0 ? getNoBorderFont(size) : getBorderFont(size));
}

void GpuHelper::scaleLabelNum(const Vorhast& app, BitmapTextField& label) {
    label.setScale(app.rescaleRatio);
    label.setFontName(getBorderFontNum(scaledFontSize(app, label)));
}

void GpuHelper::fitLabel(const Vorhast& app, BitmapTextField& label, float minSize, bool cut,
                         std::string_view keep) {
    const auto fits = [&label] {
        const Rect t = label.textBounds();
        return t.width <= label.boxWidth() && (!label.wordWrap() || t.height <= label.boxHeight());
    };
    if (!fits()) {
        const auto setSize = [&](float size) {
            label.setFontSize(size);
            scaleLabel(app, label);
        };
        const float size = largestFittingSize(label.fontSize(), 0.5f, minSize, [&](float s) {
            setSize(s);
            return fits();
        });
        // The last size tried may be the one found, or none was tried.
        if (label.fontSize() != size) setSize(size);
    }
    if (!cut || fits()) return;
    std::string whole = label.text();
    const std::string ending = whole.ends_with(keep) ? std::string(keep) : std::string();
    whole.resize(whole.size() - ending.size());
    label.setWordWrap(false);
    label.setText(cutToFit(whole,
                           [&label, &ending](std::string_view shown) {
                               label.setText(std::string(shown) + ending);
                               return label.textBounds().width <= label.boxWidth();
                           }) +
                  ending);
}

GpuFonts::TextureSource GpuHelper::texturesOf(std::weak_ptr<const Vorhast> app) {
    return [app = std::move(app)]() -> TexturePool* {
        auto a = app.lock();
        GpuLayer* layer = a ? a->gpuLayer() : nullptr;
        return layer && layer->contextReady() ? &layer->textures() : nullptr;
    };
}

}  // namespace vh

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/ClassWide.h"
#include "utils/gpufonts/GpuFonts.h"

namespace vh {

class BitmapTextField;
class DisplayObject;
class Vorhast;

// Brings GPU-layer objects and labels from design units to screen size by
// the application's scale ratio, and chooses the bitmap font a label is
// drawn in for the size at which it shows. Keeps no state of its own but
// the start-up's copy of the ratio.
class GpuHelper {
  public:
    // The scale ratio as the start-up wrote it; the operations below read
    // the application's own.
    static inline ClassWide<float> rescaleRatio{0};

    // Width x stageW / 500, the height by the same factor; nothing when
    // either is missing. Scales again on each call.
    static void scaleObject(const Vorhast* app, DisplayObject* object);
    static void scaleButton(const Vorhast* app, DisplayObject* object) { scaleObject(app, object); }
    // Scales the label by the ratio and gives it the font of its on-screen
    // size: the plain glyphs for black, the bordered ones for any other colour.
    static void scaleLabel(const Vorhast& app, BitmapTextField& label);
    // The same with the numbers' font, whatever the colour.
    static void scaleLabelNum(const Vorhast& app, BitmapTextField& label);

    // Fits a label's text into its box: the size goes down by half points,
    // not below `minSize`, until the text fits its width (and, for a label
    // that wraps, its height); a text still too wide is then cut behind an
    // ellipsis when `cut` (names chosen by people, never sentences), before
    // its `keep` ending (a level, a closing dash) when the text has one. The
    // label keeps the font family scaleLabel gave it.
    static void fitLabel(const Vorhast& app, BitmapTextField& label, float minSize,
                         bool cut = false, std::string_view keep = {});

    // The font of each family for a size in pixels, registered before it is
    // returned so it can be set on a field at once.
    static std::string getNoBorderFont(float size);
    static std::string getBorderFont(float size);
    static std::string getBorderFontNum(float size);

    // The glyph size (6, 11, 15, 20, 30, 40 or 60) of the band a size falls
    // in, each band closed at its top; a size that is not positive or not a
    // number takes the smallest.
    static int fontSizeBand(float size);

    // The textures of the application's current GPU layer, for GpuFonts;
    // gives null once the application is gone or while it has no context.
    static GpuFonts::TextureSource texturesOf(std::weak_ptr<const Vorhast> app);
};

}  // namespace vh

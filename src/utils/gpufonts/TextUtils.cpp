#include "utils/gpufonts/TextUtils.h"

#include <string>

#include "platform/gputext/BitmapTextField.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

float TextUtils::calculateTextFieldH(const Vorhast*, float width, std::string_view text,
                                     float fontSize) {
    // The default face is served by the plain family: the font of the size
    // must be there for the measure to match what is drawn.
    GpuHelper::getNoBorderFont(fontSize);
    BitmapTextField probe(GpuFonts::registry(), 1, 1, {}, GpuFonts::kDefaultFace, fontSize, 0);
    probe.setAutoSizeVertical(true);
    probe.setBoxSize(width, 1);
    probe.setFontSize(fontSize);
    probe.setText(std::string(text));
    return probe.boxHeight();
}

}  // namespace vh

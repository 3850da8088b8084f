#pragma once

#include <memory>

#include "screens/common/ScreenParts.h"
#include "screens/progress/VHPJView.h"

namespace vh::progress {

// The sheet's panel, in design units; every view lies in it.
inline constexpr float kSheetW = 460;
inline constexpr float kSheetH = 290;

// A press of a control the sheet may lack (a picture not built) runs `f`.
template <class F>
void wire(const std::shared_ptr<DisplayObject>& control, const std::shared_ptr<VHPJView>& sheet,
          F f) {
    if (control) parts::onClick(*control, sheet, f);
}

}  // namespace vh::progress

#pragma once

#include "platform/text/TextAlign.h"
#include "platform/text/TextFormat.h"

namespace vh {

// A format of the embedded font without a colour of its own, so the text
// field's colour applies.
TextFormat classicFormat(float size, bool bold, HAlign align, bool underline = false);

// The classic layer's 22 text formats, under the names the windows use:
// the sizes 8 to 25, plain or bold, each in the alignments it is needed in.
struct ClassicTextFormats {
    TextFormat littleFormat, littleRightFormat, littleCenterFormat, littleBoldFormat,
        littleCenterBoldFormat, littleMidCenterFormat, veryLittleFormat, veryLittleCenterFormat,
        veryLittleBoldCenterFormat, diminuteFormat, diminuteCenterFormat, normalFormatSubWindow,
        mediumFormat, mediumCenterFormat, mediumRightFormat, normalFormatCenterUnder, normalFormat,
        normalCenterFormat, normalRightFormat, bigFormat, bigCenterFormat, veryBigCenterFormat;
};

ClassicTextFormats classicTextFormats();

}  // namespace vh

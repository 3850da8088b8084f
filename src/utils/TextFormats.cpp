/*
 * Builds the classic layer's fixed set of text formats, passing each through one helper so that
 * they share a font and differ only in size, weight, alignment and underline.
 */
#include "utils/TextFormats.h"

namespace vh {

namespace {

// The embedded display font of the classic layer.
constexpr const char* kEmbeddedFont = "Alger";

}  // namespace

TextFormat classicFormat(float size, bool bold, HAlign align, bool underline) {
    // Members not set below keep what a default-constructed TextFormat holds.
    TextFormat f;
    f.font = kEmbeddedFont;
    f.size = size;
    f.bold = bold;
    f.align = align;
    f.underline = underline;
    return f;
}

// Builds a new set on each call and returns it by value, so a caller that changes its set leaves
// others as they were. A format added to the struct needs its own line here, or it stays
// default-constructed without the embedded font.
ClassicTextFormats classicTextFormats() {
    ClassicTextFormats f;
    f.littleFormat = classicFormat(12, false, HAlign::Left);
    f.littleRightFormat = classicFormat(12, false, HAlign::Right);
    f.littleCenterFormat = classicFormat(12, false, HAlign::Center);
    f.littleBoldFormat = classicFormat(12, true, HAlign::Left);
    f.littleCenterBoldFormat = classicFormat(12, true, HAlign::Center);
    // Size 10 and bold, unlike the other "little" formats at 12; it has the same values as
    // veryLittleBoldCenterFormat, but changing one does not change the other.
    f.littleMidCenterFormat = classicFormat(10, true, HAlign::Center);
    f.veryLittleFormat = classicFormat(10, false, HAlign::Left);
    f.veryLittleCenterFormat = classicFormat(10, false, HAlign::Center);
    f.veryLittleBoldCenterFormat = classicFormat(10, true, HAlign::Center);
    f.diminuteFormat = classicFormat(8, false, HAlign::Left);
    f.diminuteCenterFormat = classicFormat(8, false, HAlign::Center);
    // Plain 14, where normalFormat is bold 18.
    f.normalFormatSubWindow = classicFormat(14, false, HAlign::Center);
    f.mediumFormat = classicFormat(14, true, HAlign::Left);
    f.mediumCenterFormat = classicFormat(14, true, HAlign::Center);
    f.mediumRightFormat = classicFormat(14, true, HAlign::Right);
    // The one format that passes underline; the rest take the default, false.
    f.normalFormatCenterUnder = classicFormat(14, true, HAlign::Center, true);
    f.normalFormat = classicFormat(18, true, HAlign::Left);
    f.normalCenterFormat = classicFormat(18, true, HAlign::Center);
    f.normalRightFormat = classicFormat(18, true, HAlign::Right);
    f.bigFormat = classicFormat(22, true, HAlign::Left);
    f.bigCenterFormat = classicFormat(22, true, HAlign::Center);
    f.veryBigCenterFormat = classicFormat(25, true, HAlign::Center);
    return f;
}

}  // namespace vh

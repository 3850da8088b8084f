// The classic layer's text formats: each one the windows name is complete,
// in the embedded font, aligned as its name says, leaving the colour to the
// field.
#include "utils/TextFormats.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vh {
namespace {

TEST(ClassicTextFormats, EachIsTheEmbeddedFontAlignedAsItsNameSaysWithoutAColour) {
    struct Entry {
        std::string_view name;
        // A pointer to member, so one loop can read each format out of the same object through the
        // row's entry.
        TextFormat ClassicTextFormats::*format;
    };
    using F = ClassicTextFormats;
    // The expected alignment and underline are worked out from the name text, so each string has
    // to match the member beside it. A format is checked only if it has a row here.
    const Entry entries[] = {
        {"littleFormat", &F::littleFormat},
        {"littleRightFormat", &F::littleRightFormat},
        {"littleCenterFormat", &F::littleCenterFormat},
        {"littleBoldFormat", &F::littleBoldFormat},
        {"littleCenterBoldFormat", &F::littleCenterBoldFormat},
        {"littleMidCenterFormat", &F::littleMidCenterFormat},
        {"veryLittleFormat", &F::veryLittleFormat},
        {"veryLittleCenterFormat", &F::veryLittleCenterFormat},
        {"veryLittleBoldCenterFormat", &F::veryLittleBoldCenterFormat},
        {"diminuteFormat", &F::diminuteFormat},
        {"diminuteCenterFormat", &F::diminuteCenterFormat},
        {"normalFormatSubWindow", &F::normalFormatSubWindow},
        {"mediumFormat", &F::mediumFormat},
        {"mediumCenterFormat", &F::mediumCenterFormat},
        {"mediumRightFormat", &F::mediumRightFormat},
        {"normalFormatCenterUnder", &F::normalFormatCenterUnder},
        {"normalFormat", &F::normalFormat},
        {"normalCenterFormat", &F::normalCenterFormat},
        {"normalRightFormat", &F::normalRightFormat},
        {"bigFormat", &F::bigFormat},
        {"bigCenterFormat", &F::bigCenterFormat},
        {"veryBigCenterFormat", &F::veryBigCenterFormat},
    };
    const ClassicTextFormats all = classicTextFormats();
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        const TextFormat& f = all.*e.format;
        EXPECT_EQ(f.font, "Alger");
        EXPECT_FALSE(f.color) << "the field's colour applies";
        // This asks that the values are set, not what they are: an underline set to false passes.
        // It has to be an ASSERT, since align and underline are dereferenced below; a failure ends
        // the test, leaving later rows unchecked.
        ASSERT_TRUE(f.size && f.bold && f.align && f.underline);
        // The sub-window's format is centred without saying so.
        const HAlign named =
            e.name.find("Center") != std::string_view::npos || e.name == "normalFormatSubWindow"
                ? HAlign::Center
            : e.name.find("Right") != std::string_view::npos ? HAlign::Right
                                                             : HAlign::Left;
        EXPECT_EQ(*f.align, named);
        // Compared both ways: a name ending in "Under" needs true, and every other name needs an
        // explicit false. For example, normalFormatCenterUnder must be both centred and
        // underlined.
        EXPECT_EQ(*f.underline, e.name.ends_with("Under"));
    }
}

}  // namespace
}  // namespace vh

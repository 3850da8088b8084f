#include <gtest/gtest.h>

#include "core/Vorhast.h"
#include "platform/display/Container.h"
#include "screens/common/ScreenParts.h"
#include "support/ScreenFixture.h"

namespace vh::test {
namespace {

class Kit : public ScreenFixture {
  protected:
    void SetUp() override {
        startClient(1000, 500);
        reachFirstContext();
        screen = std::make_shared<Container>();
        app->classicScreens().addChild(screen);
    }
    int layers(std::string_view name) const {
        int n = 0;
        for (const auto& c : screen->children()) n += c->name() == name;
        return n;
    }
    std::shared_ptr<Container> screen;
};

TEST_F(Kit, AFittedLabelTooTallForItsBoxIsSetSmallerAndCentredInIt) {
    const std::string text = "A translation a little too long for its box";
    const TextFormat& format = app->mediumCenterFormat;
    auto plain = parts::label(*app, *screen, format, text,
                              {.name = "plain", .x = 10, .y = 40, .width = 80, .wrap = true});
    auto fitted =
        parts::label(*app, *screen, format, text,
                     {.name = "fitted", .x = 10, .y = 40, .width = 80, .height = 40, .fit = true});
    ASSERT_GT(plain->textHeight(), app->scaleVNumber(40)) << "the text needs more than the box";
    EXPECT_LE(fitted->textHeight(), app->scaleVNumber(40) + 0.5f);
    // Centred in the room its smaller text leaves: lower than the box's
    // top, and still ending inside the box.
    EXPECT_GT(fitted->y(), plain->y());
    EXPECT_LE(fitted->y() + fitted->textHeight(), app->scaleVNumber(40 + 40) + 0.5f);
    EXPECT_FLOAT_EQ(plain->y(), app->scaleVNumber(40));
}

TEST_F(Kit, AFittedLabelThatFitsKeepsItsFormatAndPlace) {
    auto fitted =
        parts::label(*app, *screen, app->mediumCenterFormat, "Short",
                     {.name = "fitted", .x = 10, .y = 40, .width = 200, .height = 40, .fit = true});
    auto plain = parts::label(*app, *screen, app->mediumCenterFormat, "Short",
                              {.name = "plain", .x = 10, .y = 40, .width = 200, .wrap = true});
    EXPECT_FLOAT_EQ(fitted->y(), plain->y());
    EXPECT_FLOAT_EQ(fitted->textHeight(), plain->textHeight());
}

// A text set on one line takes the largest half-point step, down to two
// thirds of its size, at which it fits its room, or the last step when
// none does: the size found from the text's width is the one trying every
// step from the top finds, for texts that fit at once, after a step or
// two, after many, and never.
TEST_F(Kit, ATextSetOnOneLineTakesTheLargestStepThatFits) {
    const auto stepByStep = [&](const TextFormat& format, const std::string& text, float w) {
        TextFormat fitted = format;
        const auto width = [&] {
            auto probe = app->kit().label(fitted);
            probe->setWordWrap(false);
            probe->setText(text);
            return probe->textWidth();
        };
        while (width() > w * 0.88f && *fitted.size > *format.size * 2 / 3) {
            fitted.size = *fitted.size - 0.5f;
        }
        return *fitted.size;
    };
    struct Case {
        const TextFormat* format;
        const char* text;
    };
    const std::string longest(60, 'W');
    for (const Case c : {Case{&app->littleFormat, "Gold"}, Case{&app->mediumCenterFormat, "Season"},
                         Case{&app->littleCenterBoldFormat, "Clasificación de la temporada"},
                         Case{&app->normalCenterFormat, "Mostrar solo mis Poblados"},
                         Case{&app->veryLittleFormat, longest.c_str()}}) {
        for (float w = 20; w <= 300; w += 1) {
            ASSERT_EQ(*parts::oneLine(*app, *c.format, c.text, w).size,
                      stepByStep(*c.format, c.text, w))
                << c.text << " in " << w;
        }
    }
}

// A text fitted to a box takes the largest half-point step, down to six
// tenths of its size, at which it wraps within the box (or within one line,
// when the box is lower), or the smallest step when none does: what trying
// every step from the top finds.
TEST_F(Kit, AFittedTextTakesTheLargestStepAtWhichItWrapsWithinItsBox) {
    const auto stepByStep = [&](const TextFormat& format, const std::string& text, float w,
                                float h) {
        const auto height = [&](const TextFormat& f, const std::string& t, float width) {
            auto probe = app->kit().label(f);
            probe->setWordWrap(true);
            probe->setBoxSize(width, h);
            probe->setText(t);
            return probe->textHeight();
        };
        const float room = std::max(h, height(format, "Ag", w));
        TextFormat fitted = format;
        while (height(fitted, text, w * 0.94f) > room &&
               *fitted.size - 0.5f >= *format.size * 0.6f) {
            fitted.size = *fitted.size - 0.5f;
        }
        return *fitted.size;
    };
    const std::string many =
        "Una traducción bastante más larga que la caja que la recibe, "
        "con palabras que se parten en varias líneas de texto";
    for (const char* text :
         {"Saved.", "A translation a little too long for its box", many.c_str()}) {
        for (float w = 60; w <= 300; w += 12) {
            for (float h = 10; h <= 90; h += 16) {
                ASSERT_EQ(*parts::fitFormat(*app, app->mediumCenterFormat, text, w, h).size,
                          stepByStep(app->mediumCenterFormat, text, w, h))
                    << text << " in " << w << " x " << h;
            }
        }
    }
}

TEST_F(Kit, EachDimLaysOneLayerAndEachUndimLiftsOne) {
    parts::dim(*app, *screen, "backDisable");
    parts::dim(*app, *screen, "backDisable");
    EXPECT_EQ(layers("backDisable"), 2);
    parts::undim(*screen, "backDisable");
    EXPECT_EQ(layers("backDisable"), 1);
    parts::undim(*screen, "backDisable");
    parts::undim(*screen, "backDisable");
    EXPECT_EQ(layers("backDisable"), 0);
}

TEST_F(Kit, ADimmerCoversTheStageWhereverItsScreenStands) {
    for (Point at : {Point{0, 0}, Point{120, -30}, Point{-80, 60}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        screen->setPosition(at.x, at.y);
        parts::dim(*app, *screen, "backDisable");
        const Rect covered = screen->childByName("backDisable")->bounds(&app->classicScreens());
        EXPECT_LE(covered.x, 0);
        EXPECT_LE(covered.y, 0);
        EXPECT_GE(covered.x + covered.width, app->stageW);
        EXPECT_GE(covered.y + covered.height, app->stageH);
        parts::undim(*screen, "backDisable");
    }
}

// The two looks of dialog frames the screens use: the plain one with its
// close cross, and one with a plate of its own, fitted title and no cross.
TEST_F(Kit, ADialogFrameCentresItsBoxAndPlateAndHasItsCloseCrossOnlyWhenAsked) {
    struct Case {
        const char* what;
        parts::DialogFrame frame;
        bool cross;
    };
    const Case cases[] = {
        {"plain", {.width = 400, .height = 200, .titleKey = "OPTIONS"}, true},
        {"own plate",
         {.width = 320,
          .height = 280,
          .titleKey = "OPTIONS",
          .hang = 0,
          .plate = {.name = "titlePlate",
                    .width = 220,
                    .height = 30,
                    .top = -12,
                    .inset = 22,
                    .textTop = -9,
                    .textHeight = 24},
          .closeCross = false},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = std::make_shared<Container>();
        app->classicScreens().addChild(dialog);
        auto cross = parts::dialogFrame(*app, *dialog, c.frame);
        EXPECT_EQ(cross != nullptr, c.cross);
        EXPECT_EQ(dialog->childByName("btnClose") != nullptr, c.cross);
        const float w = app->scaleVNumber(c.frame.width);
        const float h = app->scaleVNumber(c.frame.height + c.frame.hang);
        EXPECT_NEAR(dialog->x(), (app->stageW - w) / 2, 0.5f);
        EXPECT_NEAR(dialog->y() - app->scaleVNumber(c.frame.hang), (app->stageH - h) / 2, 0.5f);
        auto plate = dialog->childByName(c.frame.plate.name);
        ASSERT_TRUE(plate);
        EXPECT_NEAR(plate->x() + plate->width() / 2, w / 2, 0.5f) << "the plate is centred";
        auto title = dialog->childByName("titleLabel");
        ASSERT_TRUE(title);
        EXPECT_NEAR(title->x() + title->width() / 2, w / 2, 1) << "so is its text";
    }
}

}  // namespace
}  // namespace vh::test

#include <gtest/gtest.h>

#include <SDL_error.h>
#include <SDL_keycode.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/classic/ClassicLayer.h"
#include "platform/classic/InputField.h"
#include "platform/classic/Sprite.h"
#include "platform/classic/TextInputService.h"
#include "platform/classic/TrueTypeFonts.h"
#include "platform/text/Utf8.h"

namespace vh {
namespace {

std::shared_ptr<TrueTypeFonts> fonts() {
    auto f = std::make_shared<TrueTypeFonts>();
    f->registerFace("Alger", TrueTypeFonts::filesIn(VH_FONT_DIR));
    return f;
}

TextFormat format(float size, bool bold = false, HAlign align = HAlign::Left) {
    TextFormat f;
    f.font = "Alger";
    f.size = size;
    f.bold = bold;
    f.align = align;
    return f;
}

const char* kLong = "The quick brown fox jumps over the lazy dog near the riverbank today";

TEST(TextField, WrapsWordsAndMeasuresTheHeight) {
    auto ttf = fonts();
    struct Case {
        float width;
    } cases[] = {{400}, {200}, {100}};
    float lastHeight = 0;
    int lastLines = 0;
    for (const auto& c : cases) {
        TextField t(ttf);
        t.setDefaultTextFormat(format(14));
        t.setWordWrap(true);
        t.setMultiline(true);
        t.setBoxSize(c.width, 300);
        t.setText(kLong);
        EXPECT_GE(t.numLines(), lastLines) << c.width;
        EXPECT_GE(t.textHeight(), lastHeight) << c.width;
        EXPECT_LE(t.textWidth(), c.width - 2 * TextField::kGutter) << c.width;
        // Whole words stay together: every line ends at a word's end.
        for (const TextLine& l : t.lines())
            for (const TextPiece& p : l.pieces) EXPECT_NE(p.text.front(), ' ') << p.text;
        lastHeight = t.textHeight();
        lastLines = t.numLines();
    }
    EXPECT_GT(lastLines, 2);

    // More words at the same width never take less height.
    TextField a(ttf), b(ttf);
    for (TextField* t : {&a, &b}) {
        t->setDefaultTextFormat(format(14));
        t->setWordWrap(true);
        t->setBoxSize(150, 300);
    }
    a.setText(kLong);
    b.setText(std::string(kLong) + " and again and again");
    EXPECT_GE(b.textHeight(), a.textHeight());
}

TEST(TextField, LineBreaksLongWordsAndSingleLineFields) {
    auto ttf = fonts();
    TextField t(ttf);
    t.setDefaultTextFormat(format(14));
    t.setWordWrap(true);
    t.setMultiline(true);
    t.setBoxSize(60, 300);
    t.setText("Supercalifragilistic");  // wider than the box: cut between letters
    EXPECT_GT(t.numLines(), 1);
    EXPECT_LE(t.textWidth(), 56.5f);

    t.setBoxSize(400, 300);
    t.setText("one\ntwo\n\nfour");
    EXPECT_EQ(t.numLines(), 4);
    const float lineH = t.lines()[0].height;
    EXPECT_FLOAT_EQ(t.textHeight(), 4 * lineH);
    t.setMultiline(false);  // a single-line field shows breaks as blanks
    EXPECT_EQ(t.numLines(), 1);
}

TEST(TextField, ANewBoxHeightRedrawsAndANewWidthWrapsAgain) {
    auto ttf = fonts();
    TextField t(ttf);
    t.setDefaultTextFormat(format(14));
    t.setWordWrap(true);
    t.setBoxSize(200, 300);
    t.setText(kLong);
    const int wide = t.numLines();
    const uint64_t stamp = t.contentStamp();
    t.setBoxSize(200, t.textHeight());  // sized to its text, as labels are
    EXPECT_EQ(t.numLines(), wide);
    EXPECT_NE(t.contentStamp(), stamp);  // the picture's height follows the box
    t.setBoxSize(100, 300);
    EXPECT_GT(t.numLines(), wide);
}

TEST(TrueTypeFonts, OneSetOfFacesEndingLeavesTheOthersWorking) {
    auto kept = fonts();
    const TextStyle style{"Alger", 14};
    const float before = measureText(*kept, "Dragon", style);
    TTF_Font* open = kept->font("Alger", 14, false, false, false);
    ASSERT_NE(open, nullptr);
    fonts().reset();  // another set opens and closes while the first is in use
    // The sizes the first set holds open still measure, and new ones still open.
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeUTF8(open, "Dragon", &w, &h), 0);
    EXPECT_NE(kept->font("Alger", 23, false, false, false), nullptr);
    EXPECT_FLOAT_EQ(measureText(*kept, "Dragon", style), before);
}

TEST(TrueTypeFonts, AFileThatCannotBeOpenedIsNotTriedAgainAtEachMeasure) {
    TrueTypeFonts missing;
    missing.registerFace("Gone", TrueTypeFonts::filesIn("/nonexistent"));
    EXPECT_EQ(missing.font("Gone", 14, true, false, false), nullptr);
    SDL_ClearError();
    EXPECT_EQ(missing.font("Gone", 14, true, false, false), nullptr);
    EXPECT_GT(measureText(missing, "Dragon", {"Gone", 14}), 0);  // an estimate still
    EXPECT_STREQ(SDL_GetError(), "");                            // no file was opened again
}

TEST(TrueTypeFonts, ARememberedWidthIsThatOfItsOwnTextFontAndStyle) {
    auto set = fonts();
    // "Plain" has no bold file: its bold is the regular font restyled, the
    // same font with another width.
    set->registerFace("Plain", {TrueTypeFonts::filesIn(VH_FONT_DIR).regular, "", "", ""});
    TextStyle underlined{"Alger", 14}, bold{"Alger", 14}, plainBold{"Plain", 14};
    underlined.underline = true;
    bold.bold = plainBold.bold = true;
    const std::vector<TextStyle> styles = {{"Alger", 14}, {"Alger", 23}, underlined,
                                           bold,          {"Plain", 14}, plainBold};
    // Far more texts than are remembered at once, so many share a place:
    // every beginning of a long line (past the longest remembered) and words
    // counted out in letters.
    std::vector<std::string> texts;
    const std::string line = std::string(kLong) + " \xC3\xB1";
    for (size_t n = 1; n <= 50; ++n) texts.push_back(line.substr(0, n));
    for (int n = 0; n < 3000; ++n) {
        std::string word;
        for (int k = n; k > 0; k /= 26) word += static_cast<char>('a' + k % 26);
        texts.push_back(word + "W");
    }
    auto unremembered = [&](const std::string& text, const TextStyle& style) {
        int w = 0, h = 0;
        TTF_SizeUTF8(
            set->font(style.font, static_cast<int>(style.size), style.bold, false, style.underline),
            text.c_str(), &w, &h);
        return static_cast<float>(w);
    };
    for (int round = 0; round < 2; ++round) {
        for (const std::string& text : texts) {
            for (const TextStyle& style : styles) {
                const float measured = measureText(*set, text, style);
                if (measured != unremembered(text, style))
                    ADD_FAILURE() << text << " in " << style.font << " " << style.size
                                  << (style.bold ? " bold" : "")
                                  << (style.underline ? " underlined" : "") << ": " << measured;
            }
        }
    }
    EXPECT_NE(measureText(*set, "Dragon", {"Plain", 14}), measureText(*set, "Dragon", plainBold));
}

TEST(TextField, HtmlStylesMeasureAndAlignLikeTheirFormats) {
    auto ttf = fonts();
    TextField plain(ttf), bold(ttf), centred(ttf);
    for (TextField* t : {&plain, &bold, &centred}) {
        t->setDefaultTextFormat(format(14));
        t->setBoxSize(300, 50);
    }
    plain.setHtmlText("Dragon");
    bold.setHtmlText("<b>Dragon</b>");
    EXPECT_GT(bold.textWidth(), plain.textWidth());
    centred.setHtmlText("<p align='center'>Dragon</p>");
    const TextPiece& p = centred.lines()[0].pieces[0];
    EXPECT_NEAR(p.x, (296 - p.width) / 2, 0.5f);
    // Markup in escaped outside text stays text.
    plain.setHtmlText(escapeHtml("<b>nick</b>"));
    EXPECT_EQ(plain.text(), "<b>nick</b>");
}

TEST(TextField, DrawsItsTextSharpAtItsScaleWithTheDefaultShadow) {
    auto ttf = fonts();
    ClassicLayer layer(200, 60);
    auto back = std::make_shared<Sprite>();
    back->fillRect({0, 0, 200, 60}, 0x808080);
    layer.stage()->addChild(back);
    auto t = std::make_shared<TextField>(ttf);
    t->setDefaultTextFormat(format(14, true));
    t->setTextColor(0xFFFFFF);
    t->setBoxSize(100, 30);
    t->setScale(2);  // as a label scaled to a larger screen
    t->setText("IIII");
    DropShadowFilter shadow;  // the shared text shadow: a tight dark halo
    shadow.distance = 0;
    shadow.angle = 0;
    shadow.color = 0;
    shadow.alpha = 1;
    shadow.blurX = shadow.blurY = 2.5f;
    shadow.strength = 4;
    shadow.quality = 1;
    t->setDropShadow(shadow);
    layer.stage()->addChild(t);
    const BitmapData& f = layer.renderFrame();

    int white = 0, dark = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint32_t c = f.argbAt(x, y);
            if ((c & 0xFF) > 0xF0) ++white;
            if ((c & 0xFF) < 0x30) ++dark;
        }
    EXPECT_GT(white, 40);                       // the glyphs, at twice their size
    EXPECT_GT(dark, 40);                        // the halo around them
    EXPECT_EQ(f.argbAt(190, 55), 0xFF808080u);  // outside the box nothing changes
}

TEST(TextField, AHugeBoxWithAShortTextDrawsWithoutAHugePicture) {
    auto ttf = fonts();
    ClassicLayer layer(100, 40);
    auto t = std::make_shared<TextField>(ttf);
    t->setDefaultTextFormat(format(12));
    t->setBoxSize(1e7f, 1e7f);
    t->setScale(4);
    t->setText("ok");
    layer.stage()->addChild(t);
    const BitmapData& f = layer.renderFrame();
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) ink += f.argbAt(x, y) != 0;
    EXPECT_GT(ink, 20);
}

TEST(TextField, TextTallerThanTheLargestPictureIsCutNotWrittenPast) {
    // Scaled up, many lines reach past the largest picture a field may
    // render; what lies beyond it is left out.
    auto ttf = fonts();
    ClassicLayer layer(60, 40);
    auto t = std::make_shared<TextField>(ttf);
    t->setDefaultTextFormat(format(12));
    t->setMultiline(true);
    t->setBoxSize(12, 1e7f);
    t->setScale(4);
    std::string text;
    for (int i = 0; i < 400; ++i) text += "I\n";
    t->setText(text);
    ASSERT_GT(t->textHeight() * 4, BitmapData::kMaxSide);
    layer.stage()->addChild(t);
    const BitmapData& f = layer.renderFrame();
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ink += f.argbAt(x, y) != 0;
    EXPECT_GT(ink, 20);
}

struct InputFixture : ::testing::Test {
    std::shared_ptr<TrueTypeFonts> ttf = fonts();
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(300, 200);
    std::shared_ptr<HeadlessTextInput> ime = std::make_shared<HeadlessTextInput>();
    std::shared_ptr<HeadlessClipboard> clip = std::make_shared<HeadlessClipboard>();
    FocusManager focus{stage, ime, clip};
    std::shared_ptr<InputField> field = make(10, 10);
    std::shared_ptr<InputField> other = make(10, 60);
    std::vector<std::string> log;

    std::shared_ptr<InputField> make(float x, float y) {
        auto f = std::make_shared<InputField>(ttf);
        f->setDefaultTextFormat(format(14));
        f->setBoxSize(150, 24);
        f->setPosition(x, y);
        stage->addChild(f);
        return f;
    }
    void listen(const std::shared_ptr<InputField>& f, const std::string& name) {
        f->addListener(kFocusIn, [this, name](Event&) { log.push_back(name + " in"); });
        f->addListener(kFocusOut, [this, name](Event&) { log.push_back(name + " out"); });
        f->addListener(kTextEnter, [this, name](Event&) { log.push_back(name + " enter"); });
        f->addListener(kTextChange, [this, name](Event&) { log.push_back(name + " change"); });
    }
    void press(Point p) {
        Event e(EventType::PointerPress, true);
        e.stagePoint = p;
        auto target = stage->hitTest(p);
        target->dispatchEvent(e);
    }
    void key(int32_t k, uint16_t mods = 0) { stage->dispatchKeyDown(k, mods); }
    void pointer(EventType type, Point p) {
        Event e(type, true);
        e.stagePoint = p;
        stage->hitTest(p)->dispatchEvent(e);
    }
    // A press, a drag and a release, then time enough that the next press is
    // not a double-click.
    void drag(Point from, Point to) {
        press(from);
        pointer(EventType::PointerMove, to);
        pointer(EventType::PointerRelease, to);
        focus.advanceTime(1);
    }
    // The stage point of a text offset of a one-line field, measured apart
    // from the field's own geometry.
    Point at(const std::shared_ptr<TextField>& f, const std::string& before) {
        return {f->x() + TextField::kGutter + measureText(*ttf, before, f->defaultFormat()),
                f->y() + 12};
    }
    std::string selected(const std::shared_ptr<TextField>& f) { return f->selectedText(); }
    // A multi-line, word-wrapped field below the two one-line ones.
    std::shared_ptr<InputField> makeMultiline(float width) {
        auto f = make(10, 100);
        f->setBoxSize(width, 90);
        f->setInputMultiline(true);
        f->setWordWrap(true);
        return f;
    }
};

TEST_F(InputFixture, PressFocusesTypingEditsAndEnterIsAnEvent) {
    listen(field, "user");
    press({20, 20});
    EXPECT_EQ(focus.focus(), field);
    EXPECT_TRUE(ime->active);
    focus.textTyped(
        "\xC3\xB1"
        "and\xC3\xBA");  // ñandú
    EXPECT_EQ(field->inputText(),
              "\xC3\xB1"
              "and\xC3\xBA");
    key(SDLK_BACKSPACE);
    EXPECT_EQ(field->inputText(),
              "\xC3\xB1"
              "and");
    key(SDLK_HOME);
    key(SDLK_DELETE);
    EXPECT_EQ(field->inputText(), "and");
    key(SDLK_RETURN);
    EXPECT_EQ(field->inputText(), "and");  // single line: Enter is only an event
    EXPECT_EQ(log, (std::vector<std::string>{"user in", "user change", "user change", "user change",
                                             "user enter"}));
}

TEST_F(InputFixture, FocusMovesByPressAndByCodeWithEventsInOrder) {
    listen(field, "user");
    listen(other, "pass");
    focus.setFocus(field);
    press({20, 70});  // onto the other field
    EXPECT_EQ(focus.focus(), other);
    press({250, 180});  // onto nothing: no field keeps the focus
    EXPECT_EQ(focus.focus(), nullptr);
    EXPECT_FALSE(ime->active);
    EXPECT_TRUE(FocusManager::giveFocus(other));  // from screen code, through its stage
    focus.setFocus(other);                        // already focused: nothing happens
    EXPECT_EQ(log,
              (std::vector<std::string>{"user in", "user out", "pass in", "pass out", "pass in"}));
    // Tab and Shift+Tab move between the fields.
    key(SDLK_TAB, KMOD_SHIFT);
    EXPECT_EQ(focus.focus(), field);
    key(SDLK_TAB);
    EXPECT_EQ(focus.focus(), other);
    log.clear();
    // Typing goes only to the focused field.
    focus.textTyped("x");
    EXPECT_EQ(other->inputText(), "x");
    EXPECT_EQ(field->inputText(), "");
}

TEST_F(InputFixture, AFocusHandlerThatMovesTheFocusHasTheLastWord) {
    auto third = make(10, 110);
    listen(field, "user");
    listen(other, "pass");
    listen(third, "mail");
    struct Case {
        EventType on;
        std::shared_ptr<InputField> moveTo;
        std::vector<std::string> events;
    } cases[] = {
        // Leaving the first field sends the focus to the third instead.
        {kFocusOut, third, {"user out", "mail in"}},
        // Gaining it sends the focus on at once; the text input stays on.
        {kFocusIn, third, {"user out", "pass in", "pass out", "mail in"}},
        // Gaining it takes it away again: nothing is focused, text input is off.
        {kFocusIn, nullptr, {"user out", "pass in", "pass out"}},
    };
    for (const auto& c : cases) {
        focus.setFocus(field);
        log.clear();
        const auto mover = c.on == kFocusOut ? field : other;
        bool once = true;
        auto target = c.moveTo;
        const ListenerId id = mover->addListener(c.on, [&, target](Event&) {
            if (std::exchange(once, false)) focus.setFocus(target);
        });
        focus.setFocus(other);
        mover->removeListener(id);
        EXPECT_EQ(log, c.events);
        EXPECT_EQ(focus.focus(), c.moveTo);
        for (const auto& f : {field, other, third})
            EXPECT_EQ(f->focused(), f == c.moveTo) << (f == field ? "user" : "other");
        EXPECT_EQ(ime->active, c.moveTo != nullptr);
        focus.setFocus(nullptr);
    }
}

TEST_F(InputFixture, PasswordMaxLengthAndPaste) {
    other->setDisplayAsPassword(true);
    other->setMaxChars(6);
    focus.setFocus(other);
    clip->contents =
        "s\xC3\xA9"
        "cret\nmore";
    key(SDLK_v, KMOD_CTRL);
    EXPECT_EQ(other->inputText(),
              "s\xC3\xA9"
              "cret");  // six letters: the break and the rest cut
    EXPECT_EQ(other->model().displayText(), "******");
    EXPECT_EQ(other->text(),
              "s\xC3\xA9"
              "cret");
    // The password cannot be copied out.
    clip->contents = "unchanged";
    key(SDLK_a, KMOD_CTRL);
    key(SDLK_c, KMOD_CTRL);
    EXPECT_EQ(clip->contents, "unchanged");
    focus.textTyped("z");  // replaces the selection
    EXPECT_EQ(other->inputText(), "z");
}

TEST_F(InputFixture, TextSetFromCodeIsEditedAndDrawnInTheCurrentFormat) {
    // Set through the text field's own setters, then restyled: what is drawn
    // and measured follows.
    TextField& asText = *field;
    asText.setText("<b>abc</b>");
    EXPECT_EQ(field->inputText(), "<b>abc</b>");
    asText.setHtmlText("<b>ab</b>&amp;c");
    EXPECT_EQ(field->inputText(), "ab&c");
    const float narrow = field->textWidth();
    field->setTextFormat(format(28));
    EXPECT_GT(field->textWidth(), narrow * 1.5f);
    focus.setFocus(field);
    key(SDLK_BACKSPACE);
    EXPECT_EQ(field->inputText(), "ab&");
}

TEST_F(InputFixture, TheCaretBlinksAndAnyKeyShowsItAgain) {
    focus.setFocus(field);
    EXPECT_TRUE(field->caretShown());
    focus.advanceTime(FocusManager::kBlinkSeconds * 0.9);
    EXPECT_TRUE(field->caretShown());
    focus.advanceTime(FocusManager::kBlinkSeconds * 0.2);
    EXPECT_FALSE(field->caretShown());
    focus.advanceTime(FocusManager::kBlinkSeconds);
    EXPECT_TRUE(field->caretShown());
    focus.advanceTime(FocusManager::kBlinkSeconds);
    EXPECT_FALSE(field->caretShown());
    key(SDLK_LEFT);
    EXPECT_TRUE(field->caretShown());
    focus.advanceTime(FocusManager::kBlinkSeconds * 0.9);  // the blink starts over
    EXPECT_TRUE(field->caretShown());
    focus.setFocus(nullptr);
    EXPECT_FALSE(field->caretShown());
}

TEST_F(InputFixture, AFieldThatLeftTheStageLosesTheFocus) {
    focus.setFocus(field);
    field->removeFromParent();
    EXPECT_FALSE(FocusManager::giveFocus(field));  // on no stage now
    focus.textTyped("lost");
    EXPECT_EQ(field->inputText(), "");
    EXPECT_EQ(focus.focus(), nullptr);
}

// A focused field destroyed with its screen: the next press on nothing
// stops the platform's text input (a phone's keyboard would stay up).
TEST_F(InputFixture, AFocusedFieldDestroyedStopsTheTextInputAtTheNextPress) {
    focus.setFocus(field);
    ASSERT_TRUE(ime->active);
    field->removeFromParent();
    field.reset();
    press({250, 150});
    EXPECT_FALSE(ime->active);
}

TEST_F(InputFixture, AHiddenFieldTakesNoKeysAndLosesTheFocus) {
    listen(other, "chat");
    auto panel = std::make_shared<Sprite>();
    stage->addChild(panel);
    panel->addChild(other);
    const std::function<void(bool)> hide[] = {
        [&](bool h) { other->setVisible(!h); },  // the field itself
        [&](bool h) { panel->setVisible(!h); },  // the panel it sits in
    };
    for (const auto& setHidden : hide) {
        other->setInputText("hi");
        focus.setFocus(other);
        setHidden(true);
        log.clear();
        key(SDLK_RETURN);  // no message is sent from a closed chat box
        focus.textTyped("x");
        EXPECT_EQ(other->inputText(), "hi");
        EXPECT_EQ(log, (std::vector<std::string>{"chat out"}));
        EXPECT_EQ(focus.focus(), nullptr);
        EXPECT_FALSE(ime->active);
        setHidden(false);
    }
}

TEST_F(InputFixture, ALongSingleLineScrollsToKeepTheCaretInView) {
    focus.setFocus(field);
    focus.textTyped("a very long line of text that cannot fit in the box at all");
    ClassicLayer layer(300, 200);
    layer.stage()->addChild(field);
    const BitmapData& f = layer.renderFrame();
    // The caret (text colour, black) is drawn inside the box near its right end.
    bool caret = false;
    for (int x = 120; x < 160 && !caret; ++x)
        for (int y = 14; y < 30; ++y)
            if (f.argbAt(x, y) >> 24 > 0xC0) caret = true;
    EXPECT_TRUE(caret);
}

// The highlight of a scrolled line's selection stays inside the field's
// box, as its text does.
TEST_F(InputFixture, TheSelectionOfAScrolledLineStaysInsideItsBox) {
    field->setPosition(100, 10);
    focus.setFocus(field);
    focus.textTyped("a very long line of text that cannot fit in the box at all");
    key(SDLK_a, KMOD_CTRL);
    ClassicLayer layer(300, 200);
    layer.stage()->addChild(field);
    const BitmapData& f = layer.renderFrame();
    int outside = 0, inside = 0;
    for (int y = 10; y < 34; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (f.argbAt(x, y) >> 24 == 0) continue;
            (x < 100 || x >= 250 ? outside : inside) += 1;
        }
    }
    EXPECT_GT(inside, 0) << "the selection shows";
    EXPECT_EQ(outside, 0);
}

TEST_F(InputFixture, ShiftArrowsHomeEndAndSelectAllSelectWholeLetters) {
    struct Case {
        std::vector<std::pair<int32_t, uint16_t>> keys;
        const char* selected;
        const char* afterTyping;  // "Z" typed over the selection
    } cases[] = {
        {{{SDLK_LEFT, KMOD_SHIFT}, {SDLK_LEFT, KMOD_SHIFT}}, "\xC3\xB1o", "a\xC3\xB1Z"},
        {{{SDLK_HOME, KMOD_SHIFT}}, "a\xC3\xB1\xC3\xB1o", "Z"},
        {{{SDLK_HOME, 0}, {SDLK_RIGHT, KMOD_SHIFT}, {SDLK_RIGHT, KMOD_SHIFT}},
         "a\xC3\xB1",
         "Z\xC3\xB1o"},
        {{{SDLK_HOME, 0}, {SDLK_RIGHT, 0}, {SDLK_END, KMOD_SHIFT}}, "\xC3\xB1\xC3\xB1o", "aZ"},
        {{{SDLK_a, KMOD_CTRL}}, "a\xC3\xB1\xC3\xB1o", "Z"},
        // Without Shift an arrow ends the selection at its own side.
        {{{SDLK_a, KMOD_CTRL}, {SDLK_LEFT, 0}}, "", "Za\xC3\xB1\xC3\xB1o"},
        {{{SDLK_LEFT, KMOD_SHIFT}, {SDLK_LEFT, KMOD_SHIFT}, {SDLK_RIGHT, KMOD_SHIFT}},
         "o",
         "a\xC3\xB1\xC3\xB1Z"},
    };
    focus.setFocus(field);
    for (const auto& c : cases) {
        field->setInputText("a\xC3\xB1\xC3\xB1o");  // añño, caret at the end
        for (auto [k, mods] : c.keys) key(k, mods);
        EXPECT_EQ(selected(field), c.selected) << c.afterTyping;
        focus.textTyped("Z");
        EXPECT_EQ(field->inputText(), c.afterTyping);
    }
    // Backspace and Delete remove a selection as a whole.
    for (int32_t k : {SDLK_BACKSPACE, SDLK_DELETE}) {
        field->setInputText(
            "ab\xC3\xB1"
            "cd");
        key(SDLK_LEFT);
        key(SDLK_LEFT, KMOD_SHIFT);
        key(SDLK_LEFT, KMOD_SHIFT);
        key(k);
        EXPECT_EQ(field->inputText(), "abd");
    }
}

TEST_F(InputFixture, DraggingAndDoubleClickingSelectInAnInputField) {
    field->setInputText("uno d\xC3\xB3s tres");  // uno dós tres
    // A drag from inside "uno" to the middle of "tres".
    drag(at(field, "un"), at(field, "uno d\xC3\xB3s tr"));
    EXPECT_EQ(focus.focus(), field);
    EXPECT_EQ(selected(field), "o d\xC3\xB3s tr");
    // Dragging backwards selects the same way.
    drag(at(field, "uno d\xC3\xB3s t"), at(field, "u"));
    EXPECT_EQ(selected(field), "no d\xC3\xB3s t");
    // Two quick presses in one place select the word; typing replaces it.
    press(at(field, "uno d\xC3\xB3"));
    press(at(field, "uno d\xC3\xB3"));
    EXPECT_EQ(selected(field), "d\xC3\xB3s");
    focus.textTyped("cuatro");
    EXPECT_EQ(field->inputText(), "uno cuatro tres");
    // Presses too far apart in time are two single clicks.
    press(at(field, "u"));
    focus.advanceTime(FocusManager::kDoubleClickSeconds * 1.5);
    press(at(field, "u"));
    EXPECT_EQ(selected(field), "");
}

TEST_F(InputFixture, AClickPutsTheCaretAtTheNearestLetter) {
    field->setInputText("W\xC3\xB1i");  // W ñ i: letters of clearly different widths
    const float wide = measureText(*ttf, "W", field->defaultFormat());
    const float both = measureText(*ttf, "W\xC3\xB1", field->defaultFormat());
    struct Case {
        float x;  // from the text's left edge
        size_t caret;
    } cases[] = {
        {-1.5f, 0},
        {wide * 0.3f, 0},
        {wide * 0.8f, 1},
        {wide + (both - wide) * 0.4f, 1},
        {wide + (both - wide) * 0.6f, 3},  // past the middle of ñ: after both its bytes
        {130, 4},
    };
    for (const auto& c : cases) {
        press({field->x() + TextField::kGutter + c.x, field->y() + 12});
        focus.advanceTime(1);
        EXPECT_EQ(field->model().caret(), c.caret) << c.x;
    }
    // A click on the second line of a multi-line field lands on that line.
    auto multi = makeMultiline(150);
    multi->setInputText("first\nsecond");
    press({multi->x() + 140, multi->y() + TextField::kGutter + multi->lines()[1].y + 3});
    EXPECT_EQ(multi->model().caret(), multi->inputText().size());
    focus.advanceTime(1);
    press({multi->x() + 140, multi->y() + 4});
    EXPECT_EQ(multi->model().caret(), 5u);  // the end of "first", before the break
}

TEST_F(InputFixture, CopyAndCutTakeTheSelectionButNeverAPassword) {
    struct Case {
        bool password;
        int32_t k;
        const char* clipboard;
        const char* left;
    } cases[] = {
        {false, SDLK_c,
         "\xC3\xB1"
         "and\xC3\xBA",
         "el \xC3\xB1"
         "and\xC3\xBA"},
        {false, SDLK_x,
         "\xC3\xB1"
         "and\xC3\xBA",
         "el "},
        {true, SDLK_c, "before",
         "el \xC3\xB1"
         "and\xC3\xBA"},
        {true, SDLK_x, "before",
         "el \xC3\xB1"
         "and\xC3\xBA"},
    };
    focus.setFocus(field);
    for (const auto& c : cases) {
        field->setDisplayAsPassword(c.password);
        field->setInputText(
            "el \xC3\xB1"
            "and\xC3\xBA");
        clip->contents = "before";
        key(SDLK_HOME, KMOD_SHIFT);
        for (int i = 0; i < 3; ++i) key(SDLK_RIGHT, KMOD_SHIFT);  // "el " leaves the selection
        key(SDLK_HOME);
        key(SDLK_END);
        for (int i = 0; i < 5; ++i) key(SDLK_LEFT, KMOD_SHIFT);
        key(c.k, KMOD_CTRL);
        EXPECT_EQ(clip->contents, c.clipboard) << c.password << " " << c.k;
        EXPECT_EQ(field->inputText(), c.left) << c.password << " " << c.k;
    }
    // A masked selection still drags over the right letters of the real text.
    field->setInputText("p\xC3\xA1ss");
    drag(at(field, "*"), at(field, "***"));
    EXPECT_EQ(field->model().selectedText(), "\xC3\xA1s");
}

TEST_F(InputFixture, UpAndDownKeepTheColumnAcrossAShorterLine) {
    struct Case {
        const char* text;
        size_t start;  // the caret before the keys
        std::vector<int32_t> keys;
        std::vector<size_t> carets;  // after each key
    } cases[] = {
        {"abcdefgh\nab\nabcdefgh", 6, {SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_UP}, {11, 18, 11, 6}},
        // The same with two-byte letters: columns are letters, not bytes.
        {"\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\n\xC3\xB1\n\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1",
         6,
         {SDLK_DOWN, SDLK_DOWN, SDLK_UP},
         {11, 18, 11}},
        // Up on the first line goes to the start, down on the last to the end.
        // (the column stays what it was for the next move).
        {"abc\nabc", 2, {SDLK_UP, SDLK_DOWN, SDLK_DOWN}, {0, 6, 7}},
        // A key other than up or down forgets the column.
        {"abcdefgh\nab\nabcdefgh", 6, {SDLK_DOWN, SDLK_LEFT, SDLK_DOWN}, {11, 10, 13}},
    };
    auto multi = makeMultiline(300);
    focus.setFocus(multi);
    for (const auto& c : cases) {
        multi->setInputText(c.text);
        press(multi->localToGlobal({0, 0}));  // no selection left over
        focus.advanceTime(1);
        multi->pressAt({0, 0});
        for (size_t n = 0; n < c.start; n = utf8::nextBoundary(c.text, n)) key(SDLK_RIGHT);
        ASSERT_EQ(multi->model().caret(), c.start);
        for (size_t i = 0; i < c.keys.size(); ++i) {
            key(c.keys[i]);
            EXPECT_EQ(multi->model().caret(), c.carets[i]) << c.text << " key " << i;
        }
    }
}

TEST_F(InputFixture, TheCaretFollowsWrappedLinesAndEnterBreaksAMultilineField) {
    auto multi = makeMultiline(90);
    listen(multi, "mail");
    focus.setFocus(multi);
    focus.textTyped("una carta muy larga que no cabe");
    const auto lines = multi->lines();
    ASSERT_GE(lines.size(), 3u);
    // The caret at the end stands on the last wrapped line, and up moves it
    // onto the line above, to a letter of that line.
    Rect caret = multi->caretBounds();
    EXPECT_FLOAT_EQ(caret.y, TextField::kGutter + lines.back().y);
    key(SDLK_UP);
    caret = multi->caretBounds();
    const TextLine& above = lines[lines.size() - 2];
    EXPECT_FLOAT_EQ(caret.y, TextField::kGutter + above.y);
    EXPECT_GE(multi->model().caret(), above.start);
    EXPECT_LE(multi->model().caret(), above.end);
    // Home and End keep to the wrapped line the caret is on.
    key(SDLK_HOME);
    EXPECT_EQ(multi->model().caret(), above.start);
    key(SDLK_END);
    EXPECT_FLOAT_EQ(multi->caretBounds().y, TextField::kGutter + above.y);
    // Enter starts a new line and is no Enter event in a multi-line field.
    log.clear();
    key(SDLK_END, KMOD_CTRL);
    multi->setInputText("hola");
    key(SDLK_RETURN);
    focus.textTyped("adi\xC3\xB3s");
    EXPECT_EQ(multi->inputText(), "hola\nadi\xC3\xB3s");
    EXPECT_EQ(multi->numLines(), 2);
    EXPECT_FLOAT_EQ(multi->caretBounds().y, TextField::kGutter + multi->lines()[1].y);
    EXPECT_EQ(log, (std::vector<std::string>{"mail change", "mail change"}));
}

TEST_F(InputFixture, ACompositionShowsAtTheCaretUntilItIsCommitted) {
    focus.setFocus(field);
    focus.textTyped("ad");
    key(SDLK_LEFT);
    const float plainWidth = field->textWidth();
    const float caretBefore = ime->rect.x;
    focus.textEditing("\xC3\xA9\xC3\xA9", 1);  // éé being composed, its cursor after the first
    EXPECT_EQ(field->inputText(), "ad");       // nothing is typed yet
    EXPECT_EQ(field->composition(), "\xC3\xA9\xC3\xA9");
    EXPECT_GT(field->textWidth(), plainWidth);  // but it is shown, in the middle
    const float oneLetter = measureText(*ttf, "\xC3\xA9", field->defaultFormat());
    EXPECT_NEAR(ime->rect.x, caretBefore + oneLetter, 1.5f);  // the candidates follow its cursor
    focus.textEditing("\xC3\xA9", 1);
    focus.textTyped("\xC3\xA9");  // committed
    EXPECT_EQ(field->inputText(),
              "a\xC3\xA9"
              "d");
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(field->model().caret(), 3u);
    // An empty composition ends it with nothing added; so does losing the focus.
    focus.textEditing("x", 1);
    focus.textEditing("", 0);
    EXPECT_EQ(field->inputText(),
              "a\xC3\xA9"
              "d");
    EXPECT_FLOAT_EQ(field->textWidth(), measureText(*ttf,
                                                    "a\xC3\xA9"
                                                    "d",
                                                    field->defaultFormat()));
    focus.textEditing("x", 1);
    focus.setFocus(other);
    EXPECT_EQ(field->composition(), "");
    // A password shows what is composed masked.
    other->setDisplayAsPassword(true);
    focus.textEditing("\xC3\xB1", 1);
    EXPECT_EQ(other->composition(), "*");
}

// A focused field alone on a classic layer, for comparing what two fields draw.
struct DrawnField {
    ClassicLayer layer{160, 30};
    FocusManager focus{layer.stage(), std::make_shared<HeadlessTextInput>(),
                       std::make_shared<HeadlessClipboard>()};
    std::shared_ptr<InputField> field;

    explicit DrawnField(const std::shared_ptr<TrueTypeFonts>& ttf)
        : field(std::make_shared<InputField>(ttf)) {
        field->setDefaultTextFormat(format(14));
        field->setBoxSize(150, 24);
        layer.stage()->addChild(field);
        focus.setFocus(field);
    }
    std::vector<uint8_t> frame() { return layer.renderFrame().bytes(); }
};

TEST(InputField, WhatIsMeasuredAndDrawnFollowsTheCompositionAndTheFormat) {
    // Each pair ends in the same state by another way: a moved composition
    // against one composed there, a format set after the text against one set
    // before. Their lines, carets and pictures agree.
    auto ttf = fonts();
    struct Case {
        const char* name;
        std::function<void(DrawnField&)> late, early;
    };
    const std::vector<Case> cases = {
        {"a click during a composition",
         [](DrawnField& d) {
             d.focus.textTyped("abcd");
             d.layer.renderFrame();
             d.focus.textEditing("xy", 2);
             d.layer.renderFrame();
             d.field->pressAt({TextField::kGutter, 10});
         },
         [](DrawnField& d) {
             d.focus.textTyped("abcd");
             d.field->keyDown(SDLK_HOME, 0, nullptr);
             d.focus.textEditing("xy", 2);
         }},
        {"a format set after the text",
         [](DrawnField& d) {
             d.focus.textTyped("abcd");
             d.field->textWidth();
             d.field->setDefaultTextFormat(format(20));
         },
         [](DrawnField& d) {
             d.field->setDefaultTextFormat(format(20));
             d.focus.textTyped("abcd");
         }},
    };
    for (const Case& c : cases) {
        DrawnField late(ttf), early(ttf);
        c.late(late);
        c.early(early);
        const auto& a = late.field->lines();
        const auto& b = early.field->lines();
        ASSERT_EQ(a.size(), b.size()) << c.name;
        ASSERT_EQ(a[0].pieces.size(), b[0].pieces.size()) << c.name;
        for (size_t i = 0; i < a[0].pieces.size(); ++i) {
            EXPECT_EQ(a[0].pieces[i].text, b[0].pieces[i].text) << c.name;
            EXPECT_FLOAT_EQ(a[0].pieces[i].x, b[0].pieces[i].x) << c.name;
        }
        EXPECT_FLOAT_EQ(late.field->caretBounds().x, early.field->caretBounds().x) << c.name;
        EXPECT_FLOAT_EQ(late.field->caretBounds().height, early.field->caretBounds().height)
            << c.name;
        EXPECT_TRUE(late.frame() == early.frame()) << c.name;
    }
}

TEST_F(InputFixture, TheCandidateWindowGoesToTheFocusedCaretInWindowSpace) {
    other->setScale(2);
    press(at(other, ""));
    EXPECT_TRUE(ime->active);
    EXPECT_NEAR(ime->rect.x, other->x() + 2 * TextField::kGutter, 1.f);
    EXPECT_GE(ime->rect.y, other->y());
    EXPECT_GT(ime->rect.height, 14.f);  // a line of 14-unit text, scaled twice
    focus.textTyped("abc");
    EXPECT_NEAR(
        ime->rect.x,
        other->x() + 2 * (TextField::kGutter + measureText(*ttf, "abc", other->defaultFormat())),
        1.5f);
}

TEST_F(InputFixture, ASelectableTextSelectsAndCopiesButAPlainLabelDoesNot) {
    auto label = std::make_shared<TextField>(ttf);
    label->setDefaultTextFormat(format(14));
    label->setBoxSize(200, 24);
    label->setPosition(10, 150);
    label->setText(
        "c\xC3\xB3"
        "digo ABC-123");
    stage->addChild(label);
    focus.setFocus(field);
    drag(at(label,
            "c\xC3\xB3"
            "digo "),
         at(label,
            "c\xC3\xB3"
            "digo ABC-123"));
    EXPECT_EQ(focus.focus(), nullptr);  // the input field let the focus go
    EXPECT_EQ(selected(label), "ABC-123");
    key(SDLK_LEFT, KMOD_SHIFT);
    key(SDLK_c, KMOD_CTRL);
    EXPECT_EQ(clip->contents, "ABC-12");
    key(SDLK_a, KMOD_CTRL);
    key(SDLK_c, KMOD_CTRL);
    EXPECT_EQ(clip->contents,
              "c\xC3\xB3"
              "digo ABC-123");
    // A double-click takes one word, with its accented letter.
    press(at(label, "c"));
    press(at(label, "c"));
    EXPECT_EQ(selected(label),
              "c\xC3\xB3"
              "digo");
    // A press elsewhere ends the selection.
    focus.advanceTime(1);
    press({250, 190});
    EXPECT_EQ(selected(label), "");
    // Not selectable: no drag, no keys.
    label->setSelectable(false);
    clip->contents.reset();
    drag(at(label, ""), at(label,
                           "c\xC3\xB3"
                           "digo"));
    key(SDLK_a, KMOD_CTRL);
    key(SDLK_c, KMOD_CTRL);
    EXPECT_EQ(selected(label), "");
    EXPECT_FALSE(clip->contents.has_value());
}

TEST_F(InputFixture, TheSelectionIsDrawnHighlightedBehindTheText) {
    ClassicLayer layer(300, 200);
    layer.stage()->addChild(field);
    FocusManager layerFocus{layer.stage(), ime, clip};
    layerFocus.setFocus(field);
    layerFocus.textTyped("mmmm mmmm");
    auto highlighted = [&](int x0, int x1) {
        const BitmapData& f = layer.renderFrame();
        int n = 0;
        for (int x = x0; x < x1; ++x) {
            const uint32_t argb = f.argbAt(x, 28);
            // Blue stronger than red: the highlight's colour, not black text.
            n += (argb >> 24) > 0 && (argb & 0xFF) > ((argb >> 16) & 0xFF) + 40;
        }
        return n;
    };
    EXPECT_EQ(highlighted(10, 160), 0);
    field->keyDown(SDLK_HOME, KMOD_SHIFT, nullptr);
    EXPECT_GT(highlighted(12, 40), 5);
    layerFocus.setFocus(nullptr);  // an unfocused field shows no selection
    EXPECT_EQ(highlighted(10, 160), 0);
}

TEST_F(InputFixture, AMultilineFieldScrollsToKeepTheCaretsLineInView) {
    auto multi = makeMultiline(150);
    multi->setBoxSize(150, 40);  // room for about two lines
    focus.setFocus(multi);
    auto inBox = [&] {
        const Rect c = multi->caretBounds();
        return c.y >= 0 && c.bottom() <= multi->boxHeight() + 0.01f;
    };
    for (const char* line : {"uno", "dos", "tres", "cuatro", "cinco"}) {
        focus.textTyped(line);
        key(SDLK_RETURN);
        EXPECT_TRUE(inBox()) << line;
    }
    EXPECT_LT(multi->caretBounds().y, multi->boxHeight());
    // Back up to the first line: it scrolls into view again, at the top.
    for (int i = 0; i < 5; ++i) key(SDLK_UP);
    EXPECT_TRUE(inBox());
    EXPECT_FLOAT_EQ(multi->caretBounds().y, TextField::kGutter);
    // A click lands on the line shown there, not on the unscrolled one.
    key(SDLK_DOWN, 0);
    for (int i = 0; i < 4; ++i) key(SDLK_DOWN);
    const Rect c = multi->caretBounds();
    press(multi->localToGlobal({c.x, c.y + c.height / 2}));
    EXPECT_EQ(multi->model().caret(), multi->inputText().size());
}

TEST_F(InputFixture, TheCaretOfACentredFieldStandsWithItsText) {
    field->setTextFormat(format(14, false, HAlign::Center));
    focus.setFocus(field);
    const float middle = field->boxWidth() / 2;
    EXPECT_NEAR(field->caretBounds().x, middle, 1.f);  // empty: in the middle
    focus.textTyped(
        "c\xC3\xB3"
        "d");
    const float w = measureText(*ttf,
                                "c\xC3\xB3"
                                "d",
                                field->defaultFormat());
    EXPECT_NEAR(field->caretBounds().x, middle + w / 2, 1.f);
    key(SDLK_HOME);
    EXPECT_NEAR(field->caretBounds().x, middle - w / 2, 1.f);
    // Wider than the box, its start can still be scrolled to.
    focus.textTyped("a long code that is much wider than the box is");
    key(SDLK_HOME);
    EXPECT_NEAR(field->caretBounds().x, TextField::kGutter, 1.f);
    key(SDLK_END);
    EXPECT_LE(field->caretBounds().x, field->boxWidth());
}

// Scrolled for a long line, a field scrolls back as the line gets shorter:
// what is left of it stays in view, and an emptied centred field has its
// caret in the middle again.
TEST_F(InputFixture, AShortenedLineComesBackIntoView) {
    for (HAlign align : {HAlign::Left, HAlign::Center}) {
        SCOPED_TRACE(align == HAlign::Left ? "left" : "centred");
        field->setTextFormat(format(14, false, align));
        field->setInputText("");
        focus.setFocus(field);
        focus.textTyped("a very long line of text that cannot fit in the box at all");
        const std::string rest = "a ver";
        while (field->inputText().size() > rest.size()) key(SDLK_BACKSPACE);
        const float w = measureText(*ttf, rest, field->defaultFormat());
        const float middle = field->boxWidth() / 2;
        EXPECT_NEAR(field->caretBounds().x,
                    align == HAlign::Left ? TextField::kGutter + w : middle + w / 2, 1.f);
        key(SDLK_a, KMOD_CTRL);
        key(SDLK_BACKSPACE);
        EXPECT_NEAR(field->caretBounds().x, align == HAlign::Left ? TextField::kGutter : middle,
                    1.f);
    }
}

}  // namespace
}  // namespace vh

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "platform/classic/ClassicLayer.h"
#include "platform/classic/InputField.h"
#include "platform/classic/Sprite.h"
#include "platform/classic/TextInputService.h"
#include "platform/classic/TrueTypeFonts.h"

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

}  // namespace
}  // namespace vh

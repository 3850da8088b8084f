/*
 * Drives an editable UTF-8 text field through typing, caret moves, deletion and selection, then
 * checks the stored text and the offsets. Caret, anchor and selection ends are byte offsets, while
 * steps, deletions and the length limit work on whole letters. Each test builds its own model, so
 * nothing carries over between tests. Within a test the mode comes first, because the multiline,
 * password and limit settings shape the text that goes in afterwards.
 */
#include "platform/text/TextInputModel.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

TEST(TextInputModel, TypesAtTheCaretAndMovesOverWholeLetters) {
    TextInputModel m;
    EXPECT_TRUE(m.insert("pe"));
    EXPECT_TRUE(m.insert("\xC3\xB1"));  // ñ
    EXPECT_TRUE(m.insert("a"));
    // The literal is split because a hex escape takes in each hex digit that follows, so "\xB1a"
    // would read as one escape.
    EXPECT_EQ(m.text(),
              "pe\xC3\xB1"
              "a");
    m.moveLeft();
    m.moveLeft();
    // The text is 5 bytes long, so the first step crosses a (5 to 4) and the second both bytes of
    // ñ (4 to 2).
    EXPECT_EQ(m.caret(), 2u);
    m.moveRight();
    EXPECT_EQ(m.caret(), 4u);  // past both bytes of ñ
    m.moveHome();
    m.insert("\xC2\xA1");  // ¡
    EXPECT_EQ(m.text(),
              "\xC2\xA1pe\xC3\xB1"
              "a");
    m.moveEnd();
    EXPECT_EQ(m.caret(), m.text().size());
    m.setCaret(4);  // inside ñ: snaps back to its start
    EXPECT_EQ(m.caret(), 4u);
    // With ¡ in front, ñ holds bytes 4 and 5, so 4 is already a boundary and 5 is the offset that
    // has to move back.
    m.setCaret(5);
    EXPECT_EQ(m.caret(), 4u);
}

TEST(TextInputModel, BackspaceAndDeleteRemoveOneWholeLetter) {
    TextInputModel m;
    m.setText("a\xE2\x88\x9E\xC3\xB1");  // a ∞ ñ
    // setText leaves the caret at the end, so backspace takes ñ first without a move.
    EXPECT_TRUE(m.backspace());
    EXPECT_EQ(m.text(), "a\xE2\x88\x9E");
    EXPECT_TRUE(m.backspace());
    EXPECT_EQ(m.text(), "a");
    m.setText("\xF0\x9F\x98\x80z");
    m.moveHome();
    EXPECT_TRUE(m.deleteForward());
    EXPECT_EQ(m.text(), "z");
    m.moveEnd();
    EXPECT_FALSE(m.deleteForward());
    m.moveHome();
    EXPECT_FALSE(m.backspace());
}

TEST(TextInputModel, MaximumLengthCountsLettersAndCutsPastes) {
    TextInputModel m;
    m.setMaxChars(4);
    m.insert("ab");
    // A cut insert still returns true because part of it went in; false means that nothing fitted.
    EXPECT_TRUE(m.insert("\xC3\xB1\xC3\xB1\xC3\xB1"));  // only two ñ fit
    EXPECT_EQ(m.text(), "ab\xC3\xB1\xC3\xB1");
    EXPECT_FALSE(m.insert("x"));
    EXPECT_EQ(m.text(), "ab\xC3\xB1\xC3\xB1");
    m.backspace();
    // Removing one ñ leaves three letters, so there is room for x but not for yz.
    EXPECT_TRUE(m.insert("xyz"));
    EXPECT_EQ(m.text(), "ab\xC3\xB1x");
    m.setText("123456");
    EXPECT_EQ(m.text(), "1234");
    // A selection being replaced makes room first.
    m.selectAll();
    EXPECT_TRUE(m.insert("wxyz!"));
    EXPECT_EQ(m.text(), "wxyz");
}

TEST(TextInputModel, TypedTextIsCleanedForTheField) {
    struct Case {
        bool multiline;
        const char* typed;
        const char* kept;
    } cases[] = {
        {false, "one\ntwo", "onetwo"},
        {true, "one\r\ntwo\rthree", "one\ntwo\nthree"},
        {false, "tab\there", "tab here"},
        {false,
         "bell\x07\x1B"
         "end\x7F",
         "bellend"},
        {false, "bad\xFF", "bad\xEF\xBF\xBD"},
        {false, "\xC2\x85", ""},  // a C1 control
    };
    for (const auto& c : cases) {
        TextInputModel m;
        // The flag has to be set before the insert, since it decides whether line breaks are
        // dropped or turned into \n.
        m.setMultiline(c.multiline);
        m.insert(c.typed);
        EXPECT_EQ(m.text(), c.kept) << c.typed;
    }
}

TEST(TextInputModel, PasswordShowsOneMaskPerLetter) {
    TextInputModel m;
    m.setPassword(true);
    m.insert("p\xC3\xA1ss");
    EXPECT_EQ(m.text(), "p\xC3\xA1ss");
    EXPECT_EQ(m.displayText(), "****");
    m.moveLeft();
    // The display caret counts masks: the text caret is at byte 4, but only three letters stand
    // before it.
    EXPECT_EQ(m.displayCaret(), 3u);
}

TEST(TextInputModel, SelectionIsReplacedOrRemovedAsAWhole) {
    TextInputModel m;
    m.setText("hello world");
    m.setCaret(6);
    m.moveEnd(true);
    EXPECT_TRUE(m.hasSelection());
    m.insert("you");
    EXPECT_EQ(m.text(), "hello you");
    m.selectAll();
    EXPECT_TRUE(m.backspace());
    EXPECT_EQ(m.text(), "");
    m.setText("abc");
    m.selectAll();
    // With a selection, moving left goes to its start; a plain step from the end would give 2.
    m.moveLeft();
    EXPECT_EQ(m.caret(), 0u);
    EXPECT_FALSE(m.hasSelection());
}

TEST(TextInputModel, HomeAndEndStayOnTheCaretsLineInAMultilineField) {
    TextInputModel m;
    m.setMultiline(true);
    m.setText("ab\ncd\nef");
    m.setCaret(4);  // between c and d
    m.moveHome();
    EXPECT_EQ(m.caret(), 3u);
    // Bytes 3 and 4 are c and d, and End stops at 5, in front of the line break.
    m.moveEnd();
    EXPECT_EQ(m.caret(), 5u);
}

TEST(TextInputModel, ADoubleClickSelectsTheWordAroundTheOffset) {
    struct Case {
        const char* text;
        size_t at;
        const char* selected;
    } cases[] = {
        {"hola pi\xC3\xB1"
         "ata",
         6,
         "pi\xC3\xB1"
         "ata"},  // a word with ñ in it
        {"hola pi\xC3\xB1"
         "ata",
         8,
         "pi\xC3\xB1"
         "ata"},  // inside the two bytes of ñ
        {"hola pi\xC3\xB1"
         "ata",
         11,
         "pi\xC3\xB1"
         "ata"},                  // at the end: the word before
        {"one   two", 4, "   "},  // a run of blanks
        {"\xC2\xA1"
         "hola!",
         0, "\xC2\xA1"},      // a sign is not part of the word
        {"ab\ncd", 2, "ab"},  // at a line's end: that line's word
        {"ab\n\ncd", 3, ""},  // an empty line has none
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        TextInputModel m;
        m.setMultiline(true);
        m.setText(c.text);
        m.selectWord(c.at);
        EXPECT_EQ(m.selectedText(), c.selected) << c.text << " @" << c.at;
        EXPECT_EQ(m.caret(), m.selectionEnd());
    }
}

TEST(TextInputModel, SelectionEndsSnapOntoLettersAndEitherOrderWorks) {
    TextInputModel m;
    m.setText("x\xE2\x88\x9Ey\xC3\xB1");  // x ∞ y ñ
    // ∞ holds bytes 1 to 3 and ñ bytes 5 and 6, so 6 goes back to 5 and 2 to 1. The first argument
    // becomes the anchor and the second the caret.
    m.setSelection(6, 2);                 // backwards, both ends inside letters
    EXPECT_EQ(m.selectionStart(), 1u);
    EXPECT_EQ(m.selectionEnd(), 5u);
    EXPECT_EQ(m.selectedText(), "\xE2\x88\x9Ey");
    EXPECT_EQ(m.anchor(), 5u);
    EXPECT_EQ(m.caret(), 1u);
    // An end past the text is cut to its size, here 7.
    m.setSelection(0, 99);
    EXPECT_EQ(m.selectedText(), m.text());
}

}  // namespace
}  // namespace vh

/*
 * Drives one text editor object directly, with no window or focus, and checks its text, caret and
 * selection after each edit or move. Positions are byte offsets into UTF-8 text, while deletes and
 * moves step over whole characters. Setting the text leaves the caret at its end, which several
 * tests rely on.
 */
#include "platform/ui/text/TextEditor.h"

#include <gtest/gtest.h>

namespace tavlo::ui {
namespace {

TEST(TextEditor, TypingReplacesTheSelectionAndUndoesAsOneEdit)
{
    TextEditor editor;
    editor.setText("hello world");
    editor.select(0, 5);
    // Two separate inserts, yet one undo takes back both and restores the selection. The second
    // undo fails because setText is no undoable edit.
    for (const char* c : {"H", "i"})
        editor.insert(c);
    EXPECT_EQ(editor.text(), "Hi world");
    EXPECT_EQ(editor.caret(), 2u);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.text(), "hello world");
    EXPECT_EQ(editor.selectedText(), "hello");
    EXPECT_FALSE(editor.undo());
}

TEST(TextEditor, DeletesByCharacterAndWordOnCharacterBoundaries)
{
    TextEditor editor;
    editor.setText("naïve café");
    editor.deleteBackward();
    EXPECT_EQ(editor.text(), "naïve caf");
    // The caret lands before "caf", so the word delete removes "naïve" and the space after it.
    editor.moveLeft(TextGranularity::Word, SelectionChange::Move);
    editor.deleteBackward(TextGranularity::Word);
    EXPECT_EQ(editor.text(), "caf");
    editor.moveRight(TextGranularity::Character, SelectionChange::Move);
    editor.deleteForward();
    EXPECT_EQ(editor.text(), "cf");
}

TEST(TextEditor, ShiftArrowsExtendTheSelectionAndPlainArrowsCollapseIt)
{
    TextEditor editor;
    editor.setText("one two three");
    editor.moveLeft(TextGranularity::Word, SelectionChange::Extend);
    EXPECT_EQ(editor.selectedText(), "three");
    editor.moveLeft(TextGranularity::Word, SelectionChange::Extend);
    EXPECT_EQ(editor.selectedText(), "two three");
    // A plain move collapses to the selection's start, 4, and goes no further.
    editor.moveLeft(TextGranularity::Character, SelectionChange::Move);
    EXPECT_FALSE(editor.hasSelection());
    EXPECT_EQ(editor.caret(), 4u);
    editor.moveRight(TextGranularity::Line, SelectionChange::Extend);
    EXPECT_EQ(editor.selectedText(), "two three");
}

TEST(TextEditor, MovesBetweenLinesKeepingTheColumn)
{
    TextEditor editor;
    editor.setText("abcdef\nxy\n123456");
    editor.select(4, 4);
    editor.moveDown(SelectionChange::Move);
    EXPECT_EQ(editor.caret(), 9u); // end of the short line
    // Line three starts at offset 10, so 12 is column 2: the clamped column counts, not the
    // original 4.
    editor.moveDown(SelectionChange::Move);
    EXPECT_EQ(editor.caret(), 12u);
    editor.moveUp(SelectionChange::Extend);
    EXPECT_EQ(editor.selectedText(), "\n12");
    editor.moveLeft(TextGranularity::Line, SelectionChange::Move);
    EXPECT_EQ(editor.caret(), 7u);
}

TEST(TextEditor, SingleLineAndFilteredInputDropWhatTheyRefuse)
{
    TextEditor editor;
    editor.singleLine = true;
    editor.characterFilter = [](char32_t c) { return c >= '0' && c <= '9'; };
    // The digits after the newline go too, although the filter would accept them.
    EXPECT_TRUE(editor.insert("12a3\n45"));
    EXPECT_EQ(editor.text(), "123");
    EXPECT_FALSE(editor.insert("x"));
}

TEST(TextEditor, CompositionShowsAtTheCaretWithoutChangingTheText)
{
    TextEditor editor;
    editor.setText("ab");
    editor.select(1, 1);
    editor.setMarkedText("にほ", 1);
    EXPECT_EQ(editor.text(), "ab");
    EXPECT_EQ(editor.displayText(), "aにほb");
    // The cursor goes in as one character and comes back as three bytes, counted from the start of
    // the composition.
    EXPECT_EQ(editor.markedCursor(), 3u);
    editor.setMarkedText("", 0);
    EXPECT_EQ(editor.displayText(), "ab");
}

TEST(TextEditor, SelectsTheWordAroundAnIndex)
{
    TextEditor editor;
    editor.setText("play list, now");
    editor.selectWord(6);
    EXPECT_EQ(editor.selectedText(), "list");
}

} // namespace
} // namespace tavlo::ui

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo::ui {

enum class TextGranularity { Character, Word, Line, Document };
enum class SelectionChange { Move, Extend };

// The text, caret, selection, composition and undo of one text input, in UTF-8 byte offsets
// that always fall on character boundaries. No drawing: text fields and text views keep one.
class TextEditor {
public:
    const std::string& text() const { return text_; }
    // Replaces everything; the caret goes to the end and the undo history is cleared.
    void setText(std::string text);

    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    bool hasSelection() const { return caret_ != anchor_; }
    // [begin, end) of the selection; empty at the caret when nothing is selected.
    std::pair<std::size_t, std::size_t> selectedRange() const;
    std::string selectedText() const;
    void select(std::size_t anchor, std::size_t caret);
    void selectAll() { select(0, text_.size()); }
    // The word around `index`, as a double click picks it.
    void selectWord(std::size_t index);

    // Typing: replaces the selection (or inserts at the caret). Characters the filter refuses
    // are dropped. Answers whether the text changed.
    bool insert(std::string_view typed);
    bool deleteBackward(TextGranularity granularity = TextGranularity::Character);
    bool deleteForward(TextGranularity granularity = TextGranularity::Character);
    // Line granularity moves to the start or end of the caret's line; Document to either end.
    void moveLeft(TextGranularity granularity, SelectionChange change);
    void moveRight(TextGranularity granularity, SelectionChange change);
    // To the same column of the line above or below (lines end at newlines).
    void moveUp(SelectionChange change);
    void moveDown(SelectionChange change);

    // Undoes the last edit; answers false when there is nothing to undo.
    bool undo();
    bool canUndo() const { return !history_.empty(); }

    // The input method's composition, shown at the caret and not yet part of the text.
    const std::string& markedText() const { return marked_; }
    // The composition's cursor in bytes into markedText().
    std::size_t markedCursor() const { return markedCursor_; }
    // `cursor` counts characters, as input methods report it.
    void setMarkedText(std::string text, int cursor);
    // The text as shown: the composition inserted at the caret.
    std::string displayText() const;

    // Decides which characters typing and pasting may insert (a number pad takes digits).
    std::function<bool(char32_t)> characterFilter;
    // Text that contains a newline is cut at it: single-line fields set this.
    bool singleLine = false;

private:
    struct Snapshot {
        std::string text;
        std::size_t caret, anchor;
    };
    enum class EditKind { Typing, Other };
    void remember(EditKind kind);
    std::size_t previous(std::size_t index, TextGranularity granularity) const;
    std::size_t next(std::size_t index, TextGranularity granularity) const;
    bool eraseTo(std::size_t to);
    std::size_t lineStart(std::size_t index) const;
    std::size_t lineEnd(std::size_t index) const;
    void moveVertically(int lines, SelectionChange change);
    void place(std::size_t index, SelectionChange change);

    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    std::string marked_;
    std::size_t markedCursor_ = 0;
    std::vector<Snapshot> history_;
    bool typingRun_ = false;
};

} // namespace tavlo::ui

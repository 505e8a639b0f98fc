/*
 * Edits UTF-8 text held in one string, with caret and anchor as byte offsets meant to rest on
 * character starts. insert and eraseTo save a snapshot through remember before they touch the
 * string, then collapse the selection. Movement finds its target with previous, next or the line
 * helpers and hands it to place, which decides whether the anchor follows. Marked text is kept
 * apart and merged in for display.
 */
#include "platform/ui/text/TextEditor.h"

#include <algorithm>

namespace tavlo::ui {

namespace {

constexpr std::size_t kUndoDepth = 100;

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// Decodes the character starting at `i`; malformed bytes come back one at a time.
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t& length)
{
    const auto b = static_cast<unsigned char>(s[i]);
    // The leading bits give the number of bytes to follow; -1 covers stray continuation bytes and
    // others that cannot start a character.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + std::size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        length = 1;
        return b;
    }
    // The mask strips the length bits. In hex, the bytes c3 a9 leave 3 from the first; shifted by
    // six bits and joined with 29 that gives e9.
    char32_t c = extra == 0 ? b : b & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (!IsContinuation(s[i + std::size_t(k)])) {
            length = 1;
            return b;
        }
        c = (c << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3f);
    }
    length = std::size_t(extra) + 1;
    return c;
}

bool IsWordCharacter(char32_t c)
{
    // Everything beyond ASCII counts as part of a word, so accented letters do not split one.
    return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || c == '_';
}

} // namespace

void TextEditor::setText(std::string text)
{
    text_ = std::move(text);
    caret_ = anchor_ = text_.size();
    marked_.clear();
    markedCursor_ = 0;
    history_.clear();
    typingRun_ = false;
}

std::pair<std::size_t, std::size_t> TextEditor::selectedRange() const
{
    return {std::min(caret_, anchor_), std::max(caret_, anchor_)};
}

std::string TextEditor::selectedText() const
{
    const auto [begin, end] = selectedRange();
    return text_.substr(begin, end - begin);
}

void TextEditor::select(std::size_t anchor, std::size_t caret)
{
    auto snap = [this](std::size_t i) {
        // Clamps to the text, then walks back to a character start. The end of the text is a valid
        // position and is left alone.
        i = std::min(i, text_.size());
        while (i > 0 && i < text_.size() && IsContinuation(text_[i]))
            --i;
        return i;
    };
    anchor_ = snap(anchor);
    caret_ = snap(caret);
    typingRun_ = false;
}

void TextEditor::selectWord(std::size_t index)
{
    // Going through select clamps and snaps the index. In "foo bar", index 3 selects foo because
    // the character before it belongs to that word, and index 4 selects bar. With no word on
    // either side the selection stays empty.
    select(index, index);
    std::size_t begin = caret_, end = caret_;
    std::size_t length = 0;
    while (begin > 0) {
        std::size_t before = begin - 1;
        while (before > 0 && IsContinuation(text_[before]))
            --before;
        if (!IsWordCharacter(DecodeAt(text_, before, length)))
            break;
        begin = before;
    }
    while (end < text_.size() && IsWordCharacter(DecodeAt(text_, end, length)))
        end += length;
    select(begin, end);
}

// Must run before the text changes, as it copies the current state. Typing a, b and c in a row
// saves one snapshot, taken before a; caret moves, selections and deletions end the run.
void TextEditor::remember(EditKind kind)
{
    // A run of typed characters undoes as one edit, as it does on a phone.
    if (kind == EditKind::Typing && typingRun_)
        return;
    history_.push_back({text_, caret_, anchor_});
    if (history_.size() > kUndoDepth)
        history_.erase(history_.begin());
    typingRun_ = kind == EditKind::Typing;
}

bool TextEditor::insert(std::string_view typed)
{
    std::string accepted;
    for (std::size_t i = 0, length = 0; i < typed.size(); i += length) {
        const char32_t c = DecodeAt(typed, i, length);
        // A line break ends the input of a single-line field, so "ab\ncd" yields ab, whereas a
        // character refused by the filter is skipped and the rest still read.
        if (singleLine && (c == '\n' || c == '\r'))
            break;
        if (characterFilter && !characterFilter(c))
            continue;
        accepted.append(typed.substr(i, length));
    }
    if (accepted.empty() && !hasSelection())
        return false;
    // Four bytes is the longest UTF-8 character, so a single typed one counts as typing. Longer
    // input, or input that lost characters above, gets its own undo step.
    remember(accepted.size() == typed.size() && typed.size() <= 4 ? EditKind::Typing
                                                                  : EditKind::Other);
    const auto [begin, end] = selectedRange();
    text_.replace(begin, end - begin, accepted);
    caret_ = anchor_ = begin + accepted.size();
    return true;
}

bool TextEditor::eraseTo(std::size_t to)
{
    // An existing selection takes precedence over the target, so deleting by word or line then
    // removes just the selected text.
    auto [begin, end] = selectedRange();
    if (begin == end) {
        begin = std::min(caret_, to);
        end = std::max(caret_, to);
    }
    if (begin == end)
        return false;
    remember(EditKind::Other);
    text_.erase(begin, end - begin);
    caret_ = anchor_ = begin;
    return true;
}

bool TextEditor::deleteBackward(TextGranularity granularity)
{
    return eraseTo(previous(caret_, granularity));
}

bool TextEditor::deleteForward(TextGranularity granularity)
{
    return eraseTo(next(caret_, granularity));
}

std::size_t TextEditor::lineStart(std::size_t index) const
{
    // At 0, index - 1 would wrap around and make rfind search the whole text. Starting one before
    // index keeps a caret that sits on a newline on the line which that newline ends.
    const auto at = index == 0 ? std::string::npos : text_.rfind('\n', index - 1);
    return at == std::string::npos ? 0 : at + 1;
}

std::size_t TextEditor::lineEnd(std::size_t index) const
{
    const auto at = text_.find('\n', index);
    return at == std::string::npos ? text_.size() : at;
}

std::size_t TextEditor::previous(std::size_t index, TextGranularity granularity) const
{
    auto back = [this](std::size_t i) {
        if (i == 0)
            return i;
        --i;
        while (i > 0 && IsContinuation(text_[i]))
            --i;
        return i;
    };
    switch (granularity) {
    case TextGranularity::Character:
        return back(index);
    // From 5 in "foo, bar" this passes the space and comma to reach 3, then foo to reach 0.
    case TextGranularity::Word: {
        std::size_t length = 0;
        // Skip the spaces and punctuation before the word, then the word itself.
        while (index > 0 && !IsWordCharacter(DecodeAt(text_, back(index), length)))
            index = back(index);
        while (index > 0 && IsWordCharacter(DecodeAt(text_, back(index), length)))
            index = back(index);
        return index;
    }
    case TextGranularity::Line:
        return lineStart(index);
    case TextGranularity::Document:
        return 0;
    }
    return index;
}

std::size_t TextEditor::next(std::size_t index, TextGranularity granularity) const
{
    std::size_t length = 0;
    switch (granularity) {
    case TextGranularity::Character:
        if (index < text_.size())
            DecodeAt(text_, index, length);
        // At the end of the text length is still 0, so the index stays put.
        return index + length;
    case TextGranularity::Word:
        // Stops behind a word, not at the start of the following one: from 3 in "foo, bar" it goes
        // to 8.
        while (index < text_.size() && !IsWordCharacter(DecodeAt(text_, index, length)))
            index += length;
        while (index < text_.size() && IsWordCharacter(DecodeAt(text_, index, length)))
            index += length;
        return index;
    case TextGranularity::Line:
        return lineEnd(index);
    case TextGranularity::Document:
        return text_.size();
    }
    return index;
}

void TextEditor::place(std::size_t index, SelectionChange change)
{
    caret_ = index;
    if (change == SelectionChange::Move)
        anchor_ = index;
    typingRun_ = false;
}

void TextEditor::moveLeft(TextGranularity granularity, SelectionChange change)
{
    // With a selection, a plain Left collapses it at its start.
    if (change == SelectionChange::Move && hasSelection() &&
        granularity == TextGranularity::Character)
        return place(selectedRange().first, change);
    place(previous(caret_, granularity), change);
}

void TextEditor::moveRight(TextGranularity granularity, SelectionChange change)
{
    if (change == SelectionChange::Move && hasSelection() &&
        granularity == TextGranularity::Character)
        return place(selectedRange().second, change);
    place(next(caret_, granularity), change);
}

void TextEditor::moveVertically(int lines, SelectionChange change)
{
    const std::size_t start = lineStart(caret_);
    // The column counts characters, not bytes, and is measured from the caret on each call. Going
    // down from offset 3 in "abcd\nx" stops at 6, the end of the shorter line.
    std::size_t column = 0;
    for (std::size_t i = start; i < caret_; i = next(i, TextGranularity::Character))
        ++column;
    std::size_t target;
    if (lines < 0) {
        if (start == 0)
            return place(0, change);
        target = lineStart(start - 1);
    } else {
        const std::size_t end = lineEnd(caret_);
        if (end == text_.size())
            return place(end, change);
        target = end + 1;
    }
    const std::size_t targetEnd = lineEnd(target);
    for (; column > 0 && target < targetEnd; --column)
        target = next(target, TextGranularity::Character);
    place(target, change);
}

void TextEditor::moveUp(SelectionChange change)
{
    moveVertically(-1, change);
}

void TextEditor::moveDown(SelectionChange change)
{
    moveVertically(1, change);
}

bool TextEditor::undo()
{
    if (history_.empty())
        return false;
    const Snapshot last = std::move(history_.back());
    history_.pop_back();
    text_ = last.text;
    caret_ = last.caret;
    anchor_ = last.anchor;
    // Ending the run makes the next typed character save a fresh snapshot.
    typingRun_ = false;
    return true;
}

void TextEditor::setMarkedText(std::string text, int cursor)
{
    marked_ = std::move(text);
    std::size_t at = 0;
    std::size_t length = 0;
    // cursor counts characters and is turned into a byte offset; a negative value gives 0 and one
    // past the end gives the end. Neither text_ nor the history changes here.
    for (int k = 0; k < cursor && at < marked_.size(); ++k) {
        DecodeAt(marked_, at, length);
        at += length;
    }
    markedCursor_ = std::min(at, marked_.size());
}

std::string TextEditor::displayText() const
{
    if (marked_.empty())
        return text_;
    // The marked text is shown in place of the selection, just where insert would put its text.
    const auto [begin, end] = selectedRange();
    return text_.substr(0, begin) + marked_ + text_.substr(end);
}

} // namespace tavlo::ui

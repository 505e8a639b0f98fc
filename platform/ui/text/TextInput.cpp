/*
 * Turns keys, committed text, compositions and touches into calls on one TextEditor, then draws
 * its state through TextLayout. User edits that change the text end in userEdited(), which
 * refreshes the view and tells listeners; setText() bypasses it. The composition stays apart from
 * the text until insertText() commits it. Secure entry shows bullets whose byte offsets differ
 * from the real text, so offsets pass through toDisplay() on the way to the layout and
 * fromDisplay() on the way back. Subclasses supply the text rectangle, wrap width and scroll
 * shifts that tie layout coordinates to the view's bounds.
 */
#include "platform/ui/text/TextInput.h"

#include "platform/base/Logger.h"
#include "platform/ui/Window.h"
#include "platform/ui/text/Pasteboard.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>

namespace tavlo::ui {

namespace {

// Three bytes in UTF-8. toDisplay() and fromDisplay() multiply and divide by this size, so the
// secure text must consist of nothing but this string repeated.
const std::string kBullet = "\u2022";

std::shared_ptr<base::ILogger> InputLogger()
{
    return base::FallbackLogger("ui.text");
}

// Counts the bytes that start a character, skipping UTF-8 continuation bytes (10xxxxxx). For "aé",
// index 3 gives 2. An index past the end counts the whole text.
std::size_t CharactersBefore(const std::string& text, std::size_t index)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < index && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80)
            ++count;
    return count;
}

// The inverse of CharactersBefore: steps over one lead byte and its continuation bytes per
// character. In "aéb", character 2 starts at byte 3. A count past the end gives text.size().
std::size_t ByteOfCharacter(const std::string& text, std::size_t character)
{
    std::size_t i = 0;
    for (; i < text.size() && character > 0; --character)
        do
            ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80);
    return i;
}

} // namespace

InputHint InputHintFor(KeyboardType type)
{
    switch (type) {
    case KeyboardType::Url:
    case KeyboardType::WebSearch:
        return InputHint::Address;
    case KeyboardType::EmailAddress:
        return InputHint::Email;
    case KeyboardType::NumberPad:
        return InputHint::Number;
    case KeyboardType::DecimalPad:
    case KeyboardType::NumbersAndPunctuation:
        return InputHint::Decimal;
    case KeyboardType::PhonePad:
        return InputHint::Phone;
    default:
        return InputHint::Text;
    }
}

TextInput::TextInput()
{
    setBackgroundColor(Color::clear());
}

// Does not call userEdited(), so a binding that writes the text back here does not trigger
// textChanged again.
void TextInput::setText(std::string text)
{
    editor_.setText(std::move(text));
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void TextInput::setPlaceholder(std::string placeholder)
{
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextInput::setPlaceholderColor(Color color)
{
    placeholderColor_ = color;
    setNeedsDisplay();
}

void TextInput::setFont(Font font)
{
    font_ = std::move(font);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void TextInput::setTextColor(Color color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void TextInput::setTextAlignment(TextAlignment alignment)
{
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextInput::setSecureTextEntry(SecureEntry secure)
{
    secure_ = secure;
    setNeedsDisplay();
}

// Replaces the filter outright, including one an owner has set, and the default branch removes it.
// Text already in the editor is not checked again. The filters judge one character at a time, not
// the form of the whole number, and NumbersAndPunctuation has a decimal hint but no filter.
void TextInput::setKeyboardType(KeyboardType type)
{
    keyboardType_ = type;
    switch (type) {
    case KeyboardType::NumberPad:
        editor_.characterFilter = [](char32_t c) { return c >= '0' && c <= '9'; };
        break;
    case KeyboardType::DecimalPad:
        editor_.characterFilter = [](char32_t c) {
            return (c >= '0' && c <= '9') || c == '.' || c == ',';
        };
        break;
    case KeyboardType::PhonePad:
        editor_.characterFilter = [](char32_t c) {
            return (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#' || c == ' ';
        };
        break;
    default:
        editor_.characterFilter = nullptr;
        break;
    }
}

// Answers false while the input is not inside a Window, since the window holds the focus.
bool TextInput::becomeFirstResponder()
{
    auto* window = dynamic_cast<Window*>(root());
    return window && window->makeFirstResponder(this);
}

bool TextInput::resignFirstResponder()
{
    auto* window = dynamic_cast<Window*>(root());
    // Not holding the focus counts as success, and returning here keeps the call from taking the
    // focus away from another responder.
    if (!window || window->firstResponder() != this)
        return true;
    return window->makeFirstResponder(nullptr);
}

bool TextInput::isFirstResponder() const
{
    auto* window = dynamic_cast<const Window*>(const_cast<TextInput*>(this)->root());
    return window && window->firstResponder() == this;
}

void TextInput::didBecomeFirstResponder()
{
    // Set before the event is sent, so handlers that ask isEditing() already get true.
    editing_ = true;
    InputLogger()->Trace("editing began in {}", description());
    sendActions(ControlEvent::EditingDidBegin);
    setNeedsDisplay();
}

void TextInput::didResignFirstResponder()
{
    editing_ = false;
    if (!editor_.markedText().empty()) {
        // An unfinished composition is dropped, as input methods do when focus leaves.
        editor_.setMarkedText({}, 0);
    }
    InputLogger()->Trace("editing ended in {}", description());
    sendActions(ControlEvent::EditingDidEnd);
    setNeedsDisplay();
}

std::string TextInput::description() const
{
    // The trace lines on focus changes use this string, so secure input gives its length in
    // characters instead of its content.
    if (isSecureTextEntry())
        return fmt::format("secure text input ({} characters)",
                           CharactersBefore(text(), text().size()));
    return fmt::format("text input \"{}\"", text());
}

// The common end of user edits. It runs after the editor has changed, so handlers of both
// notifications read the new text; EditingChanged goes out before textChanged.
void TextInput::userEdited()
{
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
    sendActions(ControlEvent::EditingChanged);
    textChanged.Raise(text());
}

void TextInput::insertText(const std::string& typed)
{
    // The committed text takes the place of the composition, so the composition is removed first;
    // otherwise both would show. If the filter then refuses all the characters, the view still has
    // to be redrawn without the composition.
    editor_.setMarkedText({}, 0);
    if (editor_.insert(typed))
        userEdited();
    else
        setNeedsDisplay();
}

void TextInput::setMarkedText(const std::string& composing, int cursor)
{
    // Raises no change event, because the composition is not yet part of text().
    editor_.setMarkedText(composing, cursor);
    setNeedsDisplay();
}

void TextInput::copy()
{
    if (isSecureTextEntry() || !editor_.hasSelection())
        return;
    Pasteboard::general().setString(editor_.selectedText());
}

void TextInput::cut()
{
    if (isSecureTextEntry() || !editor_.hasSelection())
        return;
    // The copy has to come first, since deleting removes the selection it reads. Secure text and
    // an empty selection leave the pasteboard as it was.
    Pasteboard::general().setString(editor_.selectedText());
    if (editor_.deleteBackward())
        userEdited();
}

void TextInput::paste()
{
    // Nothing is raised when the pasteboard has no string or the insertion changes nothing, for
    // example when letters are pasted into a number pad input.
    if (auto text = Pasteboard::general().string(); text && editor_.insert(*text))
        userEdited();
}

void TextInput::undo()
{
    if (editor_.undo())
        userEdited();
}

bool TextInput::keyDown(const KeyEvent& event)
{
    if (!event.pressed)
        return false;
    // While the input method composes, it owns the keys.
    if (!editor_.markedText().empty())
        return true;
    const auto change = event.shift ? SelectionChange::Extend : SelectionChange::Move;
    const auto granularity = event.control ? TextGranularity::Word : TextGranularity::Character;
    const std::string& key = event.key;
    bool handled = true;
    if (key == "Left")
        editor_.moveLeft(granularity, change);
    else if (key == "Right")
        editor_.moveRight(granularity, change);
    else if (key == "Up")
        editor_.moveUp(change);
    else if (key == "Down")
        editor_.moveDown(change);
    else if (key == "Home")
        editor_.moveLeft(event.control ? TextGranularity::Document : TextGranularity::Line, change);
    else if (key == "End")
        editor_.moveRight(event.control ? TextGranularity::Document : TextGranularity::Line,
                          change);
    else if (key == "Backspace") {
        // The key counts as handled even if nothing was deleted, but listeners hear only of a real
        // change. With Control held, the granularity is a word.
        if (editor_.deleteBackward(granularity))
            userEdited();
    } else if (key == "Delete") {
        if (editor_.deleteForward(granularity))
            userEdited();
    } else if (key == "Return" || key == "Keypad Enter")
        returnPressed();
    else if (event.control && key == "A")
        editor_.selectAll();
    else if (event.control && key == "C")
        copy();
    else if (event.control && key == "X")
        cut();
    else if (event.control && key == "V")
        paste();
    else if (event.control && key == "Z")
        undo();
    else
        handled = false;
    if (handled)
        setNeedsDisplay();
    return handled;
}

std::size_t TextInput::toDisplay(std::size_t index) const
{
    if (!isSecureTextEntry())
        return index;
    // Counts characters in the composed text, because the index may lie inside the composition.
    // For "aé", index 3 is 2 characters and so byte 6 of the bullets.
    return CharactersBefore(editor_.displayText(), index) * kBullet.size();
}

std::size_t TextInput::fromDisplay(std::size_t index) const
{
    if (!isSecureTextEntry())
        return index;
    // Integer division rounds an offset inside a bullet down to its start: with "aé", display byte
    // 5 is character 1, which begins at byte 1.
    return ByteOfCharacter(editor_.text(), index / kBullet.size());
}

std::string TextInput::displayedText() const
{
    const std::string composed = editor_.displayText();
    if (!isSecureTextEntry())
        return composed;
    std::string bullets;
    // One bullet per character, not per byte, with the composition included, so text still being
    // composed is hidden too.
    for (std::size_t i = CharactersBefore(composed, composed.size()); i > 0; --i)
        bullets += kBullet;
    return bullets;
}

TextParameters TextInput::displayParameters() const
{
    TextParameters params;
    params.text.text = displayedText();
    params.font = font_;
    params.color = textColor_;
    // One line is placed by the field itself (see scrollOffset), wrapped text by Pango.
    params.alignment = wrapWidth() > 0 ? alignment_ : TextAlignment::Natural;
    params.numberOfLines = wrapWidth() > 0 ? 0 : 1;
    params.lineBreakMode =
        wrapWidth() > 0 ? LineBreakMode::ByWordWrapping : LineBreakMode::ByClipping;
    if (!editor_.markedText().empty()) {
        // The composition is underlined where it sits in the text.
        const std::size_t begin = toDisplay(editor_.selectedRange().first);
        const std::size_t end =
            toDisplay(editor_.selectedRange().first + editor_.markedText().size());
        TextSpan span;
        span.start = begin;
        span.length = end - begin;
        span.underline = true;
        params.text.spans.push_back(span);
    }
    return params;
}

Rect TextInput::caretInText() const
{
    const TextParameters params = displayParameters();
    std::size_t at = editor_.caret();
    // While composing, the caret follows the input method's cursor, which counts from where the
    // composition begins.
    if (!editor_.markedText().empty())
        at = editor_.selectedRange().first + editor_.markedCursor();
    Rect caret = TextLayout::caretRect(params, wrapWidth(), toDisplay(at));
    // A layout that reports no height would make the caret invisible, so it falls back to the font
    // size: 17 points give 20.4.
    if (caret.height() <= 0)
        caret.size.height = font_.pointSize() * 1.2;
    return caret;
}

Rect TextInput::caretRect() const
{
    const Rect caret = caretInText();
    const Rect area = textRect();
    // Moves from text to bounds coordinates. With the area at x 8, a caret at 200 and a scroll of
    // 40, the caret is drawn at 168. It must stay the inverse of the shift in indexAt().
    return {area.minX() + caret.minX() - scrollOffset(),
            area.minY() + caret.minY() - verticalScrollOffset(), 2, caret.height()};
}

std::size_t TextInput::indexAt(Point p) const
{
    const Rect area = textRect();
    // Adds the scroll back that caretRect() subtracts: a point at x 48 in an area starting at 8,
    // scrolled by 40, is 80 in the text.
    const Point local{p.x - area.minX() + scrollOffset(),
                      p.y - area.minY() + verticalScrollOffset()};
    TextParameters params = displayParameters();
    params.text.spans.clear();
    return fromDisplay(TextLayout::indexAtPoint(params, wrapWidth(), local));
}

void TextInput::touchesBegan(const std::vector<Touch*>& touches)
{
    Control::touchesBegan(touches);
    if (!isEnabled() || touches.empty())
        return;
    becomeFirstResponder();
    const Point p = touches.front()->locationInView(this);
    const std::size_t at = indexAt(p);
    // A single tap puts anchor and caret at the same place, which clears any selection and gives
    // touchesMoved() its fixed end for a drag.
    if (touches.front()->tapCount == 2)
        editor_.selectWord(at);
    else if (touches.front()->tapCount >= 3)
        editor_.selectAll();
    else
        editor_.select(at, at);
    setNeedsDisplay();
}

void TextInput::touchesMoved(const std::vector<Touch*>& touches)
{
    Control::touchesMoved(touches);
    // A drag after a double or triple tap is ignored, so the word or the whole text stays
    // selected.
    if (!isEnabled() || touches.empty() || touches.front()->tapCount > 1)
        return;
    editor_.select(editor_.anchor(), indexAt(touches.front()->locationInView(this)));
    setNeedsDisplay();
}

void TextInput::touchesEnded(const std::vector<Touch*>& touches)
{
    Control::touchesEnded(touches);
}

void TextInput::drawRect(cairo_t* cr, Rect)
{
    const Rect area = textRect();
    cairo_save(cr);
    cairo_rectangle(cr, area.minX(), area.minY(), area.width(), area.height());
    cairo_clip(cr);
    // A composition counts as content, so the placeholder disappears as soon as composing starts.
    const bool empty = editor_.text().empty() && editor_.markedText().empty();
    if (empty && !placeholder_.empty()) {
        TextParameters params;
        params.text.text = placeholder_;
        params.font = font_;
        params.color = placeholderColor_;
        params.alignment = alignment_;
        params.numberOfLines = wrapWidth() > 0 ? 0 : 1;
        TextLayout::draw(cr, params, area);
    }
    const TextParameters params = displayParameters();
    const Color tint = tintColor();
    const double shiftY = verticalScrollOffset();
    // Painted before the text so that the glyphs stay on top of the tint. The rectangles come in
    // text coordinates and need the same shifts as the text itself.
    if (editing_ && editor_.hasSelection()) {
        const auto [begin, end] = editor_.selectedRange();
        cairo_set_source_rgba(cr, tint.red, tint.green, tint.blue, 0.25);
        for (const Rect& r :
             TextLayout::selectionRects(params, wrapWidth(), toDisplay(begin), toDisplay(end)))
            cairo_rectangle(cr, area.minX() + r.minX() - scrollOffset(),
                            area.minY() + r.minY() - shiftY, r.width(), r.height());
        cairo_fill(cr);
    }
    // An unwrapped line gets far more width than the area, so text beyond the edge is still laid
    // out and can scroll into view; the clip above cuts the rest.
    const double drawWidth = wrapWidth() > 0 ? area.width() : 100000;
    TextLayout::draw(
        cr, params,
        {area.minX() - scrollOffset(), area.minY() - shiftY, drawWidth, area.height() + shiftY});
    // The caret and the selection tint exclude each other, and neither shows without focus.
    // caretRect() has already applied the scroll, so no shift is added here.
    if (editing_ && !editor_.hasSelection()) {
        const Rect caret = caretRect();
        cairo_set_source_rgba(cr, tint.red, tint.green, tint.blue, tint.alpha);
        cairo_rectangle(cr, caret.minX(), caret.minY(), caret.width(), caret.height());
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace tavlo::ui

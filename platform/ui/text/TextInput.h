#pragma once

#include "platform/base/Event.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/text/TextEditor.h"

#include <optional>
#include <string>

namespace tavlo::ui {

// The keyboard a text input asks for. A desktop has one keyboard, so the kind becomes an input
// hint for the input method and decides which characters the input takes.
enum class KeyboardType {
    Default,
    AsciiCapable,
    NumbersAndPunctuation,
    Url,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad,
    WebSearch
};

enum class InputHint { Text, Address, Email, Number, Decimal, Phone };

enum class ReturnKeyType { Default, Go, Next, Done, Search, Send, Join, Continue };

enum class SecureEntry { Off, On };

// A phone draws its keyboard light or dark; a desktop keeps the value for the screens that set it.
enum class KeyboardAppearance { Default, Dark, Light };

InputHint InputHintFor(KeyboardType type);

// What text fields and text views share: a TextEditor driven by keys, typed text and the input
// method, with caret, selection, clipboard and undo, drawn with Pango. Subclasses decide where
// the text goes (one scrolling line or wrapped lines) and what Return does.
class TextInput : public Control, public Responder {
public:
    TextInput();

    const std::string& text() const { return editor_.text(); }
    // Set by code: raises no editing events and clears the undo history.
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    // The default suits a light field; a dark screen gives its own readable colour.
    const Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(Color color);
    const Font& font() const { return font_; }
    void setFont(Font font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // Secure text shows as bullets, cannot be copied or cut, and never appears in a log line.
    bool isSecureTextEntry() const { return secure_ == SecureEntry::On; }
    void setSecureTextEntry(SecureEntry secure);
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type);
    InputHint inputHint() const { return InputHintFor(keyboardType_); }
    KeyboardAppearance keyboardAppearance() const { return keyboardAppearance_; }
    void setKeyboardAppearance(KeyboardAppearance appearance) { keyboardAppearance_ = appearance; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }

    TextEditor& editor() { return editor_; }
    const TextEditor& editor() const { return editor_; }
    bool isEditing() const { return editing_; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // Editing commands, as the keys and the context menu call them.
    void copy();
    void cut();
    void paste();
    void undo();

    // Raised with the new text after each edit the user makes (two-way bindings follow it).
    base::Event<std::string> textChanged;

    // What the view shows for the text: bullets for secure entry.
    std::string displayedText() const;
    // For log lines: says what the input is, and never its secure text.
    std::string description() const;
    // The caret in bounds coordinates.
    Rect caretRect() const;

    // Responder
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool acceptsTextInput() const override { return true; }
    bool keyDown(const KeyEvent& event) override;
    void insertText(const std::string& text) override;
    void setMarkedText(const std::string& text, int cursor) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

    void touchesBegan(const std::vector<Touch*>& touches) override;
    void touchesMoved(const std::vector<Touch*>& touches) override;
    void touchesEnded(const std::vector<Touch*>& touches) override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }
    void tintColorDidChange() override { setNeedsDisplay(); }

protected:
    // Where the text is drawn, in bounds coordinates.
    virtual Rect textRect() const = 0;
    // The width text wraps at; zero keeps one line.
    virtual double wrapWidth() const = 0;
    // Return pressed: fields end editing, text views insert a newline.
    virtual void returnPressed() = 0;
    // The horizontal shift that keeps the caret of a long line in view.
    virtual double scrollOffset() const { return 0; }
    // The vertical shift of wrapped text taller than the view.
    virtual double verticalScrollOffset() const { return 0; }
    // The caret in the text's own coordinates (before any shift).
    Rect caretInText() const;
    TextParameters displayParameters() const;
    // The shown text's byte offset for an offset into the editor's (composed) text, and back.
    std::size_t toDisplay(std::size_t index) const;
    std::size_t fromDisplay(std::size_t index) const;
    void userEdited();
    std::size_t indexAt(Point boundsPoint) const;

private:
    TextEditor editor_;
    std::string placeholder_;
    Color placeholderColor_ = Color::rgba8(60, 60, 67, 77);
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::label();
    TextAlignment alignment_ = TextAlignment::Natural;
    SecureEntry secure_ = SecureEntry::Off;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    KeyboardAppearance keyboardAppearance_ = KeyboardAppearance::Default;
    bool editing_ = false;
};

} // namespace tavlo::ui

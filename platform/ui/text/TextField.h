#pragma once

#include "platform/ui/text/TextInput.h"

#include <functional>

namespace tavlo::ui {

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };

// One line of editable text that scrolls sideways to keep the caret in view. Return sends
// primaryActionTriggered and, unless the delegate keeps it, ends editing.
class TextField : public TextInput {
public:
    TextField();
    static std::shared_ptr<TextField> create() { return std::make_shared<TextField>(); }

    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    ViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(ViewMode mode);
    bool isClearButtonShown() const;
    // Where the clear button sits, in bounds coordinates.
    Rect clearButtonRect() const;
    // Room kept free at the ends of the text (for an icon drawn by the owner); by default
    // the border style decides.
    void setTextInsets(std::optional<EdgeInsets> insets);
    // Clears the text as the clear button does (an edit the user made).
    void clear();

    // Asked when Return is pressed; answering false keeps editing. Unset: end editing.
    std::function<bool(TextField&)> shouldReturn;
    // Raised when Return is pressed, for command bindings.
    base::Event<> returnKeyPressed;

    Size intrinsicContentSize() const override;
    void touchesBegan(const std::vector<Touch*>& touches) override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    void didResignFirstResponder() override;

protected:
    Rect textRect() const override;
    double wrapWidth() const override { return 0; }
    void returnPressed() override;
    double scrollOffset() const override;

private:
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    ViewMode clearButtonMode_ = ViewMode::Never;
    std::optional<EdgeInsets> textInsets_;
    mutable double scroll_ = 0;
};

} // namespace tavlo::ui

#pragma once

#include "platform/ui/text/TextInput.h"

namespace tavlo::ui {

// Editable text over several lines, wrapped at the view's width; Return starts a new line.
class TextView : public TextInput {
public:
    TextView();
    static std::shared_ptr<TextView> create() { return std::make_shared<TextView>(); }
    EdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(EdgeInsets inset);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);

    bool canBecomeFirstResponder() const override { return editable_ && isEnabled(); }
    Size intrinsicContentSize() const override;

protected:
    Rect textRect() const override;
    double wrapWidth() const override;
    void returnPressed() override { insertText("\n"); }

private:
    EdgeInsets inset_{8, 5, 8, 5};
    bool editable_ = true;
};

} // namespace tavlo::ui

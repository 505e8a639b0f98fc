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
    // Text taller than the view scrolls with the wheel and follows the caret.
    bool scrollWheel(double dx, double dy) override;
    double contentOffsetY() const { return verticalScrollOffset(); }

protected:
    Rect textRect() const override;
    double wrapWidth() const override;
    void returnPressed() override { insertText("\n"); }
    double verticalScrollOffset() const override;

private:
    double limit() const;
    EdgeInsets inset_{8, 5, 8, 5};
    mutable double offsetY_ = 0;
    // The caret position the offset last followed; a wheel scroll holds until the caret moves.
    mutable std::size_t followedCaret_ = std::size_t(-1);
    mutable std::string followedText_;
    bool editable_ = true;
};

} // namespace tavlo::ui

#pragma once

#include "app/shell/onboarding/BaseOnBoardingChildView.h"
#include "platform/ui/Label.h"

namespace tavlo::shell {

// A card that explains with a text of any number of lines.
class OnBoardingTextView : public BaseOnBoardingChildView {
public:
    OnBoardingTextView(std::string text, TrianglePosition position);

    // The look of every card's text: medium, centred, dark on the frosted panel.
    static void StyleCaption(ui::Label& label);

    std::string Text() const override { return label_->text(); }
    ui::Label& TextLabel() { return *label_; }

protected:
    std::shared_ptr<ui::View> ContentView() override { return label_; }
    void SetUpContent() override;

private:
    std::shared_ptr<ui::Label> label_;
};

} // namespace tavlo::shell

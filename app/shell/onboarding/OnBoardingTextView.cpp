#include "app/shell/onboarding/OnBoardingTextView.h"

namespace tavlo::shell {

OnBoardingTextView::OnBoardingTextView(std::string text, TrianglePosition position)
    : BaseOnBoardingChildView(position), label_(std::make_shared<ui::Label>(std::move(text)))
{
    Build();
}

void OnBoardingTextView::SetUpContent()
{
    label_->setNumberOfLines(0);
    label_->setFont(ui::Font::systemFont(17, ui::FontWeight::Medium));
    label_->setTextColor(ui::Color::rgba8(28, 28, 30));
    label_->setTextAlignment(ui::TextAlignment::Center);
}

} // namespace tavlo::shell

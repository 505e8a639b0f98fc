/*
 * Builds the card whose whole content is one label. StyleCaption is static and takes any label, so
 * the image card gives its caption the same look.
 */
#include "app/shell/onboarding/OnBoardingTextView.h"

namespace tavlo::shell {

OnBoardingTextView::OnBoardingTextView(std::string text, TrianglePosition position)
    : BaseOnBoardingChildView(position), label_(std::make_shared<ui::Label>(std::move(text)))
{
    Build();
}

void OnBoardingTextView::StyleCaption(ui::Label& label)
{
    // Zero lifts the limit on the number of lines.
    label.setNumberOfLines(0);
    label.setFont(ui::Font::systemFont(17, ui::FontWeight::Medium));
    label.setTextColor(ui::Color::rgba8(28, 28, 30));
    label.setTextAlignment(ui::TextAlignment::Center);
}

void OnBoardingTextView::SetUpContent()
{
    StyleCaption(*label_);
}

} // namespace tavlo::shell

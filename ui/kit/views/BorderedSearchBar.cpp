/*
 * Restyles the search bar's text fields on every layout pass, after the base class has laid them
 * out. A colour change is only stored and a layout requested, so the new border appears with the
 * next pass.
 */
#include "ui/kit/views/BorderedSearchBar.h"

#include "platform/ui/text/TextField.h"
#include "ui/kit/views/KitStyle.h"

namespace tavlo::kit {
namespace {

void StyleField(ui::View& view, ui::Color border)
{
    // Views of other types are passed over, so the caller can offer every subview without
    // checking.
    auto* field = dynamic_cast<ui::TextField*>(&view);
    if (!field)
        return;
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->layer().setBorderWidth(1.0);
    field->layer().setBorderColor(border);
    // The radius follows the laid-out height: a field 36 high gets corners of 12.
    field->layer().setCornerRadius(field->frame().size.height / 3);
}

} // namespace

BorderedSearchBar::BorderedSearchBar() : borderColor_(KitStyle::SecondaryColor())
{}

void BorderedSearchBar::SetBorderColor(ui::Color color)
{
    borderColor_ = color;
    setNeedsLayout();
}

void BorderedSearchBar::layoutSubviews()
{
    ui::SearchBar::layoutSubviews();
    // The text fields sit among the bar's subviews or one level further down.
    for (const auto& child : subviews()) {
        StyleField(*child, borderColor_);
        for (const auto& grandchild : child->subviews())
            StyleField(*grandchild, borderColor_);
    }
}

} // namespace tavlo::kit

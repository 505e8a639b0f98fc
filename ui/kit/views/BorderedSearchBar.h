#pragma once

#include "platform/ui/controls/SearchBar.h"

namespace tavlo::kit {

// A search bar whose text fields carry a thin rounded border in the kit's secondary colour.
class BorderedSearchBar : public ui::SearchBar {
public:
    BorderedSearchBar();
    ui::Color BorderColor() const { return borderColor_; }
    void SetBorderColor(ui::Color color);
    void layoutSubviews() override;

private:
    ui::Color borderColor_;
};

} // namespace tavlo::kit

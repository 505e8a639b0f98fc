#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace tavlo::ui {
class Label;
}

namespace tavlo::channels {

// The header of a season's section: the season's title on the palette's secondary colour.
class SeasonHeaderView : public ui::View {
public:
    static constexpr double kVerticalInset = 8;
    static constexpr double kHorizontalInset = 16;

    explicit SeasonHeaderView(const std::string& title);
    ui::Label& TitleLabel() const { return *label_; }

    // The title's height and the insets around it; the table asks this to size the header.
    ui::Size sizeThatFits(ui::Size size) const override;

private:
    std::shared_ptr<ui::Label> label_;
};

} // namespace tavlo::channels

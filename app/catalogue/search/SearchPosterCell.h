#pragma once

#include "platform/ui/Label.h"
#include "ui/kit/views/GradientView.h"
#include "ui/kit/views/ResizableOnTouchCollectionViewCell.h"

#include <memory>
#include <string>

namespace tavlo::catalogue {

// A result poster: a tinted 2:3 card with the title under it, until the poster grids' own cell
// takes its place.
class SearchPosterCell : public kit::ResizableOnTouchCollectionViewCell {
public:
    SearchPosterCell();
    void Show(const std::string& title, ui::Color tint, ui::Color textColor);
    ui::Label& TitleLabel() { return *title_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<kit::GradientView> poster_;
    std::shared_ptr<ui::Label> initial_;
    std::shared_ptr<ui::Label> title_;
};

} // namespace tavlo::catalogue

#pragma once

#include "core/viewmodels/items/ProgrammeItemViewModel.h"
#include "platform/ui/lists/CollectionViewCell.h"

#include <memory>

namespace tavlo::ui {
class Label;
}

namespace tavlo::channels {

// One programme of the guide grid: its title (up to two lines, shrunk to fit) over its time
// span, on a fill with a thin gap around it. A programme on now is tinted with the accent
// colour, lightly enough that the present-time line behind it shows, and its text keeps clear
// of that line; one that has ended is dimmed; the focused one (the keyboard's, or the last
// clicked) has a light ring. The labels are placed in layoutSubviews, so a reused cell costs no
// constraint solving while the grid scrolls. Main thread only.
class EPGGridViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "EPGGridViewCell";
    static constexpr double kHorizontalInset = 4;

    EPGGridViewCell();

    const std::shared_ptr<viewmodels::ProgrammeItemViewModel>& Item() const { return item_; }
    void SetItem(std::shared_ptr<viewmodels::ProgrammeItemViewModel> item);
    // Binds the item again: its time state changes as the clock moves.
    void Refresh();

    const ui::Label& TitleLabel() const { return *title_; }
    const ui::Label& TimeLabel() const { return *time_; }
    const ui::View& Fill() const { return *fill_; }

    void prepareForReuse() override;
    void layoutSubviews() override;
    void setHighlighted(bool highlighted) override;

private:
    void ApplyState();
    std::shared_ptr<viewmodels::ProgrammeItemViewModel> item_;
    std::shared_ptr<ui::View> fill_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> time_;
};

} // namespace tavlo::channels

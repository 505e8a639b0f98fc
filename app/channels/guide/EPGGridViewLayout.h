#pragma once

#include "platform/base/Event.h"
#include "platform/ui/lists/CollectionViewLayout.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlo::viewmodels {
class ProgrammeRowViewModel;
}

namespace tavlo::channels {

class EPGGridViewSource;

// The programme guide's grid: one row per channel (section), one cell per programme (item),
// each cell where its programme item's frame puts it on the day's time axis. The layout keeps
// no attributes: the rows are uniform, so a rectangle's rows follow from its top and bottom, and
// within a row the programmes are found by a binary search over their start positions.
// Main thread only.
class EPGGridViewLayout : public ui::CollectionViewLayout {
public:
    EPGGridViewLayout();

    // The height of one channel row (the guide's row height for the device kind).
    static double RowHeight();

    ui::Size ContentSize() const { return contentSize_; }
    // Raised inside prepareLayout with the layout and the new content size.
    base::Event<const EPGGridViewLayout*, ui::Size> ContentSizeChanged;

    // The grid source's programme rows, or null when the collection shows another source.
    const std::vector<std::shared_ptr<viewmodels::ProgrammeRowViewModel>>* Channels() const;

    void prepareLayout() override;
    ui::Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<ui::CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(ui::Rect rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes>
    layoutAttributesForItemAtIndexPath(ui::IndexPath indexPath) const override;
    // Rows and cells depend on the content alone, never on where the grid scrolls.
    bool shouldInvalidateLayoutForBoundsChange(ui::Rect newBounds) const override;

private:
    ui::Size contentSize_;
};

} // namespace tavlo::channels

#pragma once

#include "app/channels/posters/BaseVodChannelCollectionLayout.h"
#include "platform/ui/controllers/TraitCollection.h"

#include <optional>

namespace tavlo::channels {

// The grid of every poster list: two or four posters per row, sized from the collection view's
// width. On a phone the orientation decides (two in portrait, four otherwise, also when the
// orientation is unknown); on any other device the width does (two up to 380 points, four
// above). The screen that owns the layout tells it the device kind and the orientation and
// invalidates it when its size changes.
class VodChannelCollectionVerticalLayout : public BaseVodChannelCollectionLayout {
public:
    static constexpr double kDefaultVerticalInset = 5.0;
    static constexpr double kDefaultHorizontalInset = 2.5;
    static constexpr double kNarrowWidthLimit = 380;

    // The top and bottom section inset; also taken off each item's width once per column.
    double VerticalInset = kDefaultVerticalInset;
    // The left and right section inset.
    double HorizontalInset = kDefaultHorizontalInset;

    void SetEnvironment(ui::UserInterfaceIdiom idiom,
                        std::optional<ui::InterfaceOrientation> orientation);

    // The number of columns for a collection view `width` points wide.
    int ColumnCount(double width) const;
    // The poster size for a collection view `width` points wide.
    ui::Size ItemSizeForWidth(double width) const;

protected:
    void ApplySettings() override;

private:
    ui::UserInterfaceIdiom idiom_ = ui::UserInterfaceIdiom::Pad;
    std::optional<ui::InterfaceOrientation> orientation_ = ui::InterfaceOrientation::Portrait;
    std::optional<ui::Size> lastComputedSize_;
};

} // namespace tavlo::channels

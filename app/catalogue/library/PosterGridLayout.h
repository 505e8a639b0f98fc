#pragma once

#include "platform/ui/controllers/TraitCollection.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"

namespace tavlo::catalogue {

// The poster grid of the library screens: on a phone two posters a row upright and four
// sideways; elsewhere two on narrow collections (380 points or less) and four on wider ones.
// Posters are sized from the collection's width, each a third taller than its column is wide.
class PosterGridLayout : public ui::CollectionViewFlowLayout {
public:
    static constexpr double kVerticalInset = 5.0;
    static constexpr double kHorizontalInset = 2.5;
    static constexpr double kNarrowWidth = 380;

    static int Columns(double width, ui::UserInterfaceIdiom idiom,
                       ui::InterfaceOrientation orientation);
    // The poster size for a collection of `width` points.
    static ui::Size ItemSize(double width, int columns);

    // The screen tells the layout what it lays out for; the next pass uses it.
    void SetDevice(ui::UserInterfaceIdiom idiom, ui::InterfaceOrientation orientation);

    void prepareLayout() override;

private:
    ui::UserInterfaceIdiom idiom_ = ui::UserInterfaceIdiom::Unspecified;
    ui::InterfaceOrientation orientation_ = ui::InterfaceOrientation::Portrait;
};

} // namespace tavlo::catalogue

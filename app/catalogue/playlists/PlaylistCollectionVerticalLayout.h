#pragma once

#include "platform/ui/controllers/TraitCollection.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"

namespace tavlo::catalogue {

// The playlist tiles' grid: 16:9 tiles in columns by device kind and orientation (a phone one
// column upright and two lying, a tablet three either way), fewer where tiles would be narrower
// than kNarrowestTile, and a single column whenever the grid is 380 points wide or narrower.
// Recomputed on every prepareLayout.
class PlaylistCollectionVerticalLayout : public ui::CollectionViewFlowLayout {
public:
    static constexpr double kNarrowWidth = 380;
    static constexpr double kTileGap = 8;
    // About the narrowest tile whose centred icon stays above its 50-point name band.
    static constexpr double kNarrowestTile = 320;

    struct ColumnCounts {
        int portrait;
        int landscape;
    };
    // A device kind other than the known ones lays out as a phone.
    static ColumnCounts GetColumnCounts(ui::UserInterfaceIdiom idiom);
    static int ColumnCount(double width, ui::UserInterfaceIdiom idiom,
                           ui::InterfaceOrientation orientation);
    static ui::Size TileSize(double width, ui::UserInterfaceIdiom idiom,
                             ui::InterfaceOrientation orientation);

    // The environment the grid lays out for; the screen sets it before each layout.
    void SetEnvironment(ui::UserInterfaceIdiom idiom, ui::InterfaceOrientation orientation)
    {
        idiom_ = idiom;
        orientation_ = orientation;
    }

    void prepareLayout() override;

private:
    ui::UserInterfaceIdiom idiom_ = ui::UserInterfaceIdiom::Phone;
    ui::InterfaceOrientation orientation_ = ui::InterfaceOrientation::Portrait;
};

} // namespace tavlo::catalogue

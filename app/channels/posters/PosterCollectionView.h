#pragma once

#include <memory>

namespace tavlo::ui {
class CollectionView;
class CollectionViewLayout;
} // namespace tavlo::ui

namespace tavlo::channels {

// A collection view set up as every poster grid is: for Auto Layout, without the horizontal
// scroll indicator (the grids only scroll vertically), with the poster cell registered under
// its reuse identifier and the palette's background.
std::shared_ptr<ui::CollectionView>
MakePosterCollectionView(std::shared_ptr<ui::CollectionViewLayout> layout);

} // namespace tavlo::channels

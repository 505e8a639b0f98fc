#pragma once

#include "app/catalogue/library/LibraryStyle.h"
#include "app/channels/posters/DrawnEmptyPosterView.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "platform/ui/ImageView.h"
#include "ui/kit/views/ResizableOnTouchCollectionViewCell.h"

#include <memory>

namespace tavlo::catalogue {

// One poster of the library grids: the film's picture over a placeholder that carries its
// title (the placeholder shows while the picture loads, and for films without one).
class LibraryPosterCell : public kit::ResizableOnTouchCollectionViewCell {
public:
    LibraryPosterCell();

    std::shared_ptr<channels::DrawnEmptyPosterView> Placeholder;
    std::shared_ptr<ui::ImageView> PosterImage;

    // Shows `item` (none clears the cell).
    void Show(const viewmodels::ProgressItemViewModel* item, const LibraryStyle& style);
    void updateConstraints() override;

private:
    bool constraintsCreated_ = false;
};

} // namespace tavlo::catalogue

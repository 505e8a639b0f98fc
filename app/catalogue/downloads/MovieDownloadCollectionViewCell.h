#pragma once

#include "app/catalogue/library/LibraryPosterCell.h"
#include "platform/ui/ImageView.h"

#include <memory>

namespace tavlo::catalogue {

// A downloaded film's poster; in edit mode a check mark in its lower trailing corner shows
// whether the film is ticked.
class MovieDownloadCollectionViewCell : public LibraryPosterCell {
public:
    static constexpr double kCheckMarkSide = 44;

    MovieDownloadCollectionViewCell();

    std::shared_ptr<ui::ImageView> CheckMark;

    bool IsEditing() const { return editing_; }
    void SetEditing(bool editing);
    bool IsTicked() const { return ticked_; }
    void SetTicked(bool ticked);

    void updateConstraints() override;

private:
    bool editing_ = false;
    bool ticked_ = false;
    bool checkConstraintsCreated_ = false;
};

} // namespace tavlo::catalogue

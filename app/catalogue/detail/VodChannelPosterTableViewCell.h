#pragma once

#include "app/channels/posters/DrawnEmptyPosterView.h"
#include "platform/mvvm/ICommand.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>

namespace tavlo::catalogue {

// The detail's poster row: the placeholder poster with the title under the film's picture;
// tapping the picture runs PosterCommand.
class VodChannelPosterTableViewCell : public ui::TableViewCell {
public:
    VodChannelPosterTableViewCell();

    std::shared_ptr<channels::DrawnEmptyPosterView> EmptyPosterView;
    std::shared_ptr<ui::ImageView> PosterImageView;
    std::shared_ptr<ui::TapGestureRecognizer> PosterTap;
    // Replaced at every configuration, so its test refers to the film shown.
    std::shared_ptr<mvvm::ICommand> PosterCommand;

    // Runs PosterCommand when it can execute (what a tap on the picture does).
    void PosterTapped();
    void updateConstraints() override;

private:
    bool constraintsCreated_ = false;
};

} // namespace tavlo::catalogue

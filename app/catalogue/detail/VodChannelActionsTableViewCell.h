#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "ui/kit/views/ProgressRingView.h"

#include <memory>
#include <optional>

namespace tavlo::catalogue {

// The detail's row of actions: play, the trailer, the favourite toggle and the download area,
// in which the download button, a spinner (download starting) or the progress ring (download
// running) shows. Tapping the spinner or the ring cancels the download.
class VodChannelActionsTableViewCell : public ui::TableViewCell {
public:
    explicit VodChannelActionsTableViewCell(std::optional<ui::Color> tint);

    std::shared_ptr<ui::StackView> Stack;
    std::shared_ptr<ui::Button> FirstActionButton;
    std::shared_ptr<ui::Button> ThirdActionButton;
    std::shared_ptr<ui::Button> FavoriteButton;
    std::shared_ptr<ui::View> DownloadArea;
    std::shared_ptr<ui::ActivityIndicatorView> Spinner;
    std::shared_ptr<kit::ProgressRingView> Ring;
    std::shared_ptr<ui::Button> DownloadButton;

    // Set once per cell; a reused cell keeps them. No control of the row runs the second.
    std::shared_ptr<mvvm::ICommand> FirstActionCommand;
    std::shared_ptr<mvvm::ICommand> SecondActionCommand;
    std::shared_ptr<mvvm::ICommand> ThirdActionCommand;
    std::shared_ptr<mvvm::ICommand> DownloadCommand;
    std::shared_ptr<mvvm::ICommand> CancelDownloadCommand;
    std::shared_ptr<mvvm::ICommand> FavoriteCommand;

    // What a tap on the spinner or the ring does.
    void CancelTapped();
    void updateConstraints() override;

    static constexpr double kButtonSide = 44;
    static constexpr double kStackWidth = 230;

private:
    std::shared_ptr<ui::Button>
    IconButton(std::shared_ptr<ui::Image> image,
               std::shared_ptr<mvvm::ICommand> VodChannelActionsTableViewCell::*command);

    std::optional<ui::Color> tint_;
    bool constraintsCreated_ = false;
};

} // namespace tavlo::catalogue

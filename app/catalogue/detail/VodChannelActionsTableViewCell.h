#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "ui/kit/views/ProgressRingView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::catalogue {

// The names written under the actions.
struct FilmActionNames {
    std::string Play = "Play";
    std::string Trailer = "Trailer";
    std::string Favourite = "Favourite";
    std::string Download = "Download";
    std::string Downloading = "Downloading";
};

// The detail's row of actions: play, the trailer, the favourite toggle and the download area,
// in which the download button, a spinner (download starting) or the progress ring (download
// running) shows, each with its name under it. Tapping the spinner or the ring cancels the
// download.
class VodChannelActionsTableViewCell : public ui::TableViewCell {
public:
    explicit VodChannelActionsTableViewCell(std::optional<ui::Color> tint,
                                            FilmActionNames names = {});

    std::shared_ptr<ui::StackView> Stack;
    std::shared_ptr<ui::Button> FirstActionButton;
    std::shared_ptr<ui::Button> ThirdActionButton;
    std::shared_ptr<ui::Button> FavoriteButton;
    std::shared_ptr<ui::View> DownloadArea;
    std::shared_ptr<ui::ActivityIndicatorView> Spinner;
    std::shared_ptr<kit::ProgressRingView> Ring;
    std::shared_ptr<ui::Button> DownloadButton;
    // The names under the controls, in the order of the controls.
    std::shared_ptr<ui::Label> FirstActionCaption;
    std::shared_ptr<ui::Label> ThirdActionCaption;
    std::shared_ptr<ui::Label> FavoriteCaption;
    std::shared_ptr<ui::Label> DownloadCaption;
    const FilmActionNames& Names() const { return names_; }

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
    static constexpr double kColumnWidth = 88;
    static constexpr double kCaptionHeight = 16;
    static constexpr double kColumnHeight = kButtonSide + 4 + kCaptionHeight;
    static constexpr double kStackWidth = 4 * kColumnWidth;

private:
    std::shared_ptr<ui::Button>
    IconButton(std::shared_ptr<ui::Image> image,
               std::shared_ptr<mvvm::ICommand> VodChannelActionsTableViewCell::*command);

    // A column of the row: the control over its name.
    std::shared_ptr<ui::View> Column(const std::shared_ptr<ui::View>& control,
                                     const std::shared_ptr<ui::Label>& caption);
    std::shared_ptr<ui::Label> Caption(const std::string& text) const;

    std::optional<ui::Color> tint_;
    FilmActionNames names_;
    std::vector<std::shared_ptr<ui::View>> columns_;
    bool constraintsCreated_ = false;
};

} // namespace tavlo::catalogue

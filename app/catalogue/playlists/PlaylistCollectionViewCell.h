#pragma once

#include "app/catalogue/playlists/PlaylistIconView.h"
#include "app/shell/settingsforms/FormPalette.h"
#include "core/viewmodels/content/PlaylistTileItem.h"
#include "platform/mvvm/BindingSet.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "ui/kit/views/GradientView.h"
#include "ui/kit/views/ResizableOnTouchCollectionViewCell.h"

#include <functional>
#include <memory>

namespace tavlo::catalogue {

// Gives a tile the text under its playlist's name (channel count, state).
using TileSubtitle = std::function<std::string(const viewmodels::PlaylistTileItem&)>;

// The tile of one playlist: the gradient with the playlist icon, a dark caption bar with the
// name and a subtitle, and a spinner while the playlist is being loaded. Views, look and
// constraints are made once; reuse only rebinds the item.
class PlaylistCollectionViewCell : public kit::ResizableOnTouchCollectionViewCell {
public:
    PlaylistCollectionViewCell();

    // Shows `item`; the palette colours the texts when there is one.
    void Bind(const std::shared_ptr<viewmodels::PlaylistTileItem>& item,
              const shell::FormPalette* palette, const TileSubtitle& subtitle);
    void updateConstraints() override;

    ui::Label& TitleLabel() { return *title_; }
    ui::Label& SubtitleLabel() { return *subtitle_; }
    ui::ActivityIndicatorView& Spinner() { return *spinner_; }
    ui::View& Background() { return *background_; }
    PlaylistIconView& Icon() { return *icon_; }
    // The dark band at the bottom with the name and the subtitle.
    ui::View& NameBand() { return *bar_; }

private:
    std::shared_ptr<kit::GradientView> background_;
    std::shared_ptr<PlaylistIconView> icon_;
    std::shared_ptr<ui::View> bar_;
    std::shared_ptr<ui::StackView> stack_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> subtitle_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    std::unique_ptr<mvvm::BindingSet> bindings_;
    bool constraintsCreated_ = false;
};

// The tile that stands for adding a playlist: the same gradient with a large plus sign.
class AddPlaylistCollectionViewCell : public kit::ResizableOnTouchCollectionViewCell {
public:
    static constexpr const char* kAddSign = "+";

    AddPlaylistCollectionViewCell();

    void ApplyPalette(const shell::FormPalette* palette);
    void updateConstraints() override;
    ui::Label& AddLabel() { return *label_; }
    ui::View& Background() { return *background_; }

private:
    std::shared_ptr<kit::GradientView> background_;
    std::shared_ptr<ui::Label> label_;
    bool constraintsCreated_ = false;
};

} // namespace tavlo::catalogue

#pragma once

#include "app/catalogue/playlists/CheckmarkTableSource.h"
#include "app/shell/settingsforms/FormPalette.h"
#include "core/viewmodels/content/PlaylistTileItem.h"
#include "platform/base/Event.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/VisualEffectView.h"

#include <memory>

namespace tavlo::catalogue {

// A small frosted panel listing the playlists with a checkmark on each chosen one; a tap ticks
// or unticks a playlist and raises SelectionChanged. Its owner places it and shows or hides it
// with ToggleVisibility, a 0.3-second fade. Main thread only.
class PlaylistChooserView : public ui::View {
public:
    using Tile = std::shared_ptr<viewmodels::PlaylistTileItem>;
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kCornerRadius = 15;

    explicit PlaylistChooserView(std::shared_ptr<const shell::FormPalette> palette = nullptr);

    void SetItems(std::shared_ptr<mvvm::ObservableCollection<Tile>> items);
    void ToggleVisibility();

    base::Event<> SelectionChanged;

    CheckmarkTableSource<Tile>& TableSource() { return *source_; }
    ui::TableView& Table() { return *table_; }

private:
    std::shared_ptr<ui::VisualEffectView> blur_;
    std::shared_ptr<ui::VisualEffectView> vibrancy_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<CheckmarkTableSource<Tile>> source_;
    std::shared_ptr<mvvm::ObservableCollection<Tile>> items_;
};

} // namespace tavlo::catalogue

#pragma once

#include "app/catalogue/playlists/AppearTaskService.h"
#include "app/catalogue/playlists/PlaylistCollectionVerticalLayout.h"
#include "app/catalogue/playlists/PlaylistsCollectionViewSource.h"
#include "app/shell/onboarding/OnBoardingTargets.h"
#include "app/shell/settingsforms/FormServices.h"
#include "core/viewmodels/content/PlaylistsViewModel.h"
#include "platform/base/Logger.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace tavlo::catalogue {

// The playlist tiles: one tile per playlist and the add tile, in a grid of 16:9 tiles whose
// column count follows the device and the orientation. Each time the screen shows it runs the
// core's appear task when there is one; a failing task is logged and never ends the process. The
// first-run guide points at its first playlist tile and its add tile. Main thread only.
class PlaylistsCollectionViewController : public ui::ViewController,
                                          public shell::IOnBoardingTargets {
public:
    PlaylistsCollectionViewController(std::shared_ptr<viewmodels::PlaylistsViewModel> vm,
                                      shell::FormServices services,
                                      std::shared_ptr<AppearTaskService> appearTasks = nullptr,
                                      std::shared_ptr<base::ILogger> logger = nullptr);

    // What the playlist holds ("3 channels · 2 films"), or what it is doing now.
    static std::string Subtitle(const viewmodels::PlaylistTileItem& item,
                                const mvvm::TextProvider* texts);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillTransitionToSize(ui::Size size) override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

    ui::CollectionView& Collection() { return *collection_; }
    PlaylistCollectionVerticalLayout& Layout() { return *layout_; }
    PlaylistsCollectionViewSource& Source() { return *source_; }
    // Opens the search.
    ui::BarButtonItem& SearchButton() { return *searchButton_; }
    ui::BarButtonItem& StatusButton() { return *statusButton_; }

    // The first tile on screen of a playlist, or the add tile.
    ui::View* OnBoardingTargetView(shell::OnBoardingTarget target) override;

private:
    void UpdateEnvironment();
    async::Task<void> RunAppearTaskAsync(std::shared_ptr<AppearTaskService> service);

    std::shared_ptr<viewmodels::PlaylistsViewModel> vm_;
    shell::FormServices services_;
    std::shared_ptr<AppearTaskService> appearTasks_;
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<PlaylistCollectionVerticalLayout> layout_;
    std::shared_ptr<ui::CollectionView> collection_;
    std::shared_ptr<PlaylistsCollectionViewSource> source_;
    std::shared_ptr<ui::BarButtonItem> searchButton_;
    std::shared_ptr<ui::BarButtonItem> statusButton_;
};

} // namespace tavlo::catalogue

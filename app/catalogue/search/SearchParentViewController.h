#pragma once

#include "app/catalogue/playlists/PlaylistChooserView.h"
#include "app/catalogue/search/SearchContainerModel.h"
#include "app/catalogue/search/SearchResultsModel.h"
#include "app/shell/settingsforms/FormServices.h"
#include "platform/base/Subscription.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "ui/kit/controllers/BaseSearchBarViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlo::catalogue {

// The search screen: a search bar with a scope bar (live channels, films, series), a playlist
// chooser that limits the search to the ticked playlists, and one result screen per scope of
// which only the selected scope's shows. Submitting the bar, or changing the ticks while a query
// is in the bar, publishes one search message of the selected scope's kind (scope + 2). Main
// thread only.
class SearchParentViewController : public kit::BaseSearchBarViewController {
public:
    static constexpr double kChooserSize = 280;
    static constexpr double kChooserTop = 56;
    static constexpr double kChooserTrailing = 8;

    SearchParentViewController(SearchContainerModel model, shell::FormServices services,
                               std::vector<std::shared_ptr<ui::ViewController>> children);
    ~SearchParentViewController() override;

    // The kind of search message and of result screen for a scope-bar index.
    static int KindForScope(int scopeIndex) { return scopeIndex + 2; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void OnSearchButtonClicked(ui::SearchBar& bar);
    void ShowSearchChild(int scopeIndex);

    PlaylistChooserView& Chooser() { return *chooser_; }
    ui::BarButtonItem& ChooserButton() { return *chooserButton_; }
    ui::SearchBar& SearchBar();

protected:
    void SearchBarEventB(ui::SearchBar& bar) override { OnSearchButtonClicked(bar); }
    ui::NavigationItem* SearchControllerHost() override;

private:
    void AttachChooser();
    void DetachChooser();

    SearchContainerModel model_;
    shell::FormServices services_;
    std::vector<std::shared_ptr<ui::ViewController>> resultScreens_;
    std::shared_ptr<PlaylistChooserView> chooser_;
    std::shared_ptr<ui::BarButtonItem> chooserButton_;
    std::vector<ui::ConstraintPtr> chooserConstraints_;
    std::vector<base::Subscription> subscriptions_;
    bool subscribed_ = false;
};

} // namespace tavlo::catalogue

/*
 * Creates a search controller when the view loads and routes its bar's events to virtual handlers.
 * Loading does not attach it: a subclass calls AttachSearchController after this viewDidLoad,
 * because the controller is null before then.
 */
#include "ui/kit/controllers/BaseSearchBarViewController.h"

#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/controls/SearchBar.h"
#include "ui/kit/controllers/ColorScheme.h"

namespace tavlo::kit {

void BaseSearchBarViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    searchController_ = CreateSearchController();
    if (const auto scheme = ColorScheme::Registered())
        searchController_->searchBar().setTintColor(scheme->SearchBarColor());
}

std::shared_ptr<ui::SearchController> BaseSearchBarViewController::CreateSearchController()
{
    // This runs from viewDidLoad, not the constructor, so the virtual calls reach the subclass's
    // overrides.
    auto controller = std::make_shared<ui::SearchController>(SearchResultsController());
    controller->obscuresBackgroundDuringPresentation = false;
    controller->hidesNavigationBarDuringPresentation = HidesNavigationBarDuringPresentation();
    auto& bar = controller->searchBar();
    // The subscriptions are owned by this controller, so the bar never keeps it alive.
    subscriptions_.clear();
    // The handlers keep a reference to the bar, so they rely on the search controller that
    // provides it staying alive.
    subscriptions_.push_back(
        bar.textDidChange.Subscribe([this, &bar](const std::string&) { SearchBarEventA(bar); }));
    subscriptions_.push_back(
        bar.searchButtonClicked.Subscribe([this, &bar] { SearchBarEventB(bar); }));
    return controller;
}

void BaseSearchBarViewController::AttachSearchController()
{
    // A null host is allowed and leaves nothing attached.
    if (auto* host = SearchControllerHost())
        host->setSearchController(searchController_);
}

} // namespace tavlo::kit

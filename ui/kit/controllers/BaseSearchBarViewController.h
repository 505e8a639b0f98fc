#pragma once

#include "platform/base/Subscription.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/SearchController.h"

#include <memory>
#include <vector>

namespace tavlo::ui {
class NavigationItem;
class SearchBar;
} // namespace tavlo::ui

namespace tavlo::kit {

// A screen that owns a search controller and hands its bar's text changes and search-button
// clicks to the subclass.
class BaseSearchBarViewController : public ui::ViewController {
public:
    // Creates the search controller and tints its bar from the colour scheme; a subclass that
    // overrides it calls this first.
    void viewDidLoad() override;
    const std::shared_ptr<ui::SearchController>& SearchControllerInstance() const
    {
        return searchController_;
    }

protected:
    // The search button was clicked.
    virtual void SearchBarEventB(ui::SearchBar&) {}
    // The text changed.
    virtual void SearchBarEventA(ui::SearchBar&) {}
    // Where results show; none shows them in place.
    virtual std::shared_ptr<ui::ViewController> SearchResultsController() { return nullptr; }
    // The navigation item that receives the search controller.
    virtual ui::NavigationItem* SearchControllerHost() = 0;
    virtual bool HidesNavigationBarDuringPresentation() const { return true; }

    // Puts the search controller on the host's navigation item.
    void AttachSearchController();

private:
    std::shared_ptr<ui::SearchController> CreateSearchController();

    std::shared_ptr<ui::SearchController> searchController_;
    std::vector<base::Subscription> subscriptions_;
};

} // namespace tavlo::kit

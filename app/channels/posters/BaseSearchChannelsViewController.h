#pragma once

#include "app/channels/ViewModelAccess.h"
#include "platform/base/AsciiText.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/SearchController.h"
#include "ui/kit/controllers/BaseSearchBarViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::channels {

// The base of the searchable poster grids: the kit's search controller sits in the navigation
// bar and stays there while the grid scrolls; submitting a search asks the view model to search
// within the list, cancelling asks it to drop the search. The view model offers
// `SearchAsync(text)` and `ResetSearchAsync()`, or `FilterItemsAsync(optional text)` where no
// text drops the search. Both run without waiting; a failure is logged. Main thread only.
template <typename TViewModel>
class BaseSearchChannelsViewController : public kit::BaseSearchBarViewController {
public:
    explicit BaseSearchChannelsViewController(std::shared_ptr<TViewModel> viewModel)
        : viewModel_(std::move(viewModel))
    {}

    const std::shared_ptr<TViewModel>& ViewModel() const { return viewModel_; }

    void viewDidLoad() override
    {
        kit::BaseSearchBarViewController::viewDidLoad();
        if (auto title = SectionTitleOf(viewModel_))
            setTitle(*title);
        CreateBindings();
        CreateConstraints();
        auto& bar = SearchControllerInstance()->searchBar();
        // The bar belongs to this screen's search controller, so it never outlives the screen.
        cancelSubscription_ =
            bar.cancelButtonClicked.Subscribe([this, &bar] { OnCancelButtonClicked(bar); });
        AttachSearchController();
    }

    // The navigation item of the parent when it has one, else the screen's own.
    virtual ui::NavigationItem* SearchNavigationItem()
    {
        if (auto* parent = parentViewController())
            return &parent->navigationItem();
        return &navigationItem();
    }

    // Searches for the trimmed text; a text of spaces only does nothing (the keyboard stays).
    void OnSearchButtonClicked(ui::SearchBar& bar)
    {
        const std::string text(base::TrimAsciiSpace(bar.text()));
        if (text.empty())
            return;
        bar.searchTextField().resignFirstResponder();
        if (viewModel_)
            RunDetached(SearchAsync(viewModel_, text));
    }

    void OnCancelButtonClicked(ui::SearchBar& bar)
    {
        bar.searchTextField().resignFirstResponder();
        if (viewModel_)
            RunDetached(ResetSearchAsync(viewModel_));
    }

protected:
    virtual void CreateBindings() = 0;
    virtual void CreateConstraints() = 0;

    void SearchBarEventB(ui::SearchBar& bar) override { OnSearchButtonClicked(bar); }
    ui::NavigationItem* SearchControllerHost() override { return SearchNavigationItem(); }
    bool HidesNavigationBarDuringPresentation() const override { return false; }

private:
    static async::Task<void> SearchAsync(std::shared_ptr<TViewModel> viewModel, std::string text)
    {
        if constexpr (requires { viewModel->SearchAsync(text); }) {
            co_await viewModel->SearchAsync(std::move(text));
        } else {
            std::optional<std::string> filter = std::move(text);
            co_await viewModel->FilterItemsAsync(std::move(filter));
        }
    }

    static async::Task<void> ResetSearchAsync(std::shared_ptr<TViewModel> viewModel)
    {
        if constexpr (requires { viewModel->ResetSearchAsync(); }) {
            co_await viewModel->ResetSearchAsync();
        } else {
            std::optional<std::string> none;
            co_await viewModel->FilterItemsAsync(std::move(none));
        }
    }

    std::shared_ptr<TViewModel> viewModel_;
    base::Subscription cancelSubscription_;
};

} // namespace tavlo::channels

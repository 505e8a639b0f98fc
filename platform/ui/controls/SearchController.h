#pragma once

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/SearchBar.h"

#include <memory>

namespace tavlo::ui {

class SearchController;

class SearchResultsUpdating {
public:
    virtual ~SearchResultsUpdating() = default;
    // The text or the scope changed, or the search became active or inactive.
    virtual void updateSearchResults(SearchController& controller) = 0;
};

// Runs a search bar: it becomes active when the bar's field is focused (or Ctrl+F is pressed),
// shows the results controller's view while active, tells the updater about every change, and
// goes inactive on Cancel, clearing the text.
class SearchController : public ViewController {
public:
    explicit SearchController(std::shared_ptr<ViewController> searchResultsController = nullptr);
    ~SearchController() override;

    SearchBar& searchBar() { return *searchBar_; }
    const std::shared_ptr<SearchBar>& searchBarPtr() const { return searchBar_; }
    ViewController* searchResultsController() const { return results_.get(); }
    std::weak_ptr<SearchResultsUpdating> searchResultsUpdater;
    bool obscuresBackgroundDuringPresentation = true;
    bool hidesNavigationBarDuringPresentation = true;

    bool isActive() const { return active_; }
    void setActive(bool active);
    // Makes Ctrl+F in `window` focus the search bar, for as long as this controller lives.
    void installFindShortcut(Window& window);

    void loadView() override;
    void viewWillTransitionToSize(Size size) override;

private:
    void update();
    std::shared_ptr<SearchBar> searchBar_;
    std::shared_ptr<ViewController> results_;
    std::vector<base::Subscription> subscriptions_;
    bool active_ = false;
    std::weak_ptr<View> shortcutWindow_;
    int shortcut_ = 0;
};

} // namespace tavlo::ui

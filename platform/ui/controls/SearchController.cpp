/*
 * Ties a search bar, an optional results controller and an updater to one active flag. Focus,
 * Cancel and the find shortcut all pass through setActive, which adjusts the bar and the results
 * view and then calls the updater. Text and scope changes go straight to the updater, which is
 * held weakly and skipped when gone.
 */
#include "platform/ui/controls/SearchController.h"

#include "platform/ui/Window.h"

namespace tavlo::ui {

SearchController::SearchController(std::shared_ptr<ViewController> searchResultsController)
    : searchBar_(SearchBar::create()), results_(std::move(searchResultsController))
{
    auto& bar = *searchBar_;
    subscriptions_.push_back(bar.textDidBeginEditing.Subscribe([this] { setActive(true); }));
    subscriptions_.push_back(bar.textDidChange.Subscribe([this](std::string) { update(); }));
    subscriptions_.push_back(
        bar.selectedScopeButtonIndexDidChange.Subscribe([this](int) { update(); }));
    subscriptions_.push_back(bar.cancelButtonClicked.Subscribe([this] { setActive(false); }));
    if (results_)
        addChildViewController(results_);
}

SearchController::~SearchController()
{
    // The key command captures this, so it must not outlast the controller. The window is held
    // weakly because it may be destroyed first.
    if (auto window = shortcutWindow_.lock())
        static_cast<Window&>(*window).removeKeyCommand(shortcut_);
}

void SearchController::loadView()
{
    auto container = std::make_shared<View>();
    container->setBackgroundColor(obscuresBackgroundDuringPresentation
                                      ? std::optional(Color::black().withAlphaComponent(0.2))
                                      : std::nullopt);
    if (results_) {
        // The search may have become active before the view was loaded, so the results view takes
        // its visibility from the current state.
        results_->view().setHidden(!active_);
        container->addSubview(results_->viewPtr());
    }
    setView(container);
}

void SearchController::viewWillTransitionToSize(Size size)
{
    if (results_ && results_->isViewLoaded())
        results_->view().setFrame({{0, 0}, size});
}

void SearchController::setActive(bool active)
{
    if (active == active_)
        return;
    // Set before the focus moves: if gaining focus reports the start of editing, the nested
    // setActive(true) returns at once instead of running all this again.
    active_ = active;
    searchBar_->setShowsCancelButton(active);
    searchBar_->setShowsScopeBar(active && !searchBar_->scopeButtonTitles().empty());
    if (results_ && results_->isViewLoaded())
        results_->view().setHidden(!active);
    if (active) {
        searchBar_->searchTextField().becomeFirstResponder();
    } else {
        // The text is cleared before the updater runs below, so it sees an inactive search with no
        // text.
        searchBar_->setText("");
        searchBar_->searchTextField().resignFirstResponder();
    }
    update();
}

void SearchController::update()
{
    if (auto updater = searchResultsUpdater.lock())
        updater->updateSearchResults(*this);
}

void SearchController::installFindShortcut(Window& window)
{
    // One shortcut is held at a time, so installing it in another window, or again in the same
    // one, first removes the old command.
    if (auto old = shortcutWindow_.lock())
        static_cast<Window&>(*old).removeKeyCommand(shortcut_);
    KeyEvent find;
    find.key = "F";
    find.control = true;
    shortcut_ = window.addKeyCommand(find, [this] {
        // When the search is already active setActive returns early, so the explicit focus call is
        // what brings the user back to the field.
        setActive(true);
        searchBar_->searchTextField().becomeFirstResponder();
    });
    shortcutWindow_ = window.weak_from_this();
}

} // namespace tavlo::ui

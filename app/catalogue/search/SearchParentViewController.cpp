/*
 * Runs the search screen from first load to leaving. loadView builds the root, the chooser and its
 * button and adopts the result screens; viewDidLoad then puts the bar on top and pins the results
 * below it. Each viewWillAppear hangs the chooser in the navigation controller's view, fills in
 * the scopes and shows the matching result screen, while the event handlers are connected just
 * once. A search starts from the bar or from a changed tick; both meet in OnSearchButtonClicked,
 * which reads the query, the ticks and the scope and publishes one message.
 */
#include "app/catalogue/search/SearchParentViewController.h"

#include "core/viewmodels/content/SearchRequestedMessage.h"
#include "platform/base/AsciiText.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/SegmentedControl.h"

namespace tavlo::catalogue {

SearchParentViewController::SearchParentViewController(
    SearchContainerModel model, shell::FormServices services,
    std::vector<std::shared_ptr<ui::ViewController>> children)
    : model_(std::move(model)), services_(std::move(services)), resultScreens_(std::move(children))
{}

SearchParentViewController::~SearchParentViewController()
{
    // The chooser is a subview of the navigation controller's view, not of this screen's own view,
    // so it would stay on display there if it were not taken out here.
    DetachChooser();
}

void SearchParentViewController::loadView()
{
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(services_.palette ? services_.palette->BackgroundColor
                                               : ui::Color::systemBackground());
    setView(root);
    setTitle(services_.Text("SearchTitle", "Search"));

    // The button's action captures the command itself and not this screen. CanExecute is asked at
    // each tap, so a command that becomes available later works without rebuilding the button.
    auto toggle = model_.ToggleChooserCommand;
    chooserButton_ = std::make_shared<ui::BarButtonItem>(
        services_.Text("PlaylistChooserButton", "Playlists"), ui::BarButtonItemStyle::Plain,
        [toggle](ui::BarButtonItem&) {
            if (toggle && toggle->CanExecute())
                toggle->Execute();
        });
    navigationItem().setRightBarButtonItem(chooserButton_);

    // The chooser floats over the result screens in the navigation controller's view; it is
    // placed there once that view is known (see AttachChooser).
    chooser_ = std::make_shared<PlaylistChooserView>(services_.palette);
    // Size and place come solely from the constraints AttachChooser activates; a translated
    // autoresizing mask would add constraints that conflict with them.
    chooser_->setTranslatesAutoresizingMaskIntoConstraints(false);
    chooser_->setHidden(true);
    // The chooser gets the same collection that OnSearchButtonClicked later walks to find the
    // ticked playlists.
    chooser_->SetItems(model_.ChooserItems);

    // Containment follows the platform's order: the child is added to the parent, its view goes
    // into the tree, and then it is told that the move is done. The constraints wait for
    // viewDidLoad because they hang on the search bar, which is not in the root yet.
    for (const auto& child : resultScreens_) {
        addChildViewController(child);
        auto& childView = child->view();
        childView.setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(child->viewPtr());
        child->didMoveToParentViewController(this);
    }
}

void SearchParentViewController::viewDidLoad()
{
    kit::BaseSearchBarViewController::viewDidLoad();
    auto& root = view();
    auto& guide = root.safeAreaLayoutGuide();
    // The navigation bar does not draw a search field, so the bar with its scopes heads the
    // screen, above the results.
    auto bar = SearchControllerInstance()->searchBarPtr();
    bar->setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(bar);
    if (services_.palette) {
        // The bar's own colours are made for a light screen: over the palette's dark one the
        // typed query takes the palette's text colour, the placeholder its subtitle colour,
        // Cancel its tint, and the scopes sit on a light plate so
        // that their dark titles stay readable.
        bar->searchTextField().setTextColor(services_.palette->TextColor);
        bar->searchTextField().setPlaceholderColor(services_.palette->SubtitleColor);
        bar->cancelButton().setTitleColor(services_.palette->TintColor);
        auto& scopes = bar->scopeBar();
        scopes.setBackgroundColor(ui::Color::rgba8(210, 210, 216));
        scopes.layer().setCornerRadius(8);
        scopes.setClipsToBounds(true);
    }
    std::vector<ui::ConstraintPtr> constraints{
        bar->topAnchor().constraintEqualTo(guide.topAnchor()),
        bar->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
        bar->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
    };
    // All result screens fill the same area, from the bar's bottom edge to the root's, and so lie
    // on top of each other. ShowSearchChild decides which one is seen by hiding the others.
    for (const auto& child : resultScreens_) {
        auto& childView = child->view();
        constraints.push_back(childView.topAnchor().constraintEqualTo(bar->bottomAnchor()));
        constraints.push_back(childView.bottomAnchor().constraintEqualTo(root.bottomAnchor()));
        constraints.push_back(childView.leadingAnchor().constraintEqualTo(root.leadingAnchor()));
        constraints.push_back(childView.trailingAnchor().constraintEqualTo(root.trailingAnchor()));
    }
    // Activated together, after the bar and the child views are in the root: a constraint between
    // views without a common ancestor cannot be activated.
    ui::LayoutConstraint::activate(constraints);
}

ui::SearchBar& SearchParentViewController::SearchBar()
{
    return SearchControllerInstance()->searchBar();
}

ui::NavigationItem* SearchParentViewController::SearchControllerHost()
{
    // Inside a tab bar controller the search controller goes to the tab controller's navigation
    // item; a screen that stands alone uses its own.
    if (auto* tabs = tabBarController())
        return &tabs->navigationItem();
    return &navigationItem();
}

void SearchParentViewController::AttachChooser()
{
    auto* navigation = navigationController();
    // Without a navigation controller there is nowhere to float the chooser. If it already sits in
    // the right view, returning here keeps a repeated viewWillAppear from adding a second set of
    // constraints.
    if (!navigation || chooser_->superview() == &navigation->view())
        return;
    // The chooser may still hang in another navigation controller's view; its old constraints have
    // to go before new ones replace them in chooserConstraints_.
    DetachChooser();
    auto& host = navigation->view();
    host.addSubview(chooser_);
    auto& guide = host.layoutMarginsGuide();
    // A 280 by 280 square, 56 below the top margin and 8 in from the trailing margin. The trailing
    // constant is negated because a positive one would push the chooser outwards.
    chooserConstraints_ = {
        chooser_->widthAnchor().constraintEqualToConstant(kChooserSize),
        chooser_->heightAnchor().constraintEqualToConstant(kChooserSize),
        chooser_->topAnchor().constraintEqualTo(guide.topAnchor(), kChooserTop),
        chooser_->trailingAnchor().constraintEqualTo(guide.trailingAnchor(), -kChooserTrailing),
    };
    ui::LayoutConstraint::activate(chooserConstraints_);
}

void SearchParentViewController::DetachChooser()
{
    // The destructor also comes through here, and chooser_ is still null if the view was never
    // loaded.
    if (!chooser_ || !chooser_->superview())
        return;
    ui::LayoutConstraint::deactivate(chooserConstraints_);
    chooserConstraints_.clear();
    chooser_->removeFromSuperview();
}

void SearchParentViewController::viewWillAppear(bool animated)
{
    kit::BaseSearchBarViewController::viewWillAppear(animated);
    AttachChooser();
    AttachSearchController();
    auto& bar = SearchBar();
    bar.setScopeButtonTitles({services_.Text("SearchScopeLive", "Live"),
                              services_.Text("SearchScopeFilms", "Films"),
                              services_.Text("SearchScopeSeries", "Series")});
    bar.setShowsScopeBar(true);
    // A negative index means that no scope is selected yet. On the first appearance this runs
    // before the subscription below, so the result screen is chosen by the call at the end of this
    // method.
    if (bar.selectedScopeButtonIndex() < 0)
        bar.setSelectedScopeButtonIndex(0);
    // viewWillAppear runs on each return to the screen. Without this flag the handlers would pile
    // up, and one changed tick would publish the same search twice after a second appearance.
    if (!subscribed_) {
        subscribed_ = true;
        subscriptions_.push_back(bar.selectedScopeButtonIndexDidChange.Subscribe(
            [this](int index) { ShowSearchChild(index); }));
        // A changed tick repeats the current search with the new choice of playlists; with an
        // empty bar it publishes nothing.
        subscriptions_.push_back(
            chooser_->SelectionChanged.Subscribe([this] { OnSearchButtonClicked(SearchBar()); }));
        subscriptions_.push_back(
            model_.ChooserToggleRequested->Subscribe([this] { chooser_->ToggleVisibility(); }));
    }
    // Coming back from a result shows the results of the scope the bar still has selected.
    ShowSearchChild(bar.selectedScopeButtonIndex());
}

void SearchParentViewController::viewDidAppear(bool animated)
{
    kit::BaseSearchBarViewController::viewDidAppear(animated);
    // The screen exists to search: what the user types goes straight into the field.
    SearchBar().searchTextField().becomeFirstResponder();
}

void SearchParentViewController::viewDidDisappear(bool animated)
{
    kit::BaseSearchBarViewController::viewDidDisappear(animated);
    // A screen that leaves for good takes its chooser with it.
    if (isMovingFromParentViewController() || isBeingDismissed())
        DetachChooser();
}

void SearchParentViewController::OnSearchButtonClicked(ui::SearchBar& bar)
{
    // The query is sent trimmed, so " news " goes out as "news", and a bar holding just spaces
    // publishes nothing and keeps the keyboard up.
    const std::string query(base::TrimAsciiSpace(bar.text()));
    if (query.empty() || !model_.Messenger)
        return;
    std::vector<models::ServiceRecordK> playlists;
    // With no tile ticked the list stays empty and the message is still published.
    for (const auto& tile : model_.ChooserItems->Items())
        if (tile && tile->IsSelected())
            playlists.push_back(tile->Playlist());
    // A bar without a selected scope counts as the first: index -1 becomes 0 and gives kind 2,
    // while index 2 gives kind 4.
    model_.Messenger->Publish(viewmodels::SearchRequestedMessage(
        model_.Sender, std::move(playlists), query,
        KindForScope(std::max(0, bar.selectedScopeButtonIndex()))));
    bar.searchTextField().resignFirstResponder();
}

void SearchParentViewController::ShowSearchChild(int scopeIndex)
{
    // An index past the three scopes leaves the screens as they are.
    if (scopeIndex > 2)
        return;
    for (const auto& child : resultScreens_) {
        // A child that does not declare a kind through SearchChild can match no scope and stays
        // hidden. For index 1 the wanted kind is 3, so a child that declares 3 is shown and the
        // others are hidden.
        const auto* declaring = dynamic_cast<const SearchChild*>(child.get());
        child->view().setHidden(!declaring || declaring->ChildKind() != KindForScope(scopeIndex));
    }
}

} // namespace tavlo::catalogue

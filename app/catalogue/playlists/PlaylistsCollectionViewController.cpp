/*
 * Builds the playlist grid screen and joins it to its view model. loadView makes the layout, the
 * collection, its source and the bar buttons; viewDidLoad relies on these when it hands the
 * commands to the source and pins the collection. Appearance, trait and size changes then all go
 * through UpdateEnvironment, which passes the device kind and orientation to the layout. The
 * source is given the view model's tiles by reference, while the bar buttons hold the view model
 * weakly.
 */
#include "app/catalogue/playlists/PlaylistsCollectionViewController.h"

#include "core/viewmodels/converters/ContentCountText.h"
#include "platform/async/FireAndForget.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/controllers/NavigationItem.h"

namespace tavlo::catalogue {

PlaylistsCollectionViewController::PlaylistsCollectionViewController(
    std::shared_ptr<viewmodels::PlaylistsViewModel> vm, shell::FormServices services,
    std::shared_ptr<AppearTaskService> appearTasks, std::shared_ptr<base::ILogger> logger)
    : vm_(std::move(vm)), services_(std::move(services)), appearTasks_(std::move(appearTasks)),
      logger_(std::move(logger))
{}

// States 1, 2, 5 and 6 have a text of their own; every other value falls through to the content
// counts. Being static, it can serve the source's callback without a controller.
std::string PlaylistsCollectionViewController::Subtitle(const viewmodels::PlaylistTileItem& item,
                                                        const mvvm::TextProvider* texts)
{
    // The built-in text is used when there is no provider, when the key is not found and when the
    // text found is empty.
    auto text = [texts](const char* key, const char* fallback) {
        auto found = texts ? texts->TryGetText(std::nullopt, std::nullopt, key) : std::nullopt;
        return found && !found->empty() ? *found : std::string(fallback);
    };
    switch (item.State()) {
    case 1:
        return text("PlaylistTileFailed", "Could not be loaded");
    case 2:
    case 5:
    case 6:
        return text("PlaylistTileLoading", "Loading…");
    default:
        return viewmodels::ContentCountsText(item.Counts(), texts);
    }
}

void PlaylistsCollectionViewController::loadView()
{
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(services_.palette ? services_.palette->BackgroundColor
                                               : ui::Color::systemBackground());
    setView(root);
    setTitle(services_.Text("PlaylistsTitle", "Playlists"));
    layout_ = std::make_shared<PlaylistCollectionVerticalLayout>();
    collection_ = std::make_shared<ui::CollectionView>(layout_);
    collection_->setTranslatesAutoresizingMaskIntoConstraints(false);
    collection_->setBackgroundColor(ui::Color::clear());
    collection_->showsVerticalScrollIndicator = false;
    // The subtitle callback captures its own copy of the texts pointer rather than `this`, so it
    // does not depend on the controller's lifetime.
    source_ =
        kit::ActionableEntityCollectionViewSource<PlaylistsCollectionViewSource::Tile>::Attach(
            *collection_, std::make_shared<PlaylistsCollectionViewSource>(
                              *collection_, *vm_->Tiles(), services_.palette,
                              [texts = services_.texts](const viewmodels::PlaylistTileItem& item) {
                                  return Subtitle(item, texts.get());
                              }));
    root->addSubview(collection_);

    // Search is reached from the playlists it searches.
    std::weak_ptr<viewmodels::PlaylistsViewModel> weak = vm_;
    // Titled rather than the system search glyph, which the application's font draws small.
    searchButton_ = std::make_shared<ui::BarButtonItem>(
        services_.Text("SearchTitle", "Search"), ui::BarButtonItemStyle::Plain,
        [weak](ui::BarButtonItem&) {
            // The weak pointer keeps the button from holding the view model alive; a tap after it
            // is gone does nothing. CanExecute is asked at the moment of the tap.
            auto vm = weak.lock();
            if (vm && vm->SearchCommand()->CanExecute())
                vm->SearchCommand()->Execute();
        });
    // What the playlists and the guide are doing is explained beside them.
    statusButton_ = std::make_shared<ui::BarButtonItem>(
        services_.Text("StatusInfoTitle", "Status"), ui::BarButtonItemStyle::Plain,
        [weak](ui::BarButtonItem&) {
            auto vm = weak.lock();
            if (vm && vm->StatusInfoCommand()->CanExecute())
                vm->StatusInfoCommand()->Execute();
        });
    navigationItem().setRightBarButtonItems({searchButton_, statusButton_});
}

void PlaylistsCollectionViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // Taps reach the first command through the source's didSelectItem; long presses run the
    // second.
    source_->SelectionCommand = vm_->SelectTileCommand();
    source_->LongPressCommand = vm_->ShowPlaylistActionsCommand();
    auto& root = view();
    ui::LayoutConstraint::activate({
        collection_->topAnchor().constraintEqualTo(root.topAnchor()),
        collection_->bottomAnchor().constraintEqualTo(root.bottomAnchor()),
        collection_->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
        collection_->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
    });
}

// The new values go in before the layout is invalidated, so the next layout pass computes with
// them. layout_ is null until loadView has run, which is why traitCollectionDidChange checks
// isViewLoaded first.
void PlaylistsCollectionViewController::UpdateEnvironment()
{
    layout_->SetEnvironment(traitCollection().userInterfaceIdiom, interfaceOrientation());
    layout_->invalidateLayout();
}

void PlaylistsCollectionViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    UpdateEnvironment();
}

// Starts the task without waiting for it, so the screen is not held up. This happens on every
// appearance, and the service decides each time whether there is work to do.
void PlaylistsCollectionViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    if (appearTasks_)
        async::FireAndForget(RunAppearTaskAsync(appearTasks_), logger_);
}

// The service is taken by value, so the coroutine's own copy keeps it alive while suspended. The
// body uses no members and so does not need the controller after it has started.
async::Task<void>
PlaylistsCollectionViewController::RunAppearTaskAsync(std::shared_ptr<AppearTaskService> service)
{
    // Awaited into a local first: GCC 12 mishandles a failing co_await inside a condition.
    const bool shouldRun = co_await service->ShouldRunAsync();
    if (shouldRun)
        co_await service->RunAsync({});
}

void PlaylistsCollectionViewController::traitCollectionDidChange(
    const ui::TraitCollection& previous)
{
    ui::ViewController::traitCollectionDidChange(previous);
    // A container may hand the device kind over after the screen appeared.
    if (isViewLoaded())
        UpdateEnvironment();
}

// A new size can come with a new orientation, on which the layout's column count depends.
void PlaylistsCollectionViewController::viewWillTransitionToSize(ui::Size size)
{
    ui::ViewController::viewWillTransitionToSize(size);
    UpdateEnvironment();
}

} // namespace tavlo::catalogue

namespace tavlo::catalogue {

// Goes through the visible cells once and keeps the one with the lowest row of the wanted kind.
// Any target other than AddPlaylist asks for a playlist tile. Null means that the view is not
// loaded or no such tile is on screen; the caller does not own the returned cell.
ui::View* PlaylistsCollectionViewController::OnBoardingTargetView(shell::OnBoardingTarget target)
{
    if (!collection_)
        return nullptr;
    const bool wantsAddTile = target == shell::OnBoardingTarget::AddPlaylist;
    ui::View* found = nullptr;
    std::size_t foundRow = 0;
    // Visible cells come in no set order: the first in the list wins.
    for (auto* cell : collection_->visibleCells()) {
        const auto indexPath = collection_->indexPathForCell(*cell);
        // The row is checked against the current count because the cells on screen and the list
        // need not agree at every moment, for instance just after a removal.
        if (!indexPath || indexPath->row < 0 ||
            std::size_t(indexPath->row) >= vm_->Tiles()->Count())
            continue;
        const auto row = std::size_t(indexPath->row);
        const auto& item = (*vm_->Tiles())[row];
        // With playlist tiles at rows 4, 1 and 3 in that order, 4 is taken first, 1 replaces it,
        // and 3 is skipped because it is greater than 1.
        if (!item || item->IsAddTile() != wantsAddTile || (found && row > foundRow))
            continue;
        found = cell;
        foundRow = row;
    }
    return found;
}

} // namespace tavlo::catalogue

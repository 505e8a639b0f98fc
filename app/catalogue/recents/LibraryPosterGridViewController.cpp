/*
 * Shows films or series as a poster grid over the view model's items and keeps its layout in step
 * with device and orientation. loadView creates the collection and the source that fills its
 * cells, then viewDidLoad connects opening, the optional long press and the edge constraints.
 * ApplyPosterGridEnvironment is run at load, before each layout pass and ahead of a size change,
 * so the grid follows rotation without being rebuilt.
 */
#include "app/catalogue/recents/LibraryPosterGridViewController.h"

#include "app/catalogue/library/LibraryPosterCell.h"
#include "app/catalogue/library/PosterGridEnvironment.h"
#include "app/channels/posters/VodChannelCollectionVerticalLayout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

#include <stdexcept>

namespace tavlo::catalogue {

LibraryPosterGridViewController::LibraryPosterGridViewController(LibraryFamily family,
                                                                 LibraryKind kind,
                                                                 LibraryListBindings bindings,
                                                                 LibraryStyle style)
    : family_(family), kind_(kind), bindings_(std::move(bindings)), style_(std::move(style))
{
    // The parameter is empty after the move, so the member is tested. Failing here keeps loadView
    // from dereferencing null items.
    if (!bindings_.Items)
        throw std::invalid_argument("a poster grid needs the view model's items");
    tabBarItem().title = style_.OptionalText(LibraryListKinds::TabTitleKey(kind)).value_or("");
    tabBarItem().image = LibraryListKinds::TabImage(kind);
    tabBarItem().selectedImage = tabBarItem().image;
}

void LibraryPosterGridViewController::loadView()
{
    ViewController::loadView();
    collection_ = std::make_shared<ui::CollectionView>(
        std::make_shared<channels::VodChannelCollectionVerticalLayout>());
    collection_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Clear, so the palette's background set on the view below shows through the grid.
    collection_->setBackgroundColor(ui::Color::clear());
    collection_->registerCell<LibraryPosterCell>(kCellIdentifier);
    const auto style = style_;
    source_ = std::make_shared<Source>(
        *collection_, *bindings_.Items, kCellIdentifier,
        [style](ui::CollectionViewCell& cell, const Item& item, ui::IndexPath) {
            // Show receives a raw pointer that is null for an empty item, and the style is the
            // closure's own copy. The cast relies on the registration under kCellIdentifier above.
            static_cast<LibraryPosterCell&>(cell).Show(item.get(), style);
        },
        style_.Texts);
    Source::Attach(*collection_, source_);
    view().addSubview(collection_);
    // A first setup from the current traits; viewWillLayoutSubviews repeats it once the view is
    // laid out.
    ApplyPosterGridEnvironment(*collection_, traitCollection().userInterfaceIdiom,
                               interfaceOrientation());
    if (style_.BackgroundColor)
        view().setBackgroundColor(*style_.BackgroundColor);
}

void LibraryPosterGridViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    auto open = bindings_.OpenCommand;
    source_->onSelect = [open](const Item& item, ui::IndexPath) {
        // A missing command or a refusal by CanExecute makes the tap do nothing.
        if (open && open->CanExecute(std::any(item)))
            open->Execute(std::any(item));
    };
    // Family and kind together decide this. Where they bind no third command, LongPressCommand is
    // not assigned and the bindings' ExtraCommand goes unused.
    if (LibraryListKinds::ExtraCommand(family_, kind_) == LibraryExtraCommand::ThirdCommand)
        source_->LongPressCommand = bindings_.ExtraCommand;
    auto& root = view();
    // The collection must already be a subview of root, as loadView arranged, for these
    // constraints to be activated.
    ui::LayoutConstraint::activate({
        collection_->topAnchor().constraintEqualTo(root.topAnchor()),
        collection_->bottomAnchor().constraintEqualTo(root.bottomAnchor()),
        collection_->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
        collection_->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
    });
}

void LibraryPosterGridViewController::viewWillLayoutSubviews()
{
    ViewController::viewWillLayoutSubviews();
    // Layout can be asked for before loadView has made the collection, hence the check.
    if (collection_)
        ApplyPosterGridEnvironment(*collection_, traitCollection().userInterfaceIdiom,
                                   interfaceOrientation());
}

void LibraryPosterGridViewController::viewWillTransitionToSize(ui::Size size)
{
    ViewController::viewWillTransitionToSize(size);
    // The orientation is derived from the coming size, because interfaceOrientation() may still
    // report the old one while the transition is being prepared.
    ApplyPosterGridEnvironment(*collection_, traitCollection().userInterfaceIdiom,
                               ui::OrientationForSize(size));
}

} // namespace tavlo::catalogue

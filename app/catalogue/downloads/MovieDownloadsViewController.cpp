/*
 * Shows the film grid and ties its edit mode to the view model. loadView makes the grid, its
 * source, the toolbar and the edit button; viewDidLoad then connects the items, the commands, the
 * editing property and the share requests. Edit mode can change from the button, through
 * ToggleEditing, or from the bound property, and both ways end in ShowEditing. The toolbar and
 * button are made once, then put on the tab screen when this tab appears and taken off when it
 * disappears.
 */
#include "app/catalogue/downloads/MovieDownloadsViewController.h"

#include "app/catalogue/downloads/DownloadShare.h"
#include "app/catalogue/library/GuardedHandler.h"
#include "app/catalogue/library/LibraryIcons.h"
#include "app/catalogue/library/PosterGridEnvironment.h"
#include "app/channels/posters/VodChannelCollectionVerticalLayout.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/dialogs/ShareSheet.h"

namespace tavlo::catalogue {

MovieDownloadsViewController::MovieDownloadsViewController(Bindings bindings, LibraryStyle style)
    : bindings_(std::move(bindings)), style_(std::move(style))
{
    tabBarItem().title = style_.OptionalText(kTabTitleKey).value_or("");
    tabBarItem().image = LibraryIcons::Films();
    tabBarItem().selectedImage = LibraryIcons::Films();
    // The presenter captures a plain this, which holds because it is a member of the same object
    // and Share is what calls it.
    sharePresenter_ = [this](const std::filesystem::path& path, ui::View* anchor) {
        auto sheet = ui::ShareSheet::create(path, anchor);
        presentViewController(sheet, true);
    };
}

MovieDownloadsViewController::~MovieDownloadsViewController()
{
    // The toolbar sits in the tab screen's view, which may outlive this screen.
    DetachToolbar();
}

void MovieDownloadsViewController::loadView()
{
    ViewController::loadView();
    auto layout = std::make_shared<channels::VodChannelCollectionVerticalLayout>();
    collection_ = std::make_shared<ui::CollectionView>(layout);
    collection_->setTranslatesAutoresizingMaskIntoConstraints(false);
    collection_->setBackgroundColor(ui::Color::clear());

    const std::array<std::shared_ptr<ui::Image>, 3> images{
        LibraryIcons::Delete(), LibraryIcons::Share(), LibraryIcons::Close()};
    for (std::size_t i = 0; i < toolbarButtons_.size(); ++i) {
        // Index i pairs the command with the icon: 0 delete, 1 share, 2 close. The handler copies
        // the command and logger instead of capturing this, and asks CanExecute at each tap, so a
        // null or disabled command does nothing.
        auto command = bindings_.ToolbarCommands[i];
        auto logger = bindings_.ViewModel ? bindings_.ViewModel->Logger() : nullptr;
        toolbarButtons_[i] = std::make_shared<ui::BarButtonItem>(
            images[i], ui::BarButtonItemStyle::Plain, [command, logger](ui::BarButtonItem&) {
                GuardedHandler::Run(logger, "a download toolbar action", [&] {
                    if (command && command->CanExecute())
                        command->Execute();
                });
            });
    }
    editButton_ = std::make_shared<ui::BarButtonItem>(
        style_.Text(kEditTitleKey), ui::BarButtonItemStyle::Plain,
        [this](ui::BarButtonItem&) { ToggleEditing(); });
    editButton_->setTitle(style_.Text(kEditTitleKey));

    toolbar_ = std::make_shared<ui::Toolbar>();
    toolbar_->setTranslatesAutoresizingMaskIntoConstraints(false);
    toolbar_->setHidden(true);
    // It covers the tab bar, whose items must not show through.
    toolbar_->setBackgroundColor(style_.BackgroundColor.value_or(ui::Color::systemBackground()));
    auto space = [] {
        return std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::FlexibleSpace, nullptr);
    };
    // The two flexible spaces share the spare width, which spreads the three buttons across the
    // bar.
    toolbar_->setItems(
        {toolbarButtons_[0], space(), toolbarButtons_[1], space(), toolbarButtons_[2]});

    source_ = std::make_shared<MovieDownloadsCollectionViewSource>(*collection_, style_);
    collection_->setDataSource(source_);
    collection_->setDelegate(source_);
    view().addSubview(collection_);
    // This gives only the starting layout; viewWillLayoutSubviews applies it again on each layout
    // pass.
    ApplyPosterGridEnvironment(*collection_, traitCollection().userInterfaceIdiom,
                               interfaceOrientation());
    if (style_.BackgroundColor)
        view().setBackgroundColor(*style_.BackgroundColor);
}

void MovieDownloadsViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    source_->SetItems(bindings_.Items);
    source_->SelectionCommand = bindings_.SelectionCommand;
    // Without a view model or a property name nothing is bound, and the edit button's path is what
    // calls ShowEditing.
    if (bindings_.ViewModel && !bindings_.EditingProperty.empty()) {
        bindingSet_ = std::make_unique<mvvm::BindingSet>(bindings_.ViewModel);
        bindingSet_->Bind<bool>([this](const bool& editing) { ShowEditing(editing); },
                                bindings_.EditingProperty);
    }
    auto& root = view();
    ui::LayoutConstraint::activate({
        collection_->topAnchor().constraintEqualTo(root.topAnchor()),
        collection_->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
        collection_->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
        collection_->bottomAnchor().constraintEqualTo(root.layoutMarginsGuide().bottomAnchor()),
    });
    if (bindings_.SubscribeShareRequest) {
        // The weak pointer keeps the subscription from holding the screen alive; a request that
        // comes after the screen is gone fails to lock and is dropped. weak_from_this works only
        // when a shared_ptr already owns the screen.
        std::weak_ptr<ViewController> weak = weak_from_this();
        shareRequest_ = bindings_.SubscribeShareRequest([weak](const std::vector<Item>& items) {
            if (auto self = std::static_pointer_cast<MovieDownloadsViewController>(weak.lock()))
                self->Share(items);
        });
    }
}

void MovieDownloadsViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AttachToolbar();
    if (auto* tabs = tabBarController())
        tabs->navigationItem().setRightBarButtonItem(editButton_);
}

void MovieDownloadsViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // The navigation item belongs to the tab screen, so the edit button would stay on it after
    // this tab has gone.
    if (auto* tabs = tabBarController())
        tabs->navigationItem().setRightBarButtonItem(nullptr);
    DetachToolbar();
}

void MovieDownloadsViewController::viewWillLayoutSubviews()
{
    ViewController::viewWillLayoutSubviews();
    if (collection_)
        ApplyPosterGridEnvironment(*collection_, traitCollection().userInterfaceIdiom,
                                   interfaceOrientation());
}

void MovieDownloadsViewController::viewWillTransitionToSize(ui::Size size)
{
    ViewController::viewWillTransitionToSize(size);
    // The orientation comes from the new size because interfaceOrientation() may still give the
    // old one at this point.
    ApplyPosterGridEnvironment(*collection_, traitCollection().userInterfaceIdiom,
                               ui::OrientationForSize(size));
}

void MovieDownloadsViewController::AttachToolbar()
{
    // The tab screen is known only once this screen is one of its tabs.
    auto* tabs = tabBarController();
    // A second appearance with no disappearance between stops here, so the constraints are not
    // made twice.
    if (!tabs || toolbar_->superview())
        return;
    // The toolbar must be in the tab screen's view before activation, since constraints need a
    // common ancestor. They are kept in the member so that DetachToolbar can deactivate the same
    // ones.
    tabs->view().addSubview(toolbar_);
    auto& bar = tabs->tabBar();
    toolbarConstraints_ = {
        toolbar_->topAnchor().constraintEqualTo(bar.topAnchor()),
        toolbar_->bottomAnchor().constraintEqualTo(bar.bottomAnchor()),
        toolbar_->leadingAnchor().constraintEqualTo(bar.leadingAnchor()),
        toolbar_->trailingAnchor().constraintEqualTo(bar.trailingAnchor()),
    };
    ui::LayoutConstraint::activate(toolbarConstraints_);
}

void MovieDownloadsViewController::DetachToolbar()
{
    // Both viewDidDisappear and the destructor come here, so a second call finds no superview and
    // returns. The null check covers a screen destroyed before loadView ran.
    if (!toolbar_ || !toolbar_->superview())
        return;
    ui::LayoutConstraint::deactivate(toolbarConstraints_);
    toolbarConstraints_.clear();
    toolbar_->removeFromSuperview();
}

// The grid changes before the view model is told. If the bound property then calls ShowEditing at
// once, it finds the grid already in the new state and does not set it again. The last call
// updates the toolbar and title even when nothing is bound: from false, a tap gives true, the
// toolbar shows and the title becomes the done text.
void MovieDownloadsViewController::ToggleEditing()
{
    const bool editing = !source_->IsEditing();
    source_->SetEditing(editing);
    if (bindings_.SetEditing)
        bindings_.SetEditing(editing);
    ShowEditing(editing);
}

void MovieDownloadsViewController::ShowEditing(bool editing)
{
    if (source_->IsEditing() != editing)
        source_->SetEditing(editing);
    toolbar_->setHidden(!editing);
    editButton_->setTitle(editing ? style_.Text(kDoneTitleKey) : style_.Text(kEditTitleKey));
    // An attached toolbar means this tab is showing. Without that check, a property change made
    // while another tab is in front would put this edit button on the shared navigation bar.
    if (auto* tabs = tabBarController(); tabs && toolbar_->superview())
        tabs->navigationItem().setRightBarButtonItem(editButton_);
}

void MovieDownloadsViewController::Share(const std::vector<Item>& items)
{
    // Items that yield no files end the request without a sheet. Otherwise the sheet is anchored
    // on button 1, the share button, so the order of the toolbar buttons matters here too.
    const auto files = DownloadShare::FilesOf(items);
    if (files.empty())
        return;
    GuardedHandler::Run(
        bindings_.ViewModel ? bindings_.ViewModel->Logger() : nullptr, "sharing downloads",
        [&] { sharePresenter_(DownloadShare::SharedPath(files), toolbarButtons_[1]->view()); });
}

} // namespace tavlo::catalogue

/*
 * Joins the film detail's view model to a table, a blurred background picture and a loading
 * spinner. loadView creates the views and the table's source; viewDidLoad binds them, lays them
 * out and subscribes to the view model's link and calendar requests. Bound values flow into the
 * source, which updates its rows, while the source's commands lead back to the view model. The
 * pointer is followed only between viewDidAppear and viewWillDisappear, and shifts the background
 * slightly against its movement.
 */
#include "app/catalogue/detail/VodChannelDetailViewController.h"

#include "app/catalogue/library/GuardedHandler.h"
#include "platform/device/calendar/EventStore.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/DesktopOpener.h"

#include <algorithm>

namespace tavlo::catalogue {

VodChannelDetailViewController::VodChannelDetailViewController(
    std::shared_ptr<viewmodels::VodChannelDetailViewModel> viewModel, LibraryStyle style,
    std::shared_ptr<device::EventStore> eventStore, std::shared_ptr<ui::DesktopOpener> opener)
    : viewModel_(std::move(viewModel)), style_(std::move(style)),
      eventStore_(std::move(eventStore)), opener_(std::move(opener))
{}

void VodChannelDetailViewController::loadView()
{
    ViewController::loadView();
    setPreferredContentSize(kPreferredContentSize);
    view().setBackgroundColor(ui::Color::black());
    // The background is laid out larger than this view and moves, so whatever reaches past the
    // edges has to be cut off.
    view().setClipsToBounds(true);

    spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Large);
    spinner_->setTranslatesAutoresizingMaskIntoConstraints(false);
    spinner_->setColor(ui::Color::white());
    spinner_->setHidden(true);

    table_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
    table_->setTranslatesAutoresizingMaskIntoConstraints(false);
    table_->allowsSelection = false;
    // A clear table lets the blurred picture behind it show through; the source clears each cell's
    // background for the same effect.
    table_->setBackgroundColor(ui::Color::clear());
    table_->rowHeight = ui::TableView::kAutomaticDimension;
    // The source registers its cell classes with the table in its constructor, so the table has to
    // exist first.
    source_ = std::make_shared<VodChannelDetailTableViewSource>(*table_, style_);

    backgroundImage_ = std::make_shared<ui::ImageView>();
    backgroundImage_->setTranslatesAutoresizingMaskIntoConstraints(false);
    backgroundImage_->setContentMode(ui::ContentMode::ScaleAspectFill);
    backgroundImage_->setClipsToBounds(true);
    blur_ = std::make_shared<ui::VisualEffectView>(ui::BlurEffect{ui::BlurStyle::Dark});
    blur_->setTranslatesAutoresizingMaskIntoConstraints(false);

    // The order of adding is the order of depth: picture, blur over it, rows over the blur, and
    // the spinner on top of all.
    view().addSubview(backgroundImage_);
    view().addSubview(blur_);
    table_->setDataSource(source_);
    table_->setDelegate(source_);
    view().addSubview(table_);
    view().addSubview(spinner_);
    table_->estimatedRowHeight = 60;
}

void VodChannelDetailViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Bind();
    Layout();
    // The spinner is started once here and later only shown or hidden by the IsLoading binding.
    spinner_->startAnimating();
    spinner_->setHidden(!viewModel_->IsLoading());
    // The view model's events hold these handlers, so a weak reference keeps them from keeping the
    // controller alive; a request after it is gone is ignored. Locking works only if the
    // controller is owned by a shared_ptr.
    std::weak_ptr<ViewController> weak = weak_from_this();
    linkRequested_ = viewModel_->LinkRequested.Subscribe([weak](const std::string& address) {
        if (auto self = std::static_pointer_cast<VodChannelDetailViewController>(weak.lock()))
            self->OpenAddress(address);
    });
    calendarRequested_ = viewModel_->ViewActionRequested.Subscribe([weak] {
        if (auto self = std::static_pointer_cast<VodChannelDetailViewController>(weak.lock()))
            self->RequestCalendarAccess();
    });
}

void VodChannelDetailViewController::Bind()
{
    auto& vm = *viewModel_;
    bindings_ = std::make_unique<mvvm::BindingSet>(viewModel_);
    auto background = backgroundImage_;
    const auto style = style_;
    bindings_->Bind<std::string>(
        [background, style](const std::string& address) {
            style.ShowImage(background, address, {600, 800});
        },
        "ImageAddress");
    // Setting the collections before the commands does no harm, although it reloads the table: the
    // cells read the source's command members when tapped, not when configured.
    source_->SetItems(vm.Items());
    source_->SetRelatedItems(vm.RelatedItems());
    source_->RelatedCommand = vm.ShowRelatedItemCommand();
    source_->PosterCommand = vm.ShowPosterCommand();
    source_->CloseCommand = vm.CloseCommand();
    source_->FirstActionCommand = vm.PlayCommand();
    source_->SecondActionCommand = vm.RequestViewActionCommand();
    source_->ThirdActionCommand = vm.RequestLinkCommand();
    source_->DownloadCommand = vm.DownloadCommand();
    source_->CancelDownloadCommand = vm.CancelTransferCommand();
    source_->FavoriteCommand = vm.ToggleMarkCommand();
    // The bindings use plain pointers to the source and, further down, to the view model. Both are
    // owned by this controller and must not be released while the bindings can still deliver
    // values.
    auto* source = source_.get();
    bindings_->Bind<std::optional<std::int32_t>>(
        [source](const std::optional<std::int32_t>& state) { source->SetDownloadState(state); },
        "DownloadState");
    bindings_->Bind<double>([source](const double& value) { source->SetDownloadProgress(value); },
                            "DownloadProgress");
    bindings_->Bind<bool>([source](const bool& marked) { source->SetIsFavorite(marked); },
                          "IsMarked");
    auto spinner = spinner_;
    bindings_->Bind<bool>([spinner](const bool& loading) { spinner->setHidden(!loading); },
                          "IsLoading");
    bindings_->Bind<std::string>(
        [source](const std::string& title) { source->SetTitleText(title); }, "Title");
    bindings_->Bind<std::string>([source](const std::string& year) { source->SetFactsText(year); },
                                 "YearText");
    // The film's detail arrives after the screen showed: its rows are filled again.
    auto table = table_;
    auto* viewModel = viewModel_.get();
    bindings_->Bind<std::shared_ptr<viewmodels::ProgressItemViewModel>>(
        [table, source, viewModel](const std::shared_ptr<viewmodels::ProgressItemViewModel>&) {
            source->SetTitleText(viewModel->Title());
            source->SetFactsText(viewModel->YearText());
            // Reloads even when the title and year are unchanged, because the setters above skip
            // equal texts while the description or picture may be new.
            table->reloadData();
        },
        "Item");
}

void VodChannelDetailViewController::Layout()
{
    auto& root = view();
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints;
    // The background reaches past every edge by the parallax's range, so that moving it never
    // uncovers an edge.
    const double reach = kParallaxRange;
    constraints.push_back(
        backgroundImage_->topAnchor().constraintEqualTo(root.topAnchor(), -reach));
    constraints.push_back(
        backgroundImage_->bottomAnchor().constraintEqualTo(root.bottomAnchor(), reach));
    constraints.push_back(
        backgroundImage_->leadingAnchor().constraintEqualTo(root.leadingAnchor(), -reach));
    constraints.push_back(
        backgroundImage_->trailingAnchor().constraintEqualTo(root.trailingAnchor(), reach));
    // The element type is spelled out because the blur and the table are different classes, which
    // a plain braced list could not deduce a common type for.
    for (const auto& filler : std::initializer_list<std::shared_ptr<ui::View>>{blur_, table_}) {
        constraints.push_back(filler->topAnchor().constraintEqualTo(root.topAnchor()));
        constraints.push_back(filler->bottomAnchor().constraintEqualTo(root.bottomAnchor()));
        constraints.push_back(filler->leadingAnchor().constraintEqualTo(root.leadingAnchor()));
        constraints.push_back(filler->trailingAnchor().constraintEqualTo(root.trailingAnchor()));
    }
    constraints.push_back(spinner_->centerXAnchor().constraintEqualTo(root.centerXAnchor()));
    constraints.push_back(spinner_->centerYAnchor().constraintEqualTo(root.centerYAnchor()));
    ui::LayoutConstraint::activate(constraints);
}

void VodChannelDetailViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The window is found by climbing the superviews, which is possible only once the view is on
    // screen. If the chain ends without one, nothing is subscribed and the background stays still.
    ui::Window* window = nullptr;
    for (auto* view = &this->view(); view && !window; view = view->superview())
        window = dynamic_cast<ui::Window*>(view);
    if (!window)
        return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    pointerMoved_ = window->pointerMoved.Subscribe([weak](ui::Point location) {
        if (auto self = std::static_pointer_cast<VodChannelDetailViewController>(weak.lock()))
            self->FollowPointer(location);
    });
}

void VodChannelDetailViewController::viewWillDisappear(bool animated)
{
    // Ends the subscription made in viewDidAppear, so a screen that has left no longer moves its
    // picture; appearing again subscribes anew.
    pointerMoved_.Reset();
    ViewController::viewWillDisappear(animated);
}

void VodChannelDetailViewController::FollowPointer(ui::Point location)
{
    if (!isViewLoaded())
        return;
    // The location has to be in this view's own coordinates before it can be measured against the
    // view's width and height.
    const auto local = view().convertPointFrom(location, nullptr);
    const auto size = view().bounds().size;
    // Half of each length is a divisor below, so an empty view must leave here.
    if (size.width <= 0 || size.height <= 0)
        return;
    // -1 at one edge, +1 at the other; the picture moves the other way, as behind a window.
    const auto share = [](double at, double length) {
        // At 300 of a width of 400 this gives (300 - 200) / 200 = 0.5, and the picture moves left
        // by half the range. A pointer outside the view is clamped to -1 or 1, so the shift never
        // exceeds the margin Layout adds around the picture.
        return std::clamp((at - length / 2) / (length / 2), -1.0, 1.0);
    };
    backgroundImage_->setTransform(
        ui::AffineTransform::translation(-share(local.x, size.width) * kParallaxRange,
                                         -share(local.y, size.height) * kParallaxRange));
}

void VodChannelDetailViewController::OpenAddress(const std::string& address)
{
    // The handler captures by reference, including the address, so it may only run before this
    // method returns. Without an opener the request is dropped quietly.
    GuardedHandler::Run(viewModel_->Logger(), "opening the film's address", [&] {
        if (opener_)
            opener_->open(address);
    });
}

void VodChannelDetailViewController::RequestCalendarAccess()
{
    GuardedHandler::Run(viewModel_->Logger(), "asking for the calendar", [&] {
        // A missing event store counts as a refusal and skips the request; the warning tells the
        // two apart as "no calendar" and "denied".
        const bool granted = eventStore_ && eventStore_->requestAccess();
        if (granted)
            return;
        viewModel_->Logger()->Warning("calendar access was refused: {}",
                                      eventStore_ ? "denied" : "no calendar");
    });
}

} // namespace tavlo::catalogue

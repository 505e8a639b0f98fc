#include "app/catalogue/detail/VodChannelDetailViewController.h"

#include "app/catalogue/library/GuardedHandler.h"
#include "platform/device/calendar/EventStore.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/dialogs/DesktopOpener.h"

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

    spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Large);
    spinner_->setTranslatesAutoresizingMaskIntoConstraints(false);
    spinner_->setColor(ui::Color::white());
    spinner_->setHidden(true);

    table_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
    table_->setTranslatesAutoresizingMaskIntoConstraints(false);
    table_->allowsSelection = false;
    table_->setBackgroundColor(ui::Color::clear());
    table_->rowHeight = ui::TableView::kAutomaticDimension;
    source_ = std::make_shared<VodChannelDetailTableViewSource>(*table_, style_);

    backgroundImage_ = std::make_shared<ui::ImageView>();
    backgroundImage_->setTranslatesAutoresizingMaskIntoConstraints(false);
    backgroundImage_->setContentMode(ui::ContentMode::ScaleAspectFill);
    backgroundImage_->setClipsToBounds(true);
    blur_ = std::make_shared<ui::VisualEffectView>(ui::BlurEffect{ui::BlurStyle::Dark});
    blur_->setTranslatesAutoresizingMaskIntoConstraints(false);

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
    spinner_->startAnimating();
    spinner_->setHidden(!viewModel_->IsLoading());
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
    source_->SetItems(vm.Items());
    source_->PosterCommand = vm.ShowPosterCommand();
    source_->CloseCommand = vm.CloseCommand();
    source_->FirstActionCommand = vm.PlayCommand();
    source_->SecondActionCommand = vm.RequestViewActionCommand();
    source_->ThirdActionCommand = vm.RequestLinkCommand();
    source_->DownloadCommand = vm.DownloadCommand();
    source_->CancelDownloadCommand = vm.CancelTransferCommand();
    source_->FavoriteCommand = vm.ToggleMarkCommand();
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
}

void VodChannelDetailViewController::Layout()
{
    auto& root = view();
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints;
    for (const auto& filler :
         std::initializer_list<std::shared_ptr<ui::View>>{backgroundImage_, blur_, table_}) {
        constraints.push_back(filler->topAnchor().constraintEqualTo(root.topAnchor()));
        constraints.push_back(filler->bottomAnchor().constraintEqualTo(root.bottomAnchor()));
        constraints.push_back(filler->leadingAnchor().constraintEqualTo(root.leadingAnchor()));
        constraints.push_back(filler->trailingAnchor().constraintEqualTo(root.trailingAnchor()));
    }
    constraints.push_back(spinner_->centerXAnchor().constraintEqualTo(root.centerXAnchor()));
    constraints.push_back(spinner_->centerYAnchor().constraintEqualTo(root.centerYAnchor()));
    ui::LayoutConstraint::activate(constraints);
}

void VodChannelDetailViewController::OpenAddress(const std::string& address)
{
    GuardedHandler::Run(viewModel_->Logger(), "opening the film's address", [&] {
        if (opener_)
            opener_->open(address);
    });
}

void VodChannelDetailViewController::RequestCalendarAccess()
{
    GuardedHandler::Run(viewModel_->Logger(), "asking for the calendar", [&] {
        const bool granted = eventStore_ && eventStore_->requestAccess();
        if (granted)
            return;
        viewModel_->Logger()->Warning("calendar access was refused: {}",
                                      eventStore_ ? "denied" : "no calendar");
    });
}

} // namespace tavlo::catalogue

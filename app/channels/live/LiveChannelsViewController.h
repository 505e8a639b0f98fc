/*
 * Connects a section's view model to a table of channel rows. loadView builds the table and, given
 * a view model, the source that fills its cells; CreateBindings then hangs the view model's
 * commands on that source and on the refresh control. In the other direction, viewDidLoad
 * subscribes to the loading state, which drives the spinner and its text, and to calendar
 * requests, which go on to the presenter. Handlers that outlast a call hold the screen or the
 * table weakly. Without a view model the screen still loads, with an empty table and the idle
 * refresh text.
 */
#pragma once

#include "app/channels/BaseChannelsViewController.h"
#include "app/channels/EdgeConstraints.h"
#include "app/channels/live/CalendarEventPresenter.h"
#include "app/channels/live/LiveChannelTableViewCell.h"
#include "app/channels/live/TitledRefreshControl.h"
#include "core/models/ChannelModel.h"
#include "core/models/ProgrammeModel.h"
#include "platform/mvvm/WeakSubscription.h"
#include "platform/ui/lists/TableView.h"
#include "ui/kit/lists/LoadableEntityTableViewSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavlo::channels {

// The live channel list: one row per channel of a section, pull to refresh, two swipe actions,
// and programmes put into the calendar when the view model asks. The view model offers
// `Items()` (shared items that ReadLiveRow reads), `ItemSelectedCommand()` (open),
// `RemoveItemCommand()` (the delete-style swipe), `ItemOptionsCommand()` (the second swipe),
// `RefreshCommand()`, `LoadingState()` (0 and 2 idle, 1 reloading; notified as "LoadingState")
// and the event `AddToCalendarRequested`, whose data carries `Channel` and `Programme`. Main
// thread only.
template <typename TViewModel>
class LiveChannelsViewController : public BaseChannelsViewController<TViewModel> {
public:
    using Item = ListItemOf<TViewModel>;
    using Source = kit::LoadableEntityTableViewSource<Item>;
    // The segment of the live channels' parent screen this screen belongs to.
    static constexpr int ChildKind = 0;
    static constexpr const char* kTitleTextKey = "LiveListTitle";
    static constexpr const char* kRefreshingTextKey = "RefreshingText";
    static constexpr const char* kIdleTextKey = "RefreshIdleText";
    static constexpr std::int32_t kReloading = 1;
    // The highest state UpdateRefreshControl acts on; a new state needs this raised and a branch
    // of its own, or it is shown as idle.
    static constexpr std::int32_t kLastLoadingState = 2;

    // The refresh control and the presenter are made here rather than in loadView, so
    // UpdateRefreshControl can run before the view is loaded.
    explicit LiveChannelsViewController(std::shared_ptr<TViewModel> viewModel)
        : BaseChannelsViewController<TViewModel>(std::move(viewModel)),
          refreshControl_(std::make_shared<TitledRefreshControl>()),
          calendar_(std::make_shared<CalendarEventPresenter>())
    {}

    void loadView() override
    {
        ui::ViewController::loadView();
        table_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
        table_->setTranslatesAutoresizingMaskIntoConstraints(false);
        table_->setRefreshControl(refreshControl_);
        table_->rowHeight = ui::TableView::kAutomaticDimension;
        // Rows are measured from their constraints; the cell's minimum height of 80 only stands in
        // for rows not measured yet.
        table_->estimatedRowHeight = LiveChannelTableViewCell::kMinimumHeight;
        table_->template registerCell<LiveChannelTableViewCell>(
            LiveChannelTableViewCell::kReuseIdentifier);
        if (const auto& palette = ChannelScreenServices::Current().Palette)
            table_->setBackgroundColor(palette->BackgroundColor);
        this->view().addSubview(table_);
        // Without a view model source_ stays null, which CreateBindings checks before it binds
        // anything.
        if (const auto& viewModel = this->ViewModel()) {
            source_ = Source::Attach(
                *table_,
                std::make_shared<Source>(
                    *table_, viewModel->Items(), LiveChannelTableViewCell::kReuseIdentifier,
                    [](ui::TableViewCell& cell, const Item& item, ui::IndexPath) {
                        // A cell of another class is left as it is.
                        if (auto* row = dynamic_cast<LiveChannelTableViewCell*>(&cell))
                            row->SetItem(item);
                    },
                    ChannelScreenServices::Current().Texts));
        }
    }

    void viewDidLoad() override
    {
        BaseChannelsViewController<TViewModel>::viewDidLoad();
        const auto& viewModel = this->ViewModel();
        if (!viewModel)
            return;
        // shared_from_this needs a screen already owned by a shared_ptr, which is why the
        // subscriptions are made here and not in the constructor.
        auto self = std::static_pointer_cast<LiveChannelsViewController>(this->shared_from_this());
        subscriptions_.push_back(mvvm::WeakSubscribeToProperty(
            *viewModel, "LoadingState", self,
            [](LiveChannelsViewController& screen) { screen.UpdateRefreshControl(); }));
        std::weak_ptr<LiveChannelsViewController> weak = self;
        // The screen keeps this subscription, so a strong pointer in the handler could keep the
        // screen alive through its own member. The handler takes any number of arguments and
        // passes on the last, the request data.
        subscriptions_.push_back(
            viewModel->AddToCalendarRequested.Subscribe([weak](const auto&... arguments) {
                if (auto screen = weak.lock())
                    screen->OnAddToCalendarRequested(LastOf(arguments...));
            }));
        // The subscription reports changes only; this call shows a state that was set before it,
        // such as a reload already running.
        UpdateRefreshControl();
    }

    // Clears the parent's right bar button (the guide's refresh button) and titles the
    // navigation item that shows, the parent's when there is one.
    void ConfigureNavigationItem()
    {
        // The screen also works without a parent, in which case only its own navigation item is
        // titled.
        auto* parent = this->parentViewController();
        if (parent)
            parent->navigationItem().setRightBarButtonItem(nullptr);
        UpdateRefreshControl();
        auto& item = parent ? parent->navigationItem() : this->navigationItem();
        item.setTitle(ChannelScreenServices::Current().Text(kTitleTextKey));
    }

    // Shows the view model's loading state on the refresh control; a state above the last
    // known one changes nothing.
    void UpdateRefreshControl()
    {
        const auto& viewModel = this->ViewModel();
        // With no view model the state counts as 0, idle.
        const std::int32_t state = viewModel ? std::int32_t(viewModel->LoadingState()) : 0;
        // State 1 starts the spinner, 0 and 2 end it, and 3 would return here with spinner and
        // text as they were.
        if (state > kLastLoadingState)
            return;
        const auto& services = ChannelScreenServices::Current();
        const char* key = kIdleTextKey;
        if (state == kReloading) {
            refreshControl_->beginRefreshing();
            key = kRefreshingTextKey;
        } else {
            refreshControl_->endRefreshing();
        }
        // Black is the fallback when no palette is installed.
        const auto color = services.Palette ? services.Palette->SubtitleColor : ui::Color::black();
        refreshControl_->SetAttributedTitle(services.Text(key), color);
    }

    // Valid only after loadView, which makes the table.
    ui::TableView& TableView() const { return *table_; }
    TitledRefreshControl& RefreshControl() const { return *refreshControl_; }
    const std::shared_ptr<Source>& TableSource() const { return source_; }

protected:
    void CreateBindings() override
    {
        const auto& viewModel = this->ViewModel();
        // Needs the source from loadView, so the view must be built before bindings are.
        if (!viewModel || !source_)
            return;
        source_->DeleteCommand = viewModel->RemoveItemCommand();
        source_->SecondaryActionCommand = viewModel->ItemOptionsCommand();
        // The command is read once and captured; if the view model later returned another one,
        // rows would still run this one.
        std::shared_ptr<mvvm::ICommand> open = viewModel->ItemSelectedCommand();
        std::weak_ptr<ui::TableView> table = table_;
        source_->onSelect = [open, table](const Item& item, ui::IndexPath indexPath) {
            // The parameter is an std::any holding exactly Item, the shared pointer; std::any_cast
            // to another type, even a base class pointer, fails.
            kit::ExecuteIfPossible(open, std::any(item));
            // Automatic deselection: the row does not stay marked after it opened.
            if (auto shown = table.lock())
                shown->deselectRow(indexPath, true);
        };
        std::shared_ptr<mvvm::ICommand> refresh = viewModel->RefreshCommand();
        // The handler only starts the command. The spinner ends in UpdateRefreshControl, once the
        // view model reports an idle state.
        refreshControl_->addAction(ui::ControlEvent::ValueChanged, [refresh](ui::Control&) {
            kit::ExecuteIfPossible(refresh, {});
        });
    }

    void CreateConstraints() override { PinEdges(*table_, this->view()); }

private:
    template <typename TRequest> void OnAddToCalendarRequested(const TRequest& request)
    {
        const auto* channel = ValueOf(request.Channel);
        const auto* programme = ValueOf(request.Programme);
        // Both halves are required; a request lacking the channel or the programme is dropped.
        if (!channel || !programme)
            return;
        std::weak_ptr<LiveChannelsViewController> weak =
            std::static_pointer_cast<LiveChannelsViewController>(this->shared_from_this());
        RunDetached(AddToCalendarAsync(weak, *channel, *programme));
    }

    // Takes the models by value, so the coroutine owns copies and does not depend on the request,
    // which may be gone once the event handler returns.
    static async::Task<void> AddToCalendarAsync(std::weak_ptr<LiveChannelsViewController> weak,
                                                models::ChannelModel channel,
                                                models::ProgrammeModel programme)
    {
        // If the screen has gone by now, the request ends without opening anything.
        if (auto screen = weak.lock())
            screen->calendar_->AddToCalendar(*screen, channel, programme);
        // Makes the function a coroutine, as nothing in it is awaited; without it no task would be
        // returned.
        co_return;
    }

    std::shared_ptr<TitledRefreshControl> refreshControl_;
    // Shared ownership is needed because the presenter derives from enable_shared_from_this, which
    // works only on an object held by a shared_ptr.
    std::shared_ptr<CalendarEventPresenter> calendar_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<Source> source_;
    std::vector<base::Subscription> subscriptions_;
};

} // namespace tavlo::channels

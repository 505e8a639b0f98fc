#pragma once

#include "core/viewmodels/screens/EPGGridViewModel.h"
#include "platform/base/Clock.h"
#include "platform/base/Subscription.h"
#include "platform/device/calendar/EventStore.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/ui/calendar/EventEditViewController.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <vector>

namespace tavlo::ui {
class BarButtonItem;
class CollectionView;
class ImageLoader;
class LayoutConstraint;
class ScrollView;
class TableView;
class Timer;
} // namespace tavlo::ui

namespace tavlo::channels {

class EPGGridTableViewSource;
class EPGGridViewLayout;
class EPGGridViewSource;
class EPGRulerView;
class EPGTimeIndicatorView;

// What the guide screen works with besides its view model. Everything but the clock may be
// missing: without texts the title is empty, without dialogs a refused calendar is not told,
// without an event store no reminder is offered to the editor, without a loader the channel
// column shows initials only.
struct GuideScreenServices {
    explicit GuideScreenServices(std::shared_ptr<base::IClock> clock = nullptr)
        : Clock(std::move(clock))
    {}

    std::shared_ptr<base::IClock> Clock;
    std::shared_ptr<const mvvm::TextProvider> Texts;
    std::shared_ptr<mvvm::IDialogService> Dialogs;
    std::shared_ptr<device::EventStore> Events;
    std::shared_ptr<ui::ImageLoader> Images;
};

// Today's programme guide: a column of channel logos and, beside it, the programme grid under a
// time ruler, with a line at the present time. The grid is the only part the user scrolls; the
// column follows its vertical position and the ruler its horizontal one. A refresh button (on
// the parent's navigation item) scrolls back to now; a programme's reminder opens the calendar
// editor. A plain view controller, so the live channels screen can host it as a segment.
// Main thread only.
class EPGGridViewController : public ui::ViewController, public ui::EventEditViewDelegate {
public:
    // The child kind under which the live channels screen shows the guide.
    static constexpr int ChildKind = 1;
    // The band above the first row where the ruler lies.
    static constexpr double kRulerHeight = 30;
    static constexpr double kColumnAnimationSeconds = 0.333;
    static constexpr double kTimerSeconds = 1.0;
    static constexpr const char* kTitleKey = "GuideTitle";
    static constexpr const char* kCalendarDeniedKey = "CalendarAccessDenied";

    EPGGridViewController(std::shared_ptr<viewmodels::EPGGridViewModel> viewModel,
                          GuideScreenServices services);
    ~EPGGridViewController() override;

    const std::shared_ptr<viewmodels::EPGGridViewModel>& ViewModel() const { return viewModel_; }

    // The present time's place on the grid's time axis, in points from local midnight.
    double NowOffset() const;
    // Centres the present time in the grid (never before the day's start nor past its end) and
    // moves column and ruler with it.
    void ScrollToNow();
    // Moves the line to the present time and refreshes the visible programmes.
    void UpdateTimeIndicator();
    // Puts the refresh button and the title on the navigation item the guide shows under (the
    // parent's when it has one) and removes any search controller from it. The hosting screen
    // calls it whenever the guide becomes its visible child.
    void ConfigureNavigationItem();
    // Opens the calendar editor on the programme's reminder.
    void AddToCalendar(const std::shared_ptr<viewmodels::ProgrammeItemViewModel>& item);

    ui::CollectionView& Grid() const { return *grid_; }
    EPGGridViewLayout& Layout() const { return *layout_; }
    EPGGridViewSource& GridSource() const { return *gridSource_; }
    ui::TableView& ChannelColumn() const { return *column_; }
    ui::ScrollView& RulerScroller() const { return *rulerScroller_; }
    EPGRulerView& Ruler() const { return *ruler_; }
    EPGTimeIndicatorView& TimeIndicator() const { return *indicator_; }
    ui::View& GridArea() const { return *gridArea_; }
    const std::shared_ptr<ui::BarButtonItem>& RefreshButton() const { return refreshButton_; }
    double ColumnWidth() const;
    bool IsTimerRunning() const { return timer_ != nullptr; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(ui::Size size) override;
    void eventEditViewControllerDidComplete(ui::EventEditViewController& controller,
                                            ui::EventEditViewAction action) override;

private:
    void OnGridScrolled();
    void OnContentSizeChanged(ui::Size size);
    void OnChannelsChanged();
    void PlaceTimeIndicator();
    std::string Text(const char* key) const;

    std::shared_ptr<viewmodels::EPGGridViewModel> viewModel_;
    GuideScreenServices services_;
    std::shared_ptr<ui::View> content_;
    std::shared_ptr<ui::View> gridArea_;
    std::shared_ptr<EPGGridViewLayout> layout_;
    std::shared_ptr<ui::CollectionView> grid_;
    std::shared_ptr<EPGGridViewSource> gridSource_;
    std::shared_ptr<ui::ScrollView> rulerScroller_;
    std::shared_ptr<ui::View> rulerRule_;
    std::shared_ptr<EPGRulerView> ruler_;
    std::shared_ptr<EPGTimeIndicatorView> indicator_;
    std::shared_ptr<EPGTimeIndicatorView> rulerMark_;
    std::shared_ptr<ui::TableView> column_;
    std::shared_ptr<EPGGridTableViewSource> columnSource_;
    std::shared_ptr<ui::LayoutConstraint> columnWidth_;
    std::shared_ptr<ui::Timer> timer_;
    std::shared_ptr<ui::BarButtonItem> refreshButton_;
    std::vector<base::Subscription> subscriptions_;
    double nowOffset_ = 0;
    bool scrolledToNowOnce_ = false;
};

} // namespace tavlo::channels

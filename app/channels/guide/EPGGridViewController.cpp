/*
 * Builds the guide screen's views, binds them to the view model's collections and keeps the grid,
 * channel column, ruler and two time marks in step. loadView creates the views, the layout and the
 * sources; viewDidLoad needs them all when it adds constraints, items and subscriptions. After
 * that, events drive the screen: a grid scroll moves column, ruler and marks, a new content size
 * resizes the ruler, and a change of rows reveals the column and scrolls to now. Between appearing
 * and disappearing, a timer renews nowOffset_, the cached position from which both marks are
 * placed.
 */
#include "app/channels/guide/EPGGridViewController.h"

#include "app/channels/calendar/CalendarEventHelper.h"
#include "app/channels/guide/EPGGridTableViewSource.h"
#include "app/channels/guide/EPGGridViewCell.h"
#include "app/channels/guide/EPGGridViewLayout.h"
#include "app/channels/guide/EPGGridViewSource.h"
#include "app/channels/guide/EPGRulerView.h"
#include "app/channels/guide/EPGTimeIndicatorView.h"
#include "app/channels/guide/GuideColors.h"
#include "core/app/GuideLayoutMetrics.h"
#include "platform/async/FireAndForget.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"

#include <algorithm>
#include <exception>

namespace tavlo::channels {
namespace {

// A tick is 100 nanoseconds: 10,000,000 to the second, times 60.
constexpr double kTicksPerMinute = 600'000'000.0;
std::shared_ptr<ui::View> ViewForConstraints()
{
    auto view = std::make_shared<ui::View>();
    // Left on, the autoresizing mask would be turned into constraints of its own, which would
    // conflict with those activated in viewDidLoad.
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}

// The programme actions of a closed screen's view model are not shown.
async::Task<void> ShowProgrammeActions(std::weak_ptr<viewmodels::EPGGridViewModel> weakModel,
                                       std::shared_ptr<viewmodels::ProgrammeItemViewModel> item)
{
    // The strong reference lives in the coroutine's frame, so the model stays alive until the
    // awaited actions are done, even when the screen closes meanwhile.
    auto model = weakModel.lock();
    if (!model)
        co_return;
    co_await model->ShowProgrammeActions(std::move(item));
}

} // namespace

EPGGridViewController::EPGGridViewController(
    std::shared_ptr<viewmodels::EPGGridViewModel> viewModel, GuideScreenServices services)
    : viewModel_(std::move(viewModel)), services_(std::move(services))
{
    // The rest of the class dereferences viewModel_ without testing it, so a null one is refused
    // here.
    if (!viewModel_)
        throw std::invalid_argument("the guide screen needs its view model");
    // NowOffset and loadView dereference the clock without a test, hence the default.
    if (!services_.Clock)
        services_.Clock = base::DefaultClock();
}

EPGGridViewController::~EPGGridViewController()
{
    // Null when the screen never appeared or has already disappeared. The sources below are null
    // when the view was never loaded.
    if (timer_)
        timer_->invalidate();
    // The sources hold the view model's collections by reference; unbind them first.
    if (gridSource_)
        gridSource_->SetItems(nullptr);
    if (columnSource_)
        columnSource_->SetItems(nullptr);
}

std::string EPGGridViewController::Text(const char* key) const
{
    // A missing text provider gives an empty string, so callers need no test of their own.
    return services_.Texts ? services_.Texts->GetText(std::nullopt, std::nullopt, key)
                           : std::string();
}

double EPGGridViewController::NowOffset() const
{
    // Wall-clock minutes since local midnight, as the programme cells are placed.
    const auto& clock = *services_.Clock;
    // The division is done in double so that seconds count: 01:30:30 gives 90.5 minutes, and the
    // line creeps forward with each timer tick instead of jumping once a minute.
    const double minutes =
        static_cast<double>((clock.Now() - clock.Today()).Ticks()) / kTicksPerMinute;
    return minutes * app::GuideLayoutMetrics::PointsPerMinute();
}

double EPGGridViewController::ColumnWidth() const
{
    // Zero until viewDidLoad has made the constraint, and after that until the first rows arrive.
    // During the opening animation this is already the final width, not the one on screen.
    return columnWidth_ ? columnWidth_->constant() : 0;
}

void EPGGridViewController::loadView()
{
    const auto& colors = GuideColors::Current();
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(colors.BackgroundColor);
    root->setLayoutMargins({0, 0, 0, 0});
    setView(root);

    // The content's own colour shows in the one-point gap between column and grid.
    content_ = ViewForConstraints();
    content_->setBackgroundColor(colors.TintColor);
    gridArea_ = ViewForConstraints();
    gridArea_->setClipsToBounds(true);
    gridArea_->setBackgroundColor(colors.BackgroundColor);

    // The layout finds its rows through the collection view's data source, which it casts to
    // EPGGridViewSource. A grid given another kind of source would lay out no cells.
    layout_ = std::make_shared<EPGGridViewLayout>();
    grid_ = std::make_shared<ui::CollectionView>(layout_);
    grid_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Clear, so the present-time line behind the grid shows between the programmes and
    // through the tint of those on now; the grid area's colour is the background.
    grid_->setBackgroundColor(ui::Color::clear());
    grid_->showsHorizontalScrollIndicator = false;
    grid_->showsVerticalScrollIndicator = false;
    // Without bouncing the column and the ruler, which follow the grid, never show an edge
    // the grid does not.
    grid_->setBounces(false);
    // No system insets are added, so the ruler's height is the whole top inset. The column gets
    // the same settings; only then does one vertical offset mean the same row in both.
    grid_->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::Never);
    grid_->setContentInset({kRulerHeight, 0, 0, 0});
    // Set after the inset, because the topmost position depends on it: the first row has to start
    // below the ruler, not under it.
    grid_->setContentOffset(grid_->minimumContentOffset());
    grid_->registerCell<EPGGridViewCell>(EPGGridViewCell::kReuseIdentifier);
    gridSource_ = std::make_shared<EPGGridViewSource>(*grid_, EPGGridViewCell::kReuseIdentifier,
                                                      services_.Texts);
    grid_->setDataSource(gridSource_);
    grid_->setDelegate(gridSource_);

    ruler_ = std::make_shared<EPGRulerView>(services_.Clock->Today());
    rulerScroller_ = std::make_shared<ui::ScrollView>();
    rulerScroller_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Touches on the ruler must not scroll it by itself; its offset is set from the grid's alone.
    rulerScroller_->setUserInteractionEnabled(false);
    rulerScroller_->showsHorizontalScrollIndicator = false;
    rulerScroller_->showsVerticalScrollIndicator = false;
    rulerScroller_->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::Never);
    rulerScroller_->setBackgroundColor(colors.BackgroundColor);

    indicator_ = std::make_shared<EPGTimeIndicatorView>();
    // Both marks and the column stay hidden until OnChannelsChanged finds rows to show them with.
    indicator_->setHidden(true);
    rulerMark_ = std::make_shared<EPGTimeIndicatorView>();
    rulerMark_->setHidden(true);
    // A hairline under the ruler sets it off from the rows. A blurred shadow, redrawn on every
    // frame of scrolling, cost as much as drawing all the programme cells.
    rulerRule_ = ViewForConstraints();
    rulerRule_->setBackgroundColor(colors.TintColor);
    rulerRule_->setUserInteractionEnabled(false);

    column_ = std::make_shared<ui::TableView>();
    column_->setTranslatesAutoresizingMaskIntoConstraints(false);
    column_->setBackgroundColor(colors.BackgroundColor);
    // Must equal the height by which the grid's layout stacks its rows, or logos and programmes
    // drift apart further down the list.
    column_->rowHeight = EPGGridViewLayout::RowHeight();
    column_->setScrollEnabled(false);
    column_->showsHorizontalScrollIndicator = false;
    column_->showsVerticalScrollIndicator = false;
    column_->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::Never);
    column_->setContentInset({kRulerHeight, 0, 0, 0});
    column_->setContentOffset(column_->minimumContentOffset());
    column_->setHidden(true);
    columnSource_ = std::make_shared<EPGGridTableViewSource>(*column_, services_.Images);
    column_->setDataSource(columnSource_);
    column_->setDelegate(columnSource_);

    rulerScroller_->addSubview(ruler_);
    content_->addSubview(column_);
    content_->addSubview(gridArea_);
    // Behind the programmes, so the line never covers a title; the programmes on now let it
    // show through.
    gridArea_->addSubview(indicator_);
    gridArea_->addSubview(grid_);
    gridArea_->addSubview(rulerScroller_);
    gridArea_->addSubview(rulerRule_);
    // The same line on the ruler marks the present time on the time scale.
    gridArea_->addSubview(rulerMark_);
    root->addSubview(content_);
}

void EPGGridViewController::viewDidLoad()
{
    auto& guide = view().layoutMarginsGuide();
    // The column starts with no width and OnChannelsChanged opens it. The grid area is pinned to
    // the column's trailing edge and has no width of its own, so it narrows as the column widens.
    // The ruler and the two marks get no constraints here, as they are placed by frame.
    columnWidth_ = column_->widthAnchor().constraintEqualToConstant(0);
    ui::LayoutConstraint::activate({
        columnWidth_,
        content_->topAnchor().constraintEqualTo(guide.topAnchor()),
        content_->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
        content_->leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
        content_->trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
        column_->topAnchor().constraintEqualTo(content_->topAnchor()),
        column_->bottomAnchor().constraintEqualTo(content_->bottomAnchor()),
        column_->leadingAnchor().constraintEqualTo(content_->leadingAnchor()),
        gridArea_->topAnchor().constraintEqualTo(content_->topAnchor()),
        gridArea_->bottomAnchor().constraintEqualTo(content_->bottomAnchor()),
        gridArea_->trailingAnchor().constraintEqualTo(content_->trailingAnchor()),
        gridArea_->leadingAnchor().constraintEqualTo(column_->trailingAnchor(), 1),
        grid_->topAnchor().constraintEqualTo(gridArea_->topAnchor()),
        grid_->bottomAnchor().constraintEqualTo(gridArea_->bottomAnchor()),
        grid_->leadingAnchor().constraintEqualTo(gridArea_->leadingAnchor()),
        grid_->trailingAnchor().constraintEqualTo(gridArea_->trailingAnchor()),
        rulerScroller_->topAnchor().constraintEqualTo(gridArea_->topAnchor()),
        rulerScroller_->leadingAnchor().constraintEqualTo(gridArea_->leadingAnchor()),
        rulerScroller_->trailingAnchor().constraintEqualTo(gridArea_->trailingAnchor()),
        rulerScroller_->heightAnchor().constraintEqualToConstant(kRulerHeight),
        rulerRule_->topAnchor().constraintEqualTo(rulerScroller_->bottomAnchor()),
        rulerRule_->leadingAnchor().constraintEqualTo(gridArea_->leadingAnchor()),
        rulerRule_->trailingAnchor().constraintEqualTo(gridArea_->trailingAnchor()),
        rulerRule_->heightAnchor().constraintEqualToConstant(1),
    });

    // shared_from_this works only once a shared pointer owns the screen, so this wiring could not
    // be done in the constructor.
    auto self = std::static_pointer_cast<EPGGridViewController>(shared_from_this());
    // The screen owns the refresh button, so a strong reference in the button's handler would form
    // a cycle and keep the screen alive for good.
    std::weak_ptr<EPGGridViewController> weakSelf = self;
    std::weak_ptr<viewmodels::EPGGridViewModel> weakModel = viewModel_;
    const auto logger = viewModel_->Logger();

    // The sources get bare pointers to collections inside the view model. They stay valid because
    // viewModel_ is held for the screen's whole life and the destructor unbinds them.
    gridSource_->SetItems(&viewModel_->ProgrammeRows());
    columnSource_->SetItems(&viewModel_->Channels());
    // The lambda only forwards to a free coroutine that takes its arguments by value. Were the
    // lambda itself the coroutine, its captures would be gone if the command were destroyed while
    // the actions were awaited.
    auto showActions = [weakModel](std::shared_ptr<viewmodels::ProgrammeItemViewModel> item,
                                   async::CancellationToken) {
        return ShowProgrammeActions(weakModel, std::move(item));
    };
    mvvm::AsyncCommandOptions options;
    // Lets another programme be selected while the actions of an earlier one are still being
    // awaited.
    options.AllowConcurrentExecutions = true;
    options.Logger = logger;
    gridSource_->SelectionCommand =
        std::make_shared<mvvm::AsyncCommand<std::shared_ptr<viewmodels::ProgrammeItemViewModel>>>(
            std::move(showActions), nullptr, options);
    columnSource_->SelectionCommand = viewModel_->OpenChannelCommand();

    refreshButton_ = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Refresh,
                                                         [weakSelf](ui::BarButtonItem&) {
                                                             if (auto screen = weakSelf.lock()) {
                                                                 screen->ScrollToNow();
                                                                 screen->UpdateTimeIndicator();
                                                             }
                                                         });

    subscriptions_.push_back(gridSource_->Scrolled.SubscribeWeak<EPGGridViewController>(
        self, [](EPGGridViewController& screen, ui::CollectionView*) { screen.OnGridScrolled(); }));
    subscriptions_.push_back(layout_->ContentSizeChanged.SubscribeWeak<EPGGridViewController>(
        self, [](EPGGridViewController& screen, const EPGGridViewLayout*, ui::Size size) {
            screen.OnContentSizeChanged(size);
        }));
    // This subscription reports later changes only; rows already present are handled by the direct
    // call at the end of this method.
    subscriptions_.push_back(
        viewModel_->ProgrammeRows().CollectionChanged().SubscribeWeak<EPGGridViewController>(
            self, [](EPGGridViewController& screen, const auto&) { screen.OnChannelsChanged(); }));
    // The reminder runs outside the view model's command: a failure is logged here and never
    // reaches the command, the main loop or the process.
    subscriptions_.push_back(viewModel_->ReminderRequested.SubscribeWeak<EPGGridViewController>(
        self, [logger](EPGGridViewController& screen, const void*,
                       std::shared_ptr<viewmodels::ProgrammeItemViewModel> item) {
            try {
                screen.AddToCalendar(item);
            } catch (const std::exception& error) {
                if (logger)
                    logger->Error("The programme could not be added to the calendar: {}",
                                  error.what());
            }
        }));
    // Covers a view model that was filled before the view loaded. It has to come after the
    // constraints are made, since it reads columnWidth_.
    OnChannelsChanged();
}

void EPGGridViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // Two appearances without a disappearance between them would otherwise leave two timers
    // running.
    if (timer_)
        timer_->invalidate();
    std::weak_ptr<EPGGridViewController> weakSelf =
        std::static_pointer_cast<EPGGridViewController>(shared_from_this());
    timer_ = ui::Timer::scheduledTimer(kTimerSeconds, true, [weakSelf](ui::Timer&) {
        if (auto screen = weakSelf.lock())
            screen->UpdateTimeIndicator();
    });
    // Without this the line would stand at its old place, or at midnight on the first showing,
    // until the timer first fires a second later.
    UpdateTimeIndicator();
}

void EPGGridViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    if (!timer_)
        return;
    timer_->invalidate();
    // Reset as well as invalidated, because IsTimerRunning looks only at the pointer.
    timer_.reset();
}

void EPGGridViewController::viewDidLayoutSubviews()
{
    ui::ViewController::viewDidLayoutSubviews();
    // The line is as tall as the grid area, whose height is known only after layout. The cached
    // time offset is reused, so the clock is not read here.
    PlaceTimeIndicator();
}

void EPGGridViewController::viewWillTransitionToSize(ui::Size size)
{
    ui::ViewController::viewWillTransitionToSize(size);
    // A change of size always centres on now again, giving up the place the user had scrolled to.
    ScrollToNow();
    UpdateTimeIndicator();
}

void EPGGridViewController::ScrollToNow()
{
    // Before loadView the grid, layout and column do not exist, and asking for view() below could
    // load them.
    if (!isViewLoaded())
        return;
    // Pending layout is settled first, because the centring uses the grid area's current width.
    view().layoutIfNeeded();
    const double width = gridArea_->bounds().size.width;
    // Centred on now, but never past either end of the day: past the end the ruler could not
    // follow the grid, and the grid would show nothing but background.
    const double lastX = std::max(0.0, layout_->ContentSize().width - width);
    // With a grid 400 wide and content 7200 wide, lastX is 6800. Now at 3000 gives 2800; now at
    // 100 gives -100, raised to 0; now at 7150 gives 6950, lowered to 6800. Content narrower than
    // the grid makes lastX 0, which also keeps the clamp's lower bound from exceeding its upper
    // one.
    const double x = std::clamp(NowOffset() - 0.5 * width, 0.0, lastX);
    // Only the horizontal place changes; the grid keeps its row, and the column is sent to that
    // same row.
    column_->setContentOffset({0, grid_->contentOffset().y}, true);
    grid_->setContentOffset({x, grid_->contentOffset().y}, true);
    rulerScroller_->setContentOffset({x, 0}, true);
}

void EPGGridViewController::UpdateTimeIndicator()
{
    // Cached so that scrolling and layout can place the marks again without asking the clock.
    nowOffset_ = NowOffset();
    PlaceTimeIndicator();
    // Reloading lets the cells pick up a changed time state, such as a programme that has just
    // begun or ended. The source is null before the view is loaded.
    if (gridSource_)
        gridSource_->ReloadData();
}

void EPGGridViewController::PlaceTimeIndicator()
{
    if (!indicator_ || !gridArea_)
        return;
    // The marks lie in the grid area, not in the scrolled content, so the scroll offset is taken
    // off: now at 3000 with the grid scrolled to 2800 puts them at 200. A result outside the area
    // is harmless, since the area clips its subviews.
    const double x = nowOffset_ - grid_->contentOffset().x;
    indicator_->setFrame({x, 0, EPGTimeIndicatorView::kWidth, gridArea_->bounds().size.height});
    rulerMark_->setFrame({x, 0, EPGTimeIndicatorView::kWidth, kRulerHeight});
}

void EPGGridViewController::OnGridScrolled()
{
    const auto offset = grid_->contentOffset();
    // Set without animation, so column and ruler stay level with the grid during a drag. Each
    // keeps its other coordinate, as it follows the grid along one axis only.
    column_->setContentOffset({column_->contentOffset().x, offset.y});
    rulerScroller_->setContentOffset({offset.x, 0});
    PlaceTimeIndicator();
}

void EPGGridViewController::OnContentSizeChanged(ui::Size size)
{
    // The layout raises this on every prepareLayout that has rows, even when the size is
    // unchanged, so the work here must bear repeating.
    rulerScroller_->setContentSize(size);
    ruler_->setFrame({0, 0, size.width, kRulerHeight});
    ruler_->layoutIfNeeded();
    if (size.width <= 0) {
        // An emptied guide starts again at the top left; a later guide scrolls to now again.
        grid_->setContentOffset(grid_->minimumContentOffset());
        // The column keeps its width when the guide empties, so the next rows skip the opening
        // animation. Clearing this flag is what makes OnChannelsChanged scroll to now for them.
        scrolledToNowOnce_ = false;
    }
}

void EPGGridViewController::OnChannelsChanged()
{
    const bool empty = viewModel_->ProgrammeRows().Count() < 1;
    indicator_->setHidden(empty);
    rulerMark_->setHidden(empty);
    column_->setHidden(empty);
    if (empty)
        return;
    // A zero width marks the first rows since the view loaded. The animation sets it to the row
    // height, so later changes take the other branch.
    if (columnWidth_->constant() == 0) {
        std::weak_ptr<EPGGridViewController> weakSelf =
            std::static_pointer_cast<EPGGridViewController>(shared_from_this());
        ui::View::animate(
            kColumnAnimationSeconds,
            [this] {
                columnWidth_->setConstant(EPGGridViewLayout::RowHeight());
                view().layoutIfNeeded();
            },
            [weakSelf](bool) {
                // The scroll waits for the animation to end, because the widening column narrows
                // the grid, and centring on a width still changing would miss the middle. The weak
                // reference allows for a screen closed in the meantime.
                if (auto screen = weakSelf.lock()) {
                    screen->scrolledToNowOnce_ = true;
                    screen->ScrollToNow();
                }
            });
    } else if (!scrolledToNowOnce_) {
        // Later changes of the rows leave the user's scroll position alone.
        scrolledToNowOnce_ = true;
        ScrollToNow();
    }
}

void EPGGridViewController::ConfigureNavigationItem()
{
    auto* parent = parentViewController();
    // The button goes on a parent's item only; a guide shown without a parent gets none. It is
    // made in viewDidLoad, so a call before the view is loaded sets just the title.
    if (parent && refreshButton_)
        parent->navigationItem().setRightBarButtonItem(refreshButton_);
    auto& item = parent ? parent->navigationItem() : navigationItem();
    item.setSearchController(nullptr);
    item.setTitle(Text(kTitleKey));
}

void EPGGridViewController::AddToCalendar(
    const std::shared_ptr<viewmodels::ProgrammeItemViewModel>& item)
{
    if (!services_.Events || !item)
        return;
    // Access is asked for on each reminder. A refusal ends here, with an alert if there is a
    // dialog service and silently otherwise.
    if (!services_.Events->requestAccess()) {
        if (services_.Dialogs)
            services_.Dialogs->Alert(Text(kCalendarDeniedKey));
        return;
    }
    // Stays empty when the item lacks its channel or programme; the editor is then opened without
    // an event.
    std::optional<device::CalendarEvent> event;
    if (item->Channel() && item->Programme())
        event = CalendarEventHelper::FindOrCreateCalendarEvent(*item->Channel(), *item->Programme(),
                                                               *services_.Events);
    auto editor = std::make_shared<ui::EventEditViewController>(services_.Events, event);
    editor->editViewDelegate = std::static_pointer_cast<EPGGridViewController>(shared_from_this());
    presentViewController(editor, true);
}

void EPGGridViewController::eventEditViewControllerDidComplete(ui::EventEditViewController&,
                                                               ui::EventEditViewAction)
{
    // The editor is closed in the same way whatever action ended it.
    dismissViewController(true);
}

} // namespace tavlo::channels

/*
 * Drives hosts that show a fixed set of tabs when their view appears, through a real service
 * container and navigation service with a recording presenter. A test navigates to a host, takes
 * it from the presenter, calls the view hooks by hand and drains the main thread's queue. The
 * shown tabs are then read back from the presenter's requests. Static counters in the tab type
 * make its construction fail on demand, which exposes the central rule: a round that broke off
 * starts again from the first tab, and a completed one is not repeated.
 */
#include "core/viewmodels/content/TabHostViewModel.h"
#include "core/viewmodels/content/ContentHostViewModels.h"
#include "core/viewmodels/content/SelectableTabHostViewModel.h"
#include "core/viewmodels/tests/ItemTestSupport.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/TestPresenter.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace tavlo::viewmodels {
namespace {

// Runs what the main thread has queued until nothing is left.
void Settle()
{
    // Work that runs in one pass may queue more, so the passes go on until one finds nothing to
    // run.
    while (async::MainThread::Instance().RunPending() > 0) {
    }
}

// A tab; while FailuresLeft is above zero, making one fails (as a screen whose services cannot
// be built would).
template <int N> class TabViewModel : public mvvm::ViewModel {
public:
    TabViewModel(std::shared_ptr<base::ILoggerFactory> loggers,
                 std::shared_ptr<mvvm::NavigationService> navigation)
        : ViewModel(std::move(loggers), std::move(navigation))
    {
        // The counter goes down before the throw, so a value of 1 fails one construction and lets
        // the next succeed.
        if (FailuresLeft > 0) {
            --FailuresLeft;
            throw std::runtime_error("tab " + std::to_string(N) + " could not be made");
        }
    }
    // It is static because the container makes the tabs and a test has no instance to configure
    // beforehand. Each number N has its own counter, so one tab can fail while its neighbours are
    // made.
    static inline int FailuresLeft = 0;
};

// The host writes its selection into Entries; Text is there to show that the rest of a request is
// left as it was.
struct Request {
    std::vector<std::string> Entries;
    std::string Text;
};

// Answers each read with the next list of its script (the last one again when it runs out).
class ScriptedEntries : public IEntrySource<std::string> {
public:
    explicit ScriptedEntries(std::deque<std::vector<std::string>> script)
        : script_(std::move(script))
    {}
    async::Task<std::vector<std::string>> GetAllAsync() override
    {
        ++Reads;
        // The script must hold at least one list, since front() on an empty deque is undefined.
        // The list is copied out before the deque drops it.
        auto next = script_.front();
        if (script_.size() > 1)
            script_.pop_front();
        co_return next;
    }
    int Reads = 0;

private:
    std::deque<std::vector<std::string>> script_;
};

class RecordingTarget : public ISelectionTarget<Request> {
public:
    // A copy is kept, so it shows the request as it was when the target was told, even if the
    // caller's object changes later.
    void Apply(Request& request) override { Applied.push_back(request); }
    std::vector<Request> Applied;
};

using Host = TabHostViewModel<std::string, TabViewModel<1>, TabViewModel<2>, TabViewModel<3>>;
using Downloads = DownloadsHostViewModel<TabViewModel<1>, TabViewModel<2>, TabViewModel<3>>;
using Films = KindOneHostViewModel<TabViewModel<1>, TabViewModel<2>>;
using Selectable = SelectableTabHostViewModel<std::string, Request, TabViewModel<1>,
                                              TabViewModel<2>, TabViewModel<3>>;

class TabHostViewModelTest : public ::testing::Test {
protected:
    TabHostViewModelTest()
    {
        // These counters outlive a fixture, so a failure left over from one test would otherwise
        // break the next one in the same process.
        TabViewModel<1>::FailuresLeft = 0;
        TabViewModel<2>::FailuresLeft = 0;
        TabViewModel<3>::FailuresLeft = 0;
        di::ServiceCollection services;
        // The test keeps its own pointers to these instances, which lets it script and inspect the
        // very objects that the hosts receive.
        services.AddInstance<base::ILoggerFactory>(loggers_);
        services.AddInstance<mvvm::IViewPresenter>(presenter_);
        services.AddInstance<IEntrySource<std::string>>(entries_);
        services.AddInstance<ISelectionTarget<Request>>(target_);
        services.AddLazySingleton<mvvm::NavigationService>();
        Register<TabViewModel<1>>(services);
        Register<TabViewModel<2>>(services);
        Register<TabViewModel<3>>(services);
        Register<Host>(services);
        Register<Downloads>(services);
        Register<Films>(services);
        // The selectable host needs a target and an entry source besides the two dependencies that
        // Register() lists, so it is registered by hand.
        services.AddTransient<Selectable, Selectable, base::ILoggerFactory, mvvm::NavigationService,
                              ISelectionTarget<Request>, IEntrySource<std::string>>();
        provider_ = services.Build();
        navigation_ = provider_->Resolve<mvvm::NavigationService>();
    }

    template <typename T> static void Register(di::ServiceCollection& services)
    {
        services.AddTransient<T, T, base::ILoggerFactory, mvvm::NavigationService>();
    }

    // The tabs shown so far, by number, in the order they were shown.
    std::vector<int> TabsShown() const
    {
        std::vector<int> order;
        // Requests for the hosts themselves match none of the casts and are left out. Refused
        // requests do count, as the content host test relies on.
        for (const auto& request : presenter_->ShowRequests()) {
            if (std::dynamic_pointer_cast<TabViewModel<1>>(request.Instance))
                order.push_back(1);
            else if (std::dynamic_pointer_cast<TabViewModel<2>>(request.Instance))
                order.push_back(2);
            else if (std::dynamic_pointer_cast<TabViewModel<3>>(request.Instance))
                order.push_back(3);
        }
        return order;
    }

    // Runs the view's appearing hook, lets its work settle and answers the tabs shown since.
    template <typename T> std::vector<int> Appear(T& host)
    {
        // The presenter's list grows over the whole test, so the earlier count marks where this
        // appearance begins. With {1} shown before and {1, 1, 2, 3} after, the answer is {1, 2,
        // 3}.
        const auto before = TabsShown().size();
        host.ViewAppearing();
        Settle();
        // Both iterators below must come from the same vector, and TabsShown() returns a new one
        // at each call.
        auto order = TabsShown();
        return {order.begin() + static_cast<std::ptrdiff_t>(before), order.end()};
    }

    std::shared_ptr<base::RecordingLoggerFactory> loggers_ =
        std::make_shared<base::RecordingLoggerFactory>();
    // No view lifecycle is simulated, so the hooks run when a test calls them.
    std::shared_ptr<mvvm::TestPresenter> presenter_ =
        std::make_shared<mvvm::TestPresenter>(mvvm::TestPresenter::ViewLifecycle::None);
    // Three reads give two entries, then one, then none; further reads would stay at none.
    std::shared_ptr<ScriptedEntries> entries_ = std::make_shared<ScriptedEntries>(
        std::deque<std::vector<std::string>>{{"news", "sport"}, {"films"}, {}});
    std::shared_ptr<RecordingTarget> target_ = std::make_shared<RecordingTarget>();
    std::shared_ptr<di::ServiceProvider> provider_;
    std::shared_ptr<mvvm::NavigationService> navigation_;
};

TEST_F(TabHostViewModelTest, TheTabsAreShownInOrderOnlyOnceARoundSucceeded)
{
    struct Case {
        const char* name;
        int failingTab;
        std::vector<int> firstRound;
    };
    // A failing tab ends its round: when the second one cannot be made, the third is not shown
    // either, leaving {1}.
    const Case cases[] = {
        {"every tab made", 0, {1, 2, 3}},
        {"the second tab fails", 2, {1}},
        {"the third tab fails", 3, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(async::SyncWait(navigation_->NavigateAsync<Host>(std::string("group-7"))));
        auto host = presenter_->LastShown<Host>();
        ASSERT_TRUE(host);
        EXPECT_EQ(host->Parameter(), "group-7");
        // The failure is armed after the navigation and just before the tabs are due. It is used
        // up within the case, so nothing has to be reset for the next one.
        if (c.failingTab == 2)
            TabViewModel<2>::FailuresLeft = 1;
        if (c.failingTab == 3)
            TabViewModel<3>::FailuresLeft = 1;

        EXPECT_EQ(Appear(*host), c.firstRound);
        EXPECT_EQ(host->ChildrenShown(), c.failingTab == 0);
        if (c.failingTab != 0) {
            // The exception must not escape from the appearing hook; it ends up in the log, where
            // the tab's own message identifies it.
            EXPECT_TRUE(loggers_->Contains("tab " + std::to_string(c.failingTab)));
            // The second round does not resume at the tab that failed. After {1} it shows {1, 2,
            // 3}, so the first tab is shown twice in all.
            EXPECT_EQ(Appear(*host), (std::vector<int>{1, 2, 3}));
            EXPECT_TRUE(host->ChildrenShown());
        }
        // After a complete round a further appearance shows nothing.
        EXPECT_EQ(Appear(*host), std::vector<int>{});
    }
}

TEST_F(TabHostViewModelTest, AHostOpenedWithoutAParameterKeepsTheDefault)
{
    ASSERT_TRUE(async::SyncWait(navigation_->NavigateAsync<Host>()));
    auto host = presenter_->LastShown<Host>();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->Parameter(), "");
    EXPECT_EQ(Appear(*host), (std::vector<int>{1, 2, 3}));
}

TEST_F(TabHostViewModelTest, TheSelectableHostShowsItsTabsOnceAndRereadsItsEntriesEachTime)
{
    ASSERT_TRUE(async::SyncWait(navigation_->NavigateAsync<Selectable>()));
    auto host = presenter_->LastShown<Selectable>();
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->Entries().Empty());

    const std::vector<std::vector<std::string>> expected = {{"news", "sport"}, {"films"}, {}};
    for (const auto& listed : expected) {
        // Both hooks run before the queue is drained, as for a view coming on screen. Three
        // appearances with three reads in total mean that the pair causes a single read.
        host->ViewAppearing();
        host->ViewAppeared();
        Settle();
        std::vector<std::string> values;
        for (const auto& entry : host->Entries()) {
            values.push_back(entry.Value);
            EXPECT_TRUE(entry.IsEnabled);
        }
        // The new list replaces the old one: "films" stands alone after "news" and "sport", and
        // the empty list clears it again.
        EXPECT_EQ(values, listed);
    }
    EXPECT_EQ(entries_->Reads, 3);
    EXPECT_TRUE(host->ChildrenShown());
    EXPECT_EQ(TabsShown(), (std::vector<int>{1, 2, 3}));
}

TEST_F(TabHostViewModelTest, ApplyingPutsTheSelectionIntoTheRequestAndAlwaysTellsTheTarget)
{
    struct Case {
        const char* name;
        std::optional<std::string> selection;
        std::vector<std::string> entriesBefore;
        std::vector<std::string> entriesApplied;
    };
    const Case cases[] = {
        {"no selection keeps the request's entries", std::nullopt, {"a", "b"}, {"a", "b"}},
        {"no selection and no entries", std::nullopt, {}, {}},
        {"a selection replaces the entries", "sport", {"a", "b"}, {"sport"}},
        {"a selection fills an empty request", "news", {}, {"news"}},
    };
    ASSERT_TRUE(async::SyncWait(navigation_->NavigateAsync<Selectable>()));
    auto host = presenter_->LastShown<Selectable>();
    ASSERT_TRUE(host);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One host and one target serve all cases, so the record is emptied for the count of one
        // below to hold.
        target_->Applied.clear();
        host->SetSelection(c.selection);
        // The command receives the shared pointer inside std::any, which is matched by exact type;
        // a plain Request would be a different type to it.
        auto request = std::make_shared<Request>(Request{c.entriesBefore, "query"});
        host->ApplySelectionCommand()->Execute(std::any(request));
        ASSERT_EQ(target_->Applied.size(), 1u);
        EXPECT_EQ(target_->Applied[0].Entries, c.entriesApplied);
        EXPECT_EQ(target_->Applied[0].Text, "query");
        // The caller's own request is changed, not just the one handed to the target.
        EXPECT_EQ(request->Entries, c.entriesApplied);
    }
}

TEST_F(TabHostViewModelTest, RequestingCloseTellsTheViewOnlyWhenItListens)
{
    ASSERT_TRUE(async::SyncWait(navigation_->NavigateAsync<Selectable>()));
    auto host = presenter_->LastShown<Selectable>();
    ASSERT_TRUE(host);
    // A request without a listener must pass quietly and must not be kept for later: after the
    // second one the count is 1, not 2.
    host->RequestCloseCommand()->Execute();
    int told = 0;
    auto subscription = host->CloseRequested().Subscribe([&] { ++told; });
    host->RequestCloseCommand()->Execute();
    EXPECT_EQ(told, 1);
}

} // namespace
} // namespace tavlo::viewmodels

namespace tavlo::viewmodels {
namespace {

TEST_F(TabHostViewModelTest, TheContentHostsShowTheirChildrenOnceAndGoOnWhenOneIsNotShown)
{
    struct Case {
        const char* name;
        bool presenterShows;
        int failingTab;
        std::vector<int> firstRound;
        bool shownAfterFirst;
    };
    // A refusal and a failure are treated differently. A child the presenter refuses still counts
    // as handled, so the round goes on to the second child and is complete. A child that cannot be
    // made ends the round with nothing shown and leaves it to be repeated.
    const Case cases[] = {
        {"shown", true, 0, {1, 2}, true},
        {"refused by the presenter", false, 0, {1, 2}, true},
        {"the first child fails", true, 1, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(async::SyncWait(navigation_->NavigateAsync<Films>()));
        auto host = presenter_->LastShown<Films>();
        ASSERT_TRUE(host);
        // The answer changes only once the host is on screen, because a refusal would also hit the
        // navigation to the host itself.
        presenter_->SetShowAnswer(c.presenterShows);
        TabViewModel<1>::FailuresLeft = c.failingTab == 1 ? 1 : 0;
        EXPECT_EQ(Appear(*host), c.firstRound);
        EXPECT_EQ(host->HasShownChildren(), c.shownAfterFirst);
        // The next navigation needs a presenter that accepts again, both in the following case and
        // after the loop.
        presenter_->SetShowAnswer(true);
        if (!c.shownAfterFirst) {
            EXPECT_EQ(Appear(*host), (std::vector<int>{1, 2}));
        }
        EXPECT_EQ(Appear(*host), std::vector<int>{});
    }

    // The downloads host follows the same rule with three children.
    ASSERT_TRUE(async::SyncWait(navigation_->NavigateAsync<Downloads>()));
    auto downloads = presenter_->LastShown<Downloads>();
    ASSERT_TRUE(downloads);
    EXPECT_EQ(Appear(*downloads), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Appear(*downloads), std::vector<int>{});
}

} // namespace
} // namespace tavlo::viewmodels

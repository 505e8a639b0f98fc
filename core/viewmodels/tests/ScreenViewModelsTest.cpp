/*
 * Runs the tab, root and parameter hosts, the item picker and the value-parameter screen, mostly
 * through a real navigation service over a presenter that records its show requests. Host tests
 * open a screen, call ViewAppearing by hand and pump the main loop until a flag or a log line
 * settles; a further ViewAppearing then has to show nothing new. Tests can make a child's
 * constructor fail through static counters, which outlive a single test, so the fixture clears the
 * ones in use before each test.
 */
#include "core/viewmodels/screens/DownloadsTabViewModel.h"
#include "core/viewmodels/screens/HostViewModels.h"
#include "core/viewmodels/screens/ValueParameterViewModel.h"
#include "core/viewmodels/tests/ItemTestSupport.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/TestPresenter.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

using testing::RunUntil;

// A child screen; while FailuresLeft is above zero, making one fails (as a screen whose
// services cannot be built would).
template <int N> class ChildViewModel : public mvvm::ViewModel {
public:
    ChildViewModel(std::shared_ptr<base::ILoggerFactory> loggers,
                   std::shared_ptr<mvvm::NavigationService> navigation)
        : ViewModel(std::move(loggers), std::move(navigation))
    {
        // The counter drops before the throw, so a value of 1 fails one construction and the next
        // attempt succeeds. That gives a test a broken round followed by a working retry.
        if (FailuresLeft > 0) {
            --FailuresLeft;
            throw std::runtime_error("child screen " + std::to_string(N) + " could not be made");
        }
    }
    // Each N has its own counter, so failing child 2 leaves child 1 constructible.
    static inline int FailuresLeft = 0;
};

template <int N> class ParameterChildViewModel : public mvvm::ParameterViewModel<std::string> {
public:
    using ParameterViewModel::ParameterViewModel;
    using ParameterViewModel::Prepare;
    void Prepare(std::string parameter) override { Received = std::move(parameter); }
    std::string Received;
};

using Tabs = DownloadsTabViewModel<ChildViewModel<1>, ChildViewModel<2>>;
using Root = RootHostViewModel<ChildViewModel<1>, ChildViewModel<2>, ChildViewModel<3>>;
using Host =
    ParameterHostViewModel<std::string, ParameterChildViewModel<1>, ParameterChildViewModel<2>>;
using Picker = ItemPickerViewModel<std::string>;

class ScreenViewModelsTest : public ::testing::Test {
protected:
    ScreenViewModelsTest()
    {
        // A test that stopped early could leave a count behind, and a later test's child would
        // then throw unexpectedly.
        ChildViewModel<1>::FailuresLeft = 0;
        ChildViewModel<2>::FailuresLeft = 0;
        di::ServiceCollection services;
        services.AddInstance<base::ILoggerFactory>(loggers_);
        services.AddInstance<mvvm::IViewPresenter>(presenter_);
        services.AddLazySingleton<mvvm::NavigationService>();
        Register<ChildViewModel<1>>(services);
        Register<ChildViewModel<2>>(services);
        Register<ChildViewModel<3>>(services);
        Register<ParameterChildViewModel<1>>(services);
        Register<ParameterChildViewModel<2>>(services);
        Register<Tabs>(services);
        Register<Root>(services);
        Register<Host>(services);
        Register<Picker>(services);
        Register<ValueParameterViewModel>(services);
        provider_ = services.Build();
        navigation_ = provider_->Resolve<mvvm::NavigationService>();
    }

    template <typename T> static void Register(di::ServiceCollection& services)
    {
        // The two dependency types stand in the order in which ChildViewModel's constructor takes
        // them.
        services.AddTransient<T, T, base::ILoggerFactory, mvvm::NavigationService>();
    }

    // Counts over the presenter's whole history, so results are running totals across rounds. A
    // child whose constructor threw adds nothing, as there is no instance to show.
    template <typename T> int Shown() const
    {
        int count = 0;
        for (const auto& request : presenter_->ShowRequests())
            count += std::dynamic_pointer_cast<T>(request.Instance) ? 1 : 0;
        return count;
    }

    // Shows the screen, then shows it again after the first round has settled.
    template <typename T> std::shared_ptr<T> Open()
    {
        // EXPECT is used because ASSERT needs a function returning void; callers assert on the
        // returned pointer instead. ViewAppearing is left to them, so they can set a failure count
        // first.
        EXPECT_TRUE(async::SyncWait(navigation_->NavigateAsync<T>()));
        return presenter_->LastShown<T>();
    }

    std::shared_ptr<base::RecordingLoggerFactory> loggers_ =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<mvvm::TestPresenter> presenter_ =
        std::make_shared<mvvm::TestPresenter>(mvvm::TestPresenter::ViewLifecycle::None);
    std::shared_ptr<di::ServiceProvider> provider_;
    std::shared_ptr<mvvm::NavigationService> navigation_;
};

TEST_F(ScreenViewModelsTest, TabsAreShownOnceBothNavigationsSucceeded)
{
    auto tabs = Open<Tabs>();
    ASSERT_TRUE(tabs);
    ChildViewModel<2>::FailuresLeft = 1;
    tabs->ViewAppearing();
    // The failed round reaches the test only as a log line, so that is what it waits for. Child 1
    // was shown before child 2 failed, hence the count of 1 below.
    ASSERT_TRUE(RunUntil([&] { return loggers_->Contains("child screen 2 could not be made"); }));
    EXPECT_FALSE(tabs->TabsShown());
    EXPECT_EQ(Shown<ChildViewModel<1>>(), 1);

    tabs->ViewAppearing();
    ASSERT_TRUE(RunUntil([&] { return tabs->TabsShown(); }));
    // The retry navigates to both tabs again rather than only the missing one: child 1 goes from 1
    // to 2, child 2 from 0 to 1.
    EXPECT_EQ(Shown<ChildViewModel<1>>(), 2);
    EXPECT_EQ(Shown<ChildViewModel<2>>(), 1);

    tabs->ViewAppearing();
    // No change is expected here, so there is no condition to wait for; pending work is run and
    // the totals must stay at 2 and 1.
    async::MainThread::Instance().RunPending();
    EXPECT_EQ(Shown<ChildViewModel<1>>(), 2);
    EXPECT_EQ(Shown<ChildViewModel<2>>(), 1);
}

TEST_F(ScreenViewModelsTest, RootHostShowsItsChildrenInOrderOnce)
{
    auto root = Open<Root>();
    ASSERT_TRUE(root);
    ChildViewModel<1>::FailuresLeft = 1;
    root->ViewAppearing();
    ASSERT_TRUE(RunUntil([&] { return loggers_->Contains("child screen 1 could not be made"); }));
    EXPECT_FALSE(root->HasShownChildren());
    // A failure of the first child ends the round before the second is tried.
    EXPECT_EQ(Shown<ChildViewModel<2>>(), 0);

    root->ViewAppearing();
    ASSERT_TRUE(RunUntil([&] { return root->HasShownChildren(); }));
    root->ViewAppearing();
    async::MainThread::Instance().RunPending();

    // The list covers all three ViewAppearing calls. The failed round left no entry and the last
    // call must add none, so exactly one run of 1, 2, 3 remains.
    std::vector<std::string> order;
    for (const auto& request : presenter_->ShowRequests()) {
        if (std::dynamic_pointer_cast<ChildViewModel<1>>(request.Instance))
            order.push_back("1");
        else if (std::dynamic_pointer_cast<ChildViewModel<2>>(request.Instance))
            order.push_back("2");
        else if (std::dynamic_pointer_cast<ChildViewModel<3>>(request.Instance))
            order.push_back("3");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ScreenViewModelsTest, ParameterHostHandsItsParameterToBothChildren)
{
    // The empty string has to travel like any other parameter, while "group-7" shows that a value
    // really arrives, since Received starts out empty.
    for (const std::string parameter : {"group-7", ""}) {
        ASSERT_TRUE(async::SyncWait(navigation_->NavigateAsync<Host>(parameter)));
        auto host = presenter_->LastShown<Host>();
        ASSERT_TRUE(host);
        EXPECT_EQ(host->Parameter(), parameter);
        int announced = 0;
        auto subscription = host->PropertyChanged().Subscribe(
            [&](const std::string& name) { announced += name == "HasShownChildren" ? 1 : 0; });
        host->ViewAppearing();
        ASSERT_TRUE(RunUntil([&] { return host->HasShownChildren(); }));
        host->ViewAppearing();
        async::MainThread::Instance().RunPending();
        // Counted after the second ViewAppearing, so a repeated announcement would make this 2.
        EXPECT_EQ(announced, 1);
        EXPECT_EQ(presenter_->LastShown<ParameterChildViewModel<1>>()->Received, parameter);
        EXPECT_EQ(presenter_->LastShown<ParameterChildViewModel<2>>()->Received, parameter);
    }
    // Two rounds with one showing each; a repeated load in either would raise the total.
    EXPECT_EQ(Shown<ParameterChildViewModel<1>>(), 2);
}

TEST_F(ScreenViewModelsTest, PickerClosesWithThePickedItem)
{
    // The outer optional tells whether the navigation has returned, the inner one holds its
    // result, which may itself be empty.
    std::optional<std::optional<std::string>> picked;
    // Navigation and target are passed as arguments because a coroutine keeps its parameters in
    // its own frame, whereas lambda captures stay in the closure object. The pointer's target must
    // still outlive the coroutine.
    auto pick = [](std::shared_ptr<mvvm::NavigationService> navigation,
                   std::optional<std::optional<std::string>>* out) -> async::Task<void> {
        std::vector<std::string> items = {"first", "second"};
        auto result = co_await navigation->NavigateForResultAsync<Picker>(std::move(items));
        out->emplace(result);
    };
    // The task ends only once the picker closes, so waiting for it here would block before an item
    // could be picked.
    async::FireAndForget(pick(navigation_, &picked));
    async::MainThread::Instance().RunPending();
    auto picker = presenter_->LastShown<Picker>();
    ASSERT_TRUE(picker);
    // A second Prepare appends instead of replacing: two items plus one gives three, with "third"
    // at index 2.
    picker->Prepare(std::vector<std::string>{"third"});
    ASSERT_EQ(picker->Items().Count(), 3u);
    EXPECT_EQ(picker->Items()[2], "third");

    picker->SelectItemCommand()->Execute(std::string("second"));
    ASSERT_TRUE(RunUntil([&] { return picked.has_value(); }));
    EXPECT_EQ(*picked, std::optional<std::string>("second"));
    EXPECT_EQ(presenter_->CloseRequests().size(), 1u);
}

TEST_F(ScreenViewModelsTest, EmptyPickerListsNothing)
{
    ASSERT_TRUE(async::SyncWait(navigation_->NavigateAsync<Picker>(std::vector<std::string>{})));
    auto picker = presenter_->LastShown<Picker>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->Items().Count(), 0u);
}

TEST_F(ScreenViewModelsTest, ValueParameterKeepsTheLastKeyQuietly)
{
    // Resolved straight from the provider, since preparing this screen needs no navigation.
    auto screen = provider_->Resolve<ValueParameterViewModel>();
    int announced = 0;
    auto subscription =
        screen->PropertyChanged().Subscribe([&](const std::string&) { ++announced; });
    EXPECT_TRUE(screen->Value().IsEmpty());
    const auto first = base::Guid::NewGuid();
    const auto second = base::Guid::NewGuid();
    // The key can arrive type-erased in a std::any or as a typed Guid; either way the newest one
    // replaces the last, without a property change.
    screen->PrepareParameter(std::any(first));
    EXPECT_EQ(screen->Value(), first);
    screen->Prepare(second);
    EXPECT_EQ(screen->Value(), second);
    EXPECT_EQ(announced, 0);
}

} // namespace
} // namespace tavlo::viewmodels

/*
 * Drives NavigationService with a real service container, a recording logger and a TestPresenter
 * that stands in for the screen. A navigation resolves a view model from the container, prepares
 * it, starts its initialisation and asks the presenter to show it; tests then take the instance
 * from the presenter and close it through the service. Navigations that wait for a result run as
 * detached coroutines, because the same test thread must go on to close the view model they wait
 * for. RunMainUntilIdle lets queued main-thread work finish before a test checks its effects.
 */
#include "TestViewModels.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/TestPresenter.h"

#include <gtest/gtest.h>

namespace tavlo::mvvm {
namespace {

using testing::RunMainUntilIdle;

// Records the order in which the layer calls its hooks.
class JournalViewModel : public ViewModel {
public:
    using ViewModel::ViewModel;
    std::vector<std::string> Journal;
    // Makes InitializeAsync throw after it has written its journal entry. It must be set before
    // initialisation starts, which is why the failure test builds the view model by hand.
    bool FailInitialize = false;

    void Prepare() override { Journal.push_back("Prepare"); }
    async::Task<void> InitializeAsync() override
    {
        Journal.push_back("InitializeAsync");
        if (FailInitialize)
            throw std::runtime_error("initialise failed");
        // Makes the function a coroutine, so the exception above is stored in the returned task
        // instead of leaving the call directly.
        co_return;
    }
    void ViewCreated() override { Journal.push_back("ViewCreated"); }
    void ViewAppearing() override { Journal.push_back("ViewAppearing"); }
    void ViewAppeared() override { Journal.push_back("ViewAppeared"); }
    void ViewDisappearing() override { Journal.push_back("ViewDisappearing"); }
    void ViewDisappeared() override { Journal.push_back("ViewDisappeared"); }
    void ViewDestroy(ViewFinishing finishing) override
    {
        // The base class must still see the destroy call; this override only adds a journal entry.
        ViewModel::ViewDestroy(finishing);
        // The entry spells out the finishing flag, so the lifecycle test can tell a final destroy
        // from a temporary one.
        Journal.push_back(finishing == ViewFinishing::Yes ? "ViewDestroy(finishing)"
                                                          : "ViewDestroy");
    }
};

class DetailViewModel : public ParameterViewModel<std::string> {
public:
    using ParameterViewModel::ParameterViewModel;
    // A list rather than a single value, so that comparing it with one entry also proves Prepare
    // ran exactly once.
    std::vector<std::string> Prepared;
    void Prepare(std::string parameter) override { Prepared.push_back(parameter); }
};

// Adds nothing to its base: the result tests need only a registered type that can be closed with
// an int.
class PickerViewModel : public ResultViewModel<int> {
public:
    using ResultViewModel::ResultViewModel;
};

// Takes an int in and gives a string out, so mixing up the two template arguments would not
// compile or would fail the test.
class EditViewModel : public ParameterResultViewModel<int, std::string> {
public:
    using ParameterResultViewModel::ParameterResultViewModel;
    int Received = 0;
    void Prepare(int parameter) override { Received = parameter; }
};

class NavigationServiceTest : public ::testing::Test {
protected:
    // The members with initialisers below exist before this body runs, so the logger and presenter
    // registered here are the same objects the tests inspect later.
    NavigationServiceTest()
    {
        di::ServiceCollection services;
        services.AddInstance<base::ILoggerFactory>(logs);
        services.AddInstance<IViewPresenter>(presenter);
        // Registered as a singleton, so the service injected into view models is the one the
        // fixture keeps in navigation.
        services.AddLazySingleton<NavigationService>();
        // Transient, so each navigation gets a fresh instance. The types after the first two are
        // the constructor's dependencies, in the order used by make_shared<JournalViewModel>(logs,
        // navigation).
        services.AddTransient<JournalViewModel, JournalViewModel, base::ILoggerFactory,
                              NavigationService>();
        services.AddTransient<DetailViewModel, DetailViewModel, base::ILoggerFactory,
                              NavigationService>();
        services.AddTransient<PickerViewModel, PickerViewModel, base::ILoggerFactory,
                              NavigationService>();
        services
            .AddTransient<EditViewModel, EditViewModel, base::ILoggerFactory, NavigationService>();
        provider = services.Build();
        navigation = provider->Resolve<NavigationService>();
    }

    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<TestPresenter> presenter = std::make_shared<TestPresenter>();
    std::shared_ptr<di::ServiceProvider> provider;
    std::shared_ptr<NavigationService> navigation;
};

TEST_F(NavigationServiceTest, LifecycleRunsInOrderThroughShowAndClose)
{
    EXPECT_TRUE(async::SyncWait(navigation->NavigateAsync<JournalViewModel>()));
    // The navigation can answer before initialisation has finished, so the queue is drained before
    // the state is expected to be Completed.
    RunMainUntilIdle();
    auto vm = presenter->LastShown<JournalViewModel>();
    ASSERT_NE(vm, nullptr);
    EXPECT_EQ(vm->Initialization(), InitializationState::Completed);
    EXPECT_TRUE(async::SyncWait(navigation->CloseAsync(*vm)));
    // Initialisation starts after Prepare and runs beside the view's steps.
    auto journal = vm->Journal;
    // The position of this entry is not fixed, so it is found and taken out, and the rest is
    // compared exactly. Since the rest must begin with Prepare, an entry that was not at the front
    // must have come after Prepare.
    const auto initialize = std::find(journal.begin(), journal.end(), "InitializeAsync");
    // Stops the test here when the entry is absent, because erasing the end iterator below would
    // be undefined behaviour.
    ASSERT_NE(initialize, journal.end());
    EXPECT_NE(initialize, journal.begin());
    journal.erase(initialize);
    EXPECT_EQ(journal, (std::vector<std::string>{"Prepare", "ViewCreated", "ViewAppearing",
                                                 "ViewAppeared", "ViewDisappearing",
                                                 "ViewDisappeared", "ViewDestroy(finishing)"}));
    EXPECT_TRUE(presenter->Stack().empty());
    ASSERT_EQ(presenter->CloseRequests().size(), 1u);
    EXPECT_EQ(presenter->CloseRequests()[0], vm);
}

TEST_F(NavigationServiceTest, EveryNavigationBuildsANewViewModel)
{
    async::SyncWait(navigation->NavigateAsync<JournalViewModel>());
    async::SyncWait(navigation->NavigateAsync<JournalViewModel>());
    ASSERT_EQ(presenter->ShowRequests().size(), 2u);
    EXPECT_NE(presenter->ShowRequests()[0].Instance, presenter->ShowRequests()[1].Instance);
    // The request carries the concrete type, which lets a presenter choose a view without casting
    // the instance.
    EXPECT_EQ(presenter->ShowRequests()[0].ViewModelType, typeid(JournalViewModel));
}

TEST_F(NavigationServiceTest, ParameterAndBundleReachViewModelAndPresenter)
{
    EXPECT_TRUE(async::SyncWait(navigation->NavigateAsync<DetailViewModel>(
        std::string("channel 7"), PresentationBundle{{"kind", "sheet"}})));
    auto vm = presenter->LastShown<DetailViewModel>();
    ASSERT_NE(vm, nullptr);
    EXPECT_EQ(vm->Prepared, std::vector<std::string>{"channel 7"});
    EXPECT_EQ(presenter->ShowRequests()[0].Bundle.at("kind"), "sheet");
}

TEST_F(NavigationServiceTest, RefusedShowAnswersFalse)
{
    // The answer of the presenter becomes the answer of the navigation: a refusal gives false, not
    // an exception, and leaves nothing on the stack.
    presenter->SetShowAnswer(false);
    EXPECT_FALSE(async::SyncWait(navigation->NavigateAsync<JournalViewModel>()));
    EXPECT_TRUE(presenter->Stack().empty());
}

TEST_F(NavigationServiceTest, UnregisteredViewModelThrowsResolutionError)
{
    // Known to no container, since the fixture registers its types by name, so resolving it has to
    // fail and the error must reach the caller of NavigateAsync.
    class Unregistered : public ViewModel {
    public:
        using ViewModel::ViewModel;
    };
    EXPECT_THROW(async::SyncWait(navigation->NavigateAsync<Unregistered>()), di::ResolutionError);
}

TEST_F(NavigationServiceTest, FailedInitializationIsLoggedNotThrown)
{
    auto vm = std::make_shared<JournalViewModel>(logs, navigation);
    vm->FailInitialize = true;
    ViewModel::StartInitialize(vm);
    // The state is Running as soon as StartInitialize returns. The failure appears only after the
    // queue is pumped, as a state and a log entry, so nobody awaiting is needed to notice it.
    EXPECT_EQ(vm->Initialization(), InitializationState::Running);
    RunMainUntilIdle();
    EXPECT_EQ(vm->Initialization(), InitializationState::Failed);
    EXPECT_TRUE(logs->Contains("initialise failed"));
}

// One way for a picker to end. The callback both performs the ending and returns the result that
// the waiting navigation should then receive.
struct ResultCase {
    const char* name;
    // Closes the shown picker; answers the result the navigation should receive.
    std::function<std::optional<int>(NavigationService&, TestPresenter&, PickerViewModel&)> close;
};

class NavigationResultTest : public NavigationServiceTest,
                             public ::testing::WithParamInterface<ResultCase> {};

TEST_P(NavigationResultTest, NavigationReceivesTheOutcome)
{
    // The outer optional tells whether the navigation has answered, the inner one holds its
    // result. A picker closed without a value thus gives an engaged outer and an empty inner
    // optional, which differs from still waiting.
    std::optional<std::optional<int>> received;
    // Captures nothing and takes its inputs as parameters, because parameters are kept in the
    // coroutine frame while captures live in the lambda object.
    auto navigate = [](std::shared_ptr<NavigationService> nav,
                       std::optional<std::optional<int>>* out) -> async::Task<void> {
        auto result = co_await nav->NavigateForResultAsync<PickerViewModel>();
        // Engages the outer optional even when the result is empty, so a close without a value
        // still counts as an answer.
        out->emplace(result);
    };
    // Not awaited with SyncWait: the task finishes only after the close further down, which this
    // same thread performs.
    async::FireAndForget(navigate(navigation, &received));
    RunMainUntilIdle();
    auto vm = presenter->LastShown<PickerViewModel>();
    ASSERT_NE(vm, nullptr);
    ASSERT_NE(vm->ResultCompletion(), nullptr);
    // Showing the picker must not complete the wait; only the close step that follows may do so.
    EXPECT_FALSE(received.has_value());
    const auto expected = GetParam().close(*navigation, *presenter, *vm);
    // Gives the suspended coroutine its turn to resume and store the result before it is checked.
    RunMainUntilIdle();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(*received, expected);
}

// The endings fall into three groups: a value (42), no value (explicit nullopt, a plain close, or
// a view destroyed for good), and a repeated close, where the first value stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationResultTest,
    ::testing::Values(ResultCase{"CloseWithResult",
                                 [](NavigationService& nav, TestPresenter&, PickerViewModel& vm) {
                                     async::SyncWait(nav.CloseAsync(vm, 42));
                                     return std::optional<int>(42);
                                 }},
                      ResultCase{"CloseWithNone",
                                 [](NavigationService& nav, TestPresenter&, PickerViewModel& vm) {
                                     async::SyncWait(nav.CloseAsync(vm, std::nullopt));
                                     return std::optional<int>();
                                 }},
                      ResultCase{"CloseWithoutResult",
                                 [](NavigationService& nav, TestPresenter&, PickerViewModel& vm) {
                                     async::SyncWait(nav.CloseAsync(vm));
                                     return std::optional<int>();
                                 }},
                      ResultCase{"ViewGoneForGood",
                                 [](NavigationService&, TestPresenter&, PickerViewModel& vm) {
                                     // No close is requested here. The final destroy alone has to
                                     // release the waiting navigation, which would otherwise stay
                                     // suspended.
                                     vm.ViewDestroy(ViewFinishing::Yes);
                                     return std::optional<int>();
                                 }},
                      ResultCase{"FirstCloseWins",
                                 [](NavigationService& nav, TestPresenter&, PickerViewModel& vm) {
                                     async::SyncWait(nav.CloseAsync(vm, 1));
                                     // The result is already set to 1, so this second close must
                                     // neither throw nor replace it with 2.
                                     async::SyncWait(nav.CloseAsync(vm, 2));
                                     return std::optional<int>(1);
                                 }}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

TEST_F(NavigationServiceTest, ViewGoingAwayForNowKeepsTheResultPending)
{
    auto navigate = [](std::shared_ptr<NavigationService> nav,
                       std::shared_ptr<std::optional<int>> out) -> async::Task<void> {
        // An empty result is stored as -1, so a wait that ended too early would leave received
        // engaged and fail the check made after the temporary destroy.
        auto result = co_await nav->NavigateForResultAsync<PickerViewModel>();
        *out = result.value_or(-1);
    };
    auto received = std::make_shared<std::optional<int>>();
    async::FireAndForget(navigate(navigation, received));
    RunMainUntilIdle();
    auto vm = presenter->LastShown<PickerViewModel>();
    // A view destroyed without finishing may come back, so the wait must survive it and still
    // deliver the 5 passed to the later close.
    vm->ViewDestroy(ViewFinishing::No);
    RunMainUntilIdle();
    EXPECT_FALSE(received->has_value());
    async::SyncWait(navigation->CloseAsync(*vm, 5));
    RunMainUntilIdle();
    EXPECT_EQ(*received, 5);
}

TEST_F(NavigationServiceTest, RefusedShowCompletesAResultNavigationWithNone)
{
    presenter->SetShowAnswer(false);
    // Awaited directly, as nothing later in the test closes the picker: a refused show must end
    // the wait by itself, with no result.
    const auto result = async::SyncWait(navigation->NavigateForResultAsync<PickerViewModel>());
    EXPECT_FALSE(result.has_value());
}

TEST_F(NavigationServiceTest, ParameterInResultOut)
{
    auto navigate = [](std::shared_ptr<NavigationService> nav,
                       std::shared_ptr<std::optional<std::string>> out) -> async::Task<void> {
        // The 9 is handed to Prepare before the view is shown, and the string given to CloseAsync
        // comes back as the result of this await.
        auto result = co_await nav->NavigateForResultAsync<EditViewModel>(9);
        *out = result;
    };
    auto received = std::make_shared<std::optional<std::string>>();
    async::FireAndForget(navigate(navigation, received));
    RunMainUntilIdle();
    auto vm = presenter->LastShown<EditViewModel>();
    ASSERT_NE(vm, nullptr);
    EXPECT_EQ(vm->Received, 9);
    async::SyncWait(navigation->CloseAsync(*vm, std::string("saved")));
    RunMainUntilIdle();
    EXPECT_EQ(*received, "saved");
}

TEST_F(NavigationServiceTest, CancelledWaitForResultThrows)
{
    async::CancellationTokenSource source;
    auto navigate = [](std::shared_ptr<NavigationService> nav, async::CancellationToken token,
                       std::shared_ptr<bool> cancelled) -> async::Task<void> {
        try {
            co_await nav->NavigateForResultAsync<PickerViewModel>({}, token);
        } catch (const async::OperationCanceledError&) {
            *cancelled = true;
        }
    };
    // Shared with the coroutine, so the flag stays valid even if the cancellation arrives after
    // the test has given up.
    auto cancelled = std::make_shared<bool>(false);
    async::FireAndForget(navigate(navigation, source.get_token(), cancelled));
    RunMainUntilIdle();
    source.request_stop();
    // Resumption after the stop request may take a moment, so the loop pumps for up to 100 rounds
    // of 10 ms, about one second, and leaves as soon as the flag is set.
    for (int i = 0; i < 100 && !*cancelled; ++i)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(10));
    EXPECT_TRUE(*cancelled);
}

} // namespace
} // namespace tavlo::mvvm

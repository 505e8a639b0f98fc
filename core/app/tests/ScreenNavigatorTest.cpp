/*
 * Checks ScreenNavigator against a real service container and navigation service, with a
 * TestPresenter at the end that records each show request and answers yes or no as told. The
 * fixture registers the screens and fills a route table, and MakeNavigator hands both to a
 * navigator. A test that changes a route does so before calling MakeNavigator, because that is
 * when the table is passed on. Results are read from the presenter, which the container and the
 * test share.
 */
#include "core/app/ScreenNavigator.h"

#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/TestPresenter.h"

#include <gtest/gtest.h>

namespace tavlo::app {
namespace {

// Adds nothing to its base; being a type of its own is what lets a test recognise it with a
// dynamic cast.
class FirstScreen : public mvvm::ViewModel {
public:
    using ViewModel::ViewModel;
};

class SecondScreen : public mvvm::ViewModel {
public:
    using ViewModel::ViewModel;
};

// Keeps the parameter it was prepared with, so a test can see that the value arrived at the
// screen.
class NamedScreen : public mvvm::ParameterViewModel<std::string> {
public:
    using ParameterViewModel::ParameterViewModel;
    void Prepare(std::string parameter) override { Received = std::move(parameter); }
    std::string Received;
};

// Received starts at 0, so the 7 used in the test can only have come through Prepare.
class NumberedScreen : public mvvm::ParameterViewModel<int> {
public:
    using ParameterViewModel::ParameterViewModel;
    void Prepare(int parameter) override { Received = parameter; }
    int Received = 0;
};

// Counts how often screen 3 is opened through the virtual call.
class CountingNavigator : public ScreenNavigator {
public:
    using ScreenNavigator::ScreenNavigator;
    async::Task<bool> OpenScreen3Async(std::any parameter, async::CancellationToken token) override
    {
        // Counted before the base call, so an open that is refused or throws still counts.
        ++Screen3Opens;
        return ScreenNavigator::OpenScreen3Async(std::move(parameter), std::move(token));
    }
    int Screen3Opens = 0;
};

class ScreenNavigatorTest : public ::testing::Test {
protected:
    // The logger factory and the presenter go in as ready instances, which lets the tests inspect
    // the same objects the screens and the navigation service use. Screens are transient, so each
    // navigation gets a new one and no Received value carries over from an earlier open.
    ScreenNavigatorTest()
    {
        di::ServiceCollection services;
        services.AddInstance<base::ILoggerFactory>(logs);
        services.AddInstance<mvvm::IViewPresenter>(presenter);
        services.AddLazySingleton<mvvm::NavigationService>();
        services.AddTransient<FirstScreen, FirstScreen, base::ILoggerFactory,
                              mvvm::NavigationService>();
        services.AddTransient<SecondScreen, SecondScreen, base::ILoggerFactory,
                              mvvm::NavigationService>();
        services.AddTransient<NamedScreen, NamedScreen, base::ILoggerFactory,
                              mvvm::NavigationService>();
        services.AddTransient<NumberedScreen, NumberedScreen, base::ILoggerFactory,
                              mvvm::NavigationService>();
        provider = services.Build();
        // Some routes share a screen type: First and Screen4 both lead to FirstScreen, Screen1 and
        // Screen3 both to NamedScreen. The shown type alone therefore does not tell which route
        // was taken.
        routes.First = RouteTo<FirstScreen>();
        routes.Second = RouteTo<SecondScreen>();
        routes.Screen1 = RouteWithParameter<NamedScreen>();
        routes.Screen2 = RouteWithParameter<NumberedScreen>();
        routes.Screen3 = RouteWithParameter<NamedScreen>();
        routes.Screen4 = RouteTo<FirstScreen>();
    }

    // The result is a CountingNavigator behind a base pointer. The cast in
    // OpenWithParameterGoesThroughTheOverridableOpen relies on that.
    std::shared_ptr<ScreenNavigator> MakeNavigator()
    {
        return std::make_shared<CountingNavigator>(provider->Resolve<mvvm::NavigationService>(),
                                                   routes);
    }

    // These initialisers run before the constructor body, which needs both objects for its
    // registrations.
    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<mvvm::TestPresenter> presenter = std::make_shared<mvvm::TestPresenter>();
    std::shared_ptr<di::ServiceProvider> provider;
    ScreenRoutes routes;
};

TEST_F(ScreenNavigatorTest, ShowsBothScreensInOrder)
{
    const auto navigator = MakeNavigator();
    async::SyncWait(navigator->ShowTwoScreensAsync({}));
    // An assertion that ends the test, since the lines below index into the list.
    ASSERT_EQ(presenter->ShowRequests().size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<FirstScreen>(presenter->ShowRequests()[0].Instance),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<SecondScreen>(presenter->ShowRequests()[1].Instance),
              nullptr);
}

TEST_F(ScreenNavigatorTest, ShowsTheSecondScreenWhenTheFirstWasRefused)
{
    // The presenter still records a request it refuses, so two requests show that the refusal did
    // not stop the second navigation.
    presenter->SetShowAnswer(false);
    const auto navigator = MakeNavigator();
    async::SyncWait(navigator->ShowTwoScreensAsync({}));
    EXPECT_EQ(presenter->ShowRequests().size(), 2u);
}

TEST_F(ScreenNavigatorTest, AFailingFirstNavigationEndsTheCall)
{
    routes.First = [](mvvm::NavigationService&, std::any,
                      async::CancellationToken) -> async::Task<bool> {
        // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
        // exception is thus carried by the task, as with a real navigation, instead of leaving the
        // call directly.
        throw std::runtime_error("no first screen");
        co_return false;
    };
    const auto navigator = MakeNavigator();
    EXPECT_THROW(async::SyncWait(navigator->ShowTwoScreensAsync({})), std::runtime_error);
    EXPECT_TRUE(presenter->ShowRequests().empty());
}

TEST_F(ScreenNavigatorTest, OpensEachScreenWithItsParameter)
{
    const auto navigator = MakeNavigator();
    EXPECT_TRUE(async::SyncWait(navigator->OpenScreen1Async(std::string("news"), {})));
    EXPECT_EQ(presenter->LastShown<NamedScreen>()->Received, "news");
    EXPECT_TRUE(async::SyncWait(navigator->OpenScreen2Async(7, {})));
    EXPECT_EQ(presenter->LastShown<NumberedScreen>()->Received, 7);
    EXPECT_TRUE(async::SyncWait(navigator->OpenScreen4Async({}, {})));
    presenter->SetShowAnswer(false);
    EXPECT_FALSE(async::SyncWait(navigator->OpenScreen1Async(std::string("sport"), {})));
    // The refused request for "sport" counts as well: "news", 7, the fourth screen and "sport"
    // make four.
    EXPECT_EQ(presenter->ShowRequests().size(), 4u);
}

TEST_F(ScreenNavigatorTest, OpenWithParameterGoesThroughTheOverridableOpen)
{
    const auto navigator = MakeNavigator();
    async::SyncWait(navigator->OpenWithParameterAsync(std::string("film"), {}));
    // Screen1 also shows a NamedScreen, so the counter is what proves that the call went through
    // the virtual OpenScreen3Async.
    EXPECT_EQ(static_cast<CountingNavigator&>(*navigator).Screen3Opens, 1);
    EXPECT_EQ(presenter->LastShown<NamedScreen>()->Received, "film");
}

TEST_F(ScreenNavigatorTest, AParameterOfAnotherTypeIsRefused)
{
    const auto navigator = MakeNavigator();
    // The task is never awaited: the type check has to throw from the call itself, before anything
    // is shown. The cast to void only discards the result.
    EXPECT_THROW(static_cast<void>(navigator->OpenScreen2Async(std::string("seven"), {})),
                 std::invalid_argument);
    EXPECT_TRUE(presenter->ShowRequests().empty());
}

TEST_F(ScreenNavigatorTest, StoredMembersAreKeptForTheCaller)
{
    const auto navigator = MakeNavigator();
    navigator->SetStoredNumber(5);
    navigator->SetStoredReference(std::string("kept"));
    navigator->NoOp();
    EXPECT_EQ(navigator->StoredNumber(), 5);
    EXPECT_EQ(std::any_cast<std::string>(navigator->StoredReference()), "kept");
}

} // namespace
} // namespace tavlo::app

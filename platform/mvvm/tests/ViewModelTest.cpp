// A form view model written the way screens use the layer: properties by name, an asynchronous
// command, dialogs, a result for the screen that opened it, and a binding set from plain targets.

#include "TestViewModels.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/BindingSet.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/RecordingDialogService.h"
#include "platform/mvvm/TestPresenter.h"

#include <gtest/gtest.h>

namespace tavlo::mvvm {
namespace {

using testing::RunMainUntilIdle;

// A form that returns the entered name to the screen that opened it. Saving runs through
// saveCommand_: SaveAsync either alerts, stops at a declined question, or closes the form with the
// name as its result.
class AddEntryViewModel : public ResultViewModel<std::string> {
public:
    // The command's lambda holds a bare `this`. A shared pointer there would let the view model
    // keep itself alive through its own command; as it is, the command must not be executed once
    // the view model is gone.
    AddEntryViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                      std::shared_ptr<NavigationService> navigationService,
                      std::shared_ptr<IDialogService> dialogs)
        : ResultViewModel(std::move(loggerFactory), std::move(navigationService)),
          dialogs_(std::move(dialogs)),
          saveCommand_(std::make_shared<AsyncCommand<>>(
              [this](async::CancellationToken token) { return SaveAsync(token); }))
    {}

    const std::string& Name() const { return name_; }
    void SetName(std::string value) { SetProperty(name_, std::move(value), "Name"); }
    const std::shared_ptr<AsyncCommand<>>& SaveCommand() const { return saveCommand_; }

    const PropertyRegistry& Properties() const override
    {
        // Name has a getter and a setter because the two-way binding in Open() moves values both
        // ways; the command is only read.
        static const auto registry =
            PropertyRegistry::Extending(ViewModel::Properties())
                .Add("Name", &AddEntryViewModel::Name, &AddEntryViewModel::SetName)
                .Add("SaveCommand", &AddEntryViewModel::SaveCommand);
        return registry;
    }

private:
    async::Task<void> SaveAsync(async::CancellationToken token)
    {
        // An empty name ends the run before the busy flag is set or anything is awaited, so the
        // form stays open and usable.
        if (name_.empty()) {
            dialogs_->Alert("A name is needed", "Form");
            co_return;
        }
        SetIsBusy(true);
        const bool confirmed = co_await dialogs_->ConfirmAsync("Save " + name_ + "?");
        // Cleared before the answer is looked at, so neither a declined save nor a closed form is
        // left busy.
        SetIsBusy(false);
        if (!confirmed)
            co_return;
        // Handing over name_ is what gives the waiting screen a result. The tests below call
        // CloseAsync without a value to close with none.
        co_await Navigation()->CloseAsync(*this, name_, token);
    }

    std::shared_ptr<IDialogService> dialogs_;
    std::string name_;
    std::shared_ptr<AsyncCommand<>> saveCommand_;
};

// Plays the part of a text control: bindings write `text` directly, while Type acts as the user
// and raises the event.
struct TextField {
    std::string text;
    base::Event<const std::string&> TextChanged;
    void Type(const std::string& value)
    {
        // Stored before the event is raised, so a handler that reads the field sees the new text.
        text = value;
        TextChanged.Raise(value);
    }
};

// Wires the view model to recording services through the container. The tests drive it by raising
// the field's and the button's events, and read the outcome from `outcome`, the presenter and the
// dialogs.
class ViewModelTest : public ::testing::Test {
protected:
    ViewModelTest()
    {
        di::ServiceCollection services;
        // These are the fixture's own instances, so a test can script and inspect the very objects
        // the view model works with.
        services.AddInstance<base::ILoggerFactory>(logs);
        services.AddInstance<IViewPresenter>(presenter);
        services.AddInstance<IDialogService>(dialogs);
        // Shared by all who resolve it: the tests must close the form on the same service that
        // Open() used to navigate, since that one knows the waiting caller.
        services.AddLazySingleton<NavigationService>();
        // The trailing types name the constructor's dependencies in the order of its parameters.
        services.AddTransient<AddEntryViewModel, AddEntryViewModel, base::ILoggerFactory,
                              NavigationService, IDialogService>();
        provider = services.Build();
    }

    // Opens the form as a screen awaiting its result would, and binds a field and a button.
    std::shared_ptr<AddEntryViewModel> Open()
    {
        // Captures nothing and takes its data by value on purpose of lifetime: a coroutine copies
        // its parameters into its frame, but captures stay in the lambda object, which is gone
        // once Open() returns while the coroutine still waits.
        auto open = [](std::shared_ptr<NavigationService> nav,
                       std::shared_ptr<std::optional<std::optional<std::string>>> out)
            -> async::Task<void> {
            auto result = co_await nav->NavigateForResultAsync<AddEntryViewModel>();
            out->emplace(result);
        };
        // Not awaited, because the task finishes only when the form closes, which happens later in
        // the test.
        async::FireAndForget(open(provider->Resolve<NavigationService>(), outcome));
        // Lets the navigation get as far as showing the form; LastShown below needs that.
        RunMainUntilIdle();
        auto vm = presenter->LastShown<AddEntryViewModel>();
        bindings = std::make_unique<BindingSet>(vm);
        // The view model's value is written straight to field.text rather than through Type, so an
        // update from the view model does not raise TextChanged and come back as input.
        bindings->BindTwoWay<std::string>([this](const std::string& value) { field.text = value; },
                                          field.TextChanged, "Name");
        bindings->BindCommand(saveTapped, "SaveCommand",
                              CommandBindingOptions{{}, [this](bool on) { saveEnabled = on; }});
        return vm;
    }

    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<TestPresenter> presenter = std::make_shared<TestPresenter>();
    std::shared_ptr<RecordingDialogService> dialogs = std::make_shared<RecordingDialogService>();
    std::shared_ptr<di::ServiceProvider> provider;
    // The outer optional tells whether the wait has ended, the inner one whether a result came
    // with it. It is shared with the coroutine in Open(), which may still hold it after the
    // fixture is gone.
    std::shared_ptr<std::optional<std::optional<std::string>>> outcome =
        std::make_shared<std::optional<std::optional<std::string>>>();
    std::unique_ptr<BindingSet> bindings;
    TextField field;
    base::Event<> saveTapped;
    bool saveEnabled = false;
};

TEST_F(ViewModelTest, ConfirmedSaveClosesWithTheTypedName)
{
    auto vm = Open();
    ASSERT_NE(vm, nullptr);
    EXPECT_TRUE(saveEnabled);
    // The answer is prepared before the tap, because SaveAsync asks its question while the main
    // queue is being run below.
    dialogs->ScriptConfirm(true);
    field.Type("Sport");
    EXPECT_EQ(vm->Name(), "Sport");
    saveTapped.Raise();
    RunMainUntilIdle();
    ASSERT_TRUE(outcome->has_value());
    // The first star goes through the shared pointer and the second through the outer optional,
    // leaving the optional result to compare.
    EXPECT_EQ(**outcome, "Sport");
    EXPECT_TRUE(presenter->Stack().empty());
    EXPECT_FALSE(vm->IsBusy());
}

TEST_F(ViewModelTest, EmptyNameAlertsAndStaysOpen)
{
    auto vm = Open();
    // Nothing was typed, so name_ is still empty and SaveAsync stops at the alert.
    saveTapped.Raise();
    RunMainUntilIdle();
    EXPECT_EQ(dialogs->CallsOf(RecordingDialogService::Kind::Alert).size(), 1u);
    EXPECT_FALSE(outcome->has_value());
    EXPECT_EQ(presenter->Stack().size(), 1u);
    // Closed by the user: the waiting screen gets no result.
    async::SyncWait(provider->Resolve<NavigationService>()->CloseAsync(*vm));
    // Gives the coroutine waiting in Open() the chance to resume and fill `outcome`.
    RunMainUntilIdle();
    ASSERT_TRUE(outcome->has_value());
    EXPECT_FALSE(outcome->value().has_value());
}

TEST_F(ViewModelTest, DeclinedSaveStaysOpenAndClosingLaterGivesNoResult)
{
    auto vm = Open();
    field.Type("News");
    // No confirmation is scripted here; the test counts on the dialog service not answering yes by
    // itself.
    saveTapped.Raise();
    RunMainUntilIdle();
    EXPECT_FALSE(outcome->has_value());
    async::SyncWait(provider->Resolve<NavigationService>()->CloseAsync(*vm));
    RunMainUntilIdle();
    ASSERT_TRUE(outcome->has_value());
    // The wait has ended, as the line above shows, but without a name: the typed "News" must not
    // leak out as a result.
    EXPECT_FALSE(outcome->value().has_value());
}

} // namespace
} // namespace tavlo::mvvm

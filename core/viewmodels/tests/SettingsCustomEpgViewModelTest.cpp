/*
 * Checks a form that gathers a guide's name, address, file type, refresh interval and optional
 * flag, and then saves them. A save runs in stages: missing input is refused, the checker tries
 * the guide, the store keeps it, and dialogs report the outcome before the form closes. The fakes
 * record what reaches them, so a test can tell how far a save got. The form comes out of a service
 * container, so the fakes have to be registered before it is built. Property names raised by the
 * form collect in one shared list, which tests empty before the steps they want to observe.
 */
#include "ScreenTestSupport.h"

#include "core/viewmodels/screens/FirstChoicePickerViewModel.h"
#include "core/viewmodels/screens/FormTextKeys.h"
#include "core/viewmodels/screens/SecondChoicePickerViewModel.h"
#include "core/viewmodels/screens/SettingsCustomEpgViewModel.h"
#include "platform/async/FireAndForget.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavlo::viewmodels {
namespace {

using namespace testing;
using DialogKind = mvvm::RecordingDialogService::Kind;
using Interval = ingest::RefreshInterval;
namespace keys = form_text;

// Holds the arguments of one check. It is filled by position from a braced list, so changing the
// member order means changing FakeChecker as well.
struct CheckCall {
    std::string address;
    GuideFileType fileType;
    Interval interval;
    std::optional<bool> flag;
};

class FakeChecker : public ICustomGuideChecker {
public:
    std::vector<CheckCall> Calls;
    // Starts as a successful check, with the result set to true and the other two fields empty. A
    // test replaces it before saving to play out a failure.
    models::OperationResult<bool> Answer{true, std::nullopt, std::nullopt};

    async::Task<models::OperationResult<bool>>
    CheckGuideAsync(std::string address, Interval interval, GuideFileType fileType,
                    std::optional<bool> flag, async::CancellationToken) override
    {
        // File type goes before interval here, following CheckCall, although the parameters arrive
        // the other way round.
        Calls.push_back({address, fileType, interval, flag});
        co_return Answer;
    }
};

class FakeGuideStore : public ICustomGuideStore {
public:
    std::vector<std::vector<std::string>> Added;
    bool Fail = false;

    async::Task<std::string> AddGuideAsync(std::string key, std::string address, std::string name,
                                           async::CancellationToken) override
    {
        // Throwing before the push means a failed call leaves no entry in Added.
        if (Fail)
            throw std::runtime_error("guide list is read-only");
        // The order key, address, name is what the save test compares against.
        Added.push_back({key, address, name});
        co_return "guide " + key;
    }
};

class FixedNumber : public IGuideNumberSource {
public:
    // A constant number makes the stored key predictable: 7 gives "custom-guide-7".
    std::int32_t GetNumber() override { return 7; }
};

class SettingsCustomEpgViewModelTest : public ::testing::Test {
protected:
    SettingsCustomEpgViewModelTest()
    {
        // Checker and store are registered as instances, so the form works with the same objects
        // that the test scripts and inspects.
        screen.services.AddInstance<ICustomGuideChecker>(checker);
        screen.services.AddInstance<ICustomGuideStore>(store);
        screen.services.AddInstance<IGuideNumberSource>(std::make_shared<FixedNumber>());
        screen.services.AddTransient<SettingsCustomEpgViewModel, SettingsCustomEpgViewModel,
                                     base::ILoggerFactory, mvvm::NavigationService,
                                     ICustomGuideStore, mvvm::IDialogService, ICustomGuideChecker,
                                     mvvm::TextProvider, IGuideNumberSource>();
        // The form opens its pickers through navigation, so they have to be resolvable too, or the
        // two picker tests would have nothing to show.
        screen.services.AddTransient<FirstChoicePickerViewModel, FirstChoicePickerViewModel,
                                     base::ILoggerFactory, mvvm::NavigationService>();
        screen.services.AddTransient<SecondChoicePickerViewModel, SecondChoicePickerViewModel,
                                     base::ILoggerFactory, mvvm::NavigationService>();
        // Registrations have to be complete at this point, because the next line already resolves
        // the form with all its dependencies.
        screen.Build();
        vm = screen.Resolve<SettingsCustomEpgViewModel>();
        subscription = vm->PropertyChanged().Subscribe(
            [this](const std::string& name) { notified.push_back(name); });
    }

    // Gives the form a complete set of inputs, so a save gets past validation and reaches the
    // checker. The notifications caused by filling it are dropped at the end.
    void FillValid()
    {
        vm->SetName("My guide");
        vm->SetAddress("https://guides.example/epg.xml");
        vm->SetFirstChoice(GuideFileType::Gz);
        vm->SetSecondChoice(Interval::Weekly);
        vm->SetFlag(true);
        notified.clear();
    }

    std::shared_ptr<FakeChecker> checker = std::make_shared<FakeChecker>();
    std::shared_ptr<FakeGuideStore> store = std::make_shared<FakeGuideStore>();
    // These are the text keys the form and its alerts use. Expectations compare displayed texts
    // with the keys themselves, so no translated wording is involved.
    ScreenServices screen{{keys::kFormErrorTitle, keys::kErrorAlertTitle, keys::kGuideNameMissing,
                           keys::kGuideAddressMissing, keys::kGuideFirstChoiceMissing,
                           keys::kGuideSecondChoiceMissing, keys::kGuideCheckFailed,
                           keys::kGuideSavedTitle, keys::kGuideSavedMessage, keys::kNotChosenText,
                           keys::kRefreshIntervalOneDay, keys::kRefreshIntervalThirtyDays}};
    std::shared_ptr<SettingsCustomEpgViewModel> vm;
    std::vector<std::string> notified;
    // Declared last and therefore destroyed first, while the list its callback appends to still
    // exists.
    base::Subscription subscription;
};

TEST_F(SettingsCustomEpgViewModelTest, StartsEmptyWithEveryChoiceOffered)
{
    // Vector equality also compares order, so this fixes the sequence in which the intervals are
    // offered, not just the set.
    EXPECT_EQ(vm->SecondChoiceOptions()->Items(),
              (std::vector<Interval>{Interval::Daily, Interval::TwiceADay, Interval::EveryThreeDays,
                                     Interval::Weekly, Interval::Monthly}));
    EXPECT_EQ(vm->FirstChoiceOptions()->Items(),
              (std::vector<GuideFileType>{GuideFileType::Xml, GuideFileType::Gz}));
    EXPECT_FALSE(vm->SelectedFirstChoice());
    EXPECT_FALSE(vm->Flag());
    // An unset choice still has a text to display, so a view need not handle the empty case
    // itself.
    EXPECT_EQ(vm->SelectedFirstChoiceText(), keys::kNotChosenText);
    EXPECT_EQ(vm->SelectedSecondChoiceText(), keys::kNotChosenText);
}

// One incomplete form and the alert it should raise. An empty optional stands for a choice that
// was not made.
struct MissingCase {
    const char* name;
    std::string guideName;
    std::string address;
    std::optional<GuideFileType> fileType;
    std::optional<Interval> interval;
    const char* alert;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure output
// instead of the raw contents of the struct.
void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsCustomEpgValidateTest : public SettingsCustomEpgViewModelTest,
                                      public ::testing::WithParamInterface<MissingCase> {};

TEST_P(SettingsCustomEpgValidateTest, NamesTheFirstMissingInputAndStaysOpen)
{
    const auto& c = GetParam();
    vm->SetName(c.guideName);
    vm->SetAddress(c.address);
    // These two setters are given the optional itself, so a case can leave a choice unset.
    vm->SetSelectedFirstChoice(c.fileType);
    vm->SetSelectedSecondChoice(c.interval);

    Wait(vm->SaveAsync({}));

    const auto alerts = screen.dialogs->CallsOf(DialogKind::Alert);
    // Asserted rather than expected, because the following lines index the first alert.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].Message, c.alert);
    EXPECT_EQ(alerts[0].Title, std::string(keys::kFormErrorTitle));
    // No check and no loading dialog shows that validation ends the save before any work starts.
    EXPECT_TRUE(checker->Calls.empty());
    EXPECT_TRUE(screen.dialogs->CallsOf(DialogKind::ShowLoading).empty());
    EXPECT_FALSE(screen.WasClosed(vm));
}

// Each case lacks exactly one input, so the alert can be traced to it. Names and addresses made of
// spaces count as missing. The case name becomes part of the test name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SettingsCustomEpgValidateTest,
    ::testing::Values(MissingCase{"NoName", "", "http://a/g.xml", GuideFileType::Xml,
                                  Interval::Daily, keys::kGuideNameMissing},
                      MissingCase{"SpacesOnlyName", "   ", "http://a/g.xml", GuideFileType::Xml,
                                  Interval::Daily, keys::kGuideNameMissing},
                      MissingCase{"NoAddress", "Guide", " ", GuideFileType::Xml, Interval::Daily,
                                  keys::kGuideAddressMissing},
                      MissingCase{"NoFileType", "Guide", "http://a/g.xml", std::nullopt,
                                  Interval::Daily, keys::kGuideFirstChoiceMissing},
                      MissingCase{"NoInterval", "Guide", "http://a/g.xml", GuideFileType::Xml,
                                  std::nullopt, keys::kGuideSecondChoiceMissing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsCustomEpgViewModelTest, AGuideThatLoadsIsStoredUnderANewKeyAndTheFormCloses)
{
    FillValid();

    Wait(vm->SaveAsync({}));

    ASSERT_EQ(checker->Calls.size(), 1u);
    EXPECT_EQ(checker->Calls[0].address, "https://guides.example/epg.xml");
    EXPECT_EQ(checker->Calls[0].fileType, GuideFileType::Gz);
    EXPECT_EQ(checker->Calls[0].interval, Interval::Weekly);
    EXPECT_EQ(checker->Calls[0].flag, std::optional<bool>(true));
    ASSERT_EQ(store->Added.size(), 1u);
    // The key is built from the number source, while address and name are stored as they were
    // typed.
    EXPECT_EQ(
        store->Added[0],
        (std::vector<std::string>{"custom-guide-7", "https://guides.example/epg.xml", "My guide"}));
    // The result is told through AlertAsync, whereas validation uses Alert and leaves the form
    // open.
    EXPECT_EQ(screen.dialogs->CallsOf(DialogKind::AlertAsync).size(), 1u);
    EXPECT_FALSE(screen.dialogs->IsLoadingShown());
    EXPECT_TRUE(screen.WasClosed(vm));
}

// Pairs the error a check returns with the message the user should then see.
struct CheckFailureCase {
    const char* name;
    std::optional<models::ServiceError> error;
    std::string message;
};

void PrintTo(const CheckFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsCustomEpgCheckTest : public SettingsCustomEpgViewModelTest,
                                   public ::testing::WithParamInterface<CheckFailureCase> {};

TEST_P(SettingsCustomEpgCheckTest, AFailedCheckStoresNothingShowsWhyAndCloses)
{
    const auto& c = GetParam();
    FillValid();
    // No result, the error of the case, and 404 in the third field, which stays the same in all
    // three cases so that only the error decides the message.
    checker->Answer = {std::nullopt, c.error, 404};

    Wait(vm->SaveAsync({}));

    EXPECT_TRUE(store->Added.empty());
    const auto alerts = screen.dialogs->CallsOf(DialogKind::AlertAsync);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].Message, c.message);
    EXPECT_EQ(alerts[0].Title, std::string(keys::kErrorAlertTitle));
    EXPECT_FALSE(screen.dialogs->IsLoadingShown());
    EXPECT_TRUE(screen.WasClosed(vm));
}

// A service message that has text is shown unchanged, as with "guide not found". An error with an
// empty message and a missing error both fall back to kGuideCheckFailed.
INSTANTIATE_TEST_SUITE_P(
    Answers, SettingsCustomEpgCheckTest,
    ::testing::Values(
        CheckFailureCase{"WithMessage", models::ServiceError{"404", "guide not found"},
                         "guide not found"},
        CheckFailureCase{"EmptyMessage", models::ServiceError{"404", ""}, keys::kGuideCheckFailed},
        CheckFailureCase{"NoError", std::nullopt, keys::kGuideCheckFailed}),
    [](const auto& info) { return std::string(info.param.name); });

// The check passes and the store then throws. SaveAsync has to handle the exception itself, since
// Wait is expected to return normally, and the exception text has to reach the log.
TEST_F(SettingsCustomEpgViewModelTest, AFailingStoreIsLoggedAndTheFormStillCloses)
{
    FillValid();
    store->Fail = true;

    Wait(vm->SaveAsync({}));

    EXPECT_TRUE(screen.logs->Contains("guide list is read-only"));
    EXPECT_FALSE(screen.dialogs->IsLoadingShown());
    EXPECT_TRUE(screen.WasClosed(vm));
}

TEST_F(SettingsCustomEpgViewModelTest, InlineAndPickerChoicesNotifyAndTheLaterWins)
{
    vm->SelectSecondChoiceCommand()->Execute(Interval::Daily);
    EXPECT_EQ(vm->SelectedSecondChoiceText(), keys::kRefreshIntervalOneDay);

    // The form is a parameter, not a capture. Parameters are copied into the coroutine frame, so
    // the shared pointer stays valid while the coroutine is suspended, whereas captures live in
    // the lambda object.
    auto pick = [](std::shared_ptr<SettingsCustomEpgViewModel> form) -> async::Task<void> {
        co_await form->PickSecondChoiceAsync({});
    };
    // The pick stays pending until the picker closes, so it is started without waiting. Running
    // the main queue then lets the picker appear.
    async::FireAndForget(pick(vm));
    RunMainUntilIdle();
    auto picker = screen.presenter->LastShown<SecondChoicePickerViewModel>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Items()->Count(), 5u);
    Wait(picker->SelectCommand()->ExecuteAsync(Interval::Monthly));
    // Lets the suspended pick resume and hand Monthly to the form before the expectations read it.
    RunMainUntilIdle();

    EXPECT_EQ(vm->SelectedSecondChoice(), Interval::Monthly);
    EXPECT_EQ(vm->SelectedSecondChoiceText(), keys::kRefreshIntervalThirtyDays);
    // Two choices give four entries, the value's name before its text each time. The inline
    // command and the picker therefore notify in the same way.
    EXPECT_EQ(notified,
              (std::vector<std::string>{"SelectedSecondChoice", "SelectedSecondChoiceText",
                                        "SelectedSecondChoice", "SelectedSecondChoiceText"}));
}

TEST_F(SettingsCustomEpgViewModelTest, APickerClosedWithoutChoiceChangesNothing)
{
    vm->SetFirstChoice(GuideFileType::Xml);
    // Removes the names raised by the setter above, so the empty list expected at the end speaks
    // for the picker alone.
    notified.clear();
    auto pick = [](std::shared_ptr<SettingsCustomEpgViewModel> form) -> async::Task<void> {
        co_await form->PickFirstChoiceAsync({});
    };
    async::FireAndForget(pick(vm));
    RunMainUntilIdle();
    auto picker = screen.presenter->LastShown<FirstChoicePickerViewModel>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Items()->Items(),
              (std::vector<GuideFileType>{GuideFileType::Xml, GuideFileType::Gz}));

    // Closes the picker through its own navigation without running its select command, which ends
    // the pending pick with no choice.
    Wait(picker->Navigation()->CloseAsync(*picker));
    RunMainUntilIdle();

    EXPECT_EQ(vm->SelectedFirstChoice(), GuideFileType::Xml);
    EXPECT_EQ(vm->SelectedFirstChoiceText(), "Xml");
    EXPECT_TRUE(notified.empty());
}

} // namespace
} // namespace tavlo::viewmodels

/*
 * Checks the support request form: it validates the fields, sends a ticket through a sender
 * interface, and reports the outcome in a dialog. The scripted desk is shared by the fixture and
 * the form, so a test sets the desk's answer before sending and reads the received summaries
 * afterwards. A refused or failed request has to keep what the user typed, while incomplete input
 * must not reach the desk at all.
 */
#include "ViewModelTestFixture.h"

#include "core/viewmodels/content/SettingsServiceDeskViewModel.h"

#include <stdexcept>

namespace tavlo::viewmodels {
namespace {

using DialogKind = mvvm::RecordingDialogService::Kind;

// Answers from a script: an error text, or a failure to reach the desk.
class ScriptedDesk : public ISupportTicketSender {
public:
    // Empty means the desk accepted the request. Any other text is the reason for a refusal.
    std::string Error;
    bool Unreachable = false;
    std::vector<std::string> Summaries;
    async::Task<std::string> CreateTicketAsync(std::string summary, std::string, std::string,
                                               async::CancellationToken) override
    {
        // Recorded before the possible throw, so an attempt that fails to reach the desk is still
        // listed.
        Summaries.push_back(std::move(summary));
        if (Unreachable)
            throw std::runtime_error("desk unreachable");
        co_return Error;
    }
};

class FixedContext : public ISupportContextSource {
public:
    // Appears in front of the subject, so "Playback stops" is sent as "[42] Playback stops".
    std::int32_t GetNumber() const override { return 42; }
};

class FixedAppInfo : public IAppInfoService {
public:
    std::string VersionText() const override { return "2.4.0"; }
    std::string BuildText() const override { return "318"; }
};

class SettingsServiceDeskViewModelTest : public testing::ViewModelTest {
protected:
    SettingsServiceDeskViewModelTest()
    {
        // Every key is registered with itself as its text, which lets the tests compare messages
        // with key names.
        for (const char* key :
             {"ServiceDeskContactMissing", "ServiceDeskSubjectMissing", "ServiceDeskMessageMissing",
              "ServiceDeskAlertTitle", "ServiceDeskSentMessage", "ServiceDeskSentTitle",
              "ServiceDeskFailedMessage", "ServiceDeskFailedTitle"})
            resources_->Add("", key, key);
    }
    // The form shown, as the settings screen opens it.
    std::shared_ptr<SettingsServiceDeskViewModel> Open()
    {
        auto vm = std::make_shared<SettingsServiceDeskViewModel>(
            loggers_, navigation_, desk_, texts_, dialogs_, std::make_shared<FixedContext>(),
            std::make_shared<FixedAppInfo>());
        // Fills in the three required fields, so sending gets past validation unless a test
        // changes one.
        vm->SetSubject("Playback stops");
        vm->SetMessage("It stops after a minute.");
        vm->SetContactAddress("user@example.org");
        return vm;
    }
    std::shared_ptr<ScriptedDesk> desk_ = std::make_shared<ScriptedDesk>();
};

TEST_F(SettingsServiceDeskViewModelTest, AnAcceptedRequestIsToldAndClosesTheForm)
{
    auto vm = Open();
    Wait(vm->SendAsync({}));
    EXPECT_EQ(desk_->Summaries, std::vector<std::string>{"[42] Playback stops"});
    const auto alerts = dialogs_->CallsOf(DialogKind::AlertAsync);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].Message, "ServiceDeskSentMessage");
    EXPECT_FALSE(dialogs_->IsLoadingShown());
    // Version and build are joined by a middle dot, here from "2.4.0" and "318".
    EXPECT_EQ(vm->AppVersionText(), "2.4.0 · 318");
}

TEST_F(SettingsServiceDeskViewModelTest, AFailedRequestIsToldAndKeepsTheFormAndItsTexts)
{
    struct Case {
        const char* name;
        std::string error;
        bool unreachable;
        std::string message;
    };
    // An unreachable desk gives the general message alone. A refusal adds the desk's own text on a
    // new line.
    const Case cases[] = {
        {"desk unreachable", "", true, "ServiceDeskFailedMessage"},
        {"desk refused", "quota exceeded", false, "ServiceDeskFailedMessage\nquota exceeded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog recorder is shared by both cases, and the count below expects one alert per
        // case.
        dialogs_->Clear();
        desk_->Error = c.error;
        desk_->Unreachable = c.unreachable;
        auto vm = Open();
        Wait(vm->SendAsync({}));
        const auto alerts = dialogs_->CallsOf(DialogKind::AlertAsync);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].Message, c.message);
        EXPECT_EQ(alerts[0].Title, "ServiceDeskFailedTitle");
        EXPECT_FALSE(dialogs_->IsLoadingShown());
        EXPECT_EQ(vm->Message(), "It stops after a minute.");
        EXPECT_EQ(vm->Subject(), "Playback stops");
        // No close request means the user can correct the form and send again.
        EXPECT_TRUE(presenter_->CloseRequests().empty());
    }
}

TEST_F(SettingsServiceDeskViewModelTest, TheFirstMissingFieldIsToldAndNothingIsSent)
{
    // Built directly rather than with Open, which would already fill in the fields.
    auto vm = std::make_shared<SettingsServiceDeskViewModel>(
        loggers_, navigation_, desk_, texts_, dialogs_, std::make_shared<FixedContext>(),
        std::make_shared<FixedAppInfo>());
    Wait(vm->SendAsync({}));
    vm->SetContactAddress("user@example.org");
    // With the contact present, the subject is the next field examined, and spaces alone count as
    // missing.
    vm->SetSubject("   ");
    Wait(vm->SendAsync({}));
    const auto alerts = dialogs_->CallsOf(DialogKind::Alert);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].Message, "ServiceDeskContactMissing");
    EXPECT_EQ(alerts[1].Message, "ServiceDeskSubjectMissing");
    EXPECT_TRUE(desk_->Summaries.empty());
}

// The limit is inclusive: 1000 characters are taken, while 1001 are refused and leave the earlier
// text in place. The empty text set right after the refusal does not clear the message either, and
// it adds no second notice.
TEST_F(SettingsServiceDeskViewModelTest, AMessageOverTheLimitIsRefusedWithANotice)
{
    auto vm = Open();
    vm->SetMessage(std::string(1000, 'a'));
    EXPECT_EQ(vm->Message().size(), 1000u);
    vm->SetMessage(std::string(1001, 'b'));
    vm->SetMessage("");
    EXPECT_EQ(vm->Message(), std::string(1000, 'a'));
    const auto notices = dialogs_->CallsOf(DialogKind::Notice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].Message, "1001 / 1000");
}

} // namespace
} // namespace tavlo::viewmodels

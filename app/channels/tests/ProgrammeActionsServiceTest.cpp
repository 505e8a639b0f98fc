/*
 * Checks the option sheet a programme offers: which options appear, what the sheet says and which
 * command a choice runs. Each test builds an item placed in time against a manual clock, wraps it
 * in a request with three recording commands and passes that to a service made from fakes. The
 * service asks the download lookup, shows the sheet through the recording dialog service, and a
 * chosen option's command runs from the main-thread queue. So tests read the sheet after SyncWait
 * and ran_ after RunPending.
 */
#include "app/channels/programmes/ProgrammeActionsService.h"
#include "GuideScreenFixture.h"

#include "core/app/texts/TextService.h"
#include "core/models/ProgrammeModelFields.h"
#include "core/viewmodels/screens/RecordingNames.h"
#include "platform/async/SyncWait.h"
#include "platform/mvvm/RecordingDialogService.h"

#include <gtest/gtest.h>

#include <map>

namespace tavlo::channels {
namespace {

using Kind = mvvm::RecordingDialogService::Kind;

// Stored downloads by key; may fail.
class FakeDownloadLookup : public viewmodels::IDownloadLookup {
public:
    async::Task<std::optional<models::DownloadModel>>
    GetByKeyAsync(std::string key, async::CancellationToken) override
    {
        // Noted before the failure check, so a failed lookup still leaves its key here.
        Keys.push_back(key);
        if (Fail)
            throw std::runtime_error("the download store is busy");
        const auto found = Downloads.find(key);
        if (found == Downloads.end())
            co_return std::nullopt;
        co_return found->second;
    }
    std::map<std::string, models::DownloadModel> Downloads;
    std::vector<std::string> Keys;
    bool Fail = false;
};

// Where the programme lies against the fixture's clock, which does not move by itself.
enum class When { Future, OnNow, Ended };

class ProgrammeActionsServiceTest : public ::testing::Test {
protected:
    // The clock becomes the default for the whole process, so the destructor has to take it out
    // again while clock_ still exists; otherwise later tests would keep running on it.
    ProgrammeActionsServiceTest() { base::SetDefaultClockForTesting(clock_); }
    ~ProgrammeActionsServiceTest() override { base::SetDefaultClockForTesting(nullptr); }

    std::shared_ptr<viewmodels::ProgrammeItemViewModel> Item(When when, bool withKey = true)
    {
        auto programme = std::make_shared<models::ProgrammeModel>();
        // Without this the programme has no Id, and so nothing to look up a download by.
        if (withKey)
            programme->Id = kProgramme;
        models::ProgrammeTitle(*programme) = "Evening News";
        // One filled and one empty text, so that the sheet's message can be checked for leaving
        // out the empty one.
        programme->Text3 = "The day's events";
        programme->Text4 = "";
        // The clock stands at 10:30 and programmes last one hour: Future runs 12:30 to 13:30,
        // OnNow 10:00 to 11:00, and Ended 7:30 to 8:30.
        const double startHours = when == When::Future ? 2 : when == When::OnNow ? -0.5 : -3;
        programme->Start = clock_->UtcNow() + base::TimeSpan::FromHours(startHours);
        programme->Stop = programme->Start + base::TimeSpan::FromHours(1);
        return std::make_shared<viewmodels::ProgrammeItemViewModel>(
            std::make_shared<models::ChannelModel>(), programme, *clock_);
    }

    // The request with its three commands, each noting the item it ran with.
    viewmodels::ProgrammeActions Request(std::shared_ptr<viewmodels::ProgrammeItemViewModel> item)
    {
        auto command = [this](std::string name) {
            // The name is captured by value, because the command lives on after this helper has
            // returned.
            return std::make_shared<viewmodels::ProgrammeActions::ItemCommand>(
                [this, name](std::shared_ptr<viewmodels::ProgrammeItemViewModel> target,
                             async::CancellationToken) {
                    ran_.push_back({name, target});
                    return NoWork();
                });
        };
        // The order follows the members of ProgrammeActions: record, cancel, reminder. Swapping
        // two would make ran_ report the wrong command.
        return {std::move(item), command("record"), command("cancel"), command("reminder")};
    }
    static async::Task<void> NoWork() { co_return; }

    ProgrammeActionsService Service(std::optional<std::int32_t> deviceKind)
    {
        std::shared_ptr<app::IDeviceKindService> kind;
        // No device kind means a null service, which is a case of its own and not the same as some
        // default kind.
        if (deviceKind)
            kind = std::make_shared<testing::FixedDeviceKind>(*deviceKind);
        return ProgrammeActionsService(lookup_, dialogs_, texts_, kind);
    }

    void StoreDownload(std::int32_t state)
    {
        models::DownloadModel download;
        download.State = state;
        // Stored under the same key the service derives from the programme, so items made with a
        // key will find it.
        lookup_->Downloads[viewmodels::RecordingNames::DownloadKey(kProgramme)] = download;
    }

    std::vector<std::string> SheetTexts() const
    {
        const auto sheets = dialogs_->CallsOf(Kind::OptionsSheet);
        // The dialog service keeps all its calls, so the latest sheet is the one that counts; with
        // no sheet the result is an empty list.
        return sheets.empty() ? std::vector<std::string>{} : sheets.back().Texts;
    }

    inline static const base::Guid kProgramme =
        base::Guid::Parse("0190a000-0000-7000-8000-0000000000aa");
    std::shared_ptr<base::ManualClock> clock_ = std::make_shared<base::ManualClock>(
        base::DateTime(2026, 6, 10, 10, 30, 0, base::DateTimeKind::Utc));
    std::shared_ptr<FakeDownloadLookup> lookup_ = std::make_shared<FakeDownloadLookup>();
    std::shared_ptr<mvvm::RecordingDialogService> dialogs_ =
        std::make_shared<mvvm::RecordingDialogService>();
    std::shared_ptr<app::TextService> texts_ = app::CreateTextService();
    std::vector<std::pair<std::string, std::shared_ptr<viewmodels::ProgrammeItemViewModel>>> ran_;
};

TEST_F(ProgrammeActionsServiceTest, OptionsFollowTheRecordingTheTimeAndTheDeviceKind)
{
    struct Case {
        std::optional<std::int32_t> download;
        When when;
        std::optional<std::int32_t> deviceKind;
        std::vector<std::string> texts;
    };
    // Without a running download a future programme offers Record, an ended one Download and one
    // on now neither. State 2 replaces that option with Cancel Download, also while the programme
    // is on; states 0, 1, 3, 4 and 5 act as if nothing were stored. The calendar option needs a
    // programme that is not on now and goes away for device kind 3, but stays for kind 1 or no
    // kind. Cancel closes each list.
    const std::vector<Case> cases{
        {std::nullopt, When::Future, std::nullopt, {"Record", "Add to Calendar", "Cancel"}},
        {std::nullopt, When::Future, 1, {"Record", "Add to Calendar", "Cancel"}},
        {std::nullopt, When::Future, 3, {"Record", "Cancel"}},
        {std::nullopt, When::Ended, std::nullopt, {"Download", "Add to Calendar", "Cancel"}},
        {std::nullopt, When::OnNow, std::nullopt, {"Cancel"}},
        {2, When::Future, std::nullopt, {"Cancel Download", "Add to Calendar", "Cancel"}},
        {2, When::OnNow, std::nullopt, {"Cancel Download", "Cancel"}},
        {2, When::Future, 3, {"Cancel Download", "Cancel"}},
        {0, When::Future, std::nullopt, {"Record", "Add to Calendar", "Cancel"}},
        {1, When::Future, 3, {"Record", "Cancel"}},
        {3, When::Ended, std::nullopt, {"Download", "Add to Calendar", "Cancel"}},
        {4, When::OnNow, std::nullopt, {"Cancel"}},
        {5, When::Future, std::nullopt, {"Record", "Add to Calendar", "Cancel"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        // The rows share one lookup, so a download of the row before must not remain.
        lookup_->Downloads.clear();
        if (c.download)
            StoreDownload(*c.download);
        auto item = Item(c.when);
        auto service = Service(c.deviceKind);
        async::SyncWait(service.ShowProgrammeActions(Request(item)));
        EXPECT_EQ(SheetTexts(), c.texts);
        // The item started without a download, so this shows that the service wrote the lookup's
        // answer into it, whatever the state.
        ASSERT_EQ(item->Item().has_value(), c.download.has_value());
    }
}

TEST_F(ProgrammeActionsServiceTest, TheSheetNamesTheProgrammeAndItsTimesAndRunsTheChosenCommand)
{
    auto item = Item(When::Future);
    auto service = Service(std::nullopt);
    // The choice is scripted before the sheet is shown, because the dialog answers within the
    // call.
    dialogs_->ScriptSheetChoice("Add to Calendar");
    async::SyncWait(service.ShowProgrammeActions(Request(item)));
    const auto sheets = dialogs_->CallsOf(Kind::OptionsSheet);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Title, "Evening News");
    // 14:30 to 15:30 in the test's zone-free clock, then the one further text that is not empty.
    EXPECT_NE(sheets[0].Message.find(" \u2013 "), std::string::npos);
    EXPECT_NE(sheets[0].Message.find("The day's events\n"), std::string::npos);
    // One line break after the times and one after the day's events; the empty Text4 adds no line
    // of its own.
    EXPECT_EQ(std::count(sheets[0].Message.begin(), sheets[0].Message.end(), '\n'), 2);
    // Choosing the option queues its command, so ran_ is filled only once the queue has run.
    async::MainThread::Instance().RunPending();
    ASSERT_EQ(ran_.size(), 1u);
    EXPECT_EQ(ran_[0].first, "reminder");
    EXPECT_EQ(ran_[0].second, item);
    // Exactly one lookup per sheet, under the programme's own key.
    EXPECT_EQ(lookup_->Keys,
              (std::vector<std::string>{viewmodels::RecordingNames::DownloadKey(kProgramme)}));
}

TEST_F(ProgrammeActionsServiceTest, AProgrammeWithoutKeyKeepsItsRecordingAndIsNotLookedUp)
{
    auto item = Item(When::Future, false);
    models::DownloadModel running;
    running.State = 2;
    // The state comes from the item itself here. If the service cleared it for want of a key, the
    // sheet would offer Record and not Cancel Download.
    item->SetItem(running);
    auto service = Service(std::nullopt);
    async::SyncWait(service.ShowProgrammeActions(Request(item)));
    EXPECT_TRUE(lookup_->Keys.empty());
    EXPECT_EQ(SheetTexts(),
              (std::vector<std::string>{"Cancel Download", "Add to Calendar", "Cancel"}));
}

TEST_F(ProgrammeActionsServiceTest, AFailedLookupShowsNoSheetAndKeepsTheRecording)
{
    auto item = Item(When::Future);
    models::DownloadModel held;
    // A download set in advance, so that a failure which wiped the item would be noticed.
    held.State = 3;
    item->SetItem(held);
    lookup_->Fail = true;
    auto service = Service(std::nullopt);
    // The lookup's own exception reaches the caller; the service does not turn it into an empty
    // sheet.
    EXPECT_THROW(async::SyncWait(service.ShowProgrammeActions(Request(item))), std::runtime_error);
    EXPECT_TRUE(dialogs_->CallsOf(Kind::OptionsSheet).empty());
    ASSERT_TRUE(item->Item());
    EXPECT_EQ(item->Item()->State, 3);

    // A request without an item is refused before the lookup: Fail is still set, and a lookup
    // would have thrown a runtime_error instead.
    EXPECT_THROW(async::SyncWait(service.ShowProgrammeActions({})), std::invalid_argument);
}

TEST_F(ProgrammeActionsServiceTest, AMissingCommandMakesItsOptionDoNothing)
{
    auto item = Item(When::Future);
    auto request = Request(item);
    request.RecordCommand.reset();
    auto service = Service(std::nullopt);
    // Builds the sheet without lookup or dialog, so the actions can be called directly.
    const auto sheet = service.BuildSheet(request);
    // Record and Add to Calendar; the closing Cancel is not among Options, although the recorded
    // sheet texts include it.
    ASSERT_EQ(sheet.Options.size(), 2u);
    // The option without a command stays on the sheet, and calling it must neither crash nor add
    // to ran_.
    sheet.Options[0].Action();
    sheet.Options[1].Action();
    async::MainThread::Instance().RunPending();
    ASSERT_EQ(ran_.size(), 1u);
    EXPECT_EQ(ran_[0].first, "reminder");
}

} // namespace
} // namespace tavlo::channels

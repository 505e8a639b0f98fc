/*
 * Checks the settings pages that are shown as lists of rows, and the root page that opens them, on
 * top of the application's own service registrations. Tests write records through the settings
 * store, resolve a page, let it build its rows and compare row identifiers, subtitles and the
 * records written back. Some pages build their rows as a task and others when the view is created,
 * and stores triggered by a row finish later, so several tests pump the main queue until a
 * condition holds. Derived fixtures vary which pages are registered and how the service desk is
 * configured, and this decides which rows the root offers.
 */
#include "RegisteredAppFixture.h"

#include "core/app/jobs/JobServices.h"
#include "core/app/services/StoredDeskSettings.h"
#include "core/viewmodels/content/ContentScreenRegistration.h"
#include "core/viewmodels/content/EmptySettingsViewModel.h"
#include "core/viewmodels/content/NumberSettingsViewModel.h"
#include "core/viewmodels/content/SettingsSocialViewModel.h"
#include "core/viewmodels/content/SwitchSettingsViewModel.h"
#include "platform/mvvm/Command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavlo::viewmodels {
namespace {

using testing::RunMainUntilIdle;
using testing::Wait;
using Dialog = mvvm::RecordingDialogService::Kind;

// Settings pages the root lists; plain screens are enough to be opened.
template <int N> class PageViewModel : public mvvm::ViewModel {
public:
    using ViewModel::ViewModel;
};
// Every alias has its own number and is thus a separate type, which lets the container and the
// presenter tell the otherwise identical pages apart.
struct AllPages {
    using Streaming = PageViewModel<1>;
    using Downloads = PageViewModel<2>;
    using Recents = PageViewModel<3>;
    using CustomGuide = PageViewModel<4>;
    using Social = PageViewModel<5>;
    using ServiceDesk = PageViewModel<6>;
};
using Root = SettingsRootViewModel<AllPages>;

// Expectations compare row titles and subtitles with these same strings, so a key doubles as its
// displayed text.
constexpr std::initializer_list<const char*> kTextKeys = {
    "DownloadFolderTitle",      "DownloadsSwitchTitle",   "DownloadsSwitchSubtitle",
    "RecentChannelsCountTitle", "RecentItemsCountTitle",  "RecentCountPromptMessage",
    "SocialWebsiteTitle",       "SocialNewsTitle",        "SocialCommunityTitle",
    "SocialWebsiteSubtitle",    "StreamingSettingsTitle", "DownloadSettingsTitle",
    "RecentsSettingsTitle",     "CustomGuideTitle",       "SocialSettingsTitle",
    "ServiceDeskTitle"};

class SettingsListViewModelTest : public ::testing::Test {
protected:
    // `after` registers over the application's own registration.
    explicit SettingsListViewModelTest(
        const std::function<void(di::ServiceCollection&)>& pages = RegisterEveryPage,
        const std::function<void(di::ServiceCollection&)>& after = {})
        : app_(kTextKeys, pages)
    {
        // The root and the `after` step both have to run before Build, and `after` comes last so
        // that it can replace what was registered earlier.
        ContentScreenRegistration::AddSettingsRoot<AllPages>(app_.Services());
        if (after)
            after(app_.Services());
        app_.Build();
        // Tests and pages go through the same settings records, so a record saved here is what a
        // page reads, and the other way round.
        records_ = app_.Resolve<app::ISettingsRecords>();
    }

    // The default set. It includes the service desk page, yet a registered page alone does not
    // give that one a row: the desk also has to be configured.
    static void RegisterEveryPage(di::ServiceCollection& services)
    {
        ContentScreenRegistration::AddHost<PageViewModel<1>>(services);
        ContentScreenRegistration::AddHost<PageViewModel<2>>(services);
        ContentScreenRegistration::AddHost<PageViewModel<3>>(services);
        ContentScreenRegistration::AddHost<PageViewModel<4>>(services);
        ContentScreenRegistration::AddHost<PageViewModel<5>>(services);
        ContentScreenRegistration::AddHost<PageViewModel<6>>(services);
    }

    // Stores the folder record (a folder and the downloads switch).
    void StoreFolderRecord(std::string folder, const char* switched)
    {
        // Starts from the stored record if there is one, so fields not set below keep their
        // values. Otherwise a blank record is used.
        auto stored = Wait(records_->GetRecordAsync(models::kRecordFKindSnapshot, {}));
        models::ServiceRecordF record = stored.value_or(models::ServiceRecordF{});
        record.Kind = models::kRecordFKindSnapshot;
        models::ServiceRecordL value;
        value.Text1 = std::move(folder);
        // The switch is kept as text, such as "true" or "false", next to the folder in the same
        // value. Saving one of them therefore always writes both.
        value.Text2 = switched;
        record.Value = value;
        Wait(records_->SaveRecordsAsync({record}, {}));
    }
    // Same read, change and save sequence as for the folder record, but for the pair of recent
    // counts.
    void StoreCounts(std::int32_t first, std::int32_t second)
    {
        auto stored = Wait(records_->GetRecordAsync(models::kRecordFKindPair, {}));
        models::ServiceRecordF record = stored.value_or(models::ServiceRecordF{});
        record.Kind = models::kRecordFKindPair;
        record.Value = models::IntegerPair{first, second};
        Wait(records_->SaveRecordsAsync({record}, {}));
    }
    models::ServiceRecordL StoredFolder()
    {
        auto record = Wait(records_->GetRecordAsync(models::kRecordFKindSnapshot, {}));
        // Needs a stored record whose value has this type. With no record, or with another type in
        // the value, the access throws and the test fails.
        return std::get<models::ServiceRecordL>(record.value().Value);
    }
    models::IntegerPair StoredCounts()
    {
        auto record = Wait(records_->GetRecordAsync(models::kRecordFKindPair, {}));
        return std::get<models::IntegerPair>(record.value().Value);
    }

    // Row identifiers in display order, so comparing them checks the order of rows as well as
    // their presence.
    static std::vector<std::int32_t> Kinds(const SettingsListViewModel& page)
    {
        std::vector<std::int32_t> kinds;
        for (const auto& row : page.Rows())
            kinds.push_back(row->Identifier());
        return kinds;
    }
    static std::vector<std::string> Subtitles(const SettingsListViewModel& page)
    {
        std::vector<std::string> texts;
        for (const auto& row : page.Rows())
            texts.push_back(row->Subtitle());
        return texts;
    }

    std::shared_ptr<mvvm::RecordingDialogService> Dialogs() { return app_.screen.dialogs; }

    testing::RegisteredApp app_;
    std::shared_ptr<app::ISettingsRecords> records_;
};

// Row 9 is the downloads switch and is present in every case. Row 8 is the folder and appears only
// when the named folder is found on disk.
TEST_F(SettingsListViewModelTest, TheDownloadsPageShowsTheFolderOnlyWhileItExists)
{
    const auto existing = app_.dir.Path() / "Downloads";
    // The page looks at the real file system, so the folder has to exist inside the test's
    // temporary directory.
    std::filesystem::create_directories(existing);
    struct Case {
        const char* name;
        std::optional<std::string> folder;
        const char* switched;
        std::vector<std::int32_t> kinds;
        bool on;
    };
    // The case without a record has to stay first: all cases share one application, and a record
    // stored by a later case would remain. The switch does not depend on the folder, so a folder
    // that is gone with "true" gives row 9 alone, switched on.
    const Case cases[] = {
        {"no record yet", std::nullopt, "", {9}, false},
        {"an existing folder, switched on", existing.string(), "true", {8, 9}, true},
        {"an existing folder, switched off", existing.string(), "false", {8, 9}, false},
        {"a folder that is gone", (app_.dir.Path() / "gone").string(), "true", {9}, true},
        {"no folder named", "", "true", {9}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder)
            StoreFolderRecord(*c.folder, c.switched);
        // A new page per case, so its rows come from the record just stored and not from an
        // earlier build.
        auto page = app_.Resolve<SwitchSettingsViewModel>();
        Wait(page->BuildRowsAsync());
        EXPECT_EQ(Kinds(*page), c.kinds);
        auto toggle = std::dynamic_pointer_cast<AlternateValueItemViewModel>(page->FindRow(9));
        ASSERT_TRUE(toggle);
        EXPECT_EQ(toggle->Value(), c.on);
        EXPECT_EQ(toggle->Title(), "DownloadsSwitchTitle");
        // Two rows mean the folder row is there. Selecting it has to ask for exactly the stored
        // path, once.
        if (c.kinds.size() == 2) {
            EXPECT_EQ(page->FindRow(8)->Subtitle(), *c.folder);
            std::vector<std::string> asked;
            auto subscription = page->TextRequested().Subscribe(
                [&](const std::string& text) { asked.push_back(text); });
            page->SelectRowCommand()->Execute(std::any(page->FindRow(8)));
            EXPECT_EQ(asked, std::vector<std::string>{*c.folder});
        }
    }
}

TEST_F(SettingsListViewModelTest, FlippingTheDownloadsSwitchStoresItAndANewPageShowsIt)
{
    StoreFolderRecord("/media/films", "true");
    auto page = app_.Resolve<SwitchSettingsViewModel>();
    Wait(page->BuildRowsAsync());
    auto toggle = std::dynamic_pointer_cast<AlternateValueItemViewModel>(page->FindRow(9));
    ASSERT_TRUE(toggle);

    // The record starts as "true", so every step here is a real change: to off, on, and off again.
    for (const bool on : {false, true, false}) {
        toggle->SetValue(on);
        // Setting the value returns before the record is written, so the stored text is polled
        // until it reads as the new state.
        ASSERT_TRUE(testing::PumpUntil(
            [&] { return SwitchSettingsViewModel::IsOn(StoredFolder().Text2) == on; }));
        EXPECT_EQ(StoredFolder().Text1, "/media/films");
    }
    // The loop ended on off, and a page built afresh can know that only from the record.
    auto again = app_.Resolve<SwitchSettingsViewModel>();
    Wait(again->BuildRowsAsync());
    EXPECT_FALSE(
        std::dynamic_pointer_cast<AlternateValueItemViewModel>(again->FindRow(9))->Value());

    // Changing the folder has to leave the switch as it was, just as flipping the switch left the
    // folder alone.
    Wait(page->UpdateLinkedTextAsync("/media/elsewhere"));
    EXPECT_EQ(StoredFolder().Text1, "/media/elsewhere");
    EXPECT_EQ(StoredFolder().Text2, "false");
}

TEST_F(SettingsListViewModelTest, TheRecentsPageStoresOnlyWholeNumbers)
{
    struct Case {
        const char* name;
        // The first member tells whether the prompt was confirmed. A cancelled prompt stores
        // nothing even if it holds a number, as the "30" case shows.
        mvvm::PromptResult answer;
        bool first;
        std::int32_t storedFirst;
        std::int32_t storedSecond;
    };
    // Both counts start at 10, so an expected 10 means the answer was refused. Surrounding spaces
    // are accepted, so " 7 " stores 7, and zero is valid. "12 items" is refused as a whole rather
    // than read as 12, and 99999999999 does not fit into 32 bits, whose signed maximum is
    // 2147483647.
    const Case cases[] = {
        {"a number for the first row", {true, "25"}, true, 25, 10},
        {"a number with spaces for the second row", {true, " 7 "}, false, 10, 7},
        {"zero", {true, "0"}, true, 0, 10},
        {"words", {true, "twenty"}, true, 10, 10},
        {"a number followed by words", {true, "12 items"}, true, 10, 10},
        {"a negative number", {true, "-3"}, false, 10, 10},
        {"nothing", {true, ""}, true, 10, 10},
        {"a number beyond the range", {true, "99999999999"}, true, 10, 10},
        {"cancelled", {false, "30"}, true, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets both counts, since an accepted answer of the previous case is still stored.
        StoreCounts(10, 10);
        auto page = app_.Resolve<NumberSettingsViewModel>();
        Wait(page->BuildRowsAsync());
        // Here 10 and 11 are row identifiers. The "10" texts on the next line are the stored
        // counts and match the first identifier by chance.
        EXPECT_EQ(Kinds(*page), (std::vector<std::int32_t>{10, 11}));
        EXPECT_EQ(Subtitles(*page), (std::vector<std::string>{"10", "10"}));

        // Drops the calls of the previous case, so the count below covers this prompt alone.
        Dialogs()->Clear();
        Dialogs()->ScriptPrompt(c.answer);
        Wait(c.first ? page->EditFirstAsync() : page->EditSecondAsync());
        const auto prompts = Dialogs()->CallsOf(Dialog::Prompt);
        // One prompt also for a refused answer: the page does not ask again.
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(StoredCounts().First, c.storedFirst);
        EXPECT_EQ(StoredCounts().Second, c.storedSecond);
        // The same page object is read without another build, so an edit has to refresh its rows
        // itself.
        EXPECT_EQ(Subtitles(*page), (std::vector<std::string>{std::to_string(c.storedFirst),
                                                              std::to_string(c.storedSecond)}));
    }
}

TEST_F(SettingsListViewModelTest, TheRecentsPageFollowsChangesOnlyWhileShown)
{
    StoreCounts(10, 10);
    auto page = app_.Resolve<NumberSettingsViewModel>();
    // Appearing starts both the loading of rows and the following of changes. The rows arrive
    // later, so the test waits until both are there before it changes the record.
    page->ViewAppearing();
    ASSERT_TRUE(testing::PumpUntil([&] { return page->Rows().Count() == 2; }));

    StoreCounts(4, 6);
    ASSERT_TRUE(testing::PumpUntil([&] {
        return Subtitles(*page) == std::vector<std::string>{"4", "6"};
    }));

    EXPECT_TRUE(page->IsFollowingChanges());
    page->ViewDisappearing();
    EXPECT_FALSE(page->IsFollowingChanges());
    StoreCounts(1, 2);
    // Gives a late update the chance to arrive. Without this, unchanged subtitles would not show
    // that the page had stopped following.
    RunMainUntilIdle();
    EXPECT_EQ(Subtitles(*page), (std::vector<std::string>{"4", "6"}));
}

TEST_F(SettingsListViewModelTest, TheSocialPageAsksForEachRowsAddress)
{
    auto page = app_.Resolve<SettingsSocialViewModel>();
    page->ViewCreated();
    // The rows are there as soon as ViewCreated returns, and their order is by design not the
    // numeric order of the identifiers.
    EXPECT_EQ(Kinds(*page), (std::vector<std::int32_t>{7, 5, 6}));
    EXPECT_EQ(page->Rows()[0]->Title(), "SocialWebsiteTitle");
    EXPECT_EQ(page->Rows()[0]->Subtitle(), "SocialWebsiteSubtitle");
    std::vector<std::string> asked;
    auto subscription =
        page->LinkRequested().Subscribe([&](const std::string& link) { asked.push_back(link); });
    for (const auto& row : page->Rows().Items())
        page->SelectRowCommand()->Execute(std::any(row));
    // One request per selected row, in row order, so a wrong pairing of row and address would show
    // up here.
    EXPECT_EQ(asked, (std::vector<std::string>{SettingsSocialViewModel::kWebsiteAddress,
                                               SettingsSocialViewModel::kNewsAddress,
                                               SettingsSocialViewModel::kCommunityAddress}));
    EXPECT_TRUE(app_.Resolve<EmptySettingsViewModel>()->Rows().Empty());
}

TEST_F(SettingsListViewModelTest, SelectingARowRunsItsCommandOnlyWhenItCan)
{
    struct Case {
        const char* name;
        bool hasCommand;
        bool canRun;
        int runs;
    };
    const Case cases[] = {
        {"a command that can run", true, true, 1},
        {"a command that cannot run", true, false, 0},
        {"no command", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        auto row = std::make_shared<ValueItemViewModel>(1);
        // The second callback answers whether the command may run. Selecting has to ask it first,
        // so a command that refuses leaves the counter at 0.
        if (c.hasCommand)
            row->SetCommand(
                std::make_shared<mvvm::Command<>>([&] { ++runs; }, [&] { return c.canRun; }));
        SettingsListViewModel::SelectRow(row);
        EXPECT_EQ(runs, c.runs);
    }
    // A missing row is ignored. The test passes this line simply by not crashing.
    SettingsListViewModel::SelectRow(nullptr);
}

TEST_F(SettingsListViewModelTest, TheRootListsEveryRegisteredPageAndOpensIt)
{
    // The root is opened through navigation rather than resolved directly, so the presenter knows
    // it and the close at the end can be observed.
    ASSERT_TRUE(Wait(app_.Resolve<mvvm::NavigationService>()->NavigateAsync<Root>()));
    auto root = app_.screen.presenter->LastShown<Root>();
    ASSERT_TRUE(root);
    root->ViewCreated();
    // Five rows for six registered pages: the service desk has no row because this fixture
    // configures no desk.
    EXPECT_EQ(Kinds(*root), (std::vector<std::int32_t>{13, 14, 15, 12, 16}));
    EXPECT_EQ(root->Rows()[1]->Title(), "DownloadSettingsTitle");
    for (const auto& row : root->Rows().Items())
        root->SelectRowCommand()->Execute(std::any(row));
    // Row commands start navigation that finishes on the main queue, so it has to run before the
    // presenter is asked which pages were shown.
    RunMainUntilIdle();
    const auto& presenter = *app_.screen.presenter;
    EXPECT_TRUE(presenter.LastShown<PageViewModel<1>>());
    EXPECT_TRUE(presenter.LastShown<PageViewModel<2>>());
    EXPECT_TRUE(presenter.LastShown<PageViewModel<3>>());
    EXPECT_TRUE(presenter.LastShown<PageViewModel<4>>());
    EXPECT_TRUE(presenter.LastShown<PageViewModel<5>>());

    Wait(root->CloseCommand()->ExecuteAsync());
    EXPECT_TRUE(app_.screen.WasClosed(root));
}

// Only the pages that are always there: streaming and "follow us".
class SettingsRootWithoutOptionalPagesTest : public SettingsListViewModelTest {
protected:
    SettingsRootWithoutOptionalPagesTest()
        : SettingsListViewModelTest([](di::ServiceCollection& services) {
              // Pages 1 and 5 correspond to rows 13 and 16, the first and last rows of the full
              // list. The remaining rows keep their order when those between them are left out.
              ContentScreenRegistration::AddHost<PageViewModel<1>>(services);
              ContentScreenRegistration::AddHost<PageViewModel<5>>(services);
          })
    {}
};

TEST_F(SettingsRootWithoutOptionalPagesTest, TheRootLeavesOutPagesThatAreNotThere)
{
    auto root = app_.Resolve<Root>();
    root->ViewCreated();
    EXPECT_EQ(Kinds(*root), (std::vector<std::int32_t>{13, 16}));
}

// The support form is offered last, and only while the service desk has an address, an
// account and the account's secret: without them no request could be sent.
struct DeskCase {
    const char* name;
    // An empty text in the next three members means the setting is not written at all, which
    // differs from a text of spaces.
    const char* address;
    const char* account;
    const char* secret;
    bool offered;
};
void PrintTo(const DeskCase& desk, std::ostream* out)
{
    *out << desk.name;
}

class SettingsRootServiceDeskTest : public SettingsListViewModelTest,
                                    public ::testing::WithParamInterface<DeskCase> {
protected:
    // The second callback runs inside the base constructor, before this class is fully
    // constructed. It may use app_, which exists by then, and GetParam, which is static, but it
    // could not rely on members added to this class.
    SettingsRootServiceDeskTest()
        : SettingsListViewModelTest(RegisterEveryPage, [this](di::ServiceCollection& services) {
              // The desk's own files, beside the application's in its temporary folder.
              const auto folder = app_.dir.Path();
              auto preferences = std::make_shared<base::Preferences>(folder / "desk");
              const auto& desk = GetParam();
              // Tests the first character, which is zero for an empty string. A blank address of
              // three spaces passes this test and is stored.
              if (*desk.address)
                  preferences->Set(app::StoredDeskSettings::kAddressKey, desk.address);
              if (*desk.account)
                  preferences->Set(app::StoredDeskSettings::kAccountKey, desk.account);
              const auto secret = folder / app::StoredDeskSettings::kSecretFileName;
              // The temporary stream is closed at the end of the statement, so the file is
              // complete before the desk settings that refer to it are created.
              if (*desk.secret)
                  std::ofstream(secret) << desk.secret;
              // Runs as the `after` step, so these settings take the place of the application's
              // own.
              services.AddInstance<app::StoredDeskSettings>(
                  std::make_shared<app::StoredDeskSettings>(preferences, secret));
          })
    {}
};

TEST_P(SettingsRootServiceDeskTest, OffersTheSupportFormOnlyWithADeskToSendTo)
{
    ASSERT_TRUE(Wait(app_.Resolve<mvvm::NavigationService>()->NavigateAsync<Root>()));
    auto root = app_.screen.presenter->LastShown<Root>();
    ASSERT_TRUE(root);
    root->ViewCreated();
    std::vector<std::int32_t> expected{13, 14, 15, 12, 16};
    if (GetParam().offered)
        expected.push_back(Root::kServiceDeskRow);
    // Asserted, because the code below takes the last row and relies on it being the service desk.
    ASSERT_EQ(Kinds(*root), expected);
    if (!GetParam().offered)
        return;
    const auto& row = root->Rows().Items().back();
    EXPECT_EQ(row->Title(), "ServiceDeskTitle");
    root->SelectRowCommand()->Execute(std::any(row));
    RunMainUntilIdle();
    EXPECT_TRUE(app_.screen.presenter->LastShown<PageViewModel<6>>());
}

// The address or secret is missing or blank in the refused cases, and only the complete set is
// offered. "BlankAddress" shows that a stored value made of spaces does not count as an address.
INSTANTIATE_TEST_SUITE_P(
    Desks, SettingsRootServiceDeskTest,
    ::testing::Values(DeskCase{"NothingConfigured", "", "", "", false},
                      DeskCase{"NoSecret", "http://127.0.0.1:9", "tavlo", "", false},
                      DeskCase{"NoAddress", "", "tavlo", "secret", false},
                      DeskCase{"BlankAddress", "   ", "tavlo", "secret", false},
                      DeskCase{"Configured", "http://127.0.0.1:9", "tavlo", "secret", true}),
    [](const ::testing::TestParamInfo<DeskCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavlo::viewmodels

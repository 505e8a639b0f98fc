#include "ScreenTestSupport.h"

#include "core/app/CoreServiceRegistration.h"
#include "core/app/services/AppInfoTexts.h"
#include "core/app/services/DiagnosticsExport.h"
#include "core/app/services/DownloadRestorer.h"
#include "core/app/services/LaunchCounter.h"
#include "core/app/services/RecordingFolderSource.h"
#include "core/app/services/RecordingRestorer.h"
#include "core/app/services/RestoredDownloadStates.h"
#include "core/app/services/SettingsRecordsStore.h"
#include "core/app/services/StoredDownloadList.h"
#include "core/app/services/StoredProgrammeCleanup.h"
#include "core/app/tests/CoordinatorFixture.h"
#include "core/viewmodels/content/ContentListViewModel.h"
#include "core/viewmodels/content/ContentQuery.h"
#include "core/viewmodels/content/PlaylistReloadSettingsViewModel.h"
#include "core/viewmodels/content/StatusInfoViewModel.h"
#include "core/viewmodels/guide/CustomGuideSettings.h"
#include "core/viewmodels/guide/GuideSyncSources.h"
#include "core/viewmodels/guide/LocalGuideFetcher.h"
#include "core/viewmodels/screens/AddPlaylistCodeViewModel.h"
#include "core/viewmodels/screens/AddPlaylistFreeIptvViewModel.h"
#include "core/viewmodels/screens/AddPlaylistXtreamCodesViewModel.h"
#include "core/viewmodels/screens/AppStartViewModel.h"
#include "core/viewmodels/screens/EditPlaylistUrlViewModel.h"
#include "core/viewmodels/screens/FirstChoicePickerViewModel.h"
#include "core/viewmodels/screens/FreePlaylistPickerViewModel.h"
#include "core/viewmodels/screens/GeneralScreenRegistration.h"
#include "core/viewmodels/screens/OnBoardingViewModel.h"
#include "core/viewmodels/screens/PeriodicSyncService.h"
#include "core/viewmodels/screens/SecondChoicePickerViewModel.h"
#include "core/viewmodels/screens/SettingsCustomEpgViewModel.h"
#include "core/viewmodels/screens/WhatsNewViewModel.h"
#include "core/viewmodels/services/AppVersionTexts.h"
#include "core/viewmodels/services/DownloadTransfers.h"
#include "core/viewmodels/services/RecordingFiles.h"
#include "core/viewmodels/services/RecordingTransfers.h"
#include "core/viewmodels/stores/GuideStoreServices.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavlo::viewmodels {
namespace {

// Stand-ins for the services the shell registers; resolving only needs them to exist.
class NoFreeList : public IFreeListService {
public:
    // Both methods answer at once with a default-constructed result and ignore their arguments, so
    // nothing is fetched.
    async::Task<models::OperationResult<std::vector<FreePlaylistEntry>>>
    GetEntriesAsync(async::CancellationToken) override
    {
        co_return models::OperationResult<std::vector<FreePlaylistEntry>>{};
    }
    async::Task<models::OperationResult<std::string>>
    ResolveAddressAsync(std::optional<FreePlaylistEntry>, async::CancellationToken) override
    {
        co_return models::OperationResult<std::string>{};
    }
};
class NoStartWork : public IAppStartupService {
public:
    // Completes without doing any work, so resolving a screen that takes this service cannot set
    // off a real startup.
    async::Task<void> StartAsync(async::CancellationToken) override { co_return; }
};

// The container as the shell fills it: the platform's services, the few the shell owns, then
// the core's and the general screens' registrations.
class GeneralScreenRegistrationTest : public ::testing::Test {
protected:
    GeneralScreenRegistrationTest()
    {
        // Must be a reference: registrations made on a copy would be lost to the Build call below.
        // The screen member has its own initializer and is therefore ready before this body runs.
        auto& services = screen.services;
        services.AddInstance<base::IClock>(std::make_shared<base::ManualClock>());
        services.AddInstance<models::INotificationSink>(
            std::make_shared<app::testing::RecordingNotificationSink>());
        services.AddInstance<IFreeListService>(std::make_shared<NoFreeList>());
        services.AddInstance<IAppStartupService>(std::make_shared<NoStartWork>());
        app::CoreServiceRegistration::AddCoreServices(services);
        GeneralScreenRegistration::AddGeneralScreens(services);
        // Comes last, since the tests resolve from what is built here; a registration added
        // afterwards would come too late for them.
        screen.Build();
    }

    // Texts for the what's-new and onboarding screens, which show them (each text is its key).
    testing::ScreenServices screen{"WhatsNewTitle",
                                   "WhatsNewMessage",
                                   "WhatsNewChangesTitle",
                                   "WhatsNewChanges",
                                   "OnboardingOpenPlaylist",
                                   "OnboardingAddPlaylist",
                                   "OnboardingPlaylistActions",
                                   "OnboardingDismiss"};
};

// An interface a screen, a job or a service takes, and the class of this application that the
// registration must put behind it.
struct RealService {
    // Used only to label a failure. The pointer is kept without copying the text, so pass a string
    // literal.
    const char* Interface;
    // Receives the container as an argument, so a table row holds no reference to any fixture.
    std::function<bool(testing::ScreenServices&)> IsReal;
};
template <typename I, typename Real> RealService Expect(const char* name)
{
    return {name, [](testing::ScreenServices& screen) {
                return std::dynamic_pointer_cast<Real>(screen.Resolve<I>()) != nullptr;
            }};
}

// Several interfaces may lead to one class: CustomGuideSettings stands behind three rows and
// GuideStoreServices behind five. The rows check the class only, not whether those interfaces
// share one object.
TEST_F(GeneralScreenRegistrationTest, TheServicesBehindTheInterfacesAreTheRealOnes)
{
    // Some names exist both here and in the app namespace, such as IAppInfoService and
    // app::IAppInfoService, with a different class behind each. The label repeats the qualifier so
    // that a failure tells them apart. When a registration moves to another class, its row has to
    // change with it.
    const std::vector<RealService> table{
        Expect<ICustomGuideChecker, CustomGuideSettings>("ICustomGuideChecker"),
        Expect<ICustomGuideStore, CustomGuideSettings>("ICustomGuideStore"),
        Expect<IGuideNumberSource, CustomGuideSettings>("IGuideNumberSource"),
        Expect<IGuideFetcher, LocalGuideFetcher>("IGuideFetcher"),
        Expect<ISyncSubjectSource, GuideSyncSources>("ISyncSubjectSource"),
        Expect<ISyncEntrySource, GuideSyncSources>("ISyncEntrySource"),
        Expect<IGuideChannelSource, GuideStoreServices>("IGuideChannelSource"),
        Expect<IGuideReader, GuideStoreServices>("IGuideReader"),
        Expect<IProgrammeStore, GuideStoreServices>("IProgrammeStore"),
        Expect<IRefreshStateReader, GuideStoreServices>("IRefreshStateReader"),
        Expect<IRefreshStateWriter, GuideStoreServices>("IRefreshStateWriter"),
        Expect<IRecordingScheduler, RecordingTransfers>("IRecordingScheduler"),
        Expect<ITransferRegistry, DownloadTransfers>("ITransferRegistry"),
        Expect<ITransferManager, DownloadTransfers>("ITransferManager"),
        Expect<IRecordingFolderProvider, RecordingFiles>("IRecordingFolderProvider"),
        Expect<IFileSuffixProvider, RecordingFiles>("IFileSuffixProvider"),
        Expect<IAppInfoService, AppVersionTexts>("IAppInfoService"),
        Expect<app::IAppInfoService, app::AppInfoTexts>("app::IAppInfoService"),
        Expect<app::ILaunchCounter, app::LaunchCounter>("app::ILaunchCounter"),
        Expect<app::ISettingsRecords, app::SettingsRecordsStore>("app::ISettingsRecords"),
        Expect<app::IRecordingFolderProvider, app::RecordingFolderSource>(
            "app::IRecordingFolderProvider"),
        Expect<app::IDownloadListSource, app::StoredDownloadList>("app::IDownloadListSource"),
        Expect<app::IDownloadKeySink, app::DownloadRestorer>("app::IDownloadKeySink"),
        Expect<app::IScheduledDownloadKeySink, app::RecordingRestorer>(
            "app::IScheduledDownloadKeySink"),
        Expect<app::IProgrammeCleanup, app::StoredProgrammeCleanup>("app::IProgrammeCleanup"),
        Expect<app::IDiagnosticsExporter, app::DiagnosticsExport>("app::IDiagnosticsExporter"),
        Expect<net::DownloadStateListener, app::RestoredDownloadStates>(
            "net::DownloadStateListener"),
        Expect<net::DownloadLookup, app::StoredDownloadList>("net::DownloadLookup"),
    };
    // EXPECT_TRUE does not stop the loop, so a single run reports every interface with the wrong
    // class behind it. An exception thrown while resolving would end the test at that row.
    for (const auto& service : table)
        EXPECT_TRUE(service.IsReal(screen)) << service.Interface;
}

// Resolving an object also constructs whatever its constructor takes, so a missing registration
// deep in the graph shows up here. A new screen or service has to be added by hand to be covered.
TEST_F(GeneralScreenRegistrationTest, EveryScreenAndServiceResolvesOverTheCore)
{
    EXPECT_NE(screen.Resolve<IPlaylistFormStore>(), nullptr);
    EXPECT_NE(screen.Resolve<ISyncStatusReader>(), nullptr);
    EXPECT_NE(screen.Resolve<ISyncEntryStore>(), nullptr);
    // Equal pointers from two calls show that the container hands out one shared instance. The
    // last line of this test depends on that to reach the same object.
    EXPECT_EQ(screen.Resolve<PeriodicSyncService>(), screen.Resolve<PeriodicSyncService>());
    // From here on mostly screens: they only have to be constructed, and what they display is not
    // looked at in this test.
    EXPECT_NE(screen.Resolve<AddPlaylistUrlViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<AddPlaylistXtreamCodesViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<AddPlaylistCodeViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<EditPlaylistUrlViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<AddPlaylistFreeIptvViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<FreePlaylistPickerViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<SettingsCustomEpgViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<FirstChoicePickerViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<SecondChoicePickerViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<AppStartViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<WhatsNewViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<OnBoardingViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<ContentQuery>(), nullptr);
    EXPECT_NE(screen.Resolve<ContentListViewModel::ChannelDataService>(), nullptr);
    EXPECT_NE(screen.Resolve<IDownloadLookup>(), nullptr);
    EXPECT_NE(screen.Resolve<PlaylistReloadSettingsViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<StatusInfoViewModel>(), nullptr);
    // Stops the shared instance's timer before the fixture goes away, so that no tick can run
    // while the container is being destroyed.
    screen.Resolve<PeriodicSyncService>()->StopTimer();
}

// Nothing else fills the what's-new and onboarding screens: registered, they show the
// application's texts. What's new tells that Tavlo was updated above the entries of this version.
TEST_F(GeneralScreenRegistrationTest, TheFirstScreensShowTheApplicationsTexts)
{
    // Taken from the same container as the screens, so the expected texts and the shown ones have
    // one source.
    auto texts = screen.Resolve<app::TextService>();
    auto text = [&](const char* key) { return texts->GetText(std::nullopt, std::nullopt, key); };
    // Nothing is called on either screen before its texts are read, so they have to be in place
    // once Resolve returns.
    auto whatsNew = screen.Resolve<WhatsNewViewModel>();
    auto onBoarding = screen.Resolve<OnBoardingViewModel>();
    // Each pair holds the shown text first and the expected one second. Since every text equals
    // its key, UpperTitle must give "WhatsNewTitle"; and because all eight keys differ, two
    // swapped texts would fail as well.
    const std::vector<std::pair<std::string, std::string>> shown{
        {whatsNew->UpperTitle(), text("WhatsNewTitle")},
        {whatsNew->UpperBody(), text("WhatsNewMessage")},
        {whatsNew->LowerTitle(), text("WhatsNewChangesTitle")},
        {whatsNew->LowerBody(), text("WhatsNewChanges")},
        {onBoarding->OpenPlaylistText(), text("OnboardingOpenPlaylist")},
        {onBoarding->AddPlaylistText(), text("OnboardingAddPlaylist")},
        {onBoarding->PlaylistActionsText(), text("OnboardingPlaylistActions")},
        {onBoarding->DismissText(), text("OnboardingDismiss")},
    };
    for (const auto& [value, expected] : shown) {
        // Without this check, a text missing from both the service and the screen would compare as
        // two equal empty strings and pass.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(value, expected);
    }
    // Matching texts alone do not tell whether the block is displayed, so that is checked
    // separately.
    EXPECT_TRUE(whatsNew->ShowsUpperBlock());
}

} // namespace
} // namespace tavlo::viewmodels

#include "ScreenTestSupport.h"

#include "core/app/CoreServiceRegistration.h"
#include "core/app/tests/CoordinatorFixture.h"
#include "core/viewmodels/guide/CustomGuideSettings.h"
#include "core/viewmodels/guide/LocalGuideFetcher.h"
#include "core/viewmodels/screens/AddPlaylistCodeViewModel.h"
#include "core/viewmodels/screens/AddPlaylistFreeIptvViewModel.h"
#include "core/viewmodels/screens/AddPlaylistXtreamCodesViewModel.h"
#include "core/viewmodels/screens/AppStartViewModel.h"
#include "core/viewmodels/screens/EditPlaylistUrlViewModel.h"
#include "core/viewmodels/screens/FirstChoicePickerViewModel.h"
#include "core/viewmodels/screens/FreePlaylistPickerViewModel.h"
#include "core/viewmodels/screens/GeneralScreenRegistration.h"
#include "core/viewmodels/screens/PeriodicSyncService.h"
#include "core/viewmodels/screens/SecondChoicePickerViewModel.h"
#include "core/viewmodels/screens/SettingsCustomEpgViewModel.h"
#include "core/viewmodels/screens/WhatsNewViewModel.h"
#include "core/viewmodels/services/AppVersionTexts.h"
#include "core/viewmodels/services/DownloadTransfers.h"
#include "core/viewmodels/services/RecordingFiles.h"
#include "core/viewmodels/services/RecordingTransfers.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

// Stand-ins for the services the shell registers; resolving only needs them to exist.
class NoSubjects : public ISyncSubjectSource {
public:
    async::Task<std::vector<SyncSubject>>
    GetSubjectsAsync(base::DateTime, std::optional<base::Guid>, async::CancellationToken) override
    {
        co_return std::vector<SyncSubject>{};
    }
};
class NoEntries : public ISyncEntrySource {
public:
    async::Task<std::optional<models::OperationResult<SyncEntryGroups>>>
    FetchEntriesAsync(std::vector<SyncSubject>, base::DateTime, base::DateTime,
                      async::CancellationToken) override
    {
        co_return std::nullopt;
    }
};
class NoFreeList : public IFreeListService {
public:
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
    async::Task<void> StartAsync(async::CancellationToken) override { co_return; }
};

TEST(GeneralScreenRegistrationTest, EveryScreenAndServiceResolvesOverTheCore)
{
    testing::ScreenServices screen;
    auto& services = screen.services;
    services.AddInstance<base::IClock>(std::make_shared<base::ManualClock>());
    services.AddInstance<models::INotificationSink>(
        std::make_shared<app::testing::RecordingNotificationSink>());
    services.AddInstance<ISyncSubjectSource>(std::make_shared<NoSubjects>());
    services.AddInstance<ISyncEntrySource>(std::make_shared<NoEntries>());
    services.AddInstance<IFreeListService>(std::make_shared<NoFreeList>());
    services.AddInstance<IAppStartupService>(std::make_shared<NoStartWork>());
    app::CoreServiceRegistration::AddCoreServices(services);
    GeneralScreenRegistration::AddGeneralScreens(services);
    screen.Build();

    EXPECT_NE(screen.Resolve<IPlaylistFormStore>(), nullptr);
    EXPECT_NE(screen.Resolve<ISyncStatusReader>(), nullptr);
    EXPECT_NE(screen.Resolve<ISyncEntryStore>(), nullptr);
    EXPECT_EQ(screen.Resolve<PeriodicSyncService>(), screen.Resolve<PeriodicSyncService>());
    EXPECT_NE(screen.Resolve<AddPlaylistUrlViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<AddPlaylistXtreamCodesViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<AddPlaylistCodeViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<EditPlaylistUrlViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<AddPlaylistFreeIptvViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<FreePlaylistPickerViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<SettingsCustomEpgViewModel>(), nullptr);
    // The custom guide form and the guide grid work over the real guide services.
    EXPECT_NE(std::dynamic_pointer_cast<CustomGuideSettings>(screen.Resolve<ICustomGuideStore>()),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<RecordingTransfers>(screen.Resolve<IRecordingScheduler>()),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<DownloadTransfers>(screen.Resolve<ITransferRegistry>()),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<RecordingFiles>(screen.Resolve<IFileSuffixProvider>()),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<AppVersionTexts>(screen.Resolve<IAppInfoService>()),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<LocalGuideFetcher>(screen.Resolve<IGuideFetcher>()),
              nullptr);
    EXPECT_NE(screen.Resolve<FirstChoicePickerViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<SecondChoicePickerViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<AppStartViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<WhatsNewViewModel>(), nullptr);
    screen.Resolve<PeriodicSyncService>()->StopTimer();
}

} // namespace
} // namespace tavlo::viewmodels

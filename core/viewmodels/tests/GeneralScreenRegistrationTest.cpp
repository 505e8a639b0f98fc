#include "ScreenTestSupport.h"

#include "core/app/CoreServiceRegistration.h"
#include "core/app/tests/CoordinatorFixture.h"
#include "core/viewmodels/content/ContentListViewModel.h"
#include "core/viewmodels/content/ContentQuery.h"
#include "core/viewmodels/content/PlaylistReloadSettingsViewModel.h"
#include "core/viewmodels/content/StatusInfoViewModel.h"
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
class NoGuides : public ICustomGuideChecker, public ICustomGuideStore, public IGuideNumberSource {
public:
    async::Task<models::OperationResult<bool>> CheckGuideAsync(std::string, ingest::RefreshInterval,
                                                               GuideFileType, std::optional<bool>,
                                                               async::CancellationToken) override
    {
        co_return models::OperationResult<bool>{};
    }
    async::Task<std::string> AddGuideAsync(std::string key, std::string, std::string,
                                           async::CancellationToken) override
    {
        co_return key;
    }
    std::int32_t GetNumber() override { return 1; }
};
class StartAndInfo : public IAppStartupService, public IAppInfoService {
public:
    async::Task<void> StartAsync(async::CancellationToken) override { co_return; }
    std::string VersionText() const override { return "1.0"; }
    std::string BuildText() const override { return "1"; }
};

class ReadyStatus : public app::IStatusSource {
public:
    std::int32_t Status() const override { return 1; }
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
    auto guides = std::make_shared<NoGuides>();
    services.AddInstance<ICustomGuideChecker>(guides);
    services.AddInstance<ICustomGuideStore>(guides);
    services.AddInstance<IGuideNumberSource>(guides);
    auto start = std::make_shared<StartAndInfo>();
    services.AddInstance<IAppStartupService>(start);
    services.AddInstance<IAppInfoService>(start);
    services.AddInstance<app::IStatusSource>(std::make_shared<ReadyStatus>());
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
    EXPECT_NE(screen.Resolve<FirstChoicePickerViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<SecondChoicePickerViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<AppStartViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<WhatsNewViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<ContentQuery>(), nullptr);
    EXPECT_NE(screen.Resolve<ContentListViewModel::ChannelDataService>(), nullptr);
    EXPECT_NE(screen.Resolve<IDownloadLookup>(), nullptr);
    EXPECT_NE(screen.Resolve<PlaylistReloadSettingsViewModel>(), nullptr);
    EXPECT_NE(screen.Resolve<StatusInfoViewModel>(), nullptr);
    screen.Resolve<PeriodicSyncService>()->StopTimer();
}

} // namespace
} // namespace tavlo::viewmodels

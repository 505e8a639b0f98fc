#pragma once

#include "ScreenTestSupport.h"

#include "core/app/CoreServiceRegistration.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/app/tests/CoordinatorFixture.h"
#include "core/viewmodels/screens/GeneralScreenRegistration.h"
#include "core/viewmodels/screens/PeriodicSyncService.h"
#include "platform/base/Preferences.h"
#include "testing/TempDir.h"

#include <functional>

namespace tavlo::viewmodels::testing {

// The application's own registration (the core's and the screens') over a database and
// preferences in a fresh temporary folder, with the test presenter, the recording dialogs and
// texts that echo their keys. `before` registers what the shell would bring first.
class RegisteredApp {
public:
    explicit RegisteredApp(std::initializer_list<const char*> textKeys = {},
                           const std::function<void(di::ServiceCollection&)>& before = {})
        : screen(textKeys)
    {
        auto& services = screen.services;
        services.AddInstance<base::IClock>(clock);
        services.AddInstance<models::INotificationSink>(
            std::make_shared<app::testing::RecordingNotificationSink>());
        services.AddInstance<data::DatabaseOptions>(std::make_shared<data::LocalDatabaseOptions>(
            std::make_shared<TempFolderSource>(dir.Path())));
        services.AddInstance<base::Preferences>(
            std::make_shared<base::Preferences>(dir.Path() / "preferences"));
        if (before)
            before(services);
        app::CoreServiceRegistration::AddCoreServices(services);
        GeneralScreenRegistration::AddGeneralScreens(services);
    }
    ~RegisteredApp()
    {
        if (screen.provider)
            if (auto sync = screen.provider->TryResolve<PeriodicSyncService>())
                sync->StopTimer();
    }

    void Build() { screen.Build(); }
    // Stores a playlist of that address and reads its content through the coordinator; answers
    // the stored record. Throws when the content was not loaded.
    models::ServiceRecordK AddPlaylist(const std::string& address, const std::string& name = "Home")
    {
        models::ServiceRecordK playlist;
        playlist.Text1 = name;
        playlist.Text3 = address;
        playlist.Integer = app::kPlaylistModeAdded;
        playlist = async::SyncWait(Resolve<app::PlaylistRepository>()->SaveAsync(playlist, {}));
        if (!async::SyncWait(Resolve<app::AppCoordinator>()->AddOrReloadAsync(playlist, {}))
                 .Loaded())
            throw std::runtime_error("the playlist at " + address + " was not loaded");
        return playlist;
    }
    template <typename T> std::shared_ptr<T> Resolve() { return screen.Resolve<T>(); }
    di::ServiceCollection& Services() { return screen.services; }

    tavlo::testing::TempDir dir;
    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>(
        base::DateTime(2026, 3, 10, 12, 0, 0, base::DateTimeKind::Utc));
    ScreenServices screen;
};

} // namespace tavlo::viewmodels::testing

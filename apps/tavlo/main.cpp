// Tavlo's executable. By default it opens the window (app/shell's ShellApplication) on the bundled
// demo. `--headless` starts the console core instead: folders, logging, preferences and the
// service container with the application core, then adds the demo playlist (or reloads it on
// later runs) through the coordinator into the local database and lists its entries.

#include "BundledDemo.h"
#include "ConsoleShell.h"
#include "ScreenRegistration.h"
#include "app/shell/demo/DemoInstaller.h"
#include "app/shell/startup/LaunchOptions.h"
#include "app/shell/startup/ShellApplication.h"
#include "app/shell/startup/StartupFailure.h"
#include "core/app/CoreServiceRegistration.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistFeedback.h"
#include "core/data/DatabaseProvider.h"
#include "core/deviceservices/FileSystemService.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/PlaylistRecordFields.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"
#include "platform/async/RunOn.h"
#include "platform/async/SyncWait.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/DataFolderLock.h"
#include "platform/base/Preferences.h"
#include "platform/base/Redaction.h"
#include "platform/base/SpdlogLoggerFactory.h"
#include "platform/di/ServiceCollection.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>

namespace {

using namespace tavlo;

async::Task<std::vector<models::PlaylistEntry>>
ReadEntries(std::shared_ptr<di::ServiceProvider> provider, base::Guid playlist)
{
    auto entries =
        co_await provider->Resolve<app::PlaylistRepository>()->GetEntriesAsync(playlist, {});
    co_return entries;
}

// What runs once start-up has succeeded. The data folder stays locked while it lives.
struct Application {
    std::unique_ptr<base::DataFolderLock> dataFolderLock;
    std::shared_ptr<base::SpdlogLoggerFactory> loggers;
    std::shared_ptr<di::ServiceProvider> provider;
};

// Folders, the data folder's lock, logging, preferences and the service container. Throws
// std::runtime_error naming the path and the reason when one of them cannot be made; answers who
// owns the data folder when another process does.
std::variant<Application, base::DataFolderLock::Owned> StartUp()
{
    Application application;
    auto lock = base::DataFolderLock::Acquire(base::AppFolders::Data());
    if (auto* owned = std::get_if<base::DataFolderLock::Owned>(&lock))
        return *owned;
    application.dataFolderLock = std::move(std::get<0>(lock));

    base::SpdlogLoggerFactory::Options logOptions;
    logOptions.logFolder =
        deviceservices::FileSystemService(std::make_shared<deviceservices::NoAppGroup>())
            .LogFolder();
    application.loggers = std::make_shared<base::SpdlogLoggerFactory>(logOptions);
    base::SetFallbackLoggerFactory(application.loggers);

    di::ServiceCollection services;
    services.AddInstance<base::ILoggerFactory>(application.loggers);
    services.AddSingleton<base::IClock, base::SystemClock>();
    services.AddInstance(std::make_shared<base::Preferences>(base::Preferences::DefaultPath()));
    services.AddInstance<models::INotificationSink>(
        std::make_shared<shell::ConsoleNotificationSink>());
    services.AddInstance<mvvm::IDialogService>(std::make_shared<shell::ConsoleDialogService>());
    app::CoreServiceRegistration::AddCoreServices(services);
    application.provider = services.Build();
    // Opened now, a damaged or read-only database is a start-up failure like the others.
    application.provider->Resolve<data::DatabaseProvider>();
    return application;
}

// The console core: the playlist (the demo unless one is given) stored, its entries listed.
int RunHeadless(const shell::LaunchOptions& options)
{
    Application application;
    long long launches = 0;
    try {
        auto started = StartUp();
        if (auto* owned = std::get_if<base::DataFolderLock::Owned>(&started)) {
            std::fprintf(stderr, "tavlo: %s\n", base::RedactText(owned->Describe()).c_str());
            return 1;
        }
        application = std::move(std::get<Application>(started));
        auto preferences = application.provider->Resolve<base::Preferences>();
        launches = preferences->GetInt("app.launch_count").value_or(0) + 1;
        preferences->SetInt("app.launch_count", launches);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavlo: cannot start: %s\n",
                     base::RedactText(shell::InnermostMessage(e)).c_str());
        return 1;
    }
    auto provider = application.provider;
    auto log = application.loggers->CreateLogger("tavlo");
    if (const auto notice = provider->Resolve<base::Preferences>()->BrokenCopyNotice();
        !notice.empty()) {
        log->Warning("{}", notice);
        std::fprintf(stderr, "tavlo: %s\n", base::RedactText(notice).c_str());
    }

    log->Info("Tavlo {} starting (launch {}), data in {}", "0.1.0", launches,
              base::AppFolders::Data().string());
    std::string playlist;
    try {
        // The demo's addresses are relative to its folder until it is installed for this
        // computer.
        playlist = options.playlist ? *options.playlist
                                    : shell::DemoInstaller(BundledDemoFolder(),
                                                           base::AppFolders::Cache() / "demo",
                                                           provider->Resolve<base::IClock>())
                                          .WritePlaylist()
                                          .string();
        const auto name = std::filesystem::path(playlist).stem().string();
        // A local file is handed over as its path, never as an address to be decoded again.
        const auto address = playlist.find("://") == std::string::npos
                                 ? std::filesystem::absolute(playlist).string()
                                 : playlist;
        const auto outcome =
            async::SyncWait(shell::DemoInstaller::AddPlaylistAsync(provider, address, name));
        // Alerts and notifications posted by the work show before the summary.
        async::MainThread::Instance().RunPending();
        if (!outcome.Loaded() || !outcome.Playlist.Id)
            throw std::runtime_error("the playlist " + playlist +
                                     " could not be loaded: " + outcome.Reason);
        const auto entries = async::SyncWait(ReadEntries(provider, *outcome.Playlist.Id));
        // Names come from the playlist and may quote an address with its credentials.
        for (const auto& entry : entries)
            std::printf("  %-28s %s\n",
                        base::RedactText(models::Name(entry).value_or(
                                             models::AlternativeName(entry).value_or("")))
                            .c_str(),
                        base::RedactAddress(models::StreamAddress(entry).value_or("")).c_str());
        log->Info("playlist {} holds {} entries", playlist, entries.size());
        // What the playlist held but did not become an entry is said, never dropped silently.
        if (outcome.SkippedLines > 0)
            std::printf("Tavlo: %lld lines of the playlist were skipped (first: %s)\n",
                        static_cast<long long>(outcome.SkippedLines),
                        base::RedactText(outcome.FirstSkipReason).c_str());
        if (outcome.ChangedEntries > 0)
            std::printf("Tavlo: %lld entries had NUL bytes taken out of their names\n",
                        static_cast<long long>(outcome.ChangedEntries));
        std::printf("Tavlo: %zu entries of %s stored in %s\n", entries.size(),
                    base::RedactText(playlist).c_str(),
                    base::RedactText(base::AppFolders::Data().string()).c_str());
    } catch (const std::exception& e) {
        log->Error("{}", e.what());
        std::fprintf(stderr, "tavlo: %s\n", base::RedactText(shell::InnermostMessage(e)).c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A file-size limit (ulimit -f) must fail the write that passes it, which is reported like a
    // full disk, instead of killing the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv, argv + argc);
    shell::LaunchOptions options;
    try {
        options = shell::LaunchOptions::Parse({arguments.begin() + 1, arguments.end()});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavlo: %s (try --help)\n", base::RedactText(e.what()).c_str());
        return 2;
    }
    if (options.mode == shell::LaunchOptions::Mode::Help) {
        std::puts(shell::LaunchOptions::Usage());
        return 0;
    }
    if (options.mode == shell::LaunchOptions::Mode::Window)
        return shell::ShellApplication(options, arguments, BundledDemoFolder(), AppScreenModules())
            .Run();
    return RunHeadless(options);
}

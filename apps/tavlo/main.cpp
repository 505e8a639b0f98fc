// Tavlo's executable. Today it starts the headless core: folders, logging, preferences and the
// service container with the application core, then adds the bundled demo playlist (or reloads it
// on later runs) through the coordinator into the local database and lists its entries. The
// window and the player join as the screens are built.

#include "ConsoleShell.h"
#include "core/app/CoreServiceRegistration.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistFeedback.h"
#include "core/data/DatabaseProvider.h"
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

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>

namespace {

using namespace tavlo;

struct Options {
    std::string playlist = std::string(TAVLO_DEMO_DIR) + "/demo.m3u";
    bool help = false;
};

Options ParseArguments(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--playlist" && i + 1 < argc)
            options.playlist = argv[++i];
        else if (argument == "--headless" || argument == "--demo")
            continue;
        else
            throw std::invalid_argument("unknown option " + std::string(argument));
    }
    return options;
}

// The demo playlist (or the one named) through the one road a playlist added by the user takes:
// added on the first run, reloaded on the next ones. A local file is handed over as its path,
// never as an address to be decoded again.
async::Task<app::PlaylistOutcome> LoadPlaylist(std::shared_ptr<di::ServiceProvider> provider,
                                               std::filesystem::path file, std::string name)
{
    models::PlaylistRecord playlist;
    models::PlaylistName(playlist) = std::move(name);
    models::PlaylistAddress(playlist) = std::filesystem::absolute(file).string();
    auto feedback = provider->Resolve<app::PlaylistFeedback>();
    auto coordinator = provider->Resolve<app::AppCoordinator>();
    auto outcome = co_await feedback->RunAsync(coordinator->AddOrReloadAsync(playlist, {}),
                                               app::PlaylistFeedback::Loading::Hidden);
    co_return outcome;
}

async::Task<std::vector<models::PlaylistEntry>>
ReadEntries(std::shared_ptr<di::ServiceProvider> provider, base::Guid playlist)
{
    auto entries =
        co_await provider->Resolve<app::PlaylistRepository>()->GetEntriesAsync(playlist, {});
    co_return entries;
}

// The cause at the bottom of a chain of nested failures: what the user can act on ("the disk is
// full"), not which service was being built when it happened.
std::string InnermostMessage(const std::exception& error)
{
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        return InnermostMessage(cause);
    } catch (...) {
    }
    return error.what();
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
    logOptions.logFolder = base::AppFolders::Logs();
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

} // namespace

int main(int argc, char** argv)
{
    Options options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavlo: %s (try --help)\n", base::RedactText(e.what()).c_str());
        return 2;
    }
    if (options.help) {
        std::puts("usage: tavlo [--playlist FILE] [--headless]\n"
                  "Starts Tavlo on the bundled demo playlist unless a playlist is given.");
        return 0;
    }

    Application application;
    long long launches = 0;
    try {
        auto started = StartUp();
        if (auto* owned = std::get_if<base::DataFolderLock::Owned>(&started)) {
            // The windowed application will hand its request to the owner here instead.
            std::fprintf(stderr, "tavlo: %s\n", base::RedactText(owned->Describe()).c_str());
            return 1;
        }
        application = std::move(std::get<Application>(started));
        auto preferences = application.provider->Resolve<base::Preferences>();
        launches = preferences->GetInt("app.launch_count").value_or(0) + 1;
        preferences->SetInt("app.launch_count", launches);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavlo: cannot start: %s\n",
                     base::RedactText(InnermostMessage(e)).c_str());
        return 1;
    }
    auto provider = application.provider;
    auto log = application.loggers->CreateLogger("tavlo");

    log->Info("Tavlo {} starting (launch {}), data in {}", "0.1.0", launches,
              base::AppFolders::Data().string());
    try {
        const auto name = std::filesystem::path(options.playlist).stem().string();
        const auto outcome = async::SyncWait(LoadPlaylist(provider, options.playlist, name));
        // Alerts and notifications posted by the work show before the summary.
        async::MainThread::Instance().RunPending();
        if (!outcome.Loaded() || !outcome.Playlist.Id)
            throw std::runtime_error("the playlist " + options.playlist +
                                     " could not be loaded: " + outcome.Reason);
        const auto entries = async::SyncWait(ReadEntries(provider, *outcome.Playlist.Id));
        // Names come from the playlist and may quote an address with its credentials.
        for (const auto& entry : entries)
            std::printf("  %-28s %s\n",
                        base::RedactText(models::Name(entry).value_or(
                                             models::AlternativeName(entry).value_or("")))
                            .c_str(),
                        base::RedactAddress(models::StreamAddress(entry).value_or("")).c_str());
        log->Info("playlist {} holds {} entries", options.playlist, entries.size());
        std::printf("Tavlo: %zu entries of %s stored in %s\n", entries.size(),
                    base::RedactText(options.playlist).c_str(),
                    base::RedactText(base::AppFolders::Data().string()).c_str());
    } catch (const std::exception& e) {
        log->Error("{}", e.what());
        std::fprintf(stderr, "tavlo: %s\n", base::RedactText(InnermostMessage(e)).c_str());
        return 1;
    }
    std::printf("Tavlo: the application's screens are not built yet, so no window opens; the "
                "headless core ran and stopped.\n");
    return 0;
}

// Tavlo's executable. Today it starts the headless core: folders, logging, preferences and the
// service container, then reads the bundled demo playlist and reports what it holds. The window
// and the player join as their layers are built.

#include "platform/async/FireAndForget.h"
#include "platform/async/RunOn.h"
#include "platform/async/SyncWait.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/Preferences.h"
#include "platform/base/SpdlogLoggerFactory.h"
#include "platform/di/ServiceCollection.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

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

// Counts the entries of an extended M3U file (the full parser replaces this).
async::Task<int> CountPlaylistEntries(std::string path)
{
    auto count = [path] {
        std::ifstream in(path);
        if (!in)
            throw std::runtime_error("cannot open playlist " + path);
        int entries = 0;
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("#EXTINF", 0) == 0)
                ++entries;
        return entries;
    };
    const int entries = co_await async::RunOnPool(std::move(count));
    co_return entries;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavlo: %s (try --help)\n", e.what());
        return 2;
    }
    if (options.help) {
        std::puts("usage: tavlo [--playlist FILE] [--headless]\n"
                  "Starts Tavlo on the bundled demo playlist unless a playlist is given.");
        return 0;
    }

    base::SpdlogLoggerFactory::Options logOptions;
    logOptions.logFolder = base::AppFolders::Logs();
    auto loggers = std::make_shared<base::SpdlogLoggerFactory>(logOptions);
    base::SetFallbackLoggerFactory(loggers);
    auto log = loggers->CreateLogger("tavlo");

    di::ServiceCollection services;
    services.AddInstance<base::ILoggerFactory>(loggers);
    services.AddSingleton<base::IClock, base::SystemClock>();
    services.AddInstance(std::make_shared<base::Preferences>(base::Preferences::DefaultPath()));
    auto provider = services.Build();

    auto preferences = provider->Resolve<base::Preferences>();
    const auto launches = preferences->GetInt("app.launch_count").value_or(0) + 1;
    preferences->SetInt("app.launch_count", launches);

    log->Info("Tavlo {} starting (launch {}), data in {}", "0.1.0", launches,
              base::AppFolders::Data().string());
    try {
        const int entries = async::SyncWait(CountPlaylistEntries(options.playlist));
        log->Info("playlist {} holds {} entries", options.playlist, entries);
        std::printf("Tavlo: %d entries in %s\n", entries, options.playlist.c_str());
    } catch (const std::exception& e) {
        log->Error("{}", e.what());
        return 1;
    }
    std::printf("Tavlo: the window and player are not built yet; the headless core ran and "
                "stopped.\n");
    return 0;
}

// Tavlo's executable. Today it starts the headless core: folders, logging, preferences and the
// service container, then detects and parses the bundled demo playlist with the real readers and
// reports its groups and channels. The window and the player join as the screens are built.

#include "core/ingest/IngestionServices.h"
#include "core/ingest/PlaylistFormatDetector.h"
#include "core/ingest/PlaylistParserResolver.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOn.h"
#include "platform/async/SyncWait.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/Preferences.h"
#include "platform/base/Redaction.h"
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

struct PlaylistSummary {
    std::vector<ingest::ParsedGroup> groups;
    std::size_t skipped = 0;
};

// Detects the playlist's kind and reads it with the matching parser, on the task pool.
async::Task<PlaylistSummary> ReadPlaylist(std::shared_ptr<di::ServiceProvider> provider,
                                          std::string path)
{
    auto read = [provider, path] {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot open playlist " + path);
        std::optional<std::int32_t> kind;
        if (!provider->Resolve<ingest::IPlaylistFormatDetector>()->DetectKind(in, kind) || !kind)
            throw std::runtime_error("not a playlist: " + path);
        in.clear();
        in.seekg(0);
        auto parser = provider->Resolve<ingest::IPlaylistParserResolver>()->GetParser(*kind);
        ingest::ParseReport report;
        PlaylistSummary summary;
        summary.groups = parser->Parse(in, &report);
        summary.skipped = static_cast<std::size_t>(report.Skipped);
        return summary;
    };
    auto summary = co_await async::RunOnPool(std::move(read));
    co_return summary;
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
    ingest::RegisterIngestionServices(services);
    auto provider = services.Build();

    auto preferences = provider->Resolve<base::Preferences>();
    const auto launches = preferences->GetInt("app.launch_count").value_or(0) + 1;
    preferences->SetInt("app.launch_count", launches);

    log->Info("Tavlo {} starting (launch {}), data in {}", "0.1.0", launches,
              base::AppFolders::Data().string());
    try {
        const auto summary = async::SyncWait(ReadPlaylist(provider, options.playlist));
        std::size_t channels = 0;
        for (const auto& group : summary.groups) {
            std::printf("%s\n", group.Name.value_or("(no group)").c_str());
            for (const auto& channel : group.Channels) {
                std::printf("  %-28s %s\n", channel.DisplayName.value_or("").c_str(),
                            base::RedactAddress(channel.Url.value_or("")).c_str());
                ++channels;
            }
        }
        log->Info("playlist {} holds {} channels in {} groups ({} lines skipped)", options.playlist,
                  channels, summary.groups.size(), summary.skipped);
        std::printf("Tavlo: %zu channels in %zu groups from %s\n", channels, summary.groups.size(),
                    options.playlist.c_str());
    } catch (const std::exception& e) {
        log->Error("{}", base::RedactText(e.what()));
        std::fprintf(stderr, "tavlo: %s\n", base::RedactText(e.what()).c_str());
        return 1;
    }
    std::printf("Tavlo: the application's screens are not built yet, so no window opens; the "
                "headless core ran and stopped.\n");
    return 0;
}

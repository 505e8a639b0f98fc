/*
 * Writes the demo's playlist and guide into the work folder and passes them to the application's
 * services. InstallAsync goes in order: playlist, guide, film details. It stops after a playlist
 * that did not load, while a failure in the later two steps is logged and leaves the playlist's
 * outcome as it was.
 */
#include "app/shell/demo/DemoInstaller.h"

#include "app/shell/demo/DemoFilmDetails.h"
#include "app/shell/demo/DemoPlaylist.h"
#include "core/app/guide/GuideImporter.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistFeedback.h"
#include "core/models/PlaylistRecordFields.h"
#include "platform/base/Logger.h"
#include "platform/base/OwnerOnlyFiles.h"

#include <fstream>
#include <stdexcept>

namespace tavlo::shell {

namespace {
// Writes to a temporary file beside the target and renames it over the target, so a failed write
// leaves the earlier file in place.
void WriteText(const std::filesystem::path& path, const std::string& text)
{
    const auto temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed open or write stays in the stream's state, so this one check after flushing
        // reports either. The block then closes the file before it is renamed.
        if (!out.flush())
            throw std::runtime_error("cannot write " + temporary);
    }
    // Access is narrowed before the rename, so the new text does not appear under its final name
    // with wider rights.
    base::OwnerOnlyFiles::NarrowFile(temporary);
    std::filesystem::rename(temporary, path);
}
} // namespace

DemoInstaller::DemoInstaller(std::filesystem::path demoFolder, std::filesystem::path workFolder,
                             std::shared_ptr<base::IClock> clock)
    : demoFolder_(std::move(demoFolder)), workFolder_(std::move(workFolder)),
      clock_(std::move(clock))
{}

std::filesystem::path DemoInstaller::WritePlaylist() const
{
    // Comes first because opening a file for writing does not create its folder.
    base::OwnerOnlyFiles::CreateFolder(workFolder_);
    const auto path = workFolder_ / kPlaylistFileName;
    WriteText(path, DemoPlaylist::Read(demoFolder_).Text());
    return path;
}

std::filesystem::path DemoInstaller::WriteGuide() const
{
    base::OwnerOnlyFiles::CreateFolder(workFolder_);
    const auto path = workFolder_ / kGuideFileName;
    const auto playlist = DemoPlaylist::Read(demoFolder_);
    // Local midnight as a UTC time: two hours east of UTC it is 22:00 of the previous UTC day.
    const auto today = clock_->UtcNow().LocalMidnightUtc();
    WriteText(path, DemoGuideGenerator().Generate(playlist.GuideChannels(), today));
    return path;
}

async::Task<app::PlaylistOutcome>
DemoInstaller::AddPlaylistAsync(std::shared_ptr<di::ServiceProvider> provider, std::string address,
                                std::string name)
{
    // The record, the feedback and the coordinator are locals of the coroutine, so they stay alive
    // until the awaited work ends.
    models::PlaylistRecord playlist;
    models::PlaylistName(playlist) = std::move(name);
    models::PlaylistAddress(playlist) = std::move(address);
    auto feedback = provider->Resolve<app::PlaylistFeedback>();
    auto coordinator = provider->Resolve<app::AppCoordinator>();
    auto outcome = co_await feedback->RunAsync(coordinator->AddOrReloadAsync(playlist, {}),
                                               app::PlaylistFeedback::Loading::Hidden);
    co_return outcome;
}

async::Task<app::PlaylistOutcome>
DemoInstaller::InstallAsync(std::shared_ptr<di::ServiceProvider> provider)
{
    // Stands outside the try blocks, so a playlist that cannot be written throws to the caller
    // instead of being logged.
    const auto playlistFile = WritePlaylist();
    // The stem of the file name, "Tavlo Demo", becomes the playlist's name.
    auto outcome =
        co_await AddPlaylistAsync(provider, playlistFile.string(), playlistFile.stem().string());
    auto logger = provider->Resolve<base::ILoggerFactory>()->CreateLogger("DemoInstaller");
    if (!outcome.Loaded())
        co_return outcome;
    try {
        const auto guideFile = WriteGuide();
        app::GuideSource source;
        source.Key = kGuideKey;
        source.Name = "Tavlo demo guide";
        source.Address = guideFile.string();
        auto importer = provider->Resolve<app::GuideImporter>();
        auto count = co_await importer->ImportFileAsync(guideFile, source, {});
        logger->Info("the demo guide holds {} programmes", count);
    } catch (const std::exception& error) {
        logger->Error("the demo guide could not be imported: {}", error.what());
    }
    // Has a try block of its own, so the film details are stored even when the guide failed.
    try {
        const auto count = co_await DemoFilmDetails::StoreAsync(
            demoFolder_, provider->Resolve<viewmodels::IFilmDetailSource>());
        logger->Info("the demo's films have {} details", count);
    } catch (const std::exception& error) {
        logger->Error("the demo's film details could not be stored: {}", error.what());
    }
    co_return outcome;
}

} // namespace tavlo::shell

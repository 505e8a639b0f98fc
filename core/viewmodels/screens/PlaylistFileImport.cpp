/*
 * Turns chosen files into stored playlists. ChooseAndAddAsync passes the document import a
 * callback, which receives the paths of the copies and starts AddCopiesAsync without waiting for
 * it. That method saves one record per copy and deletes the copies that could not be stored.
 */
#include "core/viewmodels/screens/PlaylistFileImport.h"

#include "core/deviceservices/DocumentImportService.h"
#include "core/models/PlaylistRecordFields.h"
#include "platform/async/FireAndForget.h"
#include "platform/base/Redaction.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace tavlo::viewmodels {

namespace {

// Runs the adding for its effect; what it stored shows in the playlist tiles.
async::Task<void> AddChosenFiles(async::Task<std::vector<models::PlaylistRecord>> adding)
{
    co_await std::move(adding);
}

} // namespace

PlaylistFileImport::PlaylistFileImport(
    std::shared_ptr<deviceservices::DocumentImportService> documents,
    std::shared_ptr<IPlaylistFormStore> store, std::shared_ptr<base::ILoggerFactory> loggers)
    : documents_(std::move(documents)), store_(std::move(store)),
      logger_(loggers ? loggers->CreateLogger("PlaylistFiles") : nullptr)
{
    // A missing logger factory leaves logger_ null, so this one test covers all three arguments.
    if (!documents_ || !store_ || !logger_)
        throw std::invalid_argument("PlaylistFileImport needs the import, the store and a logger");
}

async::Task<void> PlaylistFileImport::ChooseAndAddAsync()
{
    std::weak_ptr<int> alive = alive_;
    // The callback may come after this object is gone; the plain this is used only when the weak
    // pointer still locks. An empty choice starts nothing.
    auto chosen = [this, alive](std::vector<std::string> copies) {
        if (alive.lock() && !copies.empty())
            async::FireAndForget(AddChosenFiles(AddCopiesAsync(std::move(copies))), logger_);
    };
    auto documents = documents_;
    co_await documents->ImportDocumentsAsync(std::move(chosen));
}

async::Task<std::vector<models::PlaylistRecord>>
PlaylistFileImport::AddCopiesAsync(std::vector<std::string> copies)
{
    std::vector<models::PlaylistRecord> stored;
    // Local copies keep the store and the logger alive across the awaits, and the loop uses no
    // member.
    auto store = store_;
    auto logger = logger_;
    for (const auto& copy : copies) {
        const std::filesystem::path path(copy);
        models::PlaylistRecord playlist;
        // A copy at import/News.m3u gets the name News and the whole path as its address.
        models::PlaylistName(playlist) = path.stem().string();
        models::PlaylistAddress(playlist) = path.string();
        models::PlaylistMode(playlist) = models::kPlaylistModeAdded;
        bool added = false;
        try {
            auto record = co_await store->SavePlaylistAsync(std::move(playlist), {}, true);
            stored.push_back(std::move(record));
            added = true;
        } catch (const PlaylistNotLoadedError& error) {
            // The store has told the user why.
            logger->Info("the playlist file {} was not added: {}", path.filename().string(),
                         base::RedactText(error.what()));
        } catch (const std::exception& error) {
            logger->Error("storing the playlist file {} failed: {}", path.filename().string(),
                          base::RedactText(error.what()));
        }
        // A stored playlist's address points at its copy, so only a copy that was not stored is
        // deleted. Both handlers let the loop go on to the next file.
        if (!added) {
            // With an error code the removal reports failure without throwing, so a copy that
            // can't be deleted does not stop the remaining files.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }
    co_return stored;
}

} // namespace tavlo::viewmodels

/*
 * Imports the guides that are due one after another and records each success in the catalog.
 * RefreshDueAsync loads the sources, skips those whose interval has not passed and awaits
 * RefreshAsync for each of the others, so one import ends before the next begins.
 */
#include "core/app/guide/GuideRefresher.h"

#include "core/app/guide/GuideCatalog.h"
#include "core/app/guide/GuideImporter.h"
#include "platform/base/Redaction.h"

namespace tavlo::app {

GuideRefresher::GuideRefresher(std::shared_ptr<GuideCatalog> catalog,
                               std::shared_ptr<GuideImporter> importer,
                               std::shared_ptr<base::IClock> clock,
                               std::shared_ptr<base::ILoggerFactory> loggers)
    : catalog_(std::move(catalog)), importer_(std::move(importer)), clock_(std::move(clock)),
      logger_(loggers->CreateLogger("GuideRefresher"))
{}

async::Task<void> GuideRefresher::RefreshAsync(GuideSource source, async::CancellationToken token)
{
    auto importer = importer_;
    auto catalog = catalog_;
    // Taken before the import, so the next interval counts from its start and not from its end.
    const auto started = clock_->UtcNow();
    // Copied first, because `source` is moved into the import.
    const auto key = source.Key;
    co_await importer->ImportAsync(std::move(source), token);
    // Reached only when the import did not throw; a failed guide keeps its earlier refresh time.
    catalog->MarkRefreshed(key, started);
}

async::Task<std::vector<std::string>>
GuideRefresher::RefreshDueAsync(async::CancellationToken token)
{
    auto catalog = catalog_;
    std::vector<std::string> failed;
    auto sources = co_await catalog->GetSourcesAsync(token);
    for (auto& source : sources) {
        if (!ingest::IsRefreshDue(static_cast<std::int32_t>(source.Interval), source.LastRefresh,
                                  *clock_))
            continue;
        // The handler below needs both after `source` has been moved away.
        const auto key = source.Key;
        const auto name = source.Name;
        try {
            co_await RefreshAsync(std::move(source), token);
        } catch (const async::OperationCanceledError&) {
            // Cancellation ends the whole run instead of counting as a failed guide.
            throw;
        } catch (const std::exception& error) {
            // The guide's earlier programmes stay; the playlist and the other guides go on.
            logger_->Error("The programme guide {} could not be updated: {}", name,
                           base::RedactText(error.what()));
            failed.push_back(key);
        }
    }
    co_return failed;
}

} // namespace tavlo::app

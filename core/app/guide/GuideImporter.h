#pragma once

#include "core/app/guide/GuideSource.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Clock.h"
#include "platform/base/Logger.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace tavlo::data {
class DatabaseProvider;
} // namespace tavlo::data
namespace tavlo::ingest {
class IProgrammeGuideXmlParser;
} // namespace tavlo::ingest
namespace tavlo::net {
class HttpClient;
} // namespace tavlo::net

namespace tavlo::app {

class PlaylistBytePipe;
class GuideInput;

// A guide that could not be downloaded or read; the source's stored programmes are unchanged.
class GuideImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Brings one XML guide (plain or gzip-compressed) into the programme table. The guide is read
// on a thread of its own as it downloads, while its programmes are written in batches of
// kBatchSize rows, so at no time is the whole guide held in memory. The rows are written through a
// connection of the import's own in one transaction that also removes the source's earlier
// programmes: the application's connection reads the earlier programmes until it commits and all
// the new ones after, and a guide that fails at any point leaves the earlier ones as they were.
// A programme repeated under the same channel and start is stored once, and a guide beyond the
// bound fails whole (GuideImportError), so a guide that repeats itself cannot fill the disk.
// Programmes keep the guide's channel reference (Text1), title (Text2), secondary text (Text3)
// and details (Text4); Text5 names the source. Any thread may call it; one source imports once
// at a time.
class GuideImporter {
public:
    // Rows handed from the reading thread to the writing one at a time.
    static constexpr std::size_t kBatchSize = 4096;
    // A guide with more programmes than this (each (channel, start) counted once) is refused
    // whole and the earlier one kept: about a week of 30-minute programmes on 6,000 channels.
    static constexpr std::int64_t kDefaultMaxProgrammes = 2'000'000;
    // The preference that sets another bound.
    static constexpr const char* kMaxProgrammesSetting = "guide.max_programmes";

    GuideImporter(std::shared_ptr<net::HttpClient> http,
                  std::shared_ptr<ingest::IProgrammeGuideXmlParser> parser,
                  std::shared_ptr<data::DatabaseProvider> database,
                  std::shared_ptr<base::IClock> clock,
                  std::shared_ptr<base::ILoggerFactory> loggers);

    // Answers the number of programmes now stored for the source. Throws GuideImportError.
    async::Task<std::int64_t> ImportAsync(GuideSource source, async::CancellationToken token);
    // Reads the guide as it downloads without storing anything; answers the number of
    // programmes it holds (each channel and start once). Throws GuideImportError, also for a
    // guide beyond the bound.
    async::Task<std::int64_t> CheckAsync(std::string address, async::CancellationToken token);

    // Imports a guide file already on this computer (one the application wrote itself) under
    // `source`'s key, the same way; the file is left where it is. Throws what reading or
    // storing the guide throws; the earlier programmes of the source stay then.
    async::Task<std::int64_t> ImportFileAsync(std::filesystem::path file, GuideSource source,
                                              async::CancellationToken token);

    // Bounds the programmes of one guide (at least 1).
    void SetMaxProgrammes(std::int64_t programmes);

    // The channel reference earlier versions stored a source's rows under while they imported
    // it; such rows, left by an import that was cut off, go with the source's next import.
    static std::string PendingMarker(const std::string& sourceKey);

private:
    using InputOpener = std::function<std::unique_ptr<GuideInput>()>;

    // Hands the guide's bytes to `pipe` as they arrive, then ends it; a failed download fails it
    // (and throws GuideImportError), so the reader never takes a part of a guide for the whole.
    async::Task<void> DownloadIntoAsync(std::string address, std::shared_ptr<PlaylistBytePipe> pipe,
                                        async::CancellationToken token);
    // Reads the guide `open` opens on a thread of its own while its programmes are written;
    // `feed`, when given, brings the guide's bytes at the same time and its failure is the one
    // reported.
    async::Task<std::int64_t> StoreAsync(InputOpener open, std::optional<async::Task<void>> feed,
                                         GuideSource source, async::CancellationToken token);

    std::shared_ptr<net::HttpClient> http_;
    std::shared_ptr<ingest::IProgrammeGuideXmlParser> parser_;
    std::shared_ptr<data::DatabaseProvider> database_;
    std::shared_ptr<base::IClock> clock_;
    std::shared_ptr<base::ILogger> logger_;
    std::mutex mutex_;
    std::set<std::string> importing_;
    std::int64_t maxProgrammes_ = kDefaultMaxProgrammes;
};

} // namespace tavlo::app

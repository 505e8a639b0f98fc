#include "core/app/guide/GuideImporter.h"

#include "core/data/DatabaseProvider.h"
#include "core/data/Entities.h"
#include "core/data/SqlNames.h"
#include "core/ingest/GuideXmlReader.h"
#include "core/ingest/ProgrammeGuideXmlParser.h"
#include "net/HttpClient.h"
#include "platform/async/RunOn.h"
#include "platform/base/Guid.h"
#include "platform/base/Redaction.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <optional>
#include <thread>

namespace tavlo::app {

namespace {

using Batch = std::vector<data::ProgrammeEntity>;

// Batches handed from the thread that reads the guide to the coroutine that writes them. At
// most two batches wait, so a slow database holds back the reader instead of filling memory.
class BatchChannel {
public:
    static constexpr std::size_t kWaitingBatches = 2;

    // Blocks while the channel is full; false once the writer has given up.
    bool Push(Batch batch)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return abandoned_ || batches_.size() < kWaitingBatches; });
        if (abandoned_)
            return false;
        batches_.push_back(std::move(batch));
        changed_.notify_all();
        return true;
    }
    void Finish(std::exception_ptr failure)
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        failure_ = std::move(failure);
        changed_.notify_all();
    }
    // Blocks until a batch or the end; none at the end, the reader's failure rethrown.
    std::optional<Batch> Pop()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return finished_ || !batches_.empty(); });
        if (!batches_.empty()) {
            auto batch = std::move(batches_.front());
            batches_.pop_front();
            changed_.notify_all();
            return batch;
        }
        if (failure_)
            std::rethrow_exception(failure_);
        return std::nullopt;
    }
    void Abandon()
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> batches_;
    bool finished_ = false;
    bool abandoned_ = false;
    std::exception_ptr failure_;
};

// Ends the reading of a guide whose writer has stopped.
struct ImportAbandoned {};

// Writes the body of a guide to a file; any status but success fails the download.
class GuideFileSink : public net::IHttpBodySink {
public:
    explicit GuideFileSink(const std::filesystem::path& path)
        : file_(path, std::ios::binary | std::ios::trunc)
    {
        if (!file_)
            throw GuideImportError("cannot write the temporary guide file");
    }
    bool OnResponseStart(const net::HttpResponseMessage& head) override
    {
        status_ = head.StatusCode;
        return head.IsSuccessStatusCode();
    }
    void OnData(std::string_view bytes) override
    {
        file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file_)
            throw GuideImportError("cannot write the temporary guide file");
    }
    int Status() const { return status_; }
    void Close() { file_.close(); }

private:
    std::ofstream file_;
    int status_ = 0;
};

data::ProgrammeEntity ToRow(ingest::GuideProgramme&& programme, const std::string& marker,
                            base::DateTime now)
{
    // Until the import completes, the row stands under the pending marker instead of its
    // channel (kept in Text5), so no channel shows a half-imported guide.
    data::ProgrammeEntity row;
    // Keys that grow with time add to the key index at its end, a few pages, not all over it.
    row.Id = base::Guid::NewSequential();
    row.Text1 = marker;
    row.Text5 = std::move(programme.ChannelId);
    row.Text2 = std::move(programme.Title);
    row.Text3 = std::move(programme.SecondaryText);
    row.Text4 = std::move(programme.DetailText);
    row.Start = programme.Start;
    row.Stop = programme.Stop;
    row.UpdatedAt = now;
    return row;
}

// The page cache an import works with, in KiB. It appends rows and reads little back, which a
// small cache serves as well as the connection's large one; the large one would fill with the
// guide's pages and hold them in the process's memory (90 MiB at the peak for a 77 MiB guide,
// 28 MiB with this one, at the same processor time).
constexpr std::int64_t kImportCacheKiB = 8192;

std::string DeleteBySource()
{
    return std::string("DELETE FROM ") + data::names::kProgrammes + " WHERE Text5 = ?";
}

std::string DeletePending()
{
    return std::string("DELETE FROM ") + data::names::kProgrammes + " WHERE Text1 = ?";
}

// Removes the file when the import is done with it, whichever way it ends.
struct TemporaryFile {
    std::filesystem::path Path;
    ~TemporaryFile()
    {
        std::error_code error;
        std::filesystem::remove(Path, error);
    }
};

} // namespace

GuideImporter::GuideImporter(std::shared_ptr<net::HttpClient> http,
                             std::shared_ptr<ingest::IProgrammeGuideXmlParser> parser,
                             std::shared_ptr<data::DatabaseProvider> database,
                             std::shared_ptr<base::IClock> clock,
                             std::shared_ptr<base::ILoggerFactory> loggers)
    : http_(std::move(http)), parser_(std::move(parser)), database_(std::move(database)),
      clock_(std::move(clock)), logger_(loggers->CreateLogger("GuideImporter"))
{}

std::string GuideImporter::PendingMarker(const std::string& sourceKey)
{
    return "pending:" + sourceKey;
}

async::Task<std::filesystem::path> GuideImporter::DownloadAsync(std::string address,
                                                                async::CancellationToken token)
{
    auto path = std::filesystem::temp_directory_path() /
                ("tavlo-guide-" + base::Guid::NewGuid().ToString() + ".xml");
    auto sink = std::make_shared<GuideFileSink>(path);
    net::HttpRequestMessage request;
    request.Address = std::move(address);
    auto http = http_;
    try {
        co_await http->SendStreamingAsync(std::move(request), sink, token);
    } catch (const async::OperationCanceledError&) {
        std::error_code error;
        std::filesystem::remove(path, error);
        throw;
    } catch (const std::exception& error) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw GuideImportError(std::string("the guide could not be downloaded: ") + error.what());
    }
    sink->Close();
    if (sink->Status() < 200 || sink->Status() > 299) {
        std::error_code error;
        std::filesystem::remove(path, error);
        throw GuideImportError("the guide server answered " + std::to_string(sink->Status()));
    }
    co_return path;
}

async::Task<std::int64_t> GuideImporter::CheckAsync(std::string address,
                                                    async::CancellationToken token)
{
    // Named first: GCC 12 mishandles temporaries and lambdas inside a co_await expression.
    auto downloaded = co_await DownloadAsync(std::move(address), token);
    TemporaryFile file{downloaded};
    auto parser = parser_;
    const auto path = file.Path;
    auto count = [parser, path] {
        auto reader = ingest::GuideXmlReader::ForFile(path);
        std::int64_t programmes = 0;
        parser->Read(*reader, [&programmes](ingest::GuideProgramme&&) { ++programmes; });
        return programmes;
    };
    try {
        const auto programmes = co_await async::RunOnPool(std::move(count));
        co_return programmes;
    } catch (const ingest::GuideFormatError& error) {
        throw GuideImportError(std::string("the guide could not be read: ") + error.what());
    }
}

async::Task<std::int64_t> GuideImporter::ImportAsync(GuideSource source,
                                                     async::CancellationToken token)
{
    {
        std::lock_guard lock(mutex_);
        if (!importing_.insert(source.Key).second)
            throw GuideImportError("the guide is being imported already");
    }
    std::exception_ptr failure;
    std::int64_t count = 0;
    try {
        auto downloaded = co_await DownloadAsync(source.Address, token);
        TemporaryFile file{downloaded};
        count = co_await ImportFileAsync(file.Path, source, token);
    } catch (...) {
        failure = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        importing_.erase(source.Key);
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return count;
}

async::Task<std::int64_t> GuideImporter::ImportFileAsync(std::filesystem::path file,
                                                         GuideSource source,
                                                         async::CancellationToken token)
{
    const auto marker = PendingMarker(source.Key);
    auto database = database_;
    // Rows an earlier import left pending when it was cut off.
    auto deletePending = [marker](data::Connection& connection) {
        return connection.Execute(DeletePending(), {data::ToSqlValue(marker)});
    };
    co_await database->RunWriteAsync(deletePending);

    auto channel = std::make_shared<BatchChannel>();
    auto parser = parser_;
    const auto now = clock_->UtcNow();
    std::thread reader([channel, parser, file, marker, now] {
        std::exception_ptr failure;
        try {
            auto xml = ingest::GuideXmlReader::ForFile(file);
            Batch batch;
            batch.reserve(kBatchSize);
            parser->Read(*xml, [&](ingest::GuideProgramme&& programme) {
                batch.push_back(ToRow(std::move(programme), marker, now));
                if (batch.size() == kBatchSize) {
                    // The writer gave up: reading the rest of the guide would be wasted.
                    if (!channel->Push(std::move(batch)))
                        throw ImportAbandoned();
                    batch = Batch();
                    batch.reserve(kBatchSize);
                }
            });
            if (!batch.empty())
                channel->Push(std::move(batch));
        } catch (const ImportAbandoned&) {
        } catch (...) {
            failure = std::current_exception();
        }
        channel->Finish(failure);
    });

    std::exception_ptr failure;
    std::int64_t written = 0;
    // The connection's own page cache size, given back when the import ends, however it ends.
    std::optional<std::int64_t> cacheSize;
    try {
        co_await database->RunWriteAsync([&cacheSize](data::Connection& connection) {
            cacheSize = connection.Scalar("PRAGMA cache_size");
            return connection.Scalar("PRAGMA cache_size = -" + std::to_string(kImportCacheKiB));
        });
        for (;;) {
            async::ThrowIfCancellationRequested(token);
            auto pop = [channel] { return channel->Pop(); };
            auto batch = co_await async::RunOnPool(std::move(pop));
            if (!batch)
                break;
            written += static_cast<std::int64_t>(batch->size());
            auto insert = [rows = std::move(*batch)](data::Connection& connection) {
                connection.RunInTransaction([&] {
                    connection.WriteRows(std::span<const data::ProgrammeEntity>(rows),
                                         data::Connection::RowWrite::Insert);
                });
                return 0;
            };
            co_await database->RunWriteAsync(std::move(insert));
        }
        // The whole guide is in: it replaces the source's earlier programmes at once.
        auto swapIn = [marker, key = source.Key](data::Connection& connection) {
            connection.RunInTransaction([&] {
                connection.Execute(DeleteBySource(), {data::ToSqlValue(key)});
                connection.Execute(std::string("UPDATE ") + data::names::kProgrammes +
                                       " SET Text1 = Text5, Text5 = ? WHERE Text1 = ?",
                                   {data::ToSqlValue(key), data::ToSqlValue(marker)});
            });
            return 0;
        };
        co_await database->RunWriteAsync(std::move(swapIn));
    } catch (...) {
        failure = std::current_exception();
    }
    channel->Abandon();
    auto join = [&reader] { reader.join(); };
    co_await async::RunOnPool(std::move(join));
    if (cacheSize) {
        try {
            co_await database->RunWriteAsync([size = *cacheSize](data::Connection& connection) {
                return connection.Scalar("PRAGMA cache_size = " + std::to_string(size));
            });
        } catch (const std::exception& error) {
            logger_->Warning("The database keeps a small page cache until it is opened again: {}",
                             error.what());
        }
    }
    if (!failure) {
        logger_->Info("Guide {} imported: {} programmes", source.Name, written);
        co_return written;
    }
    // The pending rows go; the earlier programmes were never touched.
    try {
        co_await database->RunWriteAsync(deletePending);
    } catch (const std::exception& error) {
        logger_->Warning("The pending rows of guide {} stay until its next import: {}", source.Name,
                         error.what());
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ingest::GuideFormatError& error) {
        throw GuideImportError(std::string("the guide could not be read: ") +
                               base::RedactText(error.what()));
    }
}

} // namespace tavlo::app

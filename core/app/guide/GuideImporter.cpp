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
#include <span>
#include <string>
#include <thread>
#include <vector>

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

data::ProgrammeEntity ToRow(ingest::GuideProgramme&& programme, const std::string& sourceKey,
                            base::DateTime now)
{
    data::ProgrammeEntity row;
    // Keys that grow with time add to the key index at its end, a few pages, not all over it.
    row.Id = base::Guid::NewSequential();
    row.Text1 = std::move(programme.ChannelId);
    row.Text5 = sourceKey;
    row.Text2 = std::move(programme.Title);
    row.Text3 = std::move(programme.SecondaryText);
    row.Text4 = std::move(programme.DetailText);
    row.Start = programme.Start;
    row.Stop = programme.Stop;
    row.UpdatedAt = now;
    return row;
}

// The import writes through a connection of its own, in one transaction: the application's
// connection goes on reading (the database keeps a write-ahead log) and sees the earlier
// programmes until the commit, then the new ones, never a part of them. The rows are written
// in their stored shape, so the commit is all there is to the swap.
std::vector<std::string> ImportConnectionSettings()
{
    return {
        "PRAGMA synchronous = NORMAL",
        // Waits for the application's own writes (a playlist being stored) to end.
        "PRAGMA busy_timeout = 60000",
        // It appends rows and reads little back, which a small page cache serves as well as a
        // large one; a large one would fill with the guide's pages and hold them in memory.
        "PRAGMA cache_size = -8192",
        // As the application's connection: the log is copied back in large steps.
        "PRAGMA wal_autocheckpoint = 16384",
    };
}

std::string DeleteBySource()
{
    return std::string("DELETE FROM ") + data::names::kProgrammes + " WHERE Text5 = ?";
}

// Rows an import of an earlier version left under its pending marker when it was cut off.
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
    auto channel = std::make_shared<BatchChannel>();
    auto parser = parser_;
    const auto now = clock_->UtcNow();
    std::thread reader([channel, parser, file, key = source.Key, now] {
        std::exception_ptr failure;
        try {
            auto xml = ingest::GuideXmlReader::ForFile(file);
            Batch batch;
            batch.reserve(kBatchSize);
            parser->Read(*xml, [&](ingest::GuideProgramme&& programme) {
                batch.push_back(ToRow(std::move(programme), key, now));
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

    // Batches are written as the reading goes on; the guide replaces the source's earlier
    // programmes when the transaction commits, and a failure at any point rolls it all back.
    const auto path = database_->GetConnection().Path();
    auto store = [channel, path, marker = PendingMarker(source.Key), key = source.Key, token] {
        auto connection = data::Connection::Open(path);
        for (const auto& setting : ImportConnectionSettings())
            connection->Scalar(setting);
        std::int64_t written = 0;
        connection->RunInTransaction([&] {
            connection->Execute(DeletePending(), {data::ToSqlValue(marker)});
            connection->Execute(DeleteBySource(), {data::ToSqlValue(key)});
            while (auto batch = channel->Pop()) {
                async::ThrowIfCancellationRequested(token);
                connection->WriteRows(std::span<const data::ProgrammeEntity>(*batch),
                                      data::Connection::RowWrite::Insert);
                written += static_cast<std::int64_t>(batch->size());
            }
        });
        return written;
    };

    std::exception_ptr failure;
    std::int64_t written = 0;
    try {
        written = co_await async::RunOnPool(std::move(store));
    } catch (...) {
        failure = std::current_exception();
    }
    channel->Abandon();
    auto join = [&reader] { reader.join(); };
    co_await async::RunOnPool(std::move(join));
    if (!failure) {
        logger_->Info("Guide {} imported: {} programmes", source.Name, written);
        co_return written;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ingest::GuideFormatError& error) {
        throw GuideImportError(std::string("the guide could not be read: ") +
                               base::RedactText(error.what()));
    }
}

} // namespace tavlo::app

#include "core/app/guide/GuideImporter.h"

#include "core/app/playlists/PipeBodySink.h"
#include "core/app/playlists/PlaylistBytePipe.h"
#include "core/data/DatabaseProvider.h"
#include "core/data/Entities.h"
#include "core/data/SqlNames.h"
#include "core/ingest/GuideXmlReader.h"
#include "core/ingest/ProgrammeGuideXmlParser.h"
#include "net/HttpClient.h"
#include "platform/async/RunOn.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Guid.h"
#include "platform/base/Redaction.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <istream>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_set>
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

// A guide has no size limit of its own: it is read as it arrives and never held whole.
constexpr std::uint64_t kNoByteLimit = std::numeric_limits<std::uint64_t>::max();

} // namespace

// The guide the reading thread reads, opened on that thread.
class GuideInput {
public:
    virtual ~GuideInput() = default;
    virtual ingest::GuideXmlReader& Reader() = 0;
    // After the last node: throws when the guide's bytes did not all arrive, so that a download
    // cut off where a document happens to end stores nothing.
    virtual void CheckComplete() const {}
};

namespace {

class FileInput final : public GuideInput {
public:
    explicit FileInput(const std::filesystem::path& path)
        : reader_(ingest::GuideXmlReader::ForFile(path))
    {}
    ingest::GuideXmlReader& Reader() override { return *reader_; }

private:
    std::unique_ptr<ingest::GuideXmlReader> reader_;
};

// The bytes of a download as they arrive.
class DownloadInput final : public GuideInput {
public:
    DownloadInput(std::shared_ptr<PlaylistBytePipe> pipe, std::string name)
        : stop_{std::move(pipe)}, stream_(stop_.Pipe.get()),
          reader_(ingest::GuideXmlReader::ForStream(stream_, std::move(name)))
    {}
    ingest::GuideXmlReader& Reader() override { return *reader_; }
    void CheckComplete() const override
    {
        if (const auto error = stop_.Pipe->Error())
            throw GuideImportError("the guide could not be downloaded: " + *error);
    }

private:
    // Once the reading ends, however it ends (also when the reader could not be made), a
    // transfer still handing over bytes stops.
    struct StopReading {
        std::shared_ptr<PlaylistBytePipe> Pipe;
        ~StopReading() { Pipe->StopReading(); }
    };
    StopReading stop_;
    std::istream stream_;
    std::unique_ptr<ingest::GuideXmlReader> reader_;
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

// Each (channel, start) of a guide once, and no more of them than the bound. Keeps the start and
// a 64-bit hash of the channel's key, not its text, so a guide at the bound costs tens of MB, not
// its size; two programmes are taken for one only when they start together on channels whose
// keys hash alike.
class ProgrammeBound {
public:
    explicit ProgrammeBound(std::int64_t limit) : limit_(limit) {}

    // False for a programme seen before; throws GuideImportError past the bound.
    bool Admit(const ingest::GuideProgramme& programme)
    {
        const Key key{std::hash<std::string_view>{}(programme.ChannelId.value_or(std::string())),
                      programme.Start.Ticks()};
        if (!seen_.insert(key).second) {
            ++repeated_;
            return false;
        }
        if (std::int64_t(seen_.size()) > limit_)
            throw GuideImportError(
                "the guide holds more than " + std::to_string(limit_) +
                " programmes (the preference " + GuideImporter::kMaxProgrammesSetting +
                " sets the bound); it was not stored and the earlier guide was kept");
        return true;
    }
    std::int64_t Repeated() const { return repeated_; }

private:
    struct Key {
        std::uint64_t Channel;
        std::int64_t Start;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const
        {
            return key.Channel ^ (static_cast<std::uint64_t>(key.Start) * 0x9e3779b97f4a7c15ull +
                                  (key.Channel << 6));
        }
    };

    std::int64_t limit_;
    std::unordered_set<Key, KeyHash> seen_;
    std::int64_t repeated_ = 0;
};

// Reads the guide on a thread of its own and hands its programmes to `channel` in batches; the
// reading's failure ends the channel.
std::jthread StartReading(std::function<std::unique_ptr<GuideInput>()> open,
                          std::shared_ptr<BatchChannel> channel,
                          std::shared_ptr<ingest::IProgrammeGuideXmlParser> parser, std::string key,
                          base::DateTime now, std::int64_t maxProgrammes,
                          std::shared_ptr<std::atomic<std::int64_t>> repeated)
{
    return std::jthread([open = std::move(open), channel, parser, key = std::move(key), now,
                         maxProgrammes, repeated] {
        std::exception_ptr failure;
        ProgrammeBound bound(maxProgrammes);
        try {
            const auto input = open();
            Batch batch;
            batch.reserve(GuideImporter::kBatchSize);
            parser->Read(input->Reader(), [&](ingest::GuideProgramme&& programme) {
                if (!bound.Admit(programme))
                    return;
                batch.push_back(ToRow(std::move(programme), key, now));
                if (batch.size() == GuideImporter::kBatchSize) {
                    // The writer gave up: reading the rest of the guide would be wasted.
                    if (!channel->Push(std::move(batch)))
                        throw ImportAbandoned();
                    batch = Batch();
                    batch.reserve(GuideImporter::kBatchSize);
                }
            });
            input->CheckComplete();
            if (!batch.empty())
                channel->Push(std::move(batch));
        } catch (const ImportAbandoned&) {
        } catch (...) {
            failure = std::current_exception();
        }
        repeated->store(bound.Repeated());
        channel->Finish(failure);
    });
}

// Writes the batches as the reading goes on; the guide replaces the source's earlier programmes
// when the transaction commits, and a failure at any point rolls it all back. Answers the rows
// written. However it ends, the reader is let go.
std::int64_t StoreBatches(BatchChannel& channel, const std::filesystem::path& database,
                          const std::string& key, const async::CancellationToken& token)
{
    struct Abandon {
        BatchChannel& Channel;
        ~Abandon() { Channel.Abandon(); }
    } abandon{channel};
    auto connection = data::Connection::Open(database);
    for (const auto& setting : ImportConnectionSettings())
        connection->Scalar(setting);
    std::int64_t written = 0;
    connection->RunInTransaction([&] {
        connection->Execute(DeletePending(), {data::ToSqlValue(GuideImporter::PendingMarker(key))});
        connection->Execute(DeleteBySource(), {data::ToSqlValue(key)});
        while (auto batch = channel.Pop()) {
            async::ThrowIfCancellationRequested(token);
            connection->WriteRows(std::span<const data::ProgrammeEntity>(*batch),
                                  data::Connection::RowWrite::Insert);
            written += static_cast<std::int64_t>(batch->size());
        }
    });
    return written;
}

// Rethrows a reading's failure, a guide that is no well-formed guide as a GuideImportError.
[[noreturn]] void RethrowReadingFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ingest::GuideFormatError& error) {
        throw GuideImportError(std::string("the guide could not be read: ") +
                               base::RedactText(error.what()));
    }
}

async::Task<void> Catching(async::Task<void> task, std::exception_ptr& failure)
{
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
}

} // namespace

GuideImporter::GuideImporter(std::shared_ptr<net::HttpClient> http,
                             std::shared_ptr<ingest::IProgrammeGuideXmlParser> parser,
                             std::shared_ptr<data::DatabaseProvider> database,
                             std::shared_ptr<base::IClock> clock,
                             std::shared_ptr<base::ILoggerFactory> loggers)
    : http_(std::move(http)), parser_(std::move(parser)), database_(std::move(database)),
      clock_(std::move(clock)), logger_(loggers->CreateLogger("GuideImporter"))
{}

void GuideImporter::SetMaxProgrammes(std::int64_t programmes)
{
    maxProgrammes_ = std::max<std::int64_t>(1, programmes);
}

std::string GuideImporter::PendingMarker(const std::string& sourceKey)
{
    return "pending:" + sourceKey;
}

async::Task<void> GuideImporter::DownloadIntoAsync(std::string address,
                                                   std::shared_ptr<PlaylistBytePipe> pipe,
                                                   async::CancellationToken token)
{
    auto sink = std::make_shared<PipeBodySink>(pipe, kNoByteLimit);
    net::HttpRequestMessage request;
    request.Address = std::move(address);
    auto http = http_;
    std::exception_ptr failure;
    bool readerStopped = false;
    try {
        co_await http->SendStreamingAsync(std::move(request), sink, token);
    } catch (const PlaylistBytePipe::ReaderStopped&) {
        // The reader ended first, at the end of its document or failing: its outcome counts.
        readerStopped = true;
    } catch (const async::OperationCanceledError&) {
        failure = std::current_exception();
    } catch (const std::exception& error) {
        failure = std::make_exception_ptr(
            GuideImportError(std::string("the guide could not be downloaded: ") + error.what()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (readerStopped)
        co_return;
    const int status = sink->Status.value_or(0);
    if (!failure && (status < 200 || status > 299))
        failure = std::make_exception_ptr(
            GuideImportError("the guide server answered " + std::to_string(status)));
    if (!failure) {
        pipe->Finish();
        co_return;
    }
    pipe->Fail("the download stopped");
    std::rethrow_exception(failure);
}

async::Task<std::int64_t> GuideImporter::StoreAsync(InputOpener open,
                                                    std::optional<async::Task<void>> feed,
                                                    GuideSource source,
                                                    async::CancellationToken token)
{
    auto channel = std::make_shared<BatchChannel>();
    auto repeated = std::make_shared<std::atomic<std::int64_t>>(0);
    std::jthread reader = StartReading(std::move(open), channel, parser_, source.Key,
                                       clock_->UtcNow(), maxProgrammes_, repeated);
    const auto path = database_->GetConnection().Path();
    std::int64_t written = 0;
    auto store = [channel, path, key = source.Key, token, &written] {
        written = StoreBatches(*channel, path, key, token);
    };
    std::exception_ptr feedFailure;
    std::exception_ptr storeFailure;
    std::vector<async::Task<void>> work;
    work.push_back(Catching(async::RunOnPool(std::move(store)), storeFailure));
    if (feed)
        work.push_back(Catching(std::move(*feed), feedFailure));
    co_await async::WhenAll(std::move(work));
    co_await async::JoinOnPool(reader);
    // A download that failed explains a reading that failed with it.
    if (feedFailure)
        std::rethrow_exception(feedFailure);
    if (storeFailure)
        RethrowReadingFailure(storeFailure);
    logger_->Info("Guide {} imported: {} programmes", source.Name, written);
    if (const auto times = repeated->load(); times > 0)
        logger_->Warning(
            "Guide {}: {} programmes repeated a channel and start and were stored once",
            source.Name, times);
    co_return written;
}

async::Task<std::int64_t> GuideImporter::CheckAsync(std::string address,
                                                    async::CancellationToken token)
{
    auto pipe = std::make_shared<PlaylistBytePipe>(kNoByteLimit);
    std::int64_t programmes = 0;
    std::exception_ptr readFailure;
    // The check counts as the import stores: each (channel, start) once, up to the bound.
    std::jthread reader([&programmes, &readFailure, pipe, parser = parser_,
                         name = base::RedactAddress(address), limit = maxProgrammes_] {
        try {
            DownloadInput input(pipe, name);
            ProgrammeBound bound(limit);
            parser->Read(input.Reader(), [&programmes, &bound](ingest::GuideProgramme&& programme) {
                if (bound.Admit(programme))
                    ++programmes;
            });
            input.CheckComplete();
        } catch (...) {
            readFailure = std::current_exception();
        }
    });
    std::exception_ptr downloadFailure;
    try {
        // Named first: GCC 12 mishandles temporaries and lambdas inside a co_await expression.
        auto download = DownloadIntoAsync(std::move(address), pipe, token);
        co_await std::move(download);
    } catch (...) {
        downloadFailure = std::current_exception();
    }
    // The pipe is finished or failed by now, so the reader ends.
    co_await async::JoinOnPool(reader);
    if (downloadFailure)
        std::rethrow_exception(downloadFailure);
    if (readFailure)
        RethrowReadingFailure(readFailure);
    co_return programmes;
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
        // The guide is read and stored as it downloads.
        auto pipe = std::make_shared<PlaylistBytePipe>(kNoByteLimit);
        InputOpener open = [pipe, name = base::RedactAddress(source.Address)] {
            return std::make_unique<DownloadInput>(pipe, name);
        };
        auto download = DownloadIntoAsync(source.Address, pipe, token);
        count = co_await StoreAsync(std::move(open), std::move(download), source, token);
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
    InputOpener open = [file] { return std::make_unique<FileInput>(file); };
    auto stored = co_await StoreAsync(std::move(open), std::nullopt, std::move(source), token);
    co_return stored;
}

} // namespace tavlo::app

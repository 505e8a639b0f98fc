#include "platform/device/BackgroundSession.h"

#include "platform/async/Cancellation.h"
#include "platform/base/AppFolders.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Redaction.h"
#include "platform/device/TransferAddress.h"
#include "platform/device/TransferRecordStore.h"
#include "platform/http/HttpTransport.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <stop_token>
#include <thread>

namespace tavlo::device {
namespace fs = std::filesystem;
namespace {

// How often a task waiting for its begin date looks at the clock again.
constexpr auto kClockPoll = std::chrono::milliseconds(200);

enum class Outcome { Succeeded, Failed, Cancelled, Interrupted };

bool IsPlainName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '_';
    });
}

std::int64_t UtcTicks(const base::DateTime& time)
{
    return time.ToUniversalTime().Ticks();
}

TransferError ErrorFromTransport(const http::TransportError& error)
{
    std::int32_t mapped = TransferError::kUnknown;
    switch (error.Failure()) {
    case http::TransportFailure::TimedOut:
        mapped = TransferError::kTimedOut;
        break;
    case http::TransportFailure::UnsupportedAddress:
        mapped = TransferError::kUnsupportedAddress;
        break;
    case http::TransportFailure::CannotFindHost:
        mapped = TransferError::kCannotFindHost;
        break;
    case http::TransportFailure::CannotConnect:
        mapped = TransferError::kCannotConnectToHost;
        break;
    case http::TransportFailure::ConnectionLost:
        mapped = TransferError::kNetworkConnectionLost;
        break;
    case http::TransportFailure::TooManyRedirects:
        mapped = TransferError::kTooManyRedirects;
        break;
    case http::TransportFailure::SecureConnectionFailed:
        mapped = TransferError::kSecureConnectionFailed;
        break;
    case http::TransportFailure::TooLarge:
    case http::TransportFailure::Other:
        break;
    }
    return TransferError{mapped, error.Detail().empty() ? error.what() : error.Detail()};
}

// The first byte of a "Content-Range: bytes N-M/T" value.
std::optional<std::int64_t> ContentRangeStart(std::string_view value)
{
    if (!base::StartsWithIgnoringAsciiCase(value, "bytes "))
        return std::nullopt;
    value.remove_prefix(6);
    std::int64_t start = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), start);
    if (error != std::errc() || end == value.data() + value.size() || *end != '-')
        return std::nullopt;
    return start;
}

// Ends an attempt from inside the sink once the attempt has recorded why.
struct AttemptAbandoned {};

} // namespace

struct BackgroundSession::Impl : TransferTaskOwner, std::enable_shared_from_this<Impl> {
    BackgroundSessionConfiguration configuration;
    std::weak_ptr<BackgroundSessionDelegate> delegate;
    std::shared_ptr<DelegateQueue> queue;
    std::shared_ptr<base::ILogger> logger;
    std::shared_ptr<base::IClock> clock;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::unique_ptr<TransferRecordStore> store;
    std::map<std::uint64_t, std::shared_ptr<TransferTask>> tasks;
    std::map<std::uint64_t, std::thread> workers;
    std::vector<std::uint64_t> finishedWorkers;
    std::set<std::uint64_t> restoredPending;
    std::uint64_t nextIdentifier = 1;
    std::int32_t running = 0;
    bool shuttingDown = false;
    bool invalidated = false;

    // Stops the running attempt of a task when the task is cancelled or the session stops.
    std::map<std::uint64_t, std::stop_source> stops;

    // One transfer attempt: decides from the answer what its body means and keeps it.
    struct Attempt : http::IResponseSink {
        Impl* impl = nullptr;
        std::shared_ptr<TransferTask> task;
        std::int64_t offset = 0;
        bool append = false;
        bool restart = false;
        std::int64_t written = 0;
        std::int64_t expected = -1;
        std::ofstream file;
        fs::path partial;
        std::optional<TransferError> failure;

        bool OnResponseStart(const http::ResponseHead& head) override { return Decide(head); }
        void OnData(std::string_view bytes) override;

        // False to drop the body and end the attempt.
        bool Decide(const http::ResponseHead& head);
    };

    void Deliver(std::function<void(BackgroundSessionDelegate&)> call)
    {
        queue->Post([target = delegate, call = std::move(call)] {
            if (auto d = target.lock())
                call(*d);
        });
    }

    std::stop_token Watch(const TransferTask& task)
    {
        std::lock_guard lock(mutex);
        std::stop_source source;
        if (shuttingDown || task.IsCancelled())
            source.request_stop();
        stops[task.TaskIdentifier()] = source;
        return source.get_token();
    }

    void Unwatch(const TransferTask& task)
    {
        std::lock_guard lock(mutex);
        stops.erase(task.TaskIdentifier());
    }

    std::shared_ptr<TransferTask> CreateTask(std::string address, TransferTaskKind kind)
    {
        auto canonical = TransferAddress::Canonical(address);
        std::lock_guard lock(mutex);
        if (invalidated)
            throw std::logic_error("the background session '" + configuration.Identifier +
                                   "' was invalidated");
        auto task = std::make_shared<TransferTask>(nextIdentifier++, std::move(canonical), kind,
                                                   weak_from_this());
        tasks[task->TaskIdentifier()] = task;
        return task;
    }

    void StartTask(std::shared_ptr<TransferTask> task) override
    {
        std::lock_guard lock(mutex);
        if (shuttingDown || invalidated || task->State() != TransferTaskState::Suspended)
            return;
        store->Save(
            {task->TaskIdentifier(), task->Kind(), task->Address(), task->EarliestBeginDate()});
        task->MarkRunning();
        for (const auto id : finishedWorkers) {
            if (auto it = workers.find(id); it != workers.end()) {
                it->second.join();
                workers.erase(it);
            }
        }
        finishedWorkers.clear();
        workers[task->TaskIdentifier()] = std::thread([this, task] { Run(task); });
    }

    void CancelTask(std::shared_ptr<TransferTask> task) override
    {
        bool neverStarted = false;
        {
            std::lock_guard lock(mutex);
            neverStarted = task->State() == TransferTaskState::Suspended &&
                           tasks.contains(task->TaskIdentifier());
            if (auto stop = stops.find(task->TaskIdentifier()); stop != stops.end())
                stop->second.request_stop();
        }
        wake.notify_all();
        if (neverStarted)
            Finish(task, TransferError{TransferError::kCancelled, "cancelled"});
    }

    // Waits for the begin date and a free slot; false when the task is to stop instead.
    bool WaitForStart(const TransferTask& task)
    {
        std::unique_lock lock(mutex);
        for (;;) {
            if (shuttingDown || task.IsCancelled())
                return false;
            const auto begin = task.EarliestBeginDate();
            const bool due = !begin || UtcTicks(clock->UtcNow()) >= UtcTicks(*begin);
            if (due && running < std::max(1, configuration.MaximumConcurrentTransfers)) {
                ++running;
                return true;
            }
            wake.wait_for(lock, kClockPoll);
        }
    }

    void Run(std::shared_ptr<TransferTask> task)
    {
        auto outcome = Outcome::Interrupted;
        std::optional<TransferError> error;
        if (WaitForStart(*task)) {
            outcome = Transfer(task, error);
            {
                std::lock_guard lock(mutex);
                --running;
            }
            wake.notify_all();
        } else if (task->IsCancelled()) {
            outcome = Outcome::Cancelled;
        }
        switch (outcome) {
        case Outcome::Interrupted:
            // Stopped with the session: the record stays for the next start.
            break;
        case Outcome::Cancelled:
            Finish(task, TransferError{TransferError::kCancelled, "cancelled"});
            break;
        case Outcome::Failed:
            logger->Warning("Transfer {} of {} failed: {} ({})", task->TaskIdentifier(),
                            base::RedactAddress(task->Address()), error->Description, error->Code);
            Finish(task, error);
            break;
        case Outcome::Succeeded:
            if (task->Kind() == TransferTaskKind::Download)
                FinishDownload(task);
            else
                Finish(task, std::nullopt);
            break;
        }
        std::lock_guard lock(mutex);
        finishedWorkers.push_back(task->TaskIdentifier());
    }

    void Forget(const std::shared_ptr<TransferTask>& task, bool& lastRestored)
    {
        std::lock_guard lock(mutex);
        store->Remove(task->TaskIdentifier());
        tasks.erase(task->TaskIdentifier());
        task->MarkCompleted();
        lastRestored = restoredPending.erase(task->TaskIdentifier()) > 0 && restoredPending.empty();
    }

    void Finish(const std::shared_ptr<TransferTask>& task, std::optional<TransferError> error)
    {
        bool lastRestored = false;
        Forget(task, lastRestored);
        Deliver([task, error](BackgroundSessionDelegate& d) { d.DidComplete(task, error); });
        if (lastRestored)
            Deliver([](BackgroundSessionDelegate& d) { d.DidFinishEventsForBackgroundSession(); });
    }

    void FinishDownload(const std::shared_ptr<TransferTask>& task)
    {
        fs::path partial;
        {
            std::lock_guard lock(mutex);
            partial = store->PartialPath(task->TaskIdentifier());
        }
        queue->Post([self = shared_from_this(), task, partial] {
            auto d = self->delegate.lock();
            // Nobody to take the file (the application is stopping): the next start fetches it.
            if (!d)
                return;
            d->DidFinishDownloading(task, partial);
            bool lastRestored = false;
            self->Forget(task, lastRestored);
            d->DidComplete(task, std::nullopt);
            if (lastRestored)
                d->DidFinishEventsForBackgroundSession();
        });
    }

    Outcome Transfer(const std::shared_ptr<TransferTask>& task, std::optional<TransferError>& error)
    {
        fs::path partial;
        {
            std::lock_guard lock(mutex);
            partial = store->PartialPath(task->TaskIdentifier());
        }
        // At most one new start: when the server refuses the rest, the whole body is fetched.
        for (int round = 0; round < 2; ++round) {
            Attempt attempt;
            attempt.impl = this;
            attempt.task = task;
            attempt.partial = partial;
            std::error_code ignored;
            if (task->Kind() == TransferTaskKind::Download && fs::exists(partial, ignored))
                attempt.offset = static_cast<std::int64_t>(fs::file_size(partial, ignored));
            if (ignored)
                attempt.offset = 0;

            http::TransferRequest request;
            request.Address = task->Address();
            request.Rules.ConnectTimeout = configuration.ConnectTimeout;
            request.Rules.LowSpeedTime = configuration.LowSpeedTime;
            request.Rules.Reuse = http::ConnectionReuse::Close;
            if (attempt.offset > 0)
                request.Headers.emplace_back("Range",
                                             "bytes=" + std::to_string(attempt.offset) + "-");
            logger->Debug("Transfer {} of {} starts at byte {}", task->TaskIdentifier(),
                          base::RedactAddress(task->Address()), attempt.offset);

            std::optional<http::TransportError> transportError;
            const auto token = Watch(*task);
            try {
                http::HttpTransport::Perform(request, attempt, token);
            } catch (const async::OperationCanceledError&) {
                // Stopped by the task or the session; told apart below.
            } catch (const http::TransportError& failure) {
                transportError = failure;
            } catch (const AttemptAbandoned&) {
                // The attempt has recorded why.
            }
            Unwatch(*task);
            if (attempt.file.is_open())
                attempt.file.close();
            {
                std::lock_guard lock(mutex);
                if (shuttingDown)
                    return Outcome::Interrupted;
            }
            if (task->IsCancelled())
                return Outcome::Cancelled;
            if (attempt.restart) {
                logger->Info("Transfer {}: the server did not continue at byte {}; starting over",
                             task->TaskIdentifier(), attempt.offset);
                fs::remove(partial, ignored);
                continue;
            }
            if (attempt.failure) {
                error = attempt.failure;
                return Outcome::Failed;
            }
            if (transportError) {
                error = ErrorFromTransport(*transportError);
                return Outcome::Failed;
            }
            if (attempt.file.fail()) {
                error = TransferError{TransferError::kCannotWriteToFile,
                                      "cannot write the partial file " + partial.string()};
                return Outcome::Failed;
            }
            return Outcome::Succeeded;
        }
        error = TransferError{TransferError::kBadServerResponse,
                              "the server did not answer with the whole body"};
        return Outcome::Failed;
    }

    void Shutdown()
    {
        std::map<std::uint64_t, std::thread> running;
        {
            std::lock_guard lock(mutex);
            shuttingDown = true;
            for (auto& [id, stop] : stops)
                stop.request_stop();
            running.swap(workers);
        }
        wake.notify_all();
        for (auto& [id, thread] : running)
            thread.join();
    }
};

bool BackgroundSession::Impl::Attempt::Decide(const http::ResponseHead& head)
{
    const long status = head.StatusCode;
    if (status == 416 && offset > 0) {
        restart = true;
        return false;
    }
    if (status < 200 || status >= 300) {
        failure = TransferError{TransferError::kBadServerResponse,
                                "the server answered " + std::to_string(status)};
        return false;
    }
    if (task->Kind() != TransferTaskKind::Download)
        return true;
    if (status == 206) {
        const auto range = head.Field("Content-Range");
        if (offset == 0 || !range || ContentRangeStart(*range) != offset) {
            // Not the part asked for: the whole body is needed again.
            restart = offset > 0;
            if (!restart)
                failure = TransferError{TransferError::kBadServerResponse,
                                        "an unrequested partial answer"};
            return false;
        }
        append = true;
    }
    file.open(partial,
              append ? std::ios::binary | std::ios::app : std::ios::binary | std::ios::trunc);
    if (!file) {
        failure = TransferError{TransferError::kCannotWriteToFile,
                                "cannot write the partial file " + partial.string()};
        return false;
    }
    written = append ? offset : 0;
    expected = head.ContentLength ? written + *head.ContentLength : -1;
    return true;
}

void BackgroundSession::Impl::Attempt::OnData(std::string_view bytes)
{
    if (task->Kind() == TransferTaskKind::Data) {
        impl->Deliver([task = task, chunk = std::string(bytes)](BackgroundSessionDelegate& d) {
            d.DidReceiveData(task, chunk);
        });
        return;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        failure = TransferError{TransferError::kCannotWriteToFile,
                                "cannot write the partial file " + partial.string()};
        throw AttemptAbandoned{};
    }
    written += static_cast<std::int64_t>(bytes.size());
    impl->Deliver([task = task, chunk = static_cast<std::int64_t>(bytes.size()), total = written,
                   expected = expected](BackgroundSessionDelegate& d) {
        d.DidWriteData(task, chunk, total, expected);
    });
}

std::shared_ptr<BackgroundSession>
BackgroundSession::Create(BackgroundSessionConfiguration configuration,
                          std::weak_ptr<BackgroundSessionDelegate> delegate,
                          std::shared_ptr<DelegateQueue> queue)
{
    if (!IsPlainName(configuration.Identifier))
        throw std::invalid_argument("not a background session identifier: '" +
                                    configuration.Identifier + "'");
    if (!queue)
        queue = std::make_shared<DelegateQueue>(configuration.Identifier);
    if (configuration.Folder.empty())
        configuration.Folder = base::AppFolders::Data() / "transfers" / configuration.Identifier;

    auto impl = std::make_shared<Impl>();
    impl->logger =
        configuration.Logger ? configuration.Logger : base::FallbackLogger("BackgroundSession");
    impl->clock = configuration.Clock ? configuration.Clock : base::DefaultClock();
    impl->configuration = std::move(configuration);
    impl->delegate = std::move(delegate);
    impl->queue = std::move(queue);
    impl->store = std::make_unique<TransferRecordStore>(impl->configuration.Folder);

    std::vector<std::shared_ptr<TransferTask>> restored;
    for (auto& record : impl->store->Load()) {
        auto task = std::make_shared<TransferTask>(record.Identifier,
                                                   TransferAddress::CanonicalOrSame(record.Address),
                                                   record.Kind, impl->weak_from_this());
        task->SetEarliestBeginDate(record.EarliestBegin);
        impl->tasks[record.Identifier] = task;
        impl->restoredPending.insert(record.Identifier);
        impl->nextIdentifier = std::max(impl->nextIdentifier, record.Identifier + 1);
        restored.push_back(std::move(task));
    }
    if (!restored.empty())
        impl->logger->Info("Session {} continues {} unfinished transfer(s)",
                           impl->configuration.Identifier, restored.size());
    std::shared_ptr<BackgroundSession> session(new BackgroundSession(impl));
    for (auto& task : restored)
        impl->StartTask(task);
    return session;
}

BackgroundSession::BackgroundSession(std::shared_ptr<Impl> impl) : impl_(std::move(impl))
{}

BackgroundSession::~BackgroundSession()
{
    impl_->Shutdown();
}

std::shared_ptr<TransferTask> BackgroundSession::CreateDownloadTask(std::string address)
{
    return impl_->CreateTask(std::move(address), TransferTaskKind::Download);
}

std::shared_ptr<TransferTask> BackgroundSession::CreateDataTask(std::string address)
{
    return impl_->CreateTask(std::move(address), TransferTaskKind::Data);
}

std::vector<std::shared_ptr<TransferTask>> BackgroundSession::GetAllTasks() const
{
    std::lock_guard lock(impl_->mutex);
    std::vector<std::shared_ptr<TransferTask>> all;
    for (const auto& [id, task] : impl_->tasks)
        all.push_back(task);
    return all;
}

void BackgroundSession::InvalidateAndCancel()
{
    std::vector<std::shared_ptr<TransferTask>> all;
    std::map<std::uint64_t, std::thread> running;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->invalidated)
            return;
        impl_->invalidated = true;
        for (const auto& [id, task] : impl_->tasks)
            all.push_back(task);
    }
    for (auto& task : all)
        task->Cancel();
    {
        std::lock_guard lock(impl_->mutex);
        running.swap(impl_->workers);
    }
    impl_->wake.notify_all();
    for (auto& [id, thread] : running)
        thread.join();
    impl_->Deliver([](BackgroundSessionDelegate& d) { d.DidBecomeInvalid(std::nullopt); });
}

const BackgroundSessionConfiguration& BackgroundSession::Configuration() const
{
    return impl_->configuration;
}

const std::shared_ptr<DelegateQueue>& BackgroundSession::Queue() const
{
    return impl_->queue;
}

} // namespace tavlo::device

#include "platform/device/BackgroundSession.h"

#include "platform/base/AppFolders.h"
#include "platform/base/Redaction.h"
#include "platform/device/TransferAddress.h"
#include "platform/device/TransferRecordStore.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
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

TransferError ErrorFromCurl(CURLcode code)
{
    std::int32_t mapped = TransferError::kUnknown;
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        mapped = TransferError::kTimedOut;
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        mapped = TransferError::kUnsupportedAddress;
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        mapped = TransferError::kCannotFindHost;
        break;
    case CURLE_COULDNT_CONNECT:
        mapped = TransferError::kCannotConnectToHost;
        break;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        mapped = TransferError::kNetworkConnectionLost;
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        mapped = TransferError::kTooManyRedirects;
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        mapped = TransferError::kSecureConnectionFailed;
        break;
    default:
        break;
    }
    return TransferError{mapped, curl_easy_strerror(code)};
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        auto c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The first byte of a "Content-Range: bytes N-M/T" header line.
std::optional<std::int64_t> ContentRangeStart(std::string_view line)
{
    constexpr std::string_view kName = "content-range:";
    if (!StartsWithNoCase(line, kName))
        return std::nullopt;
    auto value = line.substr(kName.size());
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    if (!StartsWithNoCase(value, "bytes "))
        return std::nullopt;
    value.remove_prefix(6);
    std::int64_t start = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), start);
    if (error != std::errc() || end == value.data() + value.size() || *end != '-')
        return std::nullopt;
    return start;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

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

    // One transfer attempt's state, shared with curl's callbacks.
    struct Attempt {
        Impl* impl = nullptr;
        std::shared_ptr<TransferTask> task;
        CURL* curl = nullptr;
        std::int64_t offset = 0;
        bool decided = false;
        bool append = false;
        bool restart = false;
        long status = 0;
        std::optional<std::int64_t> rangeStart;
        std::int64_t written = 0;
        std::int64_t expected = -1;
        std::ofstream file;
        fs::path partial;
        std::optional<TransferError> failure;
    };

    void Deliver(std::function<void(BackgroundSessionDelegate&)> call)
    {
        queue->Post([target = delegate, call = std::move(call)] {
            if (auto d = target.lock())
                call(*d);
        });
    }

    bool Stopping(const TransferTask& task)
    {
        std::lock_guard lock(mutex);
        return shuttingDown || task.IsCancelled();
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

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context)
    {
        auto& attempt = *static_cast<Attempt*>(context);
        const std::string_view line(data, size * count);
        // A new status line starts the headers of the next response (after a redirect).
        if (StartsWithNoCase(line, "http/"))
            attempt.rangeStart.reset();
        else if (auto start = ContentRangeStart(line))
            attempt.rangeStart = start;
        return size * count;
    }

    // Decides from the response what the body means; false to abort the attempt.
    static bool Decide(Attempt& attempt)
    {
        attempt.decided = true;
        curl_easy_getinfo(attempt.curl, CURLINFO_RESPONSE_CODE, &attempt.status);
        if (attempt.status == 416 && attempt.offset > 0) {
            attempt.restart = true;
            return false;
        }
        if (attempt.status < 200 || attempt.status >= 300) {
            attempt.failure =
                TransferError{TransferError::kBadServerResponse,
                              "the server answered " + std::to_string(attempt.status)};
            return false;
        }
        if (attempt.task->Kind() != TransferTaskKind::Download)
            return true;
        if (attempt.status == 206) {
            if (attempt.offset == 0 || attempt.rangeStart != attempt.offset) {
                // Not the part asked for: the whole body is needed again.
                attempt.restart = attempt.offset > 0;
                if (!attempt.restart)
                    attempt.failure = TransferError{TransferError::kBadServerResponse,
                                                    "an unrequested partial answer"};
                return false;
            }
            attempt.append = true;
        }
        attempt.file.open(attempt.partial, attempt.append ? std::ios::binary | std::ios::app
                                                          : std::ios::binary | std::ios::trunc);
        if (!attempt.file) {
            attempt.failure =
                TransferError{TransferError::kCannotWriteToFile,
                              "cannot write the partial file " + attempt.partial.string()};
            return false;
        }
        curl_off_t length = -1;
        curl_easy_getinfo(attempt.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        attempt.written = attempt.append ? attempt.offset : 0;
        attempt.expected = length >= 0 ? attempt.written + length : -1;
        return true;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context)
    {
        auto& attempt = *static_cast<Attempt*>(context);
        const auto bytes = size * count;
        if (attempt.impl->Stopping(*attempt.task))
            return 0;
        if (!attempt.decided && !Decide(attempt))
            return 0;
        auto task = attempt.task;
        if (task->Kind() == TransferTaskKind::Data) {
            attempt.impl->Deliver(
                [task, chunk = std::string(data, bytes)](BackgroundSessionDelegate& d) {
                    d.DidReceiveData(task, chunk);
                });
            return bytes;
        }
        attempt.file.write(data, static_cast<std::streamsize>(bytes));
        if (!attempt.file) {
            attempt.failure =
                TransferError{TransferError::kCannotWriteToFile,
                              "cannot write the partial file " + attempt.partial.string()};
            return 0;
        }
        attempt.written += static_cast<std::int64_t>(bytes);
        attempt.impl->Deliver([task, written = static_cast<std::int64_t>(bytes),
                               total = attempt.written,
                               expected = attempt.expected](BackgroundSessionDelegate& d) {
            d.DidWriteData(task, written, total, expected);
        });
        return bytes;
    }

    static int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        auto& attempt = *static_cast<Attempt*>(context);
        return attempt.impl->Stopping(*attempt.task) ? 1 : 0;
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

            std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
            if (!curl)
                throw std::bad_alloc();
            attempt.curl = curl.get();
            const auto range = std::to_string(attempt.offset) + "-";
            curl_easy_setopt(curl.get(), CURLOPT_URL, task->Address().c_str());
            curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 10L);
            curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(configuration.ConnectTimeout.TotalMilliseconds()));
            curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(
                curl.get(), CURLOPT_LOW_SPEED_TIME,
                std::max(1L, static_cast<long>(configuration.LowSpeedTime.TotalSeconds())));
            curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
            curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &attempt);
            curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Impl::OnBody);
            curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &attempt);
            curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
            curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &attempt);
            if (attempt.offset > 0)
                curl_easy_setopt(curl.get(), CURLOPT_RANGE, range.c_str());
            logger->Debug("Transfer {} of {} starts at byte {}", task->TaskIdentifier(),
                          base::RedactAddress(task->Address()), attempt.offset);

            const auto code = curl_easy_perform(curl.get());
            if (attempt.file.is_open())
                attempt.file.close();
            {
                std::lock_guard lock(mutex);
                if (shuttingDown)
                    return Outcome::Interrupted;
            }
            if (task->IsCancelled())
                return Outcome::Cancelled;
            if (code == CURLE_OK && !attempt.decided) {
                // An empty body still needs its answer checked and its (empty) file.
                Decide(attempt);
                if (attempt.file.is_open())
                    attempt.file.close();
            }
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
            if (code != CURLE_OK) {
                error = ErrorFromCurl(code);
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
            running.swap(workers);
        }
        wake.notify_all();
        for (auto& [id, thread] : running)
            thread.join();
    }
};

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
    curl_global_init(CURL_GLOBAL_DEFAULT);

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

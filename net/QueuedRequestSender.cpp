/*
 * Runs queued downloads one after another on a background loop and turns failures and
 * cancellations into a status on the item. Enqueue adds an item at the back and wakes the loop;
 * ProcessQueueAsync takes the front one, publishes it as current and awaits TransferAsync, which
 * feeds the downloader's reports through ItemReceiver. Cancel stops the matching item and starts a
 * notification as separate background work. The loop and the notifications share ownership of
 * State, so it can outlive the sender, and its mutex is never held across an await.
 */
#include "net/QueuedRequestSender.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/SystemDelaySource.h"
#include "platform/async/TaskPool.h"
#include "platform/base/Redaction.h"
#include "platform/base/SafeFileName.h"

#include <deque>
#include <mutex>

namespace tavlo::net {

using models::QueuedRequest;
using models::TransferStatus;

struct QueuedRequestSender::State {
    std::shared_ptr<IFileDownloader> downloader;
    std::shared_ptr<IRequestLookup> lookup;
    std::shared_ptr<IDownloadNotificationSink> sink;
    std::shared_ptr<ITextSource> texts;
    std::shared_ptr<base::ILogger> logger;
    std::shared_ptr<async::IDelaySource> delaySource;

    // Guards queue, current and wake.
    mutable std::mutex mutex;
    std::deque<std::shared_ptr<QueuedRequest>> queue;
    std::shared_ptr<QueuedRequest> current;
    // Replaced by the loop on each pass, because a stop source cannot be reset once stopped.
    // loopStop is never replaced, so a request to end the loop stays visible.
    std::stop_source wake;
    std::stop_source loopStop;
    std::atomic<bool> running = false;

    // Addresses must match exactly. The result shares ownership, so it stays valid after the loop
    // has let go of the item.
    std::shared_ptr<QueuedRequest> Find(const std::string& address) const
    {
        std::lock_guard lock(mutex);
        if (current && current->Address() == address)
            return current;
        for (const auto& item : queue)
            if (item->Address() == address)
                return item;
        return nullptr;
    }
};

namespace {

using SenderState = QueuedRequestSender::State;

// Routes the downloader's statuses through the item, so that each status reaches the caller's
// receiver once even when the canceller reported it first. Once an item is cancelled its
// receiver hears nothing more from the transfer: Cancelled is its last word.
class ItemReceiver : public models::TransferReceiver {
public:
    explicit ItemReceiver(std::shared_ptr<QueuedRequest> item) : item_(std::move(item)) {}
    void ReportStatus(TransferStatus status) override { item_->SetProgressUnlessCancelled(status); }
    void ReportProgress(const models::TransferProgress& progress) override
    {
        // The receiver may be null. Progress is dropped as soon as a stop is requested, even while
        // the downloader is still running.
        if (item_->Receiver() && !item_->Cancellation().stop_requested())
            item_->Receiver()->ReportProgress(progress);
    }

private:
    std::shared_ptr<QueuedRequest> item_;
};

// Reports a failure or a cancellation itself; after a success the outcome stays empty and nothing
// is added to what the downloader reported. Errors of the downloader end here, so the loop
// survives them.
async::Task<void> TransferAsync(std::shared_ptr<SenderState> state,
                                std::shared_ptr<QueuedRequest> item)
{
    const auto shown = base::RedactAddress(item->Address());
    auto receiver = std::make_shared<ItemReceiver>(item);
    std::optional<TransferStatus> outcome;
    try {
        auto path = co_await state->downloader->CopyWithProgressAsync(
            item->Address(), item->Cancellation().get_token(), item->FilePath(), receiver);
        if (!path)
            outcome = TransferStatus::Failed;
    } catch (const async::OperationCanceledError&) {
        state->logger->Info("queued download of {} was cancelled", shown);
        outcome = TransferStatus::Cancelled;
    } catch (...) {
        state->logger->Error(std::current_exception(), "queued download of " + shown + " failed");
        outcome = TransferStatus::Failed;
    }
    // A requested stop outranks the result: a downloader that reacts to it by returning no path
    // sets Failed above, and this turns it into Cancelled. The same holds for a download that
    // finished just before the stop was noticed.
    if (item->Cancellation().stop_requested())
        outcome = TransferStatus::Cancelled;
    if (outcome)
        item->SetProgressUnlessCancelled(*outcome);
}

async::Task<void> ProcessQueueAsync(std::shared_ptr<SenderState> state)
{
    // The exchange lets one loop in per state; a second call returns at once.
    if (state->running.exchange(true))
        co_return;
    const auto token = state->loopStop.get_token();
    while (!token.stop_requested()) {
        std::shared_ptr<QueuedRequest> item;
        std::stop_token wakeToken;
        bool more = false;
        {
            // Taking the item, looking for more and renewing the wake source form one step under
            // the lock. An Enqueue before it is seen in the queue, and one after it stops the new
            // source, so its wake-up is not lost.
            std::lock_guard lock(state->mutex);
            if (!state->queue.empty()) {
                item = state->queue.front();
                state->queue.pop_front();
            }
            more = !state->queue.empty();
            state->wake = std::stop_source();
            wakeToken = state->wake.get_token();
        }
        // Cancel leaves a waiting item in the queue, so it is dropped here without reaching the
        // downloader.
        if (item && !item->Cancellation().stop_requested()) {
            {
                std::lock_guard lock(state->mutex);
                // Published so that Find and the destructor can reach the item, which is no longer
                // in the queue.
                state->current = item;
            }
            co_await TransferAsync(state, item);
            std::lock_guard lock(state->mutex);
            state->current.reset();
            continue;
        }
        // A dropped cancelled item needs no pause when others wait behind it.
        if (more)
            continue;
        // Linked to both tokens: wake ends the pause for new work, loopStop for the end of the
        // loop, even if wake was renewed after the destructor stopped it.
        async::LinkedCancellationSource idle({token, wakeToken});
        try {
            co_await state->delaySource->DelayAsync(base::TimeSpan::FromMilliseconds(500),
                                                    idle.Token());
        } catch (const async::OperationCanceledError&) {
            // Woken by Enqueue or by the destructor.
        }
    }
    state->running = false;
}

// Takes the state and the address by value because it runs on after Cancel has returned. An
// address without a stored download shows nothing.
async::Task<void> NotifyCancelledAsync(std::shared_ptr<SenderState> state, std::string address)
{
    auto record = co_await state->lookup->FindByAddressAsync(address);
    if (!record)
        co_return;
    DownloadNotification notification;
    notification.Identifier = record->Identifier;
    notification.Title = state->texts->GetText(QueuedRequestSender::kCancelledTitleName);
    notification.Body = "The download of \"" + record->Title + "\" was cancelled.";
    co_await state->sink->ShowAsync(std::move(notification));
}

} // namespace

// State is filled completely before the loop starts, since the loop may use it at once on another
// thread.
QueuedRequestSender::QueuedRequestSender(
    std::shared_ptr<IFileDownloader> downloader, std::shared_ptr<IRequestLookup> requestLookup,
    std::shared_ptr<IDownloadNotificationSink> notificationSink,
    std::shared_ptr<ITextSource> textSource, std::shared_ptr<base::ILogger> logger,
    std::shared_ptr<async::IDelaySource> delaySource)
    : state_(std::make_shared<State>())
{
    state_->downloader = std::move(downloader);
    state_->lookup = std::move(requestLookup);
    state_->sink = std::move(notificationSink);
    state_->texts = std::move(textSource);
    state_->logger = std::move(logger);
    state_->delaySource =
        delaySource ? std::move(delaySource) : async::SystemDelaySource::Instance();
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(), ProcessQueueAsync(state_),
                         state_->logger);
}

// The lock keeps the loop from swapping wake or current in between. The destructor does not wait
// for the loop, which keeps its own reference to the state.
QueuedRequestSender::~QueuedRequestSender()
{
    std::lock_guard lock(state_->mutex);
    state_->loopStop.request_stop();
    state_->wake.request_stop();
    if (state_->current)
        state_->current->Cancellation().request_stop();
}

// The returned item is the one in the queue, so the caller can follow or cancel this very download
// even when its address is queued twice.
std::shared_ptr<QueuedRequest>
QueuedRequestSender::Enqueue(std::string address, std::string folder, std::string fileName,
                             std::shared_ptr<models::TransferReceiver> receiver)
{
    auto path = base::SafeFileName::InFolder(folder, fileName).string();
    auto item =
        std::make_shared<QueuedRequest>(std::move(address), std::move(path), std::move(receiver));
    // Adding and waking share one lock, matching the step in which the loop takes an item and
    // renews wake.
    std::lock_guard lock(state_->mutex);
    state_->queue.push_back(item);
    state_->wake.request_stop();
    return item;
}

std::shared_ptr<QueuedRequest> QueuedRequestSender::FindRequest(const std::string& address) const
{
    return state_->Find(address);
}

// Null means either that no item has the address or that the item was queued without a receiver.
std::shared_ptr<models::TransferReceiver>
QueuedRequestSender::FindReceiver(const std::string& address) const
{
    const auto item = state_->Find(address);
    return item ? item->Receiver() : nullptr;
}

// Stops one item per call: with an address both running and queued, the running one is cancelled
// and the other stays. The notification is started even when no item matches, as it depends on the
// stored download.
void QueuedRequestSender::Cancel(const std::string& address)
{
    if (const auto item = state_->Find(address)) {
        item->Cancel();
    }
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(),
                         NotifyCancelledAsync(state_, address), state_->logger);
}

} // namespace tavlo::net

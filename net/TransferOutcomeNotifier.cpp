/*
 * Turns the end of a transfer into a notification: the address leads to the stored download, whose
 * title becomes the body, and the outcome picks the title text. Notify runs NotifyAsync detached
 * on the pool; callers who want to wait or see failures await NotifyAsync directly.
 */
#include "net/TransferOutcomeNotifier.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/TaskPool.h"

namespace tavlo::net {
namespace {

// Cancelled leaves the switch and shares the final return, so every path yields a key.
const char* KeyOf(TransferOutcome outcome)
{
    switch (outcome) {
    case TransferOutcome::Finished:
        return TransferOutcomeNotifier::kFinishedKey;
    case TransferOutcome::Failed:
        return TransferOutcomeNotifier::kFailedKey;
    case TransferOutcome::Cancelled:
        break;
    }
    return TransferOutcomeNotifier::kCancelledKey;
}

// The pointer taken by value lives in this coroutine's frame and keeps the notifier alive until
// NotifyAsync ends; a member coroutine alone holds just a plain `this`.
async::Task<void> NotifyHeld(std::shared_ptr<TransferOutcomeNotifier> self, std::string address,
                             TransferOutcome outcome)
{
    co_await self->NotifyAsync(std::move(address), outcome);
}

} // namespace

TransferOutcomeNotifier::TransferOutcomeNotifier(
    std::shared_ptr<models::INotificationSink> notifications,
    std::shared_ptr<DownloadLookup> lookup, std::shared_ptr<LocalizedTextProvider> texts,
    std::shared_ptr<base::ILogger> logger)
    : notifications_(std::move(notifications)), lookup_(std::move(lookup)),
      texts_(std::move(texts)), logger_(std::move(logger))
{}

void TransferOutcomeNotifier::Notify(std::string address, TransferOutcome outcome)
{
    // shared_from_this throws std::bad_weak_ptr unless a shared_ptr already owns the notifier.
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(),
                         NotifyHeld(shared_from_this(), std::move(address), outcome), logger_);
}

async::Task<void> TransferOutcomeNotifier::NotifyAsync(std::string address, TransferOutcome outcome)
{
    auto record = co_await lookup_->FindDownloadAsync(std::move(address), {});
    if (!record)
        co_return;
    models::NotificationMessage message;
    message.Identifier = kNotificationPrefix + record->Identifier;
    message.Title = texts_->GetText("", "", KeyOf(outcome));
    message.Body = "\"" + record->Title + "\"";
    co_await notifications_->ShowAsync(std::move(message), {});
}

} // namespace tavlo::net

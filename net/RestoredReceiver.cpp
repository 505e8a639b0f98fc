/*
 * Builds a new event source record under the given id and, when there is a listener, subscribes a
 * callback that hands each state change on to it.
 */
#include "net/RestoredReceiver.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/TaskPool.h"

namespace tavlo::net {

RestoredReceiver RestoredReceiver::Create(std::optional<base::Guid> id,
                                          std::shared_ptr<DownloadStateListener> listener,
                                          std::shared_ptr<base::ILogger> logger)
{
    RestoredReceiver restored;
    restored.Receiver = std::make_shared<models::EventSourceRecord>();
    restored.Receiver->Id = id;
    if (!listener)
        return restored;
    // The record's own ValueChanged holds the callback, so a strong pointer in it would keep the
    // record alive for ever.
    std::weak_ptr<models::EventSourceRecord> weak = restored.Receiver;
    auto forward = [weak, listener, logger](models::EventSourceRecord&, std::int32_t state) {
        auto receiver = weak.lock();
        if (!receiver)
            return;
        async::FireAndForget(async::TaskPool::Instance().GetExecutor(),
                             listener->OnDownloadStateChangedAsync(receiver, state, {}), logger);
    };
    // Without a listener this stays null and the caller has nothing to keep.
    restored.Forwarding =
        std::make_shared<base::Subscription>(restored.Receiver->ValueChanged.Subscribe(forward));
    return restored;
}

} // namespace tavlo::net

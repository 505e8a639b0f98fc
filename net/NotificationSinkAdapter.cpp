/*
 * Copies each queued download notification into a NotificationMessage and awaits the wrapped sink
 * with it.
 */
#include "net/NotificationSinkAdapter.h"

#include <stdexcept>

namespace tavlo::net {

NotificationSinkAdapter::NotificationSinkAdapter(std::shared_ptr<models::INotificationSink> sink)
    : sink_(std::move(sink))
{
    // Refused here so that ShowAsync can use the pointer without a test.
    if (!sink_)
        throw std::invalid_argument("NotificationSinkAdapter needs a notification sink");
}

async::Task<void> NotificationSinkAdapter::ShowAsync(DownloadNotification notification)
{
    models::NotificationMessage message;
    // Keep the fresh identifier when the queue gave none: an empty one would be refused.
    if (!notification.Identifier.empty())
        message.Identifier = std::move(notification.Identifier);
    message.Title = std::move(notification.Title);
    message.Subtitle = std::move(notification.Subtitle);
    message.Body = std::move(notification.Body);
    message.Badge = notification.Badge;
    // The local copy keeps the sink alive during the await, even if this adapter is destroyed
    // meanwhile.
    auto sink = sink_;
    co_await sink->ShowAsync(std::move(message), async::CancellationToken{});
}

} // namespace tavlo::net

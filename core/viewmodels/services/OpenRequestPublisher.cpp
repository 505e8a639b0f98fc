/*
 * Wraps an open request in an OpenItemMessage and publishes it on the messenger. The subscriber
 * check only decides whether a warning is logged; the message is published either way. The
 * finished task does not tell whether an item was opened.
 */
#include "core/viewmodels/services/OpenRequestPublisher.h"

namespace tavlo::viewmodels {

OpenRequestPublisher::OpenRequestPublisher(std::shared_ptr<base::Messenger> messenger,
                                           std::shared_ptr<base::ILoggerFactory> loggers)
    : messenger_(std::move(messenger)), logger_(loggers->CreateLogger("OpenRequestPublisher"))
{}

async::Task<void> OpenRequestPublisher::OpenAsync(OpenRequest request,
                                                  async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    if (!messenger_->HasSubscribers<OpenItemMessage>())
        logger_->Warning("Nothing opens list items yet; the request is dropped");
    messenger_->Publish(OpenItemMessage(this, std::move(request)));
    co_return;
}

} // namespace tavlo::viewmodels

#pragma once

#include "core/viewmodels/lists/ListServices.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"

#include <memory>

namespace tavlo::viewmodels {

// Asks the application to open a list item: the shell, which knows the player and the detail
// screens, plays a live channel or a finished file and shows the detail of a film or a series.
class OpenItemMessage : public base::Message {
public:
    OpenItemMessage(const void* sender, OpenRequest request)
        : Message(sender), request_(std::move(request))
    {}
    const OpenRequest& Request() const { return request_; }

private:
    OpenRequest request_;
};

// The open service of the lists: hands every request to whoever listens for OpenItemMessage. A
// request nobody listens for is logged, not lost silently.
class OpenRequestPublisher : public IOpenService {
public:
    OpenRequestPublisher(std::shared_ptr<base::Messenger> messenger,
                         std::shared_ptr<base::ILoggerFactory> loggers);

    async::Task<void> OpenAsync(OpenRequest request, async::CancellationToken token) override;

private:
    std::shared_ptr<base::Messenger> messenger_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::viewmodels

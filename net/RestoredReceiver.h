#pragma once

#include "core/models/EventSourceRecord.h"
#include "net/BackgroundTransferServices.h"
#include "platform/base/Logger.h"

#include <memory>
#include <optional>

namespace tavlo::net {

// The receiver of a transfer restored at start-up, whose caller is gone: its state changes go
// to the download-state listener (when there is one) instead.
struct RestoredReceiver {
    std::shared_ptr<models::EventSourceRecord> Receiver;
    // Keeps the forwarding to the listener alive; store it with the transfer's request.
    std::shared_ptr<void> Forwarding;

    static RestoredReceiver Create(std::optional<base::Guid> id,
                                   std::shared_ptr<DownloadStateListener> listener,
                                   std::shared_ptr<base::ILogger> logger);
};

} // namespace tavlo::net

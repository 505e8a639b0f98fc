#pragma once

#include "core/models/TransferProgress.h"
#include "core/models/TransferStatus.h"

namespace tavlo::models {

// Hears the status and progress of a transfer. Called on whatever thread the transfer runs on:
// implementations only record or publish, and must not throw.
class TransferReceiver {
public:
    virtual ~TransferReceiver() = default;
    virtual void ReportStatus(TransferStatus status) = 0;
    virtual void ReportProgress(const TransferProgress& progress) = 0;
};

} // namespace tavlo::models

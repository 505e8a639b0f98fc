#pragma once

#include "core/models/TransferReceiver.h"

#include <mutex>

namespace tavlo::models {

// A receiver that keeps the newest progress report; subclasses decide what a status does.
// Thread-safe.
class ProgressRecorder : public TransferReceiver {
public:
    void ReportProgress(const TransferProgress& progress) override
    {
        std::lock_guard lock(mutex_);
        last_ = progress;
    }
    TransferProgress LastProgress() const
    {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    mutable std::mutex mutex_;
    TransferProgress last_;
};

} // namespace tavlo::models

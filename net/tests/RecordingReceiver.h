#pragma once

#include "core/models/TransferReceiver.h"
#include "testing/Waiting.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tavlo::net::testing {

// Records every report in order ("s1" for a status, "p4096" for progress bytes) and lets a test
// wait for a status without sleeping.
class RecordingReceiver : public models::TransferReceiver {
public:
    void ReportStatus(models::TransferStatus status) override
    {
        std::lock_guard lock(mutex_);
        events_.push_back("s" + std::to_string(int(status)));
        changed_.notify_all();
    }
    void ReportProgress(const models::TransferProgress& progress) override
    {
        std::lock_guard lock(mutex_);
        events_.push_back("p" + std::to_string(progress.BytesTransferred));
        percentages_.push_back(progress.Percentage);
        changed_.notify_all();
    }
    std::vector<std::string> Events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<double> Percentages() const
    {
        std::lock_guard lock(mutex_);
        return percentages_;
    }
    // True once `event` was reported, false when it did not come within the hang guard.
    bool WaitFor(const std::string& event) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, tavlo::testing::kHangGuard, [&] {
            for (const auto& e : events_)
                if (e == event)
                    return true;
            return false;
        });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> events_;
    std::vector<double> percentages_;
};

} // namespace tavlo::net::testing

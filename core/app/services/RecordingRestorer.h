#pragma once

#include "core/app/jobs/JobServices.h"

#include <memory>

namespace tavlo::net {
class IScheduleBackgroundDownloadManager;
} // namespace tavlo::net

namespace tavlo::app {

// Hands the stored scheduled downloads (recordings) back to the recording manager at start-up.
class RecordingRestorer : public IScheduledDownloadKeySink {
public:
    explicit RecordingRestorer(std::shared_ptr<net::IScheduleBackgroundDownloadManager> recordings);
    void Accept(std::vector<DownloadKey> keys) override;

private:
    std::shared_ptr<net::IScheduleBackgroundDownloadManager> recordings_;
};

} // namespace tavlo::app

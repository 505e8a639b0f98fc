/*
 * Declares the scheduler through which a screen's recordings reach the background download
 * manager. Its only state is the shared manager.
 */
#pragma once

#include "core/viewmodels/screens/RecordingServices.h"

#include <memory>

namespace tavlo::net {
// A forward declaration is enough for the shared_ptr member; a source file that calls the manager
// must include its header.
class IScheduleBackgroundDownloadManager;
} // namespace tavlo::net

namespace tavlo::viewmodels {

// Schedules recordings with the background recording manager, keyed by stream address.
class RecordingTransfers : public IRecordingScheduler {
public:
    explicit RecordingTransfers(std::shared_ptr<net::IScheduleBackgroundDownloadManager> manager);

    async::Task<void> ScheduleAsync(std::string address, std::string folder, std::string fileName,
                                    base::DateTime start, base::DateTime stop,
                                    std::shared_ptr<models::EventSourceRecord> record) override;
    // Returns false, and cancels nothing, when the manager has no request for the address.
    bool Cancel(std::string address) override;

private:
    std::shared_ptr<net::IScheduleBackgroundDownloadManager> manager_;
};

} // namespace tavlo::viewmodels

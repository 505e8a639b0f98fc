#pragma once

#include "core/models/QueuedRequest.h"
#include "platform/base/DateTime.h"

#include <fstream>

namespace tavlo::models {

// A queued download with a time window (a scheduled recording).
class ScheduledRequest : public QueuedRequest {
public:
    ScheduledRequest(std::string address, std::string filePath,
                     std::optional<base::DateTime> scheduledStart,
                     std::optional<base::DateTime> scheduledEnd,
                     std::shared_ptr<TransferReceiver> receiver)
        : QueuedRequest(std::move(address), std::move(filePath), std::move(receiver)),
          scheduledStart_(scheduledStart), scheduledEnd_(scheduledEnd)
    {}

    const std::optional<base::DateTime>& ScheduledStart() const { return scheduledStart_; }
    const std::optional<base::DateTime>& ScheduledEnd() const { return scheduledEnd_; }
    bool HasSchedule() const { return scheduledStart_.has_value() && scheduledEnd_.has_value(); }

    // The open output file of a running recording; absent until set.
    std::shared_ptr<std::ofstream> OutputStream;

private:
    std::optional<base::DateTime> scheduledStart_;
    std::optional<base::DateTime> scheduledEnd_;
};

} // namespace tavlo::models

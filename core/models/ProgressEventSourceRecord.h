#pragma once

#include "core/models/EventSourceRecord.h"

namespace tavlo::models {

// A transfer receiver that also raises every progress report, for lists that show a live
// percentage. Raised on the transfer's thread.
class ProgressEventSourceRecord : public EventSourceRecord {
public:
    base::Event<ProgressEventSourceRecord&, const TransferProgress&> ProgressChanged;

    void ReportProgress(const TransferProgress& progress) override
    {
        EventSourceRecord::ReportProgress(progress);
        ProgressChanged.Raise(*this, progress);
    }
};

} // namespace tavlo::models

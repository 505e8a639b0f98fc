#pragma once

#include "core/models/ProgressRecorder.h"
#include "platform/base/Event.h"
#include "platform/base/Guid.h"

#include <optional>

namespace tavlo::models {

// A transfer receiver whose status reports become ValueChanged events, for the download whose
// key is Id. Handlers may be added and removed from any thread.
class EventSourceRecord : public ProgressRecorder {
public:
    base::Event<EventSourceRecord&, std::int32_t> ValueChanged;
    std::optional<base::Guid> Id;

    void RaiseValueChanged(std::int32_t value) { ValueChanged.Raise(*this, value); }
    void ReportStatus(TransferStatus status) override
    {
        RaiseValueChanged(static_cast<std::int32_t>(status));
    }
};

} // namespace tavlo::models

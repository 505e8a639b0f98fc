#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <cstdint>
#include <string>

namespace tavlo::viewmodels {

// Files one support request. Answers an error text, empty when the request was accepted; a
// failure to reach the desk throws.
class ISupportTicketSender {
public:
    virtual ~ISupportTicketSender() = default;
    virtual async::Task<std::string> CreateTicketAsync(std::string summary, std::string message,
                                                       std::string contactAddress,
                                                       async::CancellationToken token) = 0;
};

// The number a support request's summary starts with (which installation sent it).
class ISupportContextSource {
public:
    virtual ~ISupportContextSource() = default;
    virtual std::int32_t GetNumber() const = 0;
};

} // namespace tavlo::viewmodels

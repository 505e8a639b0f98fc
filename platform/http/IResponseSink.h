#pragma once

#include "platform/http/ResponseHead.h"

#include <string_view>

namespace tavlo::http {

// Hears a streamed answer, on the thread that runs the transfer.
class IResponseSink {
public:
    virtual ~IResponseSink() = default;
    // Once, when the final answer's head is in (also for an empty body). Answering false drops
    // the body and ends the transfer without error.
    virtual bool OnResponseStart(const ResponseHead& head) = 0;
    // Each chunk of the body in order; an exception ends the transfer and leaves the transport
    // unchanged.
    virtual void OnData(std::string_view bytes) = 0;
};

} // namespace tavlo::http

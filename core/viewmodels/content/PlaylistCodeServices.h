#pragma once

#include "core/models/OperationResult.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <string>

namespace tavlo::viewmodels {

// Sends a code the user entered for a playlist (a pairing code its provider gave) to the
// service that serves the playlist. Shared; any thread.
class ICodeService {
public:
    virtual ~ICodeService() = default;
    // Data is the service's answer on success; otherwise Error says why. The code is a
    // credential: implementations never log it.
    virtual async::Task<models::OperationResult<std::string>>
    SubmitAsync(std::string playlistAddress, std::string code, async::CancellationToken token) = 0;
};

} // namespace tavlo::viewmodels

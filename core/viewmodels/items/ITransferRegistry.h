#pragma once

#include "core/models/TransferReceiver.h"

#include <memory>
#include <string>

namespace tavlo::viewmodels {

// Finds the receiver of the live transfer of an address (the download manager's registry).
class ITransferRegistry {
public:
    virtual ~ITransferRegistry() = default;
    // Null when no transfer of that address runs. Any thread.
    virtual std::shared_ptr<models::TransferReceiver> FindTransfer(std::string sourceAddress) = 0;
};

} // namespace tavlo::viewmodels

#pragma once

#include "core/models/DownloadModel.h"
#include "core/models/EventSourceRecord.h"
#include "core/viewmodels/items/ITransferRegistry.h"

#include <memory>

namespace tavlo::viewmodels {

// How the download items find the live transfer of their download.
class TransferLink {
public:
    // The transfer of `download`'s source address when it is one whose status can be followed
    // (an EventSourceRecord), after writing the download's key into it; null otherwise.
    static std::shared_ptr<models::EventSourceRecord>
    FindTransfer(ITransferRegistry& registry, const models::DownloadModel* download);
};

} // namespace tavlo::viewmodels

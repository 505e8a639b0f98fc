#pragma once

#include "core/models/EventSourceRecord.h"
#include "platform/async/Task.h"
#include "platform/base/DateTime.h"

#include <memory>
#include <string>

namespace tavlo::viewmodels {

// The services a screen needs to record a programme as a download, beside the stored downloads
// (app::IDownloadReader, app::IDownloadSaver). Implementations live with the device and transfer
// services.

// The folder recordings are written to.
class IRecordingFolderProvider {
public:
    virtual ~IRecordingFolderProvider() = default;
    virtual async::Task<std::string> GetRecordingFolderAsync() = 0;
};

// The file-name suffix ("ts", ".mp4", ...) that suits a stream address.
class IFileSuffixProvider {
public:
    virtual ~IFileSuffixProvider() = default;
    virtual std::string GetFileSuffix(std::string address) = 0;
};

// Schedules timed transfers of a stream into a file and cancels them by address. The scheduled
// transfer reports its states through `record`.
class IRecordingScheduler {
public:
    virtual ~IRecordingScheduler() = default;
    virtual async::Task<void> ScheduleAsync(std::string address, std::string folder,
                                            std::string fileName, base::DateTime start,
                                            base::DateTime stop,
                                            std::shared_ptr<models::EventSourceRecord> record) = 0;
    // Answers whether a transfer of that address was found.
    virtual bool Cancel(std::string address) = 0;
};

// Cancels the running transfer (a download that is not a scheduled recording) of an address.
class ITransferManager {
public:
    virtual ~ITransferManager() = default;
    // Answers whether a transfer of that address was found.
    virtual bool Cancel(std::string address) = 0;
};

} // namespace tavlo::viewmodels

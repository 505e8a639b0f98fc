#pragma once

#include "core/models/DownloadModel.h"
#include "core/models/ServiceRecords.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace tavlo::app {

// Services that the background jobs look up when they run. They belong to the layers that
// own the data; the jobs only name what they need.

// The stored settings records by kind, and where new ones go.
class ISettingsRecords {
public:
    virtual ~ISettingsRecords() = default;
    virtual async::Task<std::optional<models::ServiceRecordF>>
    GetRecordAsync(std::int32_t kind, async::CancellationToken token) = 0;
    virtual async::Task<void> SaveRecordsAsync(std::vector<models::ServiceRecordF> records,
                                               async::CancellationToken token) = 0;
};

// The folder recordings are written to.
class IRecordingFolderProvider {
public:
    virtual ~IRecordingFolderProvider() = default;
    virtual async::Task<std::string> GetRecordingFolderAsync() = 0;
};

// The stored downloads.
class IDownloadListSource {
public:
    virtual ~IDownloadListSource() = default;
    virtual async::Task<std::vector<models::DownloadModel>>
    GetDownloadsAsync(async::CancellationToken token) = 0;
};

// What the transfer registries are told about the stored downloads at start-up.
struct DownloadKey {
    std::optional<base::Guid> Id;
    std::optional<std::string> SourceAddress;
    std::optional<std::string> FilePath;
    std::int32_t State = 0;
    std::optional<base::DateTime> Start;
    std::optional<base::DateTime> End;
};

// Downloads without a schedule.
class IDownloadKeySink {
public:
    virtual ~IDownloadKeySink() = default;
    virtual void Accept(std::vector<DownloadKey> keys) = 0;
};

// Scheduled downloads (both times set).
class IScheduledDownloadKeySink {
public:
    virtual ~IScheduledDownloadKeySink() = default;
    virtual void Accept(std::vector<DownloadKey> keys) = 0;
};

// Removes stored programme-guide entries that ended before a time.
class IProgrammeCleanup {
public:
    virtual ~IProgrammeCleanup() = default;
    virtual async::Task<void>
    RemoveEndedBeforeAsync(base::DateTime cutoff, async::CancellationToken token, bool notify) = 0;
};

} // namespace tavlo::app

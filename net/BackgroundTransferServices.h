#pragma once

#include "core/models/EventSourceRecord.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/DateTime.h"
#include "platform/base/Guid.h"
#include "platform/device/BackgroundSessionConfiguration.h"
#include "platform/device/DelegateQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What the background download and recording managers need from the rest of the application.
namespace tavlo::net {

// The background session's settings and the queue its delegate calls arrive on.
class SessionSettingsProvider {
public:
    virtual ~SessionSettingsProvider() = default;
    virtual device::BackgroundSessionConfiguration Configuration() = 0;
    virtual std::shared_ptr<device::DelegateQueue> DelegateQueue() = 0;
};

// The two texts of a stored download that its notifications show.
struct DownloadRecordInfo {
    std::string Identifier;
    std::string Title;
};

// Finds the stored download of an address.
class DownloadLookup {
public:
    virtual ~DownloadLookup() = default;
    virtual async::Task<std::optional<DownloadRecordInfo>>
    FindDownloadAsync(std::string address, async::CancellationToken token) = 0;
};

// Localized texts by key (the first two arguments are left empty by the managers).
class LocalizedTextProvider {
public:
    virtual ~LocalizedTextProvider() = default;
    virtual std::string GetText(std::string resourceName, std::string culture, std::string key) = 0;
};

// Hears the state changes of restored downloads.
class DownloadStateListener {
public:
    virtual ~DownloadStateListener() = default;
    virtual async::Task<void>
    OnDownloadStateChangedAsync(std::shared_ptr<models::EventSourceRecord> receiver,
                                std::int32_t state, async::CancellationToken token) = 0;
};

// A stored download or recording handed back to a manager at start-up.
struct DownloadRestoreItem {
    std::optional<base::Guid> Id;
    std::string Address;
    std::string FilePath;
    std::int32_t State = 0;
    // Recordings only.
    std::optional<base::DateTime> ScheduledStart;
    std::optional<base::DateTime> ScheduledEnd;
};

// The system's completion block for a batch of background events.
using BackgroundCompletionHandler = std::function<void()>;

} // namespace tavlo::net

#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/OperationResult.h"
#include "core/models/ProgrammeModel.h"
#include "core/models/ServiceRecords.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/DateTime.h"
#include "platform/base/Guid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlo::viewmodels {

// What the periodic synchronisation moves: subjects are playlist items, entries are guide
// entries, grouped under the key of the item they belong to. The services only pass them on.
using SyncSubject = models::ChannelModel;
using SyncEntry = models::ProgrammeModel;
// Keys in the order the source gave them; that order is the order entries are stored in.
using SyncEntryGroups = std::vector<std::pair<std::string, std::vector<SyncEntry>>>;

// The items whose entries a run refreshes, for the run's start time and an optional scope.
class ISyncSubjectSource {
public:
    virtual ~ISyncSubjectSource() = default;
    virtual async::Task<std::vector<SyncSubject>>
    GetSubjectsAsync(base::DateTime now, std::optional<base::Guid> scope,
                     async::CancellationToken token) = 0;
};

// Fetches the entries of one batch of subjects within a time window. No answer, or an answer
// without data, means the batch contributes nothing.
class ISyncEntrySource {
public:
    virtual ~ISyncEntrySource() = default;
    virtual async::Task<std::optional<models::OperationResult<SyncEntryGroups>>>
    FetchEntriesAsync(std::vector<SyncSubject> subjects, base::DateTime windowStart,
                      base::DateTime windowEnd, async::CancellationToken token) = 0;
};

// Stores every entry a run collected, in one call.
class ISyncEntryStore {
public:
    virtual ~ISyncEntryStore() = default;
    virtual async::Task<void> StoreEntriesAsync(std::vector<SyncEntry> entries,
                                                async::CancellationToken token) = 0;
};

// The status record of a kind of run: Integer2 is its kind, Integer1 the state of its last run
// and UpdatedAt the time of that run.
class ISyncStatusReader {
public:
    virtual ~ISyncStatusReader() = default;
    virtual async::Task<std::optional<models::ServiceRecordA>>
    GetStatusAsync(std::int32_t kind, async::CancellationToken token) = 0;
};

class ISyncStatusWriter {
public:
    virtual ~ISyncStatusWriter() = default;
    // Answers the stored record (with its key once it has one).
    virtual async::Task<models::ServiceRecordA>
    SaveStatusAsync(models::ServiceRecordA record, async::CancellationToken token, bool notify) = 0;
};

} // namespace tavlo::viewmodels

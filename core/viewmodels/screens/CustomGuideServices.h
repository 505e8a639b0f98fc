#pragma once

#include "core/ingest/RefreshRule.h"
#include "core/models/OperationResult.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The file types a custom guide may come in; pickers show the member names as they are.
enum class GuideFileType : std::int32_t { Xml = 0, Gz = 1 };

// Loads the guide at an address with the chosen settings; answers data on success, an error
// with a message otherwise.
class ICustomGuideChecker {
public:
    virtual ~ICustomGuideChecker() = default;
    virtual async::Task<models::OperationResult<bool>>
    CheckGuideAsync(std::string address, ingest::RefreshInterval interval, GuideFileType fileType,
                    std::optional<bool> flag, async::CancellationToken token) = 0;
};

// Adds a custom guide entry under a key; answers a text describing the stored entry.
class ICustomGuideStore {
public:
    virtual ~ICustomGuideStore() = default;
    virtual async::Task<std::string> AddGuideAsync(std::string key, std::string address,
                                                   std::string name,
                                                   async::CancellationToken token) = 0;
};

// A number that makes the key of a new guide entry distinct from the stored ones.
class IGuideNumberSource {
public:
    virtual ~IGuideNumberSource() = default;
    virtual std::int32_t GetNumber() = 0;
};

} // namespace tavlo::viewmodels

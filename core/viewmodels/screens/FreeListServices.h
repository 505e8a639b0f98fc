#pragma once

#include "core/models/OperationResult.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"

#include <optional>
#include <string>
#include <vector>

namespace tavlo::viewmodels {

// One free playlist on offer: its key (the language of its channels, "en", "de", ...) and the
// name it is shown by.
struct FreePlaylistEntry {
    std::optional<std::string> Key;
    std::optional<std::string> Name;
    // Where the playlist is read from, when the offer says so.
    std::optional<std::string> Address;

    bool operator==(const FreePlaylistEntry&) const = default;
};

// The list of free playlists and the address of one of them. Shared; any thread.
class IFreeListService {
public:
    virtual ~IFreeListService() = default;
    virtual async::Task<models::OperationResult<std::vector<FreePlaylistEntry>>>
    GetEntriesAsync(async::CancellationToken token) = 0;
    // An absent entry is answered with an error, not thrown.
    virtual async::Task<models::OperationResult<std::string>>
    ResolveAddressAsync(std::optional<FreePlaylistEntry> entry, async::CancellationToken token) = 0;
};

} // namespace tavlo::viewmodels

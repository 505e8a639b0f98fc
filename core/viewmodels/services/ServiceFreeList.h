#pragma once

#include "core/viewmodels/screens/FreeListServices.h"
#include "net/ApiClient.h"

#include <memory>

namespace tavlo::viewmodels {

// The free playlists that the system's REST service offers, and their addresses. Without a
// configured service (no client) both questions are answered with an error the form shows.
class ServiceFreeList : public IFreeListService {
public:
    static constexpr const char* kNoServiceCode = "no_service";
    static constexpr const char* kNoServiceMessage =
        "No playlist service is configured, so no free playlists are on offer.";
    static constexpr const char* kNoEntryCode = "no_entry";
    static constexpr const char* kNoEntryMessage = "No free playlist is chosen.";

    explicit ServiceFreeList(std::shared_ptr<net::IApiClient> client);

    // The offer's group is the entry's key (the language of its channels).
    async::Task<models::OperationResult<std::vector<FreePlaylistEntry>>>
    GetEntriesAsync(async::CancellationToken token) override;
    // The entry's own address when it has one, else its name, resolved and checked by the
    // service's client.
    async::Task<models::OperationResult<std::string>>
    ResolveAddressAsync(std::optional<FreePlaylistEntry> entry,
                        async::CancellationToken token) override;

private:
    std::shared_ptr<net::IApiClient> client_;
};

} // namespace tavlo::viewmodels

#pragma once

#include "core/viewmodels/content/PlaylistCodeServices.h"
#include "net/ApiClient.h"

#include <memory>

namespace tavlo::viewmodels {

// Playlist codes sent to the system's REST service. Without a configured service (no client)
// every code is answered with an error the user is shown.
class ServicePlaylistCodes : public ICodeService {
public:
    static constexpr const char* kNoServiceCode = "no_service";
    static constexpr const char* kNoServiceMessage =
        "No playlist service is configured, so the code cannot be sent.";

    explicit ServicePlaylistCodes(std::shared_ptr<net::IApiClient> client);

    async::Task<models::OperationResult<std::string>>
    SubmitAsync(std::string playlistAddress, std::string code,
                async::CancellationToken token) override;

private:
    std::shared_ptr<net::IApiClient> client_;
};

} // namespace tavlo::viewmodels

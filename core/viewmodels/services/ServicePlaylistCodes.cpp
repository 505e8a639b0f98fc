/*
 * Sends a code for a playlist through the REST client and narrows the answer to one string, the
 * Name in the returned data. The error and the status code are passed on as they came.
 */
#include "core/viewmodels/services/ServicePlaylistCodes.h"

namespace tavlo::viewmodels {

ServicePlaylistCodes::ServicePlaylistCodes(std::shared_ptr<net::IApiClient> client)
    : client_(std::move(client))
{}

async::Task<models::OperationResult<std::string>>
ServicePlaylistCodes::SubmitAsync(std::string playlistAddress, std::string code,
                                  async::CancellationToken token)
{
    models::OperationResult<std::string> result;
    if (!client_) {
        result.Error = models::ServiceError{kNoServiceCode, kNoServiceMessage};
        co_return result;
    }
    auto client = client_;
    const auto answer =
        co_await client->SubmitCodeAsync(std::move(playlistAddress), std::move(code), token);
    result.Error = answer.Error;
    result.StatusCode = answer.StatusCode;
    // Without data the result's Data stays unset, and the caller has the error and the status code
    // to go by.
    if (answer.Data)
        result.Data = answer.Data->Name;
    co_return result;
}

} // namespace tavlo::viewmodels

/*
 * Turns HTTP answers that yield no result into a ServiceError: a failure status goes through
 * ReadError, a success whose body does not parse through UnreadableBody.
 */
#include "net/BinaryRestServiceBase.h"

#include "net/proto/rest_messages.pb.h"
#include "platform/base/Redaction.h"

namespace tavlo::net {

models::ServiceError BinaryRestServiceBase::ReadError(const HttpResponseMessage& response)
{
    proto::ErrorMessage error;
    // A body that does not parse falls back to the status, so 503 gives the code "http_503".
    if (!error.ParseFromString(response.Body))
        return {"http_" + std::to_string(response.StatusCode),
                "the service answered " + std::to_string(response.StatusCode) +
                    " with a body that is not an error message"};
    return {error.code(), error.message()};
}

models::ServiceError BinaryRestServiceBase::UnreadableBody(const HttpResponseMessage& response,
                                                           const std::string& type)
{
    return {"invalid_body", "the answer of " + base::RedactAddress(response.Address) +
                                " is not a " + type + " message"};
}

} // namespace tavlo::net

/*
 * Turns answers that cannot be used into ServiceError records and logs a warning for each.
 * ReadFailure handles error statuses, and UnreadableBody handles success answers whose JSON did
 * not fit the expected type.
 */
#include "net/JsonRestServiceBase.h"

#include "platform/base/Redaction.h"

namespace tavlo::net {

namespace {
constexpr std::size_t kQuotedBody = 200;

std::string Quote(std::string_view body)
{
    // Cutting comes before redaction, and the dots depend on the original size: 250 bytes give the
    // first 200, redacted, plus "...", while exactly 200 get no dots.
    const auto shown = body.substr(0, kQuotedBody);
    return base::RedactText(shown) + (body.size() > kQuotedBody ? "..." : "");
}
} // namespace

models::ServiceError JsonRestServiceBase::ReadFailure(const HttpResponseMessage& response)
{
    Logger().Warning("{} got status {} from {}: {}", ServiceTypeName(), response.StatusCode,
                     base::RedactAddress(response.Address), Quote(response.Body));
    const auto status = std::to_string(response.StatusCode);
    if (!response.Body.empty()) {
        // With exceptions off, malformed JSON gives a discarded value, which is not an object and
        // so falls through to the texts below.
        const auto json = nlohmann::json::parse(response.Body, nullptr, false);
        if (json.is_object()) {
            models::ServiceError error;
            // The type check matters because get would throw on a numeric code.
            if (auto code = json.find("code"); code != json.end() && code->is_string())
                error.Code = code->get<std::string>();
            if (auto message = json.find("message"); message != json.end() && message->is_string())
                error.Message = message->get<std::string>();
            // One of the two is enough; {"code":"x"} is returned with an empty message.
            if (!error.Code.empty() || !error.Message.empty())
                return error;
        }
    }
    if (response.Body.empty())
        return {"http_" + status, "the service answered " + status + " without a body"};
    return {"http_" + status, "the service answered " + status + ": " + Quote(response.Body)};
}

models::ServiceError JsonRestServiceBase::UnreadableBody(const HttpResponseMessage& response,
                                                         std::string_view why)
{
    Logger().Warning("{} could not read the answer of {}: {}", ServiceTypeName(),
                     base::RedactAddress(response.Address), why);
    return {"invalid_body", "the answer of " + base::RedactAddress(response.Address) +
                                " is not the expected JSON: " + std::string(why)};
}

} // namespace tavlo::net

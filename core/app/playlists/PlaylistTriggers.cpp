/*
 * Extracts the playlist address from a notice's JSON payload, answering nothing when there is none
 * to use.
 */
#include "core/app/playlists/PlaylistTriggers.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace tavlo::app {

namespace {
// The member of a notice payload that holds the playlist address.
constexpr const char* kPayloadMember = "playlist";
} // namespace

PlaylistPayloadInbox::PlaylistPayloadInbox(std::shared_ptr<base::ILoggerFactory> loggers)
{
    if (!loggers)
        throw std::invalid_argument("PlaylistPayloadInbox needs a logger factory");
    logger_ = loggers->CreateLogger("PlaylistPayloadInbox");
}

std::optional<std::string> PlaylistPayloadInbox::AddressOf(std::string payload) const
{
    std::string text;
    try {
        const auto json = nlohmann::json::parse(payload);
        // The order matters: contains guards the const operator[], which must not be used with a
        // missing key. A payload such as {"playlist": 5} fails the string test, leaves text empty
        // and gives nothing, without a warning.
        if (json.is_object() && json.contains(kPayloadMember) && json[kPayloadMember].is_string())
            text = json[kPayloadMember].get<std::string>();
    } catch (const nlohmann::json::exception& e) {
        logger_->Warning("Dropped a notice payload that is not JSON ({})", e.what());
        return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    return text;
}

} // namespace tavlo::app

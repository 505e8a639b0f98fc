/*
 * Turns the two ways a bundle text can be absent, an exception or an empty text, into one answer,
 * none, so that callers can choose their own fallback.
 */
#include "core/app/services/AppInfoTexts.h"

#include "core/deviceservices/AppInfoService.h"

#include <stdexcept>

namespace tavlo::app {

namespace {

// Only out_of_range counts as absent; another exception from the read still reaches the caller.
template <typename F> std::optional<std::string> TextOrNone(F read)
{
    try {
        auto text = read();
        if (text.empty())
            return std::nullopt;
        return text;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

} // namespace

AppInfoTexts::AppInfoTexts(std::shared_ptr<deviceservices::AppInfoService> info) : info_(std::move(info))
{}

std::optional<std::string> AppInfoTexts::VersionText() const
{
    return TextOrNone([&] { return info_->AppText1(); });
}

std::optional<std::string> AppInfoTexts::BuildText() const
{
    return TextOrNone([&] { return info_->AppText2(); });
}

} // namespace tavlo::app

/*
 * Looks the text provider up on each call and keeps nothing, so a missing container or provider
 * just gives an empty result.
 */
#include "app/shell/screens/ScreenServices.h"

#include "platform/di/ServiceProvider.h"

namespace tavlo::shell {

std::shared_ptr<mvvm::TextProvider> ScreenServices::Texts() const
{
    return services_ ? services_->TryResolve<mvvm::TextProvider>() : nullptr;
}

std::optional<std::string> ScreenServices::Text(const std::string& key) const
{
    auto texts = Texts();
    if (!texts)
        return std::nullopt;
    return texts->GetText(std::nullopt, std::nullopt, key);
}

} // namespace tavlo::shell

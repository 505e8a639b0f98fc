#include "app/channels/ChannelScreenServices.h"

#include "platform/mvvm/TextProvider.h"

namespace tavlo::channels {

namespace {

ChannelScreenServices& Installed()
{
    static ChannelScreenServices services;
    return services;
}

} // namespace

const ChannelScreenServices& ChannelScreenServices::Current()
{
    return Installed();
}

void ChannelScreenServices::Install(ChannelScreenServices services)
{
    Installed() = std::move(services);
}

std::string ChannelScreenServices::Text(const std::string& key) const
{
    if (!Texts)
        return {};
    return Texts->TryGetText(std::nullopt, std::nullopt, key).value_or(std::string());
}

} // namespace tavlo::channels

/*
 * Keeps one shared set of services, empty until installed; references handed out earlier see a
 * later install.
 */
#include "app/channels/player/ZappingServices.h"

namespace tavlo::channels {

namespace {

ZappingServices& Installed()
{
    static ZappingServices services;
    return services;
}

} // namespace

const ZappingServices& ZappingServices::Current()
{
    return Installed();
}

void ZappingServices::Install(ZappingServices services)
{
    Installed() = std::move(services);
}

} // namespace tavlo::channels

/*
 * Builds the REST client from the address kept in the preferences, reading it afresh on each call,
 * or returns null when there is none.
 */
#include "core/viewmodels/services/ConfiguredServiceClient.h"

#include "core/app/services/ServiceClientSupport.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Preferences.h"

namespace tavlo::viewmodels {

std::shared_ptr<net::IApiClient> ConfiguredServiceClient::Create(di::ServiceProvider& provider)
{
    const auto address = provider.Resolve<base::Preferences>()->GetOr(
        app::ServiceClientSupport::kServiceAddressKey, std::string());
    const auto trimmed = base::TrimAsciiSpace(address);
    // An address of spaces alone counts as unset. Callers must expect null here, and the services
    // below are then not resolved.
    if (trimmed.empty())
        return nullptr;
    return app::ServiceClientSupport::CreateClient(
        std::string(trimmed), provider.Resolve<app::ServiceClientSupport>(),
        provider.Resolve<base::ILoggerFactory>(), provider.Resolve<net::DownloadFolderSource>());
}

} // namespace tavlo::viewmodels

/*
 * Passes the save of one playlist item to the data service and returns the model that the service
 * answers with.
 */
#include "core/viewmodels/stores/ChannelModelStore.h"

#include "core/data/DataService.h"
#include "core/data/Entities.h"

#include <stdexcept>

namespace tavlo::viewmodels {

ChannelModelStore::ChannelModelStore(std::shared_ptr<Service> service)
    : service_(std::move(service))
{
    if (!service_)
        throw std::invalid_argument("ChannelModelStore needs a data service");
}

async::Task<models::ChannelModel>
ChannelModelStore::SaveAsync(models::ChannelModel model, async::CancellationToken token, bool flag)
{
    // Keeps the service alive across the await, even if this store is destroyed meanwhile.
    auto service = service_;
    auto stored = co_await service->SaveAsync(std::move(model), token, flag);
    co_return stored;
}

} // namespace tavlo::viewmodels

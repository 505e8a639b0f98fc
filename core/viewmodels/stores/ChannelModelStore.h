/*
 * Fits the playlist-item data service behind IChannelModelStore, so that users of the interface
 * need no database headers.
 */
#pragma once

#include "core/viewmodels/stores/IChannelModelStore.h"

#include <memory>

namespace tavlo::data {
// Forward declarations are enough, since the service is held only through a shared_ptr.
template <typename TEntity, typename TModel> class DataServiceBase;
struct ChannelEntity;
} // namespace tavlo::data

namespace tavlo::viewmodels {

// The item store over the local database's playlist-item data service.
class ChannelModelStore : public IChannelModelStore {
public:
    using Service = data::DataServiceBase<data::ChannelEntity, models::ChannelModel>;

    // Throws std::invalid_argument when service is null.
    explicit ChannelModelStore(std::shared_ptr<Service> service);

    async::Task<models::ChannelModel> SaveAsync(models::ChannelModel model,
                                                async::CancellationToken token, bool flag) override;

private:
    std::shared_ptr<Service> service_;
};

} // namespace tavlo::viewmodels

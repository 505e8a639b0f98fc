/*
 * Lets tests obtain channel items from a service container. The registration creates one picture
 * source and one linked record source, and every item built later shares them together with the
 * guide passed in by the caller.
 */
#pragma once

#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/stores/ILinkedRecordSource.h"
#include "core/viewmodels/items/IPictureAddressSource.h"
#include "platform/di/ServiceCollection.h"

#include <any>
#include <memory>

namespace tavlo::viewmodels::testing {

// The channel items' own services: a fixed picture address and no linked records.
class FixedPictureAddress : public IPictureAddressSource {
public:
    std::string PictureBaseAddress() const override { return "http://127.0.0.1:9/pictures"; }
};

class NoLinkedRecords : public ILinkedRecordSource {
public:
    async::Task<std::any> GetByIdAsync(base::Guid, async::CancellationToken) override
    {
        // An empty any stands for "no record", as distinct from one that holds a value.
        co_return std::any();
    }
};

inline void RegisterChannelItems(di::ServiceCollection& services,
                                 std::shared_ptr<IChannelProgrammeSource> guide)
{
    auto addresses = std::make_shared<FixedPictureAddress>();
    auto linked = std::make_shared<NoLinkedRecords>();
    // Transient makes a new item for each request. The captured pointers keep the shared services
    // alive as long as the factory itself.
    services.AddFactory<ChannelItemViewModel>(
        di::Lifetime::Transient, [addresses, linked, guide](di::ServiceProvider&) {
            return std::make_shared<ChannelItemViewModel>(addresses, guide, linked);
        });
}

} // namespace tavlo::viewmodels::testing

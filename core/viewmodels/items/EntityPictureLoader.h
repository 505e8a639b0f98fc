#pragma once

#include "core/models/ChannelModel.h"
#include "core/viewmodels/items/PictureLookup.h"
#include "core/viewmodels/stores/IChannelModelStore.h"
#include "platform/base/Logger.h"

#include <memory>

namespace tavlo::viewmodels {

// The picture step shared by the items that load a missing picture: look one up by the item's
// title and numbers, write it into the item and store the item.
class EntityPictureLoader {
public:
    EntityPictureLoader(std::shared_ptr<IPictureLookup> lookup,
                        std::shared_ptr<IChannelModelStore> store,
                        std::shared_ptr<base::ILogger> logger);

    // Writes the found address into `model` before storing it, and answers the stored model;
    // answers null when the lookup found nothing (which is logged, not an error). Failures and
    // cancellation propagate. The loader may go away while this runs.
    async::Task<std::shared_ptr<models::ChannelModel>>
    FindAndStoreAsync(std::shared_ptr<models::ChannelModel> model,
                      async::CancellationToken token) const;

    // The picture step of an item's load. When the item has no picture, finds and stores one
    // (through the item's loader, `pictures`) and writes it into the item, holding the item only
    // while nothing is awaited. Answers the item, or null when it went away meanwhile; a load
    // stopped while it waited throws instead of touching the state of the load after it.
    template <typename TItem>
    static async::Task<std::shared_ptr<TItem>>
    LoadMissingPictureAsync(std::weak_ptr<TItem> weak, const EntityPictureLoader TItem::*pictures,
                            async::CancellationToken token)
    {
        auto self = weak.lock();
        if (!self)
            co_return nullptr;
        if (!self->HasPicture()) {
            auto model = self->Model();
            const EntityPictureLoader loader = (*self).*pictures;
            self.reset();
            auto stored = co_await loader.FindAndStoreAsync(model, token);
            self = weak.lock();
            if (!self)
                co_return nullptr;
            if (stored)
                self->SetModel(std::move(stored));
            async::ThrowIfCancellationRequested(token);
        }
        co_return self;
    }

private:
    static async::Task<std::shared_ptr<models::ChannelModel>>
    RunAsync(std::shared_ptr<IPictureLookup> lookup, std::shared_ptr<IChannelModelStore> store,
             std::shared_ptr<base::ILogger> logger, std::shared_ptr<models::ChannelModel> model,
             async::CancellationToken token);

    std::shared_ptr<IPictureLookup> lookup_;
    std::shared_ptr<IChannelModelStore> store_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::viewmodels

#pragma once

#include "core/viewmodels/items/EntityPictureLoader.h"
#include "core/viewmodels/items/ItemDetails.h"
#include "core/viewmodels/items/PictureItemViewModel.h"
#include "platform/async/Cancellation.h"
#include "platform/base/Event.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// A content-list item that shows a picture. When its cell comes on screen (Load) it looks up a
// picture for a model that has none, stores the model, and announces its picture members; Stop
// cancels that. The load runs on the main thread between its service calls (which do their own
// blocking work on the pool), so the item's members are only ever touched there.
class EntityItemViewModel : public PictureItemViewModel {
public:
    EntityItemViewModel(std::shared_ptr<IPictureLookup> lookup,
                        std::shared_ptr<IChannelModelStore> store,
                        std::shared_ptr<base::ILoggerFactory> loggerFactory);

    const mvvm::PropertyRegistry& Properties() const override;

protected:
    async::Task<void> StartLoadAsync(async::CancellationToken token) override;

private:
    static async::Task<void> LoadAsync(std::weak_ptr<EntityItemViewModel> weak,
                                       async::CancellationToken token);

    EntityPictureLoader pictures_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::viewmodels

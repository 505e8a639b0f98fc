#pragma once

#include "core/viewmodels/BaseEntityItemViewModel.h"
#include "core/viewmodels/EntityPictureLoader.h"
#include "core/viewmodels/ItemDetails.h"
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
class EntityItemViewModel : public BaseEntityItemViewModel {
public:
    EntityItemViewModel(std::shared_ptr<IPictureLookup> lookup,
                        std::shared_ptr<IChannelModelStore> store,
                        std::shared_ptr<base::ILoggerFactory> loggerFactory);

    // Raised with the item as sender when a Load finds nothing to do and when a load completes.
    base::Event<const void*> Loaded;

    const std::shared_ptr<ItemDetails>& Details() const { return details_; }
    void SetDetails(std::shared_ptr<ItemDetails> details) { details_ = std::move(details); }
    bool IsActive() const { return isActive_; }
    void SetIsActive(bool value) { SetProperty(isActive_, value, "IsActive"); }
    bool IsLoading() const { return isLoading_; }
    void SetIsLoading(bool value) { SetProperty(isLoading_, value, "IsLoading"); }

    bool HasPicture() const;
    bool HasSecondaryPictures() const;
    std::optional<std::string> DisplayTitle() const;
    std::string Picture() const;
    std::string SecondaryPicture() const;
    std::optional<std::string> SecondaryPictureOrNone() const;

    void Load();
    void Stop();

    const mvvm::PropertyRegistry& Properties() const override;

private:
    static async::Task<void> LoadAsync(std::weak_ptr<EntityItemViewModel> weak,
                                       async::CancellationToken token);

    EntityPictureLoader pictures_;
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<ItemDetails> details_;
    async::CancellationTokenSource cancellation_;
    bool isActive_ = false;
    bool isLoading_ = false;
};

} // namespace tavlo::viewmodels

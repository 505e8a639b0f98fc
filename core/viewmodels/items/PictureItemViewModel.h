#pragma once

#include "core/viewmodels/items/BaseEntityItemViewModel.h"
#include "core/viewmodels/items/ItemDetails.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/base/Logger.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The picture members shared by the content-list items that load a picture when shown.
class PictureItemViewModel : public BaseEntityItemViewModel {
public:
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

    // Starts the load when the cell comes on screen; needs the item to be owned by a shared_ptr.
    void Load();
    void Stop();

protected:
    explicit PictureItemViewModel(std::shared_ptr<base::ILogger> logger);

    virtual async::Task<void> StartLoadAsync(async::CancellationToken token) = 0;

    // Announces the picture members once a load has settled the model.
    static async::Task<void> RaisePictureChangesAsync(std::shared_ptr<PictureItemViewModel> item);

private:
    std::shared_ptr<base::ILogger> loadLogger_;
    async::CancellationTokenSource cancellation_;
    std::shared_ptr<ItemDetails> details_;
    bool isActive_ = false;
    bool isLoading_ = false;
};

} // namespace tavlo::viewmodels

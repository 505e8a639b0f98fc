/*
 * Runs the load cycle of a picture item and answers its picture questions. Load marks the item as
 * loading and starts the subclass's StartLoadAsync without waiting; Stop cancels it. The picture
 * getters keep no result of their own: each asks EntityPictures again, from the current model, the
 * details or both.
 */
#include "core/viewmodels/items/PictureItemViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/items/EntityPictures.h"
#include "platform/async/FireAndForget.h"

#include <stdexcept>

namespace tavlo::viewmodels {

PictureItemViewModel::PictureItemViewModel(std::shared_ptr<base::ILogger> logger)
    : loadLogger_(std::move(logger))
{}

void PictureItemViewModel::Load()
{
    // A second Load during a running one ends here too, so Loaded can be raised while that first
    // load is still going.
    if (!Model() || isLoading_) {
        loadLogger_->Debug("Nothing to load for '{}'", Model() ? Name(*Model()).value_or("") : "");
        Loaded.Raise(this);
        return;
    }
    if (weak_from_this().expired())
        throw std::logic_error("a picture item loads only when a shared_ptr owns it");
    // Set before the start, so a Load called from within StartLoadAsync already meets the guard
    // above.
    SetIsLoading(true);
    async::FireAndForget(StartLoadAsync(cancellation_.get_token()), loadLogger_);
}

void PictureItemViewModel::Stop()
{
    if (!isLoading_)
        return;
    loadLogger_->Debug("Stopping the load of '{}'", Model() ? Name(*Model()).value_or("") : "");
    cancellation_.request_stop();
    // A stop request cannot be taken back, so the next Load needs a fresh source; with the old one
    // its token would already be cancelled.
    cancellation_ = async::CancellationTokenSource();
    SetIsLoading(false);
}

bool PictureItemViewModel::HasPicture() const
{
    return EntityPictures::HasPicture(Model(), details_);
}

bool PictureItemViewModel::HasSecondaryPictures() const
{
    return EntityPictures::HasSecondaryPictures(details_);
}

std::optional<std::string> PictureItemViewModel::DisplayTitle() const
{
    return EntityPictures::DisplayTitle(Model(), details_);
}

std::string PictureItemViewModel::Picture() const
{
    return EntityPictures::Picture(Model(), details_);
}

std::string PictureItemViewModel::SecondaryPicture() const
{
    return EntityPictures::SecondaryPicture(Model(), details_);
}

std::optional<std::string> PictureItemViewModel::SecondaryPictureOrNone() const
{
    return EntityPictures::SecondaryPictureOrNone(details_);
}

async::Task<void>
PictureItemViewModel::RaisePictureChangesAsync(std::shared_ptr<PictureItemViewModel> item)
{
    // Awaited one by one, so the notices go out in this order.
    co_await item->RaisePropertyChangedAsync("HasPicture");
    co_await item->RaisePropertyChangedAsync("HasSecondaryPictures");
    co_await item->RaisePropertyChangedAsync("DisplayTitle");
    co_await item->RaisePropertyChangedAsync("Picture");
    co_await item->RaisePropertyChangedAsync("SecondaryPicture");
    co_await item->RaisePropertyChangedAsync("SecondaryPictureOrNone");
}

} // namespace tavlo::viewmodels

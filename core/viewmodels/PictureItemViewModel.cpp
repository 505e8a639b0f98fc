/*
 * Answers an item's picture questions by passing its model and details to EntityPictures, so the
 * item adds no picture rules of its own. RaisePictureChangesAsync announces all of these members
 * together, because they are computed from the same inputs.
 */
#include "core/viewmodels/PictureItemViewModel.h"

#include "core/viewmodels/EntityPictures.h"

namespace tavlo::viewmodels {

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

// The item is taken by value, so the coroutine holds it alive through every await. The changes are
// announced one after another, and each string must match the member's name; a picture member
// added above needs a line here.
async::Task<void>
PictureItemViewModel::RaisePictureChangesAsync(std::shared_ptr<PictureItemViewModel> item)
{
    co_await item->RaisePropertyChangedAsync("HasPicture");
    co_await item->RaisePropertyChangedAsync("HasSecondaryPictures");
    co_await item->RaisePropertyChangedAsync("DisplayTitle");
    co_await item->RaisePropertyChangedAsync("Picture");
    co_await item->RaisePropertyChangedAsync("SecondaryPicture");
    co_await item->RaisePropertyChangedAsync("SecondaryPictureOrNone");
}

} // namespace tavlo::viewmodels

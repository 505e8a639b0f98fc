/*
 * Picks which picture and title an item shows from its model and its optional details, either of
 * which may be null. The helpers reduce each source to an optional string, and the public methods
 * chain them in order of preference. Nothing is stored here, so every call judges the current
 * contents of its arguments.
 */
#include "core/viewmodels/items/EntityPictures.h"

#include "core/models/ChannelModelFields.h"

namespace tavlo::viewmodels {

namespace {

std::optional<std::string> First(const std::vector<std::string>* list)
{
    if (list == nullptr || list->empty())
        return std::nullopt;
    return list->front();
}

std::optional<std::string> FirstPicture(const EntityPictures::DetailsPtr& details)
{
    // Null details become a null list, which First treats like an empty one.
    return First(details ? &details->PictureAddresses : nullptr);
}

std::optional<std::string> FirstSecondary(const EntityPictures::DetailsPtr& details)
{
    return First(details ? &details->SecondaryPictureAddresses : nullptr);
}

// The item's picture, else the details' first one.
std::optional<std::string> OwnOrDetailsPicture(const EntityPictures::ModelPtr& model,
                                               const EntityPictures::DetailsPtr& details)
{
    // Presence decides here, not content: a model address of "" is returned as it is, and the
    // details are not consulted.
    if (model && PictureAddress(*model))
        return PictureAddress(*model);
    return FirstPicture(details);
}

} // namespace

bool EntityPictures::HasPicture(const ModelPtr& model, const DetailsPtr& details)
{
    const auto picture = OwnOrDetailsPicture(model, details);
    return picture && !picture->empty();
}

bool EntityPictures::HasSecondaryPictures(const DetailsPtr& details)
{
    return details && !details->SecondaryPictureAddresses.empty();
}

std::optional<std::string> EntityPictures::DisplayTitle(const ModelPtr& model,
                                                        const DetailsPtr& details)
{
    // Again only presence counts, so an empty details title still wins over the alternative title
    // and the model's name.
    if (details && details->Title)
        return details->Title;
    if (details && details->AlternativeTitle)
        return details->AlternativeTitle;
    if (model)
        return Name(*model);
    return std::nullopt;
}

std::string EntityPictures::Picture(const ModelPtr& model, const DetailsPtr& details)
{
    // The default replaces an absent picture only; an address that is present but empty comes back
    // unchanged.
    return OwnOrDetailsPicture(model, details).value_or(kDefaultPicture);
}

std::string EntityPictures::SecondaryPicture(const ModelPtr& model, const DetailsPtr& details)
{
    if (auto secondary = FirstSecondary(details))
        return *secondary;
    // With no secondary picture the main one stands in, down to the default.
    // SecondaryPictureOrNone leaves out this step.
    return Picture(model, details);
}

std::optional<std::string> EntityPictures::SecondaryPictureOrNone(const DetailsPtr& details)
{
    return FirstSecondary(details);
}

} // namespace tavlo::viewmodels

#pragma once

#include "core/models/ChannelModel.h"
#include "core/viewmodels/items/ItemDetails.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The picture shown for an item that has none.
inline constexpr const char* kDefaultPicture = "placeholder-item.png";

// The computed picture and title members of the items over one playlist item: the item's own
// picture first, then the attached details, then the default.
class EntityPictures {
public:
    using ModelPtr = std::shared_ptr<models::ChannelModel>;
    using DetailsPtr = std::shared_ptr<ItemDetails>;

    // An empty picture address of the item counts as "no picture" without asking the details.
    static bool HasPicture(const ModelPtr& model, const DetailsPtr& details);
    static bool HasSecondaryPictures(const DetailsPtr& details);
    static std::optional<std::string> DisplayTitle(const ModelPtr& model,
                                                   const DetailsPtr& details);
    static std::string Picture(const ModelPtr& model, const DetailsPtr& details);
    static std::string SecondaryPicture(const ModelPtr& model, const DetailsPtr& details);
    static std::optional<std::string> SecondaryPictureOrNone(const DetailsPtr& details);
};

} // namespace tavlo::viewmodels

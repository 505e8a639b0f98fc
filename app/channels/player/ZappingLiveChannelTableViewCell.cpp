#include "app/channels/player/ZappingLiveChannelTableViewCell.h"

namespace tavlo::channels {

ZappingLiveChannelTableViewCell::ZappingLiveChannelTableViewCell()
{
    setBackgroundColor(ui::Color::clear());
    contentView().setBackgroundColor(ui::Color::clear());
}

} // namespace tavlo::channels

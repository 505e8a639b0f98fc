#include "app/channels/episodes/TvSerieChannelEpisodeTableViewCell.h"

#include "app/channels/ChannelScreenServices.h"
#include "platform/ui/Label.h"

namespace tavlo::channels {

TvSerieChannelEpisodeTableViewCell::TvSerieChannelEpisodeTableViewCell()
{
    if (const auto& palette = ChannelScreenServices::Current().Palette) {
        // The row shows the list's own background, which the palette colours.
        setBackgroundColor(ui::Color::clear());
        TitleLabel->setTextColor(palette->TextColor);
        SubtitleLabel->setTextColor(palette->SubtitleColor);
    }
}

void TvSerieChannelEpisodeTableViewCell::Show(const EpisodeContent& content)
{
    TitleLabel->setText(content.Title.value_or(std::string()));
    SubtitleLabel->setText(content.Name.value_or(std::string()));
}

void TvSerieChannelEpisodeTableViewCell::prepareForReuse()
{
    kit::BaseSubtitleTableViewCell::prepareForReuse();
    binding_.Clear();
}

} // namespace tavlo::channels

/*
 * Colours an episode row once when it is made, then picks its two texts anew each time Show runs,
 * whether called directly or through the binding that SetItem sets up.
 */
#include "app/channels/episodes/TvSerieChannelEpisodeTableViewCell.h"

#include "app/channels/ChannelScreenServices.h"
#include "platform/mvvm/TextProvider.h"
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

void TvSerieChannelEpisodeTableViewCell::Show(const EpisodeContent& content,
                                              const std::optional<std::string>& seriesTitle)
{
    std::string title = content.Title.value_or(std::string());
    const auto& texts = ChannelScreenServices::Current().Texts;
    // TryGetText only tests that the key has a text, so a missing text leaves the item's own title
    // standing.
    if (content.EpisodeNumber && texts &&
        texts->TryGetText(std::nullopt, std::nullopt, kEpisodeTitleTextKey))
        title = texts->GetText(std::nullopt, std::nullopt, kEpisodeTitleTextKey,
                               *content.EpisodeNumber);
    std::string name = content.Name.value_or(std::string());
    // Compared with the title as finally chosen, and by exact match: a name "Episode 3" is dropped
    // under the title "Episode 3", but "episode 3" stays.
    if (name == title || (seriesTitle && name == *seriesTitle))
        name.clear();
    TitleLabel->setText(title);
    SubtitleLabel->setText(name);
}

void TvSerieChannelEpisodeTableViewCell::prepareForReuse()
{
    kit::BaseSubtitleTableViewCell::prepareForReuse();
    binding_.Clear();
}

} // namespace tavlo::channels

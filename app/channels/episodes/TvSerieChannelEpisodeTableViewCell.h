#pragma once

#include "app/channels/CellItemBinding.h"
#include "app/channels/ChannelItemContent.h"
#include "ui/kit/cells/BaseSubtitleTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::channels {

// An episode row: the episode by its number ("Episode 3"), or by its line's own text where it has
// none, over its name; the name only where it says more than the series title the screen shows
// above every row (a playlist's episode is often named after its series alone).
class TvSerieChannelEpisodeTableViewCell : public kit::BaseSubtitleTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TvSerieChannelEpisodeTableViewCell";
    static constexpr const char* kEpisodeTitleTextKey = "EpisodeTitle";

    // Colours the labels from the palette, when there is one.
    TvSerieChannelEpisodeTableViewCell();

    // Shows `item` and follows its changes; ReadEpisode(item) says what it shows.
    template <typename TItem>
    void SetItem(const std::shared_ptr<TItem>& item, std::optional<std::string> seriesTitle = {})
    {
        binding_.Bind<TItem>(item, [this, seriesTitle](const TItem& shown) {
            Show(ReadEpisode(shown), seriesTitle);
        });
    }
    void Show(const EpisodeContent& content, const std::optional<std::string>& seriesTitle = {});

    void prepareForReuse() override;

private:
    CellItemBinding binding_;
};

} // namespace tavlo::channels

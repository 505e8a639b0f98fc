#pragma once

#include "app/channels/CellItemBinding.h"
#include "app/channels/ChannelItemContent.h"
#include "ui/kit/cells/BaseSubtitleTableViewCell.h"

#include <memory>

namespace tavlo::channels {

// An episode row: the episode's title over its name.
class TvSerieChannelEpisodeTableViewCell : public kit::BaseSubtitleTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TvSerieChannelEpisodeTableViewCell";

    // Colours the labels from the palette, when there is one.
    TvSerieChannelEpisodeTableViewCell();

    // Shows `item` and follows its changes; ReadEpisode(item) says what it shows.
    template <typename TItem> void SetItem(const std::shared_ptr<TItem>& item)
    {
        binding_.Bind<TItem>(item, [this](const TItem& shown) { Show(ReadEpisode(shown)); });
    }
    void Show(const EpisodeContent& content);

    void prepareForReuse() override;

private:
    CellItemBinding binding_;
};

} // namespace tavlo::channels

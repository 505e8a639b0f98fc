#pragma once

#include "platform/base/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {
class ChannelItemViewModel;
class PictureItemViewModel;
class BaseEntityItemViewModel;
} // namespace tavlo::viewmodels

namespace tavlo::channels {

// What a live channel row shows of its item.
struct LiveRowContent {
    std::optional<std::string> ChannelTitle;
    std::optional<std::string> PiconAddress;
    std::optional<std::string> NowTitle;
    std::optional<std::string> NextTitle;
    std::optional<base::DateTime> NowStart;
    std::optional<base::DateTime> NextStart;
};

// What a poster cell shows of a film or series item.
struct PosterContent {
    std::optional<std::string> Title;
    std::optional<std::string> ImageAddress;
    bool HasImage = false;
};

// What an episode row reads of its item's record.
struct EpisodeContent {
    std::optional<std::int32_t> SeasonNumber;
    std::optional<std::string> Title;
    std::optional<std::string> Name;
    std::optional<std::int32_t> EpisodeNumber;
};

// The readers of the item view models the lists show. The cells find them by argument-dependent
// lookup, so another item type (a test's item) brings its own reader beside it.
LiveRowContent ReadLiveRow(const viewmodels::ChannelItemViewModel& item);
PosterContent ReadPoster(const viewmodels::PictureItemViewModel& item);
EpisodeContent ReadEpisode(const viewmodels::BaseEntityItemViewModel& item);

} // namespace tavlo::channels

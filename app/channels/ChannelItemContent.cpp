/*
 * Copies what a row or poster shows out of an item view model into plain structs, mostly of
 * optionals, so that an absent value arrives as nullopt. Each reader takes a snapshot and keeps no
 * link to the item, so a later change shows only after another read.
 */
#include "app/channels/ChannelItemContent.h"

#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/items/PictureItemViewModel.h"

namespace tavlo::channels {

namespace {

std::optional<base::DateTime> StartOf(const std::shared_ptr<models::ProgrammeModel>& programme)
{
    if (!programme)
        return std::nullopt;
    return programme->Start;
}

// An empty text counts as no value: "" gives nullopt, "a.png" passes through.
std::optional<std::string> NonEmpty(std::string text)
{
    if (text.empty())
        return std::nullopt;
    return text;
}

} // namespace

LiveRowContent ReadLiveRow(const viewmodels::ChannelItemViewModel& item)
{
    LiveRowContent content;
    // Without a model only the channel title stays unset; the programme fields below are still
    // filled.
    if (const auto& model = item.Model())
        content.ChannelTitle = models::Name(*model);
    content.PiconAddress = NonEmpty(item.Picture());
    content.NowTitle = item.CurrentProgrammeTitle();
    content.NextTitle = item.NextProgrammeTitle();
    content.NowStart = StartOf(item.CurrentProgramme());
    content.NextStart = StartOf(item.NextProgramme());
    return content;
}

PosterContent ReadPoster(const viewmodels::PictureItemViewModel& item)
{
    PosterContent content;
    content.Title = item.DisplayTitle();
    // Read apart from the address, so neither value here implies the other.
    content.HasImage = item.HasPicture();
    content.ImageAddress = NonEmpty(item.Picture());
    return content;
}

EpisodeContent ReadEpisode(const viewmodels::BaseEntityItemViewModel& item)
{
    EpisodeContent content;
    if (const auto& model = item.Model()) {
        content.SeasonNumber = models::SeasonNumber(*model);
        content.EpisodeNumber = models::EpisodeNumber(*model);
        // The line's own text titles the row; the shown name, as the live rows show it, goes
        // under it.
        content.Title = models::AlternativeName(*model);
        content.Name = models::Name(*model);
    }
    return content;
}

} // namespace tavlo::channels

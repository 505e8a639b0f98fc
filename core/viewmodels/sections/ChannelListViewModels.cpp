/*
 * Shows a list of episodes as a list of series. Loading keeps one row per name, and opening a row
 * passes that name on, with the group or playlist to look in, to the episodes screen.
 */
#include "core/viewmodels/sections/ChannelListViewModels.h"

#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/sections/EpisodesViewModel.h"
#include "platform/mvvm/NavigationService.h"

#include <set>
#include <string>

namespace tavlo::viewmodels {

ScreenParameter SeriesListViewModel::EpisodesParameter(const ProgressItemViewModel& row) const
{
    const auto section = Parameter().value_or(ScreenParameter{});
    const auto& model = row.Model();
    if (!model)
        return ScreenParameter{};
    // A section of marked entries is no group: the series is then looked for in its playlist.
    const bool isGroup = !section.Marker;
    // For "Mystery Show" in group G of playlist P this gives (G, P, none, "Mystery Show"); in a
    // section with a Marker, even one of 0, the first value is none.
    return ScreenParameter(isGroup ? section.Id : std::nullopt, models::PlaylistId(*model),
                           std::nullopt, models::Name(*model));
}

async::Task<void> SeriesListViewModel::OpenItemAsync(Row row, async::CancellationToken token)
{
    if (!row || !row->Model())
        co_return;
    auto navigation = Navigation();
    co_await navigation->NavigateAsync<EpisodesViewModel>(
        std::optional<ScreenParameter>(EpisodesParameter(*row)), mvvm::PresentationBundle{},
        std::move(token));
}

async::Task<std::vector<SeriesListViewModel::Row>> SeriesListViewModel::LoadItemsAsync()
{
    auto rows = co_await KindTwoContentListViewModel::LoadItemsAsync();
    // Rows named A, B, A leave the first A and B. Rows without a name count as one series with an
    // empty name.
    std::set<std::string> seen;
    std::erase_if(rows, [&](const Row& row) {
        if (!row || !row->Model())
            return true;
        return !seen.insert(models::Name(*row->Model()).value_or("")).second;
    });
    co_return rows;
}

} // namespace tavlo::viewmodels

/*
 * Turns a playlist's stored entries into display rows and opens the entry behind a chosen row.
 * Prepare stores the playlist, InitializeAsync then loads its entries and raises "Rows", and
 * OpenAsync looks its index up in the rows held at that moment. A playlist without an id loads
 * nothing and raises nothing.
 */
#include "app/shell/root/PlaylistOverviewViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/PlaylistRecordFields.h"

namespace tavlo::shell {

namespace {
// Anything that is neither film nor series reads "Live". A series with season 2 and episode 5
// gives "Series · season 2, episode 5"; if either number is absent, it is plain "Series".
std::string KindText(const models::ChannelModel& entry)
{
    if (models::IsOfKind(entry, models::ContentKind::Film))
        return "Film";
    if (!models::IsOfKind(entry, models::ContentKind::Series))
        return "Live";
    const auto season = models::SeasonNumber(entry);
    const auto episode = models::EpisodeNumber(entry);
    if (!season || !episode)
        return "Series";
    return "Series \u00b7 season " + std::to_string(*season) + ", episode " +
           std::to_string(*episode);
}
} // namespace

PlaylistOverviewViewModel::PlaylistOverviewViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<app::PlaylistRepository> playlists,
    std::shared_ptr<viewmodels::IOpenService> opener)
    : ParameterViewModel(std::move(loggerFactory), std::move(navigationService)),
      playlists_(std::move(playlists)), opener_(std::move(opener))
{}

async::Task<void> PlaylistOverviewViewModel::OpenAsync(std::size_t index)
{
    if (index >= rows_.size() || !opener_)
        co_return;
    viewmodels::OpenRequest request;
    request.Model = rows_[index].entry;
    co_await opener_->OpenAsync(std::move(request), {});
}

std::string PlaylistOverviewViewModel::Title() const
{
    return models::PlaylistName(playlist_).value_or(std::string());
}

async::Task<void> PlaylistOverviewViewModel::InitializeAsync()
{
    if (!playlist_.Id)
        co_return;
    auto repository = playlists_;
    auto entries = co_await repository->GetEntriesAsync(*playlist_.Id, {});
    std::vector<OverviewRow> rows;
    rows.reserve(entries.size());
    // Braced initialisers run left to right, so the title and kind are read before the entry is
    // moved. Putting the move first would leave them reading a moved-from entry.
    for (auto& entry : entries)
        rows.push_back({models::Name(entry).value_or(models::AlternativeName(entry).value_or("")),
                        KindText(entry), std::move(entry)});
    // Replaced in one step once the whole list is built, and before the notification, so listeners
    // read the complete new rows.
    rows_ = std::move(rows);
    RaisePropertyChanged("Rows");
}

} // namespace tavlo::shell

/*
 * Lists the episodes of one series, which is known only by its name. The load asks the content
 * query for series entries in the given group or playlist, keeps those whose name equals the title
 * exactly, sorts them by season and episode, and builds a row for each. The rest is the close
 * command and the properties offered for binding.
 */
#include "core/viewmodels/sections/EpisodesViewModel.h"

#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/content/ContentRows.h"
#include "platform/mvvm/NavigationService.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace tavlo::viewmodels {

EpisodesViewModel::EpisodesViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                     std::shared_ptr<mvvm::NavigationService> navigationService,
                                     std::shared_ptr<IRecordingFolderProvider> folderProvider,
                                     std::shared_ptr<IFileSuffixProvider> suffixProvider,
                                     std::shared_ptr<IRecordingScheduler> recordingScheduler,
                                     std::shared_ptr<app::IDownloadSaver> downloadSaver,
                                     std::shared_ptr<app::IDownloadReader> downloadReader,
                                     std::shared_ptr<IRecordService> changeSource,
                                     std::shared_ptr<IOpenService> openService,
                                     std::shared_ptr<IRecordService> recordStore,
                                     std::shared_ptr<mvvm::IDialogService> dialogService,
                                     std::shared_ptr<app::TextService> textService,
                                     std::shared_ptr<IGateService> gateService,
                                     std::shared_ptr<IActionService> actionService,
                                     std::shared_ptr<ContentQuery> query, di::ServiceProvider& rows)
    : BaseContentListViewModel(
          std::move(loggerFactory), std::move(navigationService), std::move(folderProvider),
          std::move(suffixProvider), std::move(recordingScheduler), std::move(downloadSaver),
          std::move(downloadReader), std::move(changeSource), std::move(openService),
          std::move(recordStore), std::move(dialogService), std::move(textService),
          std::move(gateService), std::move(actionService)),
      query_(std::move(query)), rows_(&rows)
{
    // Tests the member, since the parameter has been moved from by now. Throwing here means
    // LoadItemsAsync can use the query without a check.
    if (!query_)
        throw std::invalid_argument("EpisodesViewModel needs the content query");
    // Captures `this`, so the command may run only while the view model is alive.
    closeCommand_ = std::make_shared<mvvm::AsyncCommand<>>([this]() -> async::Task<void> {
        auto navigation = Navigation();
        co_await navigation->CloseAsync(*this);
    });
}

async::Task<std::vector<EpisodesViewModel::Row>> EpisodesViewModel::LoadItemsAsync()
{
    const auto series = Parameter().value_or(ScreenParameter{});
    std::vector<Row> rows;
    // Without a name there is no series to list (an empty name would match every entry).
    if (!series.Title || series.Title->empty())
        co_return rows;
    auto query = query_;
    auto found = co_await query->QueryAsync(std::nullopt, series.Id, series.ParentId,
                                            models::ContentKind::Series);
    // Both sides are optional strings, and the title is known to be set here, so an entry without
    // a name never matches and is dropped. The comparison is case sensitive.
    std::erase_if(found, [&](const models::ChannelModel& episode) {
        return models::Name(episode) != series.Title;
    });
    // Compares numbers, not text: S01E10, S02E01, S01E02 become S01E02, S01E10, S02E01. A missing
    // season or episode counts as 0 and so comes before number 1, and entries with equal numbers
    // keep the order the query gave them.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tuple(models::SeasonNumber(a).value_or(0),
                          models::EpisodeNumber(a).value_or(0)) <
               std::tuple(models::SeasonNumber(b).value_or(0),
                          models::EpisodeNumber(b).value_or(0));
    });
    rows.reserve(found.size());
    // An episode for which no row can be made is left out, so the list holds no null rows.
    for (auto& episode : found)
        if (auto row = ContentRows::RowFor(*rows_, std::move(episode)))
            rows.push_back(std::move(row));
    co_return rows;
}

const mvvm::PropertyRegistry& EpisodesViewModel::Properties() const
{
    // Built on the first call and shared by every instance; this works because it stores member
    // pointers rather than values of one object.
    static const auto registry =
        mvvm::PropertyRegistry::Extending(BaseContentListViewModel::Properties())
            .Add("SeriesTitle", &EpisodesViewModel::SeriesTitle)
            .Add("CloseCommand", &EpisodesViewModel::CloseCommand);
    return registry;
}

} // namespace tavlo::viewmodels

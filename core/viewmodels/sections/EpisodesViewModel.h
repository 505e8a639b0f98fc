/*
 * Declares the list behind a series' episodes screen: the base list does the general work, and
 * this class supplies the rows, the series title and a command that closes the screen.
 */
#pragma once

#include "core/viewmodels/content/ContentQuery.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/viewmodels/lists/BaseContentListViewModel.h"
#include "platform/di/ServiceProvider.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::viewmodels {

// The episodes of one series, by season and episode number; an episode plays when opened. The
// series is named by the parameter's Title within its group (Id) or playlist (ParentId).
// Main thread only.
class EpisodesViewModel : public BaseContentListViewModel<ProgressItemViewModel> {
public:
    using Row = std::shared_ptr<ProgressItemViewModel>;

    // `changeSource` and `recordStore` have the same type, so swapping them still compiles; keep
    // the order. Throws std::invalid_argument when `query` is null. `rows` is kept by address and
    // must outlive the view model.
    EpisodesViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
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
                      std::shared_ptr<ContentQuery> query, di::ServiceProvider& rows);

    // The title is the base's section title under a name of its own for binding.
    std::optional<std::string> SeriesTitle() const { return SectionTitle(); }
    const std::shared_ptr<mvvm::AsyncCommand<>>& CloseCommand() const { return closeCommand_; }

    const mvvm::PropertyRegistry& Properties() const override;

protected:
    // Gives an empty list when the parameter has no title or an empty one.
    async::Task<std::vector<Row>> LoadItemsAsync() override;

private:
    // Not null once construction has succeeded.
    std::shared_ptr<ContentQuery> query_;
    // Not owned; the rows are made through it on each load.
    di::ServiceProvider* rows_;
    std::shared_ptr<mvvm::AsyncCommand<>> closeCommand_;
};

} // namespace tavlo::viewmodels

#pragma once

#include "core/data/DataService.h"
#include "core/data/Entities.h"
#include "core/models/ProgrammeModel.h"
#include "core/viewmodels/content/ContentQuery.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/lists/BaseContentListViewModel.h"
#include "platform/base/Event.h"
#include "platform/di/ServiceProvider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavlo::viewmodels {

// The live channels of one section: one row per channel, with the programme on now and the
// next one; the rows play when opened. A pull reloads the list (LoadingState 1 while it runs,
// 2 once done). The options of a row mark or unmark it and put its current programme into the
// calendar. Main thread only.
class LiveChannelListViewModel : public BaseContentListViewModel<ChannelItemViewModel> {
public:
    using ChannelDataService = data::DataServiceBase<data::ChannelEntity, models::ChannelModel>;
    using Row = std::shared_ptr<ChannelItemViewModel>;

    // A programme the user wants in the calendar, with its channel.
    struct CalendarRequest {
        std::shared_ptr<models::ChannelModel> Channel;
        std::shared_ptr<models::ProgrammeModel> Programme;
    };

    // The services the live list adds to the list base's.
    struct ChannelServices {
        std::shared_ptr<ContentQuery> Query;
        std::shared_ptr<ChannelDataService> Channels;
    };

    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kReloading = 1;
    static constexpr std::int32_t kReloaded = 2;

    LiveChannelListViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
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
                             ChannelServices channelServices, di::ServiceProvider& rows);

    std::int32_t LoadingState() const { return loadingState_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& RefreshCommand() const { return refreshCommand_; }
    const std::shared_ptr<ItemCommand>& ItemOptionsCommand() const { return itemOptionsCommand_; }

    // Raised by the calendar option of a row's sheet.
    base::Event<CalendarRequest> AddToCalendarRequested;

    // Empties the list and loads it again; LoadingState follows.
    async::Task<void> RefreshAsync();

    async::Task<void> MarkItemAsync(Row row);
    async::Task<void> UnmarkItemAsync(Row row);

    // The row's options; a row without a model gets none.
    async::Task<void> ShowItemOptionsAsync(Row row);

    const mvvm::PropertyRegistry& Properties() const override;

protected:
    async::Task<std::vector<Row>> LoadItemsAsync() override;

private:
    void SetLoadingState(std::int32_t state);

    ChannelServices channels_;
    di::ServiceProvider* rows_;
    std::int32_t loadingState_ = kIdle;
    std::shared_ptr<mvvm::AsyncCommand<>> refreshCommand_;
    std::shared_ptr<ItemCommand> itemOptionsCommand_;
};

} // namespace tavlo::viewmodels

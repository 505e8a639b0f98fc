#pragma once

#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/items/ProgrammeRowViewModel.h"
#include "core/viewmodels/lists/BaseScreenViewModel.h"
#include "core/viewmodels/lists/LatestLoad.h"
#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/lists/OpenRequest.h"
#include "core/viewmodels/screens/GuideGridServices.h"
#include "core/viewmodels/screens/ProgrammeActions.h"
#include "core/viewmodels/screens/ScreenParameter.h"
#include "platform/base/Clock.h"
#include "platform/base/Subscription.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/ObservableCollection.h"

#include <memory>
#include <optional>

namespace tavlo::viewmodels {

// The programme-guide grid of one channel group: the channel column (Channels) and, index for
// index, the rows of programme cells (ProgrammeRows). It reloads whenever the programme store
// changes, updates the group's stored guide at most once a day, opens a channel for playback
// and offers record, cancel-recording and reminder actions on a programme.
// Main thread only; the store's Changed may arrive on any thread.
class EPGGridViewModel : public BaseScreenViewModel<std::optional<ScreenParameter>> {
public:
    using Base = BaseScreenViewModel<std::optional<ScreenParameter>>;

    // Guide keys per fetch request.
    static constexpr std::size_t kGuideBatchSize = 250;
    // The refresh state's key is this prefix and the group's identifier.
    static constexpr const char* kStateKeyPrefix = "guide-refresh:";
    // The kind of the refresh state records.
    static constexpr std::int32_t kStateKind = 1;

    // The first seven go to the base; the status updater is optional (see the base).
    EPGGridViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                     std::shared_ptr<mvvm::NavigationService> navigationService,
                     std::shared_ptr<IRecordingFolderProvider> folderProvider,
                     std::shared_ptr<IFileSuffixProvider> suffixProvider,
                     std::shared_ptr<IRecordingScheduler> recordingScheduler,
                     std::shared_ptr<app::IDownloadSaver> downloadSaver,
                     std::shared_ptr<app::IDownloadReader> downloadReader,
                     std::shared_ptr<IGuideChannelSource> channelSource,
                     std::shared_ptr<IGuideReader> guideReader,
                     std::shared_ptr<IProgrammeStore> programmeStore,
                     std::shared_ptr<IGuideFetcher> guideFetcher,
                     std::shared_ptr<IRefreshStateReader> refreshStateReader,
                     std::shared_ptr<IRefreshStateWriter> refreshStateWriter,
                     std::shared_ptr<mvvm::IDialogService> progressIndicator,
                     std::shared_ptr<IOpenService> openService,
                     std::shared_ptr<IProgrammeActionPresenter> actionPresenter,
                     di::ServiceProvider& services, std::shared_ptr<base::IClock> clock,
                     std::shared_ptr<app::DownloadStatusUpdater> statusUpdater = nullptr);
    ~EPGGridViewModel() override;

    const std::optional<ScreenParameter>& Parameter() const { return parameter_; }

    base::Event<const void*> LoadingStarted;
    base::Event<const void*> Loaded;
    base::Event<const void*> GuideUpdateFinished;
    base::Event<const void*, std::shared_ptr<ProgrammeItemViewModel>> ReminderRequested;

    mvvm::ObservableCollection<std::shared_ptr<ChannelItemViewModel>>& Channels()
    {
        return channels_;
    }
    mvvm::ObservableCollection<std::shared_ptr<ProgrammeRowViewModel>>& ProgrammeRows()
    {
        return programmeRows_;
    }
    const std::shared_ptr<mvvm::AsyncCommand<>>& UpdateGuideCommand() const
    {
        return updateGuideCommand_;
    }
    const std::shared_ptr<mvvm::AsyncCommand<std::shared_ptr<ChannelItemViewModel>>>&
    OpenChannelCommand() const
    {
        return openChannelCommand_;
    }
    bool GuideUpdateStarted() const { return guideUpdateStarted_; }

    // Keeps the parameter and (re)subscribes to the programme store: never twice.
    void Prepare(std::optional<ScreenParameter> parameter) override;
    // Ends the automatic reloads.
    void DetachChangeHandler();
    void ViewDestroy(mvvm::ViewFinishing viewFinishing) override;
    async::Task<void> InitializeAsync() override;

    // Fills Channels and ProgrammeRows, each in one step; channels without programmes today
    // are left out of both. Only the newest of overlapping loads publishes.
    async::Task<void> LoadAsync();
    async::Task<void> UpdateGuideAsync(async::CancellationToken token);
    // Opens the channel of a channel item (its Model) or of a programme cell (its Channel),
    // with the channel's current and next programme.
    async::Task<void> OpenChannelAsync(std::shared_ptr<ChannelItemViewModel> item,
                                       async::CancellationToken token);
    async::Task<void> OpenChannelAsync(std::shared_ptr<ProgrammeItemViewModel> item,
                                       async::CancellationToken token);
    async::Task<void> ShowProgrammeActions(std::shared_ptr<ProgrammeItemViewModel> item);
    async::Task<void> RecordProgrammeAsync(std::shared_ptr<ProgrammeItemViewModel> item,
                                           async::CancellationToken token);
    async::Task<void> CancelProgrammeRecordingAsync(std::shared_ptr<ProgrammeItemViewModel> item,
                                                    async::CancellationToken token);
    async::Task<void> RequestReminderAsync(std::shared_ptr<ProgrammeItemViewModel> item,
                                           async::CancellationToken token);

    // The refresh state's key for a group.
    static std::string StateKey(const base::Guid& groupId);

private:
    using ProgrammeAction = async::Task<void> (EPGGridViewModel::*)(
        std::shared_ptr<ProgrammeItemViewModel>, async::CancellationToken);
    static async::Task<void> RunProgrammeAction(std::weak_ptr<EPGGridViewModel> weakSelf,
                                                ProgrammeAction action,
                                                std::shared_ptr<ProgrammeItemViewModel> item,
                                                async::CancellationToken token);
    async::Task<void> OpenModelAsync(std::shared_ptr<models::ChannelModel> channel,
                                     async::CancellationToken token);
    std::optional<base::Guid> GroupId() const;

    std::shared_ptr<IGuideChannelSource> channelSource_;
    std::shared_ptr<IGuideReader> guideReader_;
    std::shared_ptr<IProgrammeStore> programmeStore_;
    std::shared_ptr<IGuideFetcher> guideFetcher_;
    std::shared_ptr<IRefreshStateReader> refreshStateReader_;
    std::shared_ptr<IRefreshStateWriter> refreshStateWriter_;
    std::shared_ptr<mvvm::IDialogService> progressIndicator_;
    std::shared_ptr<IOpenService> openService_;
    std::shared_ptr<IProgrammeActionPresenter> actionPresenter_;
    di::ServiceProvider* services_;
    std::shared_ptr<base::IClock> clock_;
    std::optional<ScreenParameter> parameter_;
    mvvm::ObservableCollection<std::shared_ptr<ChannelItemViewModel>> channels_;
    mvvm::ObservableCollection<std::shared_ptr<ProgrammeRowViewModel>> programmeRows_;
    std::shared_ptr<mvvm::AsyncCommand<>> updateGuideCommand_;
    std::shared_ptr<mvvm::AsyncCommand<std::shared_ptr<ChannelItemViewModel>>> openChannelCommand_;
    bool guideUpdateStarted_ = false;
    base::Subscription changedSubscription_;
    LatestLoad loads_;
};

} // namespace tavlo::viewmodels

#pragma once

#include "core/app/jobs/DownloadServices.h"
#include "core/app/jobs/DownloadStatusUpdater.h"
#include "core/models/ChannelModel.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/DownloadModelFields.h"
#include "core/models/ProgrammeModel.h"
#include "core/models/ProgrammeModelFields.h"
#include "core/viewmodels/items/DownloadHolder.h"
#include "core/viewmodels/screens/RecordingNames.h"
#include "core/viewmodels/screens/RecordingServices.h"
#include "platform/async/FireAndForget.h"
#include "platform/di/TypeName.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <typeinfo>
#include <utility>

namespace tavlo::viewmodels {

// The base of the screens that can record a programme of a channel as a download and cancel
// such a recording. TParameter is the screen's navigation parameter. The download status
// updater comes through the constructor and may be null: a recording is then still scheduled,
// but the states its transfer reports are not applied to the stored download. Main thread only.
template <typename TParameter>
class BaseScreenViewModel : public mvvm::ParameterViewModel<TParameter> {
public:
    BaseScreenViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                        std::shared_ptr<mvvm::NavigationService> navigationService,
                        std::shared_ptr<IRecordingFolderProvider> folderProvider,
                        std::shared_ptr<IFileSuffixProvider> suffixProvider,
                        std::shared_ptr<IRecordingScheduler> recordingScheduler,
                        std::shared_ptr<app::IDownloadSaver> downloadSaver,
                        std::shared_ptr<app::IDownloadReader> downloadReader,
                        std::shared_ptr<app::DownloadStatusUpdater> statusUpdater = nullptr)
        : mvvm::ParameterViewModel<TParameter>(std::move(loggerFactory),
                                               std::move(navigationService)),
          folderProvider_(std::move(folderProvider)), suffixProvider_(std::move(suffixProvider)),
          recordingScheduler_(std::move(recordingScheduler)),
          downloadSaver_(std::move(downloadSaver)), downloadReader_(std::move(downloadReader)),
          statusUpdater_(std::move(statusUpdater))
    {}

    // Completes or creates the item's download for the programme, stores it, schedules the
    // recording and puts the stored state back into the item. Nothing is caught: a failure
    // ends the steps where it happens and what was stored stays stored. TItem has `Item()` and
    // `SetItem(...)` over a download.
    template <typename TItem>
    async::Task<void>
    ScheduleRecordingAsync(std::shared_ptr<TItem> item, models::ChannelModel channel,
                           models::ProgrammeModel programme, async::CancellationToken token)
    {
        this->Logger()->Info("{}: recording {} / {} from {} to {}", di::TypeName(typeid(*this)),
                             Name(channel).value_or(""), ProgrammeTitle(programme).value_or(""),
                             programme.Start.ToIsoString(), programme.Stop.ToIsoString());
        auto suffixProvider = suffixProvider_;
        auto folderProvider = folderProvider_;
        auto scheduler = recordingScheduler_;
        auto saver = downloadSaver_;
        auto reader = downloadReader_;
        auto updater = statusUpdater_;

        const auto suffix =
            suffixProvider->GetFileSuffix(RecordingNames::StreamAddress(StreamAddress(channel)));
        auto folder = co_await folderProvider->GetRecordingFolderAsync();
        const auto fileName =
            RecordingNames::FileName(programme.Start, ProgrammeTitle(programme), suffix);

        const auto* held = detail::DownloadOf(*item);
        models::DownloadModel download = held ? *held : models::DownloadModel{};
        Title(download) = ProgrammeTitle(programme);
        if (!FilePath(download))
            FilePath(download) = RecordingNames::FilePath(folder, fileName);
        SourceAddress(download) = StreamAddress(channel);
        download.ScheduledStart = programme.Start;
        download.ScheduledStop = programme.Stop;
        if (programme.Id)
            DownloadKey(download) = RecordingNames::DownloadKey(*programme.Id);
        detail::SetDownload(*item, download);

        auto saved = co_await saver->SaveAsync(std::move(download), token, true);
        const auto downloadId = saved.Id;
        detail::SetDownload(*item, std::move(saved));

        auto record = std::make_shared<models::EventSourceRecord>();
        record->Id = downloadId;
        AttachStatusHandler(record, updater, token);

        auto address = StreamAddress(channel).value_or("");
        co_await scheduler->ScheduleAsync(std::move(address), folder, fileName, programme.Start,
                                          programme.Stop, record);

        const auto key = downloadId.value_or(base::Guid());
        auto stored = co_await reader->GetAsync(key, token, false);
        if (stored)
            detail::SetDownload(*item, std::move(*stored));
        else
            detail::ClearDownload(*item);
    }

    // Cancels the transfer of the item's download and waits for nothing.
    template <typename TItem> async::Task<void> CancelRecordingAsync(std::shared_ptr<TItem> item)
    {
        const auto* download = detail::DownloadOf(*item);
        recordingScheduler_->Cancel(download ? SourceAddress(*download).value_or("")
                                             : std::string());
        co_return;
    }

    // Applies every state the record reports to the stored download through `updater`, for as
    // long as the record lives. Nothing happens without a record or an updater.
    static void AttachStatusHandler(const std::shared_ptr<models::EventSourceRecord>& record,
                                    std::shared_ptr<app::DownloadStatusUpdater> updater,
                                    async::CancellationToken token)
    {
        if (!record || !updater)
            return;
        // The handler keeps its own subscription: it goes away with the record's event, and
        // with it the subscription, which then has nothing left to remove.
        auto keep = std::make_shared<base::Subscription>();
        auto handler = [updater, token, keep](models::EventSourceRecord& sender,
                                              std::int32_t state) {
            async::FireAndForget(updater->UpdateStatusAsync(sender.Id, state, token));
        };
        *keep = record->ValueChanged.Subscribe(std::move(handler));
    }

    const std::shared_ptr<IRecordingFolderProvider>& FolderProvider() const
    {
        return folderProvider_;
    }
    const std::shared_ptr<IFileSuffixProvider>& SuffixProvider() const { return suffixProvider_; }
    const std::shared_ptr<IRecordingScheduler>& RecordingScheduler() const
    {
        return recordingScheduler_;
    }
    const std::shared_ptr<app::IDownloadSaver>& DownloadSaver() const { return downloadSaver_; }
    const std::shared_ptr<app::IDownloadReader>& DownloadReader() const { return downloadReader_; }
    const std::shared_ptr<app::DownloadStatusUpdater>& StatusUpdater() const
    {
        return statusUpdater_;
    }

private:
    std::shared_ptr<IRecordingFolderProvider> folderProvider_;
    std::shared_ptr<IFileSuffixProvider> suffixProvider_;
    std::shared_ptr<IRecordingScheduler> recordingScheduler_;
    std::shared_ptr<app::IDownloadSaver> downloadSaver_;
    std::shared_ptr<app::IDownloadReader> downloadReader_;
    std::shared_ptr<app::DownloadStatusUpdater> statusUpdater_;
};

} // namespace tavlo::viewmodels

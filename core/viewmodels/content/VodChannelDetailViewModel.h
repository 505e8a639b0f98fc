#pragma once

#include "core/app/jobs/DownloadServices.h"
#include "core/app/jobs/DownloadStatusUpdater.h"
#include "core/models/ProgressEventSourceRecord.h"
#include "core/viewmodels/content/FilmDetailServices.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/viewmodels/lists/ListServices.h"
#include "core/viewmodels/screens/RecordingServices.h"
#include "core/viewmodels/stores/IChannelModelStore.h"
#include "core/viewmodels/stores/IDownloadLookup.h"
#include "platform/base/Event.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The film detail screen: opened with one film's item, it plays the film (its finished
// download when there is one, else its stream), downloads it, cancels the transfer, marks and
// unmarks it, shows its poster full screen, lists the films of its group and loads the film's
// detail (looked up by the entry's key, else searched by title, then stored).
// The item shown is `Item`; `Items` holds it for the screen's list. Main thread only.
class VodChannelDetailViewModel
    : public mvvm::ParameterViewModel<std::shared_ptr<ProgressItemViewModel>> {
public:
    using Film = std::shared_ptr<ProgressItemViewModel>;

    struct Services {
        std::shared_ptr<IChannelModelStore> Channels;
        std::shared_ptr<IDownloadLookup> Downloads;
        std::shared_ptr<app::IDownloadSaver> DownloadSaver;
        std::shared_ptr<IFilmTransfers> Transfers;
        std::shared_ptr<IFileSuffixProvider> Suffixes;
        std::shared_ptr<IOpenService> Opener;
        // The optional ones: without a detail source no detail is loaded; without the status
        // updater or the progress sink the transfer's reports are not relayed.
        std::shared_ptr<IFilmDetailSource> Details;
        std::shared_ptr<app::DownloadStatusUpdater> StatusUpdater;
        std::shared_ptr<IDownloadProgressSink> ProgressSink;
        // Without the related films' source or a row for each, no related films are listed.
        std::shared_ptr<IRelatedFilmSource> Related;
        std::function<Film(models::ChannelModel)> MakeRow;
    };

    VodChannelDetailViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                              std::shared_ptr<mvvm::NavigationService> navigationService,
                              Services services);

    using ParameterViewModel::Prepare;
    void Prepare(Film item) override;
    async::Task<void> InitializeAsync() override;
    void ViewDestroy(mvvm::ViewFinishing viewFinishing) override;

    const Film& Item() const { return item_; }
    const std::shared_ptr<mvvm::ObservableCollection<Film>>& Items() const { return items_; }
    // The other films of the film's group, shown below it.
    const std::shared_ptr<mvvm::ObservableCollection<Film>>& RelatedItems() const
    {
        return relatedItems_;
    }
    bool IsLoading() const { return isLoading_; }
    void SetIsLoading(bool value);
    // Read through the item, for the screen's bindings.
    std::string ImageAddress() const;
    std::optional<std::int32_t> DownloadState() const;
    double DownloadProgress() const;
    bool IsMarked() const;
    // The film's title (the stored detail's, else the playlist's without a year at its end)
    // and its year as text ("2024"; empty when unknown).
    std::string Title() const;
    std::string YearText() const;

    base::Event<const std::string&> LinkRequested;
    base::Event<> ViewActionRequested;

    const std::shared_ptr<mvvm::AsyncCommand<>>& PlayCommand() const { return playCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& DownloadCommand() const
    {
        return downloadCommand_;
    }
    const std::shared_ptr<mvvm::AsyncCommand<>>& ToggleMarkCommand() const
    {
        return toggleMarkCommand_;
    }
    const std::shared_ptr<mvvm::AsyncCommand<>>& CloseCommand() const { return closeCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& ShowPosterCommand() const
    {
        return showPosterCommand_;
    }
    const std::shared_ptr<mvvm::Command<>>& CancelTransferCommand() const
    {
        return cancelTransferCommand_;
    }
    const std::shared_ptr<mvvm::Command<>>& RequestLinkCommand() const
    {
        return requestLinkCommand_;
    }
    const std::shared_ptr<mvvm::Command<>>& RequestViewActionCommand() const
    {
        return requestViewActionCommand_;
    }
    const std::shared_ptr<mvvm::AsyncCommand<Film>>& ShowRelatedItemCommand() const
    {
        return showRelatedItemCommand_;
    }

    async::Task<void> ReloadAsync();
    async::Task<void> ShowItemAsync(Film item);
    async::Task<void> PlayAsync(async::CancellationToken token);
    async::Task<void> DownloadAsync(async::CancellationToken token);
    async::Task<void> ToggleMarkAsync(async::CancellationToken token);
    void CancelTransfer();
    void RequestLink();
    void RequestViewAction();

    // The name a film's download gets in the download folder: one safe path component.
    static std::string DownloadFileName(const std::string& title, const std::string& suffix);

    const mvvm::PropertyRegistry& Properties() const override;

private:
    async::Task<void> LoadRelatedItemsAsync(Film item);
    async::Task<void> LoadDetailAsync(Film item);
    async::Task<void> StartDownloadAsync(Film item, std::optional<models::DownloadModel> download,
                                         async::CancellationToken token);
    void AttachProgressRelay(const std::shared_ptr<models::ProgressEventSourceRecord>& record,
                             const models::DownloadModel& stored, async::CancellationToken token);
    void ShowItem(Film item);

    Services services_;
    Film item_;
    base::Subscription itemChanged_;
    std::shared_ptr<mvvm::ObservableCollection<Film>> items_;
    std::shared_ptr<mvvm::ObservableCollection<Film>> relatedItems_;
    bool isLoading_ = false;
    std::shared_ptr<mvvm::AsyncCommand<>> playCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> downloadCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> toggleMarkCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> closeCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> showPosterCommand_;
    std::shared_ptr<mvvm::Command<>> cancelTransferCommand_;
    std::shared_ptr<mvvm::Command<>> requestLinkCommand_;
    std::shared_ptr<mvvm::Command<>> requestViewActionCommand_;
    std::shared_ptr<mvvm::AsyncCommand<Film>> showRelatedItemCommand_;
};

} // namespace tavlo::viewmodels

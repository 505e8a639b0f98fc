#pragma once

#include "core/app/jobs/JobServices.h"
#include "core/app/texts/TextService.h"
#include "core/data/StoreAliases.h"
#include "core/viewmodels/items/ItemObserver.h"
#include "core/viewmodels/lists/BaseKindViewModelE.h"
#include "core/viewmodels/lists/LatestLoad.h"
#include "core/viewmodels/lists/ListServices.h"
#include "platform/base/Event.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/IDialogService.h"

#include <memory>
#include <vector>

namespace tavlo::viewmodels {

// The recordings of programmes: every stored download with a schedule whose key names its
// programme. Each row follows its download's transfer until the screen is finished. Selecting a
// row plays a finished recording; its sheet hands a finished file to the screen (to share it) or
// plays it; removing asks first. Main thread only.
class DownloadsViewModelE : public BaseKindViewModelE<ItemObserver> {
public:
    using Row = std::shared_ptr<ItemObserver>;

    struct Services {
        std::shared_ptr<app::IDownloadListSource> Downloads;
        std::shared_ptr<data::EntryStore> Entries;
        std::shared_ptr<IOpenService> Open;
        std::shared_ptr<app::TextService> Texts;
        std::shared_ptr<mvvm::IDialogService> Dialogs;
        std::shared_ptr<IPictureAddressSource> Pictures;
        std::shared_ptr<ITransferRegistry> Transfers;
    };

    DownloadsViewModelE(std::shared_ptr<IRecordService> downloadStore,
                        std::shared_ptr<ITransferManager> transferManager,
                        std::shared_ptr<IRecordingScheduler> recordingScheduler,
                        std::shared_ptr<base::ILoggerFactory> loggerFactory,
                        std::shared_ptr<mvvm::NavigationService> navigationService,
                        Services services);

    // Delete (after a yes), play, and the row's sheet.
    const std::shared_ptr<mvvm::AsyncCommand<Row>>& FirstItemCommand() const { return delete_; }
    const std::shared_ptr<mvvm::AsyncCommand<Row>>& SecondItemCommand() const { return play_; }
    const std::shared_ptr<mvvm::Command<Row>>& ThirdItemCommand() const { return options_; }
    // The rows whose finished files the screen should hand on (share).
    base::Event<const std::vector<Row>&> FileActionRequested;

    // Plays the recording's file when it is finished and has one; otherwise nothing.
    async::Task<void> PlayDownloadAsync(Row row);
    void ShowItemOptions(Row row);
    async::Task<void> DeleteItemAsync(Row row);

    // Released for good when the screen is finished.
    void ViewDestroy(mvvm::ViewFinishing viewFinishing) override;

    // A finished download with a file to open.
    static bool IsPlayable(const models::DownloadModel* download);

protected:
    async::Task<void> LoadDownloadsAsync() override;

private:
    Services services_;
    LatestLoad loads_;
    std::shared_ptr<mvvm::AsyncCommand<Row>> delete_;
    std::shared_ptr<mvvm::AsyncCommand<Row>> play_;
    std::shared_ptr<mvvm::Command<Row>> options_;
};

} // namespace tavlo::viewmodels

#pragma once

#include "core/app/jobs/JobServices.h"
#include "core/app/texts/TextService.h"
#include "core/data/StoreAliases.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/viewmodels/lists/BaseKindViewModelE.h"
#include "core/viewmodels/lists/LatestLoad.h"
#include "core/viewmodels/lists/ListServices.h"
#include "platform/base/Event.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/IDialogService.h"

#include <memory>
#include <vector>

namespace tavlo::viewmodels {

// The downloads of films and episodes (every stored download without a schedule), each row
// following its transfer. Outside edit mode selecting a row opens it; in edit mode selecting
// marks or unmarks it (IsActive), and the edit toolbar deletes the marked rows after a yes or asks
// the screen to share them. Entering and leaving edit mode clears every mark. Main thread only.
class KindOneDownloadsViewModelE : public BaseKindViewModelE<ProgressItemViewModel> {
public:
    using Row = std::shared_ptr<ProgressItemViewModel>;

    struct Services {
        std::shared_ptr<app::IDownloadListSource> Downloads;
        std::shared_ptr<data::EntryStore> Entries;
        std::shared_ptr<IOpenService> Open;
        std::shared_ptr<app::TextService> Texts;
        std::shared_ptr<mvvm::IDialogService> Dialogs;
    };

    KindOneDownloadsViewModelE(std::shared_ptr<IRecordService> downloadStore,
                               std::shared_ptr<ITransferManager> transferManager,
                               std::shared_ptr<IRecordingScheduler> recordingScheduler,
                               std::shared_ptr<base::ILoggerFactory> loggerFactory,
                               std::shared_ptr<mvvm::NavigationService> navigationService,
                               Services services, di::ServiceProvider& rows);

    bool IsEditing() const { return StateFlag(); }
    void SetEditMode(bool editing);
    void ToggleEditMode() { SetEditMode(!IsEditing()); }
    void ExitEditMode() { SetEditMode(false); }

    // In edit mode flips the row's mark; otherwise opens the row.
    async::Task<void> OnRowSelected(Row row);
    // Asks the screen to hand on the marked rows.
    void RequestSelectionAction();
    // After a yes removes every marked row, then leaves edit mode; a no changes nothing.
    async::Task<void> DeleteSelectedAsync();
    std::vector<Row> SelectedRows() const;

    const std::shared_ptr<mvvm::AsyncCommand<Row>>& SelectRowCommand() const { return select_; }
    const std::shared_ptr<mvvm::Command<>>& ToggleEditCommand() const { return toggleEdit_; }
    // The edit toolbar: delete the marked rows, share them, leave edit mode.
    const std::shared_ptr<mvvm::AsyncCommand<>>& DeleteSelectedCommand() const
    {
        return deleteSelected_;
    }
    const std::shared_ptr<mvvm::Command<>>& ShareSelectedCommand() const { return share_; }
    const std::shared_ptr<mvvm::Command<>>& ExitEditCommand() const { return exitEdit_; }

    base::Event<const std::vector<Row>&> SelectionActionRequested;
    base::Event<> EditingStarted;
    base::Event<> EditingEnded;

protected:
    async::Task<void> LoadDownloadsAsync() override;

private:
    Services services_;
    di::ServiceProvider* rows_;
    LatestLoad loads_;
    std::shared_ptr<mvvm::AsyncCommand<Row>> select_;
    std::shared_ptr<mvvm::Command<>> toggleEdit_;
    std::shared_ptr<mvvm::AsyncCommand<>> deleteSelected_;
    std::shared_ptr<mvvm::Command<>> share_;
    std::shared_ptr<mvvm::Command<>> exitEdit_;
};

} // namespace tavlo::viewmodels

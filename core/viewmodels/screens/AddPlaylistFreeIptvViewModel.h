#pragma once

#include "core/app/texts/TextService.h"
#include "core/models/DisplayNameModel.h"
#include "core/models/PlaylistRecordFields.h"
#include "core/viewmodels/screens/FormHolder.h"
#include "core/viewmodels/screens/FreeListServices.h"
#include "core/viewmodels/screens/PlaylistFormServices.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <optional>

namespace tavlo::viewmodels {

// The form that adds one of the free playlists on offer. Initialisation loads the offer and
// preselects the entry of the user's language (else the first); saving resolves the chosen
// entry's address, checks that it is absolute, stores the playlist and closes with the stored
// record. Addresses reach logs and alerts only redacted. Main thread only.
class AddPlaylistFreeIptvViewModel : public mvvm::ResultViewModel<models::PlaylistRecord> {
public:
    // Shown for a missing entry key and name.
    static constexpr const char* kNoKeyText = "-";
    static constexpr const char* kNoNameText = "No playlist chosen";

    AddPlaylistFreeIptvViewModel(std::shared_ptr<IPlaylistFormStore> playlistStore,
                                 std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                 std::shared_ptr<mvvm::NavigationService> navigationService,
                                 std::shared_ptr<mvvm::IDialogService> dialogService,
                                 std::shared_ptr<app::TextService> textService,
                                 std::shared_ptr<IFreeListService> freeListService);

    const std::shared_ptr<mvvm::AsyncCommand<>>& CloseCommand() const { return closeCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& SaveCommand() const { return saveCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& PickCommand() const { return pickCommand_; }
    const std::shared_ptr<mvvm::Command<>>& PlaceholderCommand() const
    {
        return placeholderCommand_;
    }
    const std::shared_ptr<mvvm::ObservableCollection<FreePlaylistEntry>>& Entries() const
    {
        return entries_;
    }
    const std::shared_ptr<FormHolder>& Form() const { return form_; }
    const std::optional<FreePlaylistEntry>& SelectedEntry() const { return selectedEntry_; }

    // Built anew on every read: the entry's name first, then its key.
    models::DisplayNameModel SelectionDisplay() const;
    void SetSelectedEntry(std::optional<FreePlaylistEntry> entry);
    // The key preselected on loading: the language of the texts' culture ("pt-BR" → "pt").
    std::string DefaultKey() const;

    async::Task<void> InitializeAsync() override;
    async::Task<void> PickEntryAsync(async::CancellationToken token);
    async::Task<void> SaveAsync(async::CancellationToken token);
    async::Task<void> CloseAsync();

    const mvvm::PropertyRegistry& Properties() const override;

private:
    std::string Text(const char* key) const;
    async::Task<void> CloseWithResultAsync(std::optional<models::PlaylistRecord> result,
                                           async::CancellationToken token);

    std::shared_ptr<IPlaylistFormStore> playlistStore_;
    std::shared_ptr<mvvm::IDialogService> dialogService_;
    std::shared_ptr<app::TextService> textService_;
    std::shared_ptr<IFreeListService> freeListService_;
    std::shared_ptr<FormHolder> form_;
    std::shared_ptr<mvvm::AsyncCommand<>> closeCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> saveCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> pickCommand_;
    std::shared_ptr<mvvm::Command<>> placeholderCommand_;
    std::optional<FreePlaylistEntry> selectedEntry_;
    std::shared_ptr<mvvm::ObservableCollection<FreePlaylistEntry>> entries_;
};

} // namespace tavlo::viewmodels

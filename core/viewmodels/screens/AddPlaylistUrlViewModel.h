#pragma once

#include "core/app/texts/TextService.h"
#include "core/models/PlaylistRecordFields.h"
#include "core/viewmodels/screens/FormHolder.h"
#include "core/viewmodels/screens/PlaylistFormServices.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/IDialogService.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>
#include <string>

namespace tavlo::viewmodels {

// The form that adds a playlist by its address. It checks the record in Form, stores it and
// closes with the stored record; an address that is not absolute keeps it open, a failed store
// closes it without a result. Addresses reach logs and alerts only redacted. The base of the
// other playlist forms. Main thread only.
class AddPlaylistUrlViewModel : public mvvm::ResultViewModel<models::PlaylistRecord> {
public:
    // The mode of every record these forms create.
    static constexpr std::int32_t kFormMode = models::kPlaylistModeAdded;

    AddPlaylistUrlViewModel(std::shared_ptr<IPlaylistFormStore> playlistStore,
                            std::shared_ptr<base::ILoggerFactory> loggerFactory,
                            std::shared_ptr<mvvm::NavigationService> navigationService,
                            std::shared_ptr<mvvm::IDialogService> dialogService,
                            std::shared_ptr<app::TextService> textService);

    const std::shared_ptr<mvvm::AsyncCommand<>>& CloseCommand() const { return closeCommand_; }
    const std::shared_ptr<mvvm::AsyncCommand<>>& SaveCommand() const { return saveCommand_; }
    const std::shared_ptr<FormHolder>& Form() const { return form_; }

    async::Task<void> CloseAsync();
    virtual async::Task<void> SaveAsync(async::CancellationToken token);
    // Alerts the first failed check and answers false.
    virtual bool Validate(const std::shared_ptr<models::PlaylistRecord>& record);

    const mvvm::PropertyRegistry& Properties() const override;

protected:
    std::string Text(const char* key) const;
    void AlertCheck(const char* key);
    // Logs the rejected address and tells the user (awaited); both show it redacted.
    async::Task<void> RejectAddressAsync(std::string address, async::CancellationToken token);
    async::Task<void> CloseWithResultAsync(std::optional<models::PlaylistRecord> result,
                                           async::CancellationToken token);

    std::shared_ptr<IPlaylistFormStore> playlistStore_;
    std::shared_ptr<mvvm::IDialogService> dialogService_;
    std::shared_ptr<app::TextService> textService_;

private:
    std::shared_ptr<mvvm::AsyncCommand<>> closeCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> saveCommand_;
    std::shared_ptr<FormHolder> form_;
};

} // namespace tavlo::viewmodels

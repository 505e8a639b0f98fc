/*
 * Runs the form that adds a playlist by address and supplies the alerts, texts and closing that
 * derived forms reuse. Saving passes the record in the form holder through Validate, checks that
 * its address is absolute, stores it and closes with what the store returned. Validate and
 * SaveAsync are virtual, so a derived form can replace the checks or the whole save while the
 * commands stay the same. Incomplete input, a rejected address and a playlist that couldn't be
 * loaded keep the form open; other exceptions close it with an empty result.
 */
#include "core/viewmodels/screens/AddPlaylistUrlViewModel.h"

#include "core/viewmodels/screens/AddressCheck.h"
#include "core/viewmodels/screens/FormTextKeys.h"
#include "core/viewmodels/screens/RejectedAddressText.h"
#include "platform/base/Redaction.h"

#include <exception>

namespace tavlo::viewmodels {

// The commands capture the raw this pointer, so they must not run after the form is gone.
AddPlaylistUrlViewModel::AddPlaylistUrlViewModel(
    std::shared_ptr<IPlaylistFormStore> playlistStore,
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<mvvm::IDialogService> dialogService,
    std::shared_ptr<app::TextService> textService)
    : ResultViewModel(std::move(loggerFactory), std::move(navigationService)),
      playlistStore_(std::move(playlistStore)), dialogService_(std::move(dialogService)),
      textService_(std::move(textService))
{
    auto close = [this] { return CloseAsync(); };
    // SaveAsync is virtual: the command runs the form's own save.
    auto save = [this](async::CancellationToken token) { return SaveAsync(token); };
    closeCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(close));
    saveCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(save));
    form_ = std::make_shared<FormHolder>();
    form_->Value = std::make_shared<models::PlaylistRecord>();
    // Set on the initial record, so derived forms using this constructor start with the same mode.
    models::PlaylistMode(*form_->Value) = kFormMode;
}

async::Task<void> AddPlaylistUrlViewModel::CloseAsync()
{
    co_await CloseWithResultAsync(std::nullopt, {});
}

async::Task<void>
AddPlaylistUrlViewModel::CloseWithResultAsync(std::optional<models::PlaylistRecord> result,
                                              async::CancellationToken token)
{
    // Navigation receives the form as its ResultViewModel base, so derived forms close through the
    // same call.
    auto navigation = Navigation();
    co_await navigation->CloseAsync(static_cast<ResultViewModel&>(*this), std::move(result), token);
}

std::string AddPlaylistUrlViewModel::Text(const char* key) const
{
    return textService_->GetText(std::nullopt, std::nullopt, key);
}

// Expects a text key, not finished text: the message and the title are both looked up here.
void AddPlaylistUrlViewModel::AlertCheck(const char* key)
{
    dialogService_->Alert(Text(key), Text(form_text::kFormErrorTitle), std::nullopt);
}

// Checks record, name and address in that order, so the first gap gives the only alert. The record
// must come first, as the later checks dereference it.
bool AddPlaylistUrlViewModel::Validate(const std::shared_ptr<models::PlaylistRecord>& record)
{
    if (!record) {
        AlertCheck(form_text::kFormRecordMissing);
        return false;
    }
    if (IsEmptyField(models::PlaylistName(*record))) {
        AlertCheck(form_text::kFormNameMissing);
        return false;
    }
    if (IsEmptyField(models::PlaylistAddress(*record))) {
        AlertCheck(form_text::kFormAddressMissing);
        return false;
    }
    return true;
}

// Takes the address by value, so the coroutine owns its copy while it is suspended and doesn't
// depend on the record.
async::Task<void> AddPlaylistUrlViewModel::RejectAddressAsync(std::string address,
                                                              async::CancellationToken token)
{
    const auto shown = base::RedactAddress(address);
    Logger()->Warning("the playlist address {} is not absolute; nothing was stored", shown);
    co_await dialogService_->AlertAsync(kRejectedAddressText + shown,
                                        Text(form_text::kErrorAlertTitle), std::nullopt, token);
}

// Returns early without closing when a check fails, so the user can correct the input and save
// again.
async::Task<void> AddPlaylistUrlViewModel::SaveAsync(async::CancellationToken token)
{
    auto record = form_->Value;
    if (!Validate(record)) {
        Logger()->Info("the playlist form is incomplete");
        co_return;
    }
    std::exception_ptr failure;
    try {
        // Dereferencing the address relies on Validate having refused an empty one. A derived form
        // whose Validate drops that check needs its own SaveAsync, as the code form has.
        if (!AddressCheck::IsAbsoluteAddress(*models::PlaylistAddress(*record))) {
            co_await RejectAddressAsync(*models::PlaylistAddress(*record), token);
            co_return;
        }
        auto store = playlistStore_;
        auto stored = co_await store->SavePlaylistAsync(*record, token, true);
        // Replaces the typed record with the stored one before closing, so the result carries
        // whatever the store filled in or changed.
        form_->Value = std::make_shared<models::PlaylistRecord>(std::move(stored));
        co_await CloseWithResultAsync(*form_->Value, token);
    } catch (const PlaylistNotLoadedError& error) {
        // The alert says why; the form stays with what was typed, to be corrected.
        Logger()->Info("the playlist was not added: {}", base::RedactText(error.what()));
    } catch (...) {
        // Only remembered here: closing must be awaited, and C++ doesn't allow co_await in a catch
        // handler.
        failure = std::current_exception();
    }
    if (failure) {
        Logger()->Error(failure, "storing the playlist failed");
        co_await CloseWithResultAsync(std::nullopt, token);
    }
}

const mvvm::PropertyRegistry& AddPlaylistUrlViewModel::Properties() const
{
    using Vm = AddPlaylistUrlViewModel;
    // Initialised on the first call and then shared by all instances. It extends the base
    // registry, so the base's properties stay available beside the three added here.
    static const auto registry = mvvm::PropertyRegistry::Extending(ResultViewModel::Properties())
                                     .Add("CloseCommand", &Vm::CloseCommand)
                                     .Add("SaveCommand", &Vm::SaveCommand)
                                     .Add("Form", &Vm::Form);
    return registry;
}

} // namespace tavlo::viewmodels

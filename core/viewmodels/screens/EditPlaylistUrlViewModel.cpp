/*
 * Moves a stored playlist record through the form and back. PrepareParameter unpacks the
 * navigation parameter and hands it to Prepare, which fills Form; SaveAsync then works on whatever
 * record Form holds at that moment.
 */
#include "core/viewmodels/screens/EditPlaylistUrlViewModel.h"

#include "core/viewmodels/screens/AddressCheck.h"
#include "core/viewmodels/screens/FormTextKeys.h"
#include "platform/async/FireAndForget.h"

#include <exception>

namespace tavlo::viewmodels {

void EditPlaylistUrlViewModel::Prepare(models::PlaylistRecord record)
{
    Form()->Value = std::make_shared<models::PlaylistRecord>(std::move(record));
    async::FireAndForget(RaisePropertyChangedAsync("Form"), Logger());
}

void EditPlaylistUrlViewModel::PrepareParameter(const std::any& parameter)
{
    Prepare(mvvm::detail::ValueAs<ParameterType>(parameter, "navigation parameter"));
}

async::Task<void> EditPlaylistUrlViewModel::SaveAsync(async::CancellationToken token)
{
    // This reference keeps the record alive across the awaits below, even if Form is given another
    // one meanwhile.
    auto record = Form()->Value;
    if (!Validate(record)) {
        Logger()->Info("the playlist form is incomplete");
        co_return;
    }
    // A handler can't contain co_await, so the exception is carried out of the catch block and
    // dealt with afterwards.
    std::exception_ptr failure;
    try {
        if (!AddressCheck::IsAbsoluteAddress(*models::PlaylistAddress(*record))) {
            co_await RejectAddressAsync(*models::PlaylistAddress(*record), token);
            co_return;
        }
        auto store = playlistStore_;
        auto stored = co_await store->UpdateAsync(*record, token);
        // The result is the record the store returned, not the one that was edited.
        Form()->Value = std::make_shared<models::PlaylistRecord>(std::move(stored));
        co_await CloseWithResultAsync(*Form()->Value, token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Logger()->Error(failure, "storing the changed playlist failed");
        co_await dialogService_->AlertAsync(Text(form_text::kPlaylistSaveFailed),
                                            Text(form_text::kErrorAlertTitle), std::nullopt, token);
        co_await CloseWithResultAsync(std::nullopt, token);
    }
}

} // namespace tavlo::viewmodels

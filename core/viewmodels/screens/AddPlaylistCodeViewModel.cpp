/*
 * Checks and stores the form for a playlist added by code, reusing the form record, dialogs and
 * closing of the address form. Saving validates first, then writes a generated address into the
 * record, stores it and closes with the stored copy. An exception on the way closes the form
 * without a result.
 */
#include "core/viewmodels/screens/AddPlaylistCodeViewModel.h"

#include "core/app/CoreConstants.h"
#include "core/viewmodels/screens/AddressCheck.h"
#include "core/viewmodels/screens/FormTextKeys.h"
#include "platform/base/Guid.h"

#include <exception>

namespace tavlo::viewmodels {

bool AddPlaylistCodeViewModel::Validate(const std::shared_ptr<models::PlaylistRecord>& record)
{
    // The chain stops at the first failed check, so one alert appears at a time. A password of
    // four characters fails, one of five passes.
    const char* failed = nullptr;
    if (!record)
        failed = form_text::kFormRecordMissing;
    else if (IsEmptyField(models::PlaylistName(*record)))
        failed = form_text::kFormNameMissing;
    else if (IsEmptyField(models::UserName(*record)))
        failed = form_text::kFormUserNameMissing;
    else if (!models::Password(*record) ||
             AddressCheck::CharacterCount(*models::Password(*record)) < kMinimumPasswordLength)
        failed = form_text::kFormPasswordTooShort;
    if (failed == nullptr)
        return true;
    AlertCheck(failed);
    return false;
}

async::Task<void> AddPlaylistCodeViewModel::SaveAsync(async::CancellationToken token)
{
    auto record = Form()->Value;
    if (!Validate(record)) {
        Logger()->Info("the playlist form is incomplete");
        co_return;
    }
    std::exception_ptr failure;
    try {
        // The stored record may come back without the password.
        const auto password = models::Password(*record);
        // Replaces the address on every save, so a second attempt gets a new reference too.
        models::PlaylistAddress(*record) =
            std::string(app::kCodePlaylistPrefix) + base::Guid::NewGuid().ToString();
        auto store = playlistStore_;
        auto stored = co_await store->SavePlaylistAsync(*record, token, true);
        Form()->Value = std::make_shared<models::PlaylistRecord>(std::move(stored));
        // The password must be put back before closing, because the result is copied from this
        // record.
        models::Password(*Form()->Value) = password;
        co_await CloseWithResultAsync(*Form()->Value, token);
    } catch (...) {
        failure = std::current_exception();
    }
    // C++ forbids co_await inside a catch handler, so the exception is kept and handled here.
    if (failure) {
        Logger()->Error(failure, "storing the playlist failed");
        co_await CloseWithResultAsync(std::nullopt, token);
    }
}

} // namespace tavlo::viewmodels

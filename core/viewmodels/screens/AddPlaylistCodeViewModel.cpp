#include "core/viewmodels/screens/AddPlaylistCodeViewModel.h"

#include "core/app/CoreConstants.h"
#include "core/viewmodels/screens/AddressCheck.h"
#include "core/viewmodels/screens/FormTextKeys.h"
#include "platform/base/Guid.h"

#include <exception>

namespace tavlo::viewmodels {

namespace {
bool IsEmpty(const std::optional<std::string>& text)
{
    return !text || text->empty();
}
} // namespace

bool AddPlaylistCodeViewModel::Validate(const std::shared_ptr<models::ServiceRecordK>& record)
{
    const char* failed = nullptr;
    if (!record)
        failed = form_text::kFormRecordMissing;
    else if (IsEmpty(record->Text1))
        failed = form_text::kFormNameMissing;
    else if (IsEmpty(record->Text2))
        failed = form_text::kFormUserNameMissing;
    else if (!record->Text6 ||
             AddressCheck::CharacterCount(*record->Text6) < kMinimumPasswordLength)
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
        const auto password = record->Text6;
        record->Text3 = std::string(app::kCodePlaylistPrefix) + base::Guid::NewGuid().ToString();
        auto store = playlistStore_;
        auto stored = co_await store->SavePlaylistAsync(*record, token, true);
        Form()->Value = std::make_shared<models::ServiceRecordK>(std::move(stored));
        Form()->Value->Text6 = password;
        co_await CloseWithResultAsync(*Form()->Value, token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Logger()->Error(failure, "storing the playlist failed");
        co_await CloseWithResultAsync(std::nullopt, token);
    }
}

} // namespace tavlo::viewmodels

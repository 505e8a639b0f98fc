/*
 * Loads the free playlists on offer, lets the user choose one and stores it under the name typed
 * into the form. The selected entry links the steps: initialisation preselects it, the picker
 * replaces it, SelectionDisplay shows it and saving hands it to the free list service, which
 * answers the address. That address goes into the form's record, is checked and then stored.
 * Failures reported by the service and rejected addresses leave the form open, while an unexpected
 * exception during saving closes it without a result.
 */
#include "core/viewmodels/screens/AddPlaylistFreeIptvViewModel.h"

#include "core/viewmodels/screens/AddressCheck.h"
#include "core/viewmodels/screens/FormTextKeys.h"
#include "core/viewmodels/screens/FreePlaylistPickerViewModel.h"
#include "core/viewmodels/screens/RejectedAddressText.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Redaction.h"
#include "platform/mvvm/Culture.h"

#include <cctype>
#include <exception>

namespace tavlo::viewmodels {

namespace {} // namespace

// Creates the form with an empty record, so Form()->Value can be bound at once. The commands
// capture the raw this pointer and must not run after the view model is gone.
AddPlaylistFreeIptvViewModel::AddPlaylistFreeIptvViewModel(
    std::shared_ptr<IPlaylistFormStore> playlistStore,
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<mvvm::IDialogService> dialogService,
    std::shared_ptr<app::TextService> textService,
    std::shared_ptr<IFreeListService> freeListService)
    : ResultViewModel(std::move(loggerFactory), std::move(navigationService)),
      playlistStore_(std::move(playlistStore)), dialogService_(std::move(dialogService)),
      textService_(std::move(textService)), freeListService_(std::move(freeListService))
{
    form_ = std::make_shared<FormHolder>();
    form_->Value = std::make_shared<models::PlaylistRecord>();
    auto close = [this] { return CloseAsync(); };
    auto save = [this](async::CancellationToken token) { return SaveAsync(token); };
    auto pick = [this](async::CancellationToken token) { return PickEntryAsync(token); };
    closeCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(close));
    saveCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(save));
    pickCommand_ = std::make_shared<mvvm::AsyncCommand<>>(std::move(pick));
    // Does nothing when run.
    placeholderCommand_ = std::make_shared<mvvm::Command<>>([] {});
    entries_ = std::make_shared<mvvm::ObservableCollection<FreePlaylistEntry>>();
}

std::string AddPlaylistFreeIptvViewModel::Text(const char* key) const
{
    return textService_->GetText(std::nullopt, std::nullopt, key);
}

// Each part falls back on its own: an entry with a name but no key shows the name and "-", and
// without a selection both placeholder texts appear.
models::DisplayNameModel AddPlaylistFreeIptvViewModel::SelectionDisplay() const
{
    models::DisplayNameModel display;
    const bool hasKey = selectedEntry_ && selectedEntry_->Key;
    const bool hasName = selectedEntry_ && selectedEntry_->Name;
    models::TrailingText(display) = hasKey ? *selectedEntry_->Key : std::string(kNoKeyText);
    models::LeadingText(display) = hasName ? *selectedEntry_->Name : std::string(kNoNameText);
    return display;
}

// SelectionDisplay is computed from the selection, so its change must be announced here; otherwise
// bound views would keep the old text.
void AddPlaylistFreeIptvViewModel::SetSelectedEntry(std::optional<FreePlaylistEntry> entry)
{
    selectedEntry_ = std::move(entry);
    RaisePropertyChanged("SelectionDisplay");
}

// Keeps the part before the first dash, or the whole culture if it has none, and lower-cases it.
// InitializeAsync compares the result exactly with the entry keys, so an entry key in upper case
// wouldn't match.
std::string AddPlaylistFreeIptvViewModel::DefaultKey() const
{
    auto culture = mvvm::culture::Normalize(textService_->EffectiveCulture());
    const auto dash = culture.find('-');
    if (dash != std::string::npos)
        culture.resize(dash);
    return base::ToLowerAscii(culture);
}

async::Task<void> AddPlaylistFreeIptvViewModel::InitializeAsync()
{
    co_await ResultViewModel::InitializeAsync();
    std::exception_ptr failure;
    try {
        dialogService_->ShowLoading(std::nullopt, mvvm::LoadingMask::None);
        // Emptying the collection first keeps a repeated initialisation from adding the offer
        // twice.
        entries_->Clear();
        auto service = freeListService_;
        auto offered = co_await service->GetEntriesAsync({});
        if (offered.HasData()) {
            entries_->AddRange(*offered.Data);
            const auto key = DefaultKey();
            // Drops an earlier selection, so the fallback below can tell whether the language
            // matched.
            selectedEntry_.reset();
            for (const auto& entry : entries_->Items()) {
                // The first match wins. An entry without a key never equals the string and is
                // passed over.
                if (entry.Key == key) {
                    selectedEntry_ = entry;
                    break;
                }
            }
            // With keys "de" and "fr" and the language "pt", the "de" entry is selected because it
            // comes first. An empty offer leaves the selection empty.
            if (!selectedEntry_ && !entries_->Empty())
                selectedEntry_ = (*entries_)[0];
            // The field was set directly rather than through SetSelectedEntry, so the change is
            // announced once, after the final choice.
            co_await RaisePropertyChangedAsync("SelectionDisplay");
        } else {
            // An answer without data may also lack an error; the alert's message is then empty.
            dialogService_->Alert(offered.Error ? offered.Error->Message : std::string(),
                                  Text(form_text::kErrorAlertTitle), std::nullopt);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Loading errors are only logged and the form stays open. The loading display is hidden after
    // success and failure alike.
    if (failure)
        Logger()->Error(failure, "the free playlists could not be loaded");
    dialogService_->HideLoading();
}

// Gives the picker its own copy of the entries, so moving it leaves the collection intact.
// Whatever the picker answers becomes the selection, an empty answer included.
async::Task<void> AddPlaylistFreeIptvViewModel::PickEntryAsync(async::CancellationToken token)
{
    auto navigation = Navigation();
    auto offered = entries_->Items();
    auto chosen = co_await navigation->NavigateForResultAsync<FreePlaylistPickerViewModel>(
        std::move(offered), mvvm::PresentationBundle{}, token);
    SetSelectedEntry(std::move(chosen));
}

async::Task<void>
AddPlaylistFreeIptvViewModel::CloseWithResultAsync(std::optional<models::PlaylistRecord> result,
                                                   async::CancellationToken token)
{
    auto navigation = Navigation();
    co_await navigation->CloseAsync(static_cast<ResultViewModel&>(*this), std::move(result), token);
}

async::Task<void> AddPlaylistFreeIptvViewModel::CloseAsync()
{
    // An empty result tells the caller that no playlist was added.
    co_await CloseWithResultAsync(std::nullopt, {});
}

// Works through name, resolved address and address form in that order, and stores the record only
// when all three hold. The local shared pointer keeps the record alive across the awaits, even if
// the form gets another one meanwhile.
async::Task<void> AddPlaylistFreeIptvViewModel::SaveAsync(async::CancellationToken token)
{
    auto record = form_->Value;
    std::exception_ptr failure;
    try {
        if (!record || models::IsBlank(models::PlaylistName(*record))) {
            dialogService_->Alert(Text(form_text::kFormNameMissing),
                                  Text(form_text::kErrorAlertTitle), std::nullopt);
        } else {
            dialogService_->ShowLoading(std::nullopt, mvvm::LoadingMask::None);
            auto service = freeListService_;
            // The selection is passed on even when it is empty; the service's answer decides
            // whether saving can go on.
            auto resolved = co_await service->ResolveAddressAsync(selectedEntry_, token);
            if (!resolved.HasData()) {
                auto message = resolved.Error ? resolved.Error->Message : std::string();
                co_await dialogService_->AlertAsync(
                    std::move(message), Text(form_text::kErrorAlertTitle), std::nullopt, token);
            } else {
                // Writes to the record the form holds, so a rejected address remains there until a
                // later save resolves another one.
                models::PlaylistAddress(*record) = *resolved.Data;
                if (!AddressCheck::IsAbsoluteAddress(*models::PlaylistAddress(*record))) {
                    // The log and the alert share this redacted text; the full address must not be
                    // used in either.
                    const auto shown = base::RedactAddress(*models::PlaylistAddress(*record));
                    Logger()->Warning("the free playlist address {} is not absolute", shown);
                    co_await dialogService_->AlertAsync(kRejectedAddressText + shown,
                                                        Text(form_text::kErrorAlertTitle),
                                                        std::nullopt, token);
                } else {
                    auto store = playlistStore_;
                    auto stored = co_await store->SavePlaylistAsync(*record, token, true);
                    // The form takes over the stored record before closing, so the form and the
                    // result agree on what the store returned.
                    form_->Value = std::make_shared<models::PlaylistRecord>(std::move(stored));
                    co_await CloseWithResultAsync(*form_->Value, token);
                }
            }
        }
    } catch (const PlaylistNotLoadedError& error) {
        // The alert says why; the form stays, to pick another list.
        Logger()->Info("the free playlist was not added: {}", base::RedactText(error.what()));
    } catch (...) {
        // Kept for later because closing has to be awaited, which C++ doesn't allow in a catch
        // handler.
        failure = std::current_exception();
    }
    if (failure) {
        Logger()->Error(failure, "the free playlists could not be loaded");
        // Hidden before closing, since the early return skips the call at the end.
        dialogService_->HideLoading();
        co_await CloseWithResultAsync(std::nullopt, token);
        co_return;
    }
    dialogService_->HideLoading();
}

const mvvm::PropertyRegistry& AddPlaylistFreeIptvViewModel::Properties() const
{
    using Vm = AddPlaylistFreeIptvViewModel;
    // Built once, on the first call, and shared by all instances: it holds member pointers, not
    // values. The name "SelectionDisplay" must stay the same as in the change notifications, or
    // they would refer to a property not listed here.
    static const auto registry = mvvm::PropertyRegistry::Extending(ResultViewModel::Properties())
                                     .Add("CloseCommand", &Vm::CloseCommand)
                                     .Add("SaveCommand", &Vm::SaveCommand)
                                     .Add("PickCommand", &Vm::PickCommand)
                                     .Add("PlaceholderCommand", &Vm::PlaceholderCommand)
                                     .Add("SelectionDisplay", &Vm::SelectionDisplay)
                                     .Add("Form", &Vm::Form);
    return registry;
}

} // namespace tavlo::viewmodels

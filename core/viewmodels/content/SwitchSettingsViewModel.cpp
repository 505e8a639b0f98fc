/*
 * Builds the rows of the downloads settings from one stored record and writes later edits back to
 * it. InitializeAsync runs the base initialisation and then BuildRowsAsync, which loads the record
 * into record_. Edits from the switch or from UpdateLinkedTextAsync change that held record in
 * place through FolderEntry, then StoreRecordAsync saves it. When no folder entry is held, the
 * switch shows off and edits are ignored.
 */
#include "core/viewmodels/content/SwitchSettingsViewModel.h"

#include "platform/async/FireAndForget.h"

#include <filesystem>
#include <system_error>

namespace tavlo::viewmodels {

namespace {

constexpr const char* kOn = "true";
constexpr const char* kOff = "false";

bool NamesAFolder(const std::optional<std::string>& path)
{
    // With an error code, is_directory answers false for a missing or unreadable path instead of
    // throwing.
    std::error_code error;
    return path && !path->empty() && std::filesystem::is_directory(*path, error);
}

} // namespace

SwitchSettingsViewModel::SwitchSettingsViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<app::ISettingsRecords> records, std::shared_ptr<app::TextService> texts)
    : SettingsListViewModel(std::move(loggerFactory), std::move(navigationService),
                            std::move(texts)),
      records_(std::move(records))
{}

bool SwitchSettingsViewModel::IsOn(const std::optional<std::string>& value)
{
    // The match is exact: "true" is on, while "True", "1", an empty text and no value are all off.
    return value && *value == kOn;
}

async::Task<void> SwitchSettingsViewModel::InitializeAsync()
{
    co_await SettingsListViewModel::InitializeAsync();
    co_await BuildRowsAsync();
}

async::Task<void> SwitchSettingsViewModel::BuildRowsAsync()
{
    rowSubscriptions_.clear();
    Rows().Clear();
    record_ =
        co_await records_->GetRecordAsync(models::kRecordFKindSnapshot, async::CancellationToken());
    const auto* folder = FolderEntry();
    // The folder row only makes sense while there is a folder to show.
    if (folder && NamesAFolder(folder->Text1)) {
        auto text = *folder->Text1;
        auto show = std::make_shared<mvvm::Command<>>([this, text] { textRequested_.Raise(text); });
        Rows().Add(
            MakeRow(kFolderRow, "DownloadFolderTitle", text, std::move(show), "settings-folder"));
    }
    auto toggle = std::make_shared<AlternateValueItemViewModel>(kSwitchRow);
    toggle->SetTitle(Text("DownloadsSwitchTitle"));
    toggle->SetSubtitle(Text("DownloadsSwitchSubtitle"));
    toggle->SetImageName("settings-downloads");
    // The value is set before subscribing, so filling the row from the record does not trigger a
    // save.
    toggle->SetValue(folder && IsOn(folder->Text2));
    rowSubscriptions_.push_back(toggle->PropertyChanged().Subscribe(
        [this](const std::string& name) { OnRowChanged(name); }));
    Rows().Add(std::move(toggle));
}

async::Task<void> SwitchSettingsViewModel::UpdateLinkedTextAsync(std::string text)
{
    auto* folder = FolderEntry();
    if (!folder)
        co_return;
    folder->Text1 = std::move(text);
    co_await StoreRecordAsync();
}

// The pointer leads into record_ and is good only until record_ is assigned again, so each method
// fetches its own.
models::ServiceRecordL* SwitchSettingsViewModel::FolderEntry()
{
    return record_ ? std::get_if<models::ServiceRecordL>(&record_->Value) : nullptr;
}

void SwitchSettingsViewModel::OnRowChanged(const std::string& propertyName)
{
    auto* folder = FolderEntry();
    if (propertyName != "Value" || !folder)
        return;
    auto toggle = std::dynamic_pointer_cast<AlternateValueItemViewModel>(FindRow(kSwitchRow));
    if (!toggle)
        return;
    folder->Text2 = toggle->Value() ? kOn : kOff;
    async::FireAndForget(StoreRecordAsync(), Logger());
}

// Needs a record in record_; both callers make sure of it by checking FolderEntry first.
async::Task<void> SwitchSettingsViewModel::StoreRecordAsync()
{
    // The store keeps its own copy; the page goes on with the record it holds.
    std::vector<models::ServiceRecordF> records{*record_};
    co_await records_->SaveRecordsAsync(std::move(records), async::CancellationToken());
}

} // namespace tavlo::viewmodels

#pragma once

#include "core/app/jobs/JobServices.h"
#include "core/viewmodels/content/SettingsListViewModel.h"
#include "platform/base/Event.h"
#include "platform/base/Subscription.h"

#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The downloads settings page: a row naming the folder downloads and recordings go to (only
// while that folder exists; selecting it asks the view to show the folder through
// TextRequested) and the switch that turns downloads on and off. The folder and the switch are
// the stored folder record (kind kRecordFKindSnapshot: Text1 the folder, Text2 "true" or
// "false"); flipping the switch stores the record at once. Main thread only.
class SwitchSettingsViewModel : public SettingsListViewModel {
public:
    static constexpr std::int32_t kFolderRow = 8;
    static constexpr std::int32_t kSwitchRow = 9;

    SwitchSettingsViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                            std::shared_ptr<mvvm::NavigationService> navigationService,
                            std::shared_ptr<app::ISettingsRecords> records,
                            std::shared_ptr<app::TextService> texts);

    const std::optional<models::ServiceRecordF>& SettingsRecord() const { return record_; }
    base::Event<const std::string&>& TextRequested() { return textRequested_; }

    async::Task<void> InitializeAsync() override;
    // Reads the record and builds the rows again. A failing read leaves the rows cleared.
    async::Task<void> BuildRowsAsync();
    // Stores `text` as the folder of the record (when it holds a folder entry).
    async::Task<void> UpdateLinkedTextAsync(std::string text);

    // Whether the stored value means "on".
    static bool IsOn(const std::optional<std::string>& value);

private:
    models::ServiceRecordL* FolderEntry();
    void OnRowChanged(const std::string& propertyName);
    async::Task<void> StoreRecordAsync();

    std::shared_ptr<app::ISettingsRecords> records_;
    std::optional<models::ServiceRecordF> record_;
    base::Event<const std::string&> textRequested_;
    std::vector<base::Subscription> rowSubscriptions_;
};

} // namespace tavlo::viewmodels

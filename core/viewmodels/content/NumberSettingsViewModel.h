#pragma once

#include "core/app/jobs/JobServices.h"
#include "core/viewmodels/content/SettingsListViewModel.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/IDialogService.h"

#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The recents settings page: two rows, each showing one number of the stored pair record (kind
// kRecordFKindPair: how many live channels and how many films and series the recents keep).
// Selecting a row asks for a new number; an answer that is a whole number is stored and the
// rows are built again, any other answer changes nothing. While the page is shown it follows
// the settings records' changes. Main thread only.
class NumberSettingsViewModel : public SettingsListViewModel {
public:
    static constexpr std::int32_t kFirstRow = 10;
    static constexpr std::int32_t kSecondRow = 11;

    NumberSettingsViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                            std::shared_ptr<mvvm::NavigationService> navigationService,
                            std::shared_ptr<app::ISettingsRecords> records,
                            std::shared_ptr<IRecordService> changes,
                            std::shared_ptr<app::TextService> texts,
                            std::shared_ptr<mvvm::IDialogService> dialogs);

    const std::optional<models::ServiceRecordF>& SettingsRecord() const { return record_; }

    void ViewAppearing() override;
    void ViewDisappearing() override;

    async::Task<void> BuildRowsAsync();
    async::Task<void> EditFirstAsync();
    async::Task<void> EditSecondAsync();

    // The whole number `text` holds (spaces around it allowed), or none.
    static std::optional<std::int32_t> ParseNumber(std::string_view text);

private:
    enum class Number { First, Second };

    async::Task<void> EditAsync(Number number);
    models::IntegerPair* Pair();

    std::shared_ptr<app::ISettingsRecords> records_;
    std::shared_ptr<IRecordService> changes_;
    std::shared_ptr<mvvm::IDialogService> dialogs_;
    std::optional<models::ServiceRecordF> record_;
    std::shared_ptr<mvvm::AsyncCommand<>> editFirstCommand_;
    std::shared_ptr<mvvm::AsyncCommand<>> editSecondCommand_;
    base::Subscription changed_;
};

} // namespace tavlo::viewmodels

#pragma once

#include "core/app/texts/TextService.h"
#include "core/viewmodels/items/ValueItemViewModel.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavlo::viewmodels {

// The base of the settings pages that show a list of rows: each row has a title, a subtitle, a
// kind that finds it and its own command, which selecting the row runs. Action rows are
// ValueItemViewModel; switch rows are AlternateValueItemViewModel, whose Value is the switch.
// Main thread only.
class SettingsListViewModel : public mvvm::ViewModel {
public:
    using Row = std::shared_ptr<ValueItemViewModel>;

    SettingsListViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                          std::shared_ptr<mvvm::NavigationService> navigationService,
                          std::shared_ptr<app::TextService> texts);

    mvvm::ObservableCollection<Row>& Rows() { return rows_; }
    const mvvm::ObservableCollection<Row>& Rows() const { return rows_; }
    const std::shared_ptr<mvvm::Command<Row>>& SelectRowCommand() const
    {
        return selectRowCommand_;
    }

    // The first row of `kind`, or none.
    Row FindRow(std::int32_t kind) const;

    // Runs the row's command when it has one that can run now.
    static void SelectRow(const Row& row);

protected:
    // An action row with its title from `titleKey`.
    Row MakeRow(std::int32_t kind, const char* titleKey, std::string subtitle,
                std::shared_ptr<mvvm::ICommand> command, const char* icon) const;
    std::string Text(const char* key) const;

private:
    std::shared_ptr<app::TextService> texts_;
    mvvm::ObservableCollection<Row> rows_;
    std::shared_ptr<mvvm::Command<Row>> selectRowCommand_;
};

} // namespace tavlo::viewmodels

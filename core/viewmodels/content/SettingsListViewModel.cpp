/*
 * Derived pages build rows with MakeRow and put them into the shared collection, and each row
 * carries its own command. The select command is bound to the static SelectRow, so selecting
 * depends only on the row passed in, not on the page that holds it.
 */
#include "core/viewmodels/content/SettingsListViewModel.h"

namespace tavlo::viewmodels {

SettingsListViewModel::SettingsListViewModel(
    std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<app::TextService> texts)
    : ViewModel(std::move(loggerFactory), std::move(navigationService)), texts_(std::move(texts)),
      selectRowCommand_(std::make_shared<mvvm::Command<Row>>(&SettingsListViewModel::SelectRow))
{}

SettingsListViewModel::Row SettingsListViewModel::FindRow(std::int32_t kind) const
{
    for (const auto& row : rows_) {
        if (row && row->Identifier() == kind)
            return row;
    }
    return nullptr;
}

void SettingsListViewModel::SelectRow(const Row& row)
{
    // A null row, a row without a command and a command that cannot run now are ignored. The order
    // matters, because each check dereferences what the one before it proved.
    if (!row || !row->Command() || !row->Command()->CanExecute())
        return;
    row->Command()->Execute();
}

SettingsListViewModel::Row SettingsListViewModel::MakeRow(std::int32_t kind, const char* titleKey,
                                                          std::string subtitle,
                                                          std::shared_ptr<mvvm::ICommand> command,
                                                          const char* icon) const
{
    auto row = std::make_shared<ValueItemViewModel>(kind);
    row->SetTitle(Text(titleKey));
    row->SetSubtitle(std::move(subtitle));
    row->SetCommand(std::move(command));
    row->SetImageName(icon);
    return row;
}

std::string SettingsListViewModel::Text(const char* key) const
{
    // Without a text service the result is empty, so rows can still be built.
    return texts_ ? texts_->GetText(std::nullopt, std::nullopt, key) : std::string();
}

} // namespace tavlo::viewmodels

/*
 * Feeds the table by filtering the bound collection each time it is asked, so no stored grouping
 * has to be kept in step. A collection change calls Reload, and the table's questions about
 * counts, titles and cells all come down to ItemsIn. Taps and swipes turn the row back into an
 * item through ItemAt and hand it to the matching command.
 */
#include "app/catalogue/downloads/ProgrammeDownloadTableViewSource.h"

#include "app/catalogue/downloads/ProgrammeDownloadTableViewCell.h"
#include "ui/kit/lists/ListStateHelpers.h"

namespace tavlo::catalogue {

ProgrammeDownloadTableViewSource::ProgrammeDownloadTableViewSource(ui::TableView& table,
                                                                   LibraryStyle style)
    : table_(&table), style_(std::move(style))
{
    // cellForRow dequeues by this identifier, so the class must be registered before rows are
    // asked for.
    table.registerCell<ProgrammeDownloadTableViewCell>(kCellIdentifier);
}

// Dropping the old subscription first stops the former collection from reloading this table. The
// collection is not owned and must stay alive while it is set; null shows the empty message.
void ProgrammeDownloadTableViewSource::SetItems(Items* items)
{
    items_ = items;
    itemsChanged_.Reset();
    if (items_)
        itemsChanged_ = items_->CollectionChanged().Subscribe(
            [this](const mvvm::CollectionChangedEventArgs<Item>&) { Reload(); });
    Reload();
}

std::vector<ProgrammeDownloadTableViewSource::Item>
ProgrammeDownloadTableViewSource::ItemsIn(int section) const
{
    std::vector<Item> found;
    if (!items_)
        return found;
    // If three items fall in sections 1, 0 and 1, ItemsIn(1) holds the first and third, so row 1
    // is the third item.
    for (const auto& item : *items_)
        if (item && item->Item() &&
            DownloadSections::ProgrammeSection(item->ItemState()) == section)
            found.push_back(item);
    return found;
}

ProgrammeDownloadTableViewSource::Item
ProgrammeDownloadTableViewSource::ItemAt(ui::IndexPath indexPath) const
{
    const auto items = ItemsIn(indexPath.section);
    // An index path that no longer fits the list gives null, which cellForRow shows as a blank row
    // and the tap and swipe handlers ignore.
    if (indexPath.row < 0 || indexPath.row >= int(items.size()))
        return nullptr;
    return items[std::size_t(indexPath.row)];
}

void ProgrammeDownloadTableViewSource::Reload()
{
    table_->reloadData();
    bool any = false;
    // Items that belong to no section do not count, so a collection that is not empty can still
    // show the empty message.
    for (int section = 0; section < DownloadSections::kProgrammeSectionCount && !any; ++section)
        any = !ItemsIn(section).empty();
    if (any)
        kit::ListStateHelpers::HideEmptyState(*table_);
    else
        kit::ListStateHelpers::ShowEmptyState(*table_, style_.Texts.get());
}

int ProgrammeDownloadTableViewSource::numberOfRowsInSection(ui::TableView&, int section)
{
    return int(ItemsIn(section).size());
}

std::shared_ptr<ui::TableViewCell>
ProgrammeDownloadTableViewSource::cellForRow(ui::TableView& table, ui::IndexPath indexPath)
{
    auto cell =
        table.dequeueReusableCell<ProgrammeDownloadTableViewCell>(kCellIdentifier, indexPath);
    cell->Show(ItemAt(indexPath).get());
    return cell;
}

std::optional<std::string> ProgrammeDownloadTableViewSource::titleForHeaderInSection(ui::TableView&,
                                                                                     int section)
{
    if (ItemsIn(section).empty())
        return std::nullopt;
    const auto key = DownloadSections::ProgrammeSectionTitleKey(section);
    return style_.Text(key);
}

void ProgrammeDownloadTableViewSource::didSelectRow(ui::TableView& table, ui::IndexPath indexPath)
{
    const auto item = ItemAt(indexPath);
    // The std::any holds the shared_ptr itself, so a command must cast to exactly Item.
    if (item && SelectionCommand && SelectionCommand->CanExecute(std::any(item)))
        SelectionCommand->Execute(std::any(item));
    table.deselectRow(indexPath, true);
}

std::optional<ui::SwipeActionsConfiguration>
ProgrammeDownloadTableViewSource::trailingSwipeActionsConfiguration(ui::TableView&,
                                                                    ui::IndexPath indexPath)
{
    const auto item = ItemAt(indexPath);
    // With no action to offer, nullopt is returned and the command is not captured.
    if (!item || !SwipeCommand || !SwipeCommand->CanExecute(std::any(item)))
        return std::nullopt;
    // The item is taken now, so a list change while the action shows cannot redirect it.
    auto command = SwipeCommand;
    auto action = std::make_shared<ui::ContextualAction>(
        ui::ContextualActionStyle::Destructive, style_.Text(kSwipeTitleKey),
        [command, item](ui::ContextualAction&, ui::View&,
                        ui::ContextualAction::CompletionHandler done) {
            command->Execute(std::any(item));
            done(true);
        });
    return ui::SwipeActionsConfiguration{{action}, true};
}

} // namespace tavlo::catalogue

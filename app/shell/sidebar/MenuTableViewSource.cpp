/*
 * Turns the flat collection of entries into the sections and rows of the menu table. Every table
 * question goes through MenuGroupedItems, so counts, cells and taps follow the same grouping of
 * the current collection. A change in the collection reloads the table, which then asks again.
 */
#include "app/shell/sidebar/MenuTableViewSource.h"

#include "app/shell/screens/GuardedHandler.h"
#include "app/shell/sidebar/MenuTableViewCell.h"
#include "ui/kit/lists/ListStateHelpers.h"

#include <algorithm>
#include <any>

namespace tavlo::shell {

MenuTableViewSource::MenuTableViewSource(ui::TableView& table,
                                         mvvm::ObservableCollection<Entry>& items,
                                         std::shared_ptr<base::ILogger> logger)
    : table_(&table), items_(items), logger_(std::move(logger))
{
    table.registerCell<MenuTableViewCell>(MenuTableViewCell::kReuseIdentifier);
    kit::ListStateHelpers::HideEmptyState(table);
    // Rows move between sections when groups change, so every change reloads the whole menu.
    subscription_ = items.CollectionChanged().Subscribe(
        [this](const mvvm::CollectionChangedEventArgs<Entry>&) { table_->reloadData(); });
}

std::vector<MenuTableViewSource::Group> MenuTableViewSource::MenuGroupedItems() const
{
    // Sorting works on a copy, so the collection keeps its own order. The entries are read without
    // a check and must not be null.
    std::vector<Entry> sorted(items_.begin(), items_.end());
    // The sort has to be stable to keep collection order inside a group: A, B, C with groups 2, 1,
    // 2 become B, A, C, giving section 0 with B and section 1 with A and C.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry& a, const Entry& b) { return a->Group < b->Group; });
    std::vector<Group> groups;
    for (auto& entry : sorted) {
        // After sorting, equal groups are neighbours, so comparing with the last group is enough.
        if (groups.empty() || groups.back().first != entry->Group)
            groups.emplace_back(entry->Group, std::vector<Entry>{});
        groups.back().second.push_back(entry);
    }
    return groups;
}

int MenuTableViewSource::numberOfSections(ui::TableView&)
{
    return int(MenuGroupedItems().size());
}

int MenuTableViewSource::numberOfRowsInSection(ui::TableView& table, int section)
{
    kit::ListStateHelpers::HideEmptyState(table);
    const auto groups = MenuGroupedItems();
    return section >= 0 && section < int(groups.size()) ? int(groups[section].second.size()) : 0;
}

std::shared_ptr<ui::View> MenuTableViewSource::viewForHeaderInSection(ui::TableView&, int)
{
    // The view is only a clear spacer; heightForHeaderInSection decides its height, which is 0 for
    // the first section.
    auto gap = std::make_shared<ui::View>();
    gap->setBackgroundColor(ui::Color::clear());
    return gap;
}

// Finds the entry by section and row in a fresh grouping, or gives null when either is out of
// range. The returned shared pointer outlives the temporary groups.
MenuTableViewSource::Entry MenuTableViewSource::EntryAt(ui::IndexPath indexPath) const
{
    const auto groups = MenuGroupedItems();
    if (indexPath.section < 0 || indexPath.section >= int(groups.size()))
        return nullptr;
    const auto& entries = groups[indexPath.section].second;
    return indexPath.row >= 0 && indexPath.row < int(entries.size()) ? entries[indexPath.row]
                                                                     : nullptr;
}

std::shared_ptr<ui::TableViewCell> MenuTableViewSource::cellForRow(ui::TableView& table,
                                                                   ui::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCell<MenuTableViewCell>(MenuTableViewCell::kReuseIdentifier,
                                                             indexPath);
    if (const auto entry = EntryAt(indexPath))
        cell->Configure(*entry, Palette);
    return cell;
}

void MenuTableViewSource::didSelectRow(ui::TableView& table, ui::IndexPath indexPath)
{
    const auto entry = EntryAt(indexPath);
    if (entry && SelectionCommand) {
        RunGuarded(logger_, "Menu entry failed", [&] {
            // The parameter holds the shared pointer itself, so the command must read it back as
            // exactly that type.
            const std::any parameter(entry);
            if (SelectionCommand->CanExecute(parameter))
                SelectionCommand->Execute(parameter);
        });
    }
    // Deselection stands outside the guarded call, so the row is also released when there is no
    // command or it cannot execute.
    table.deselectRow(indexPath, true);
}

} // namespace tavlo::shell

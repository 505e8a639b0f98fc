/*
 * Feeds the guide's grid straight from a bound collection of rows and turns taps and scrolls into
 * a command and an event. Counts and items are read from that collection at each call and no copy
 * is kept, so an index path means whatever the rows hold at that moment. SetItems must run before
 * the grid has anything to show; until then the counts are zero and the empty state is up. ItemAt
 * is the one bounds-checked lookup that both cell filling and selection go through.
 */
#include "app/channels/guide/EPGGridViewSource.h"

#include "app/channels/guide/EPGGridViewCell.h"
#include "ui/kit/lists/ListStateHelpers.h"
#include "ui/kit/lists/SourceItems.h"

namespace tavlo::channels {

EPGGridViewSource::EPGGridViewSource(ui::CollectionView& view, std::string cellIdentifier,
                                     std::shared_ptr<const mvvm::TextProvider> texts)
    : view_(&view), cellIdentifier_(std::move(cellIdentifier)), texts_(std::move(texts))
{}

void EPGGridViewSource::SetItems(RowCollection* rows)
{
    // The old subscription ends before the pointer changes, so a collection no longer shown can't
    // reload this grid.
    subscription_.Reset();
    rows_ = rows;
    if (rows_)
        // Rows come and go as whole guides: every change reloads the grid.
        subscription_ = rows_->CollectionChanged().Subscribe(
            [this](const RowCollection::Args&) { view_->reloadData(); });
    // The subscription reports later changes only, so the first fill, or the clearing after null,
    // needs its own reload.
    view_->reloadData();
}

const std::vector<std::shared_ptr<viewmodels::ProgrammeRowViewModel>>*
EPGGridViewSource::Rows() const
{
    return rows_ ? &rows_->Items() : nullptr;
}

std::shared_ptr<viewmodels::ProgrammeItemViewModel>
EPGGridViewSource::ItemAt(ui::IndexPath indexPath) const
{
    if (!rows_ || indexPath.section < 0 ||
        static_cast<std::size_t>(indexPath.section) >= rows_->Count())
        return nullptr;
    const auto& row = (*rows_)[static_cast<std::size_t>(indexPath.section)];
    // A null row is treated like an index out of range, so callers need to test only the result.
    if (!row || indexPath.row < 0 ||
        static_cast<std::size_t>(indexPath.row) >= row->Programmes().size())
        return nullptr;
    return row->Programmes()[static_cast<std::size_t>(indexPath.row)];
}

void EPGGridViewSource::ReloadData()
{
    // Asks for no new counts and hands over no new items; a change in the rows themselves needs
    // the grid's reloadData.
    for (auto* cell : view_->visibleCells())
        if (auto* programmeCell = dynamic_cast<EPGGridViewCell*>(cell))
            programmeCell->Refresh();
}

int EPGGridViewSource::numberOfSections(ui::CollectionView&)
{
    // The section count also switches the empty state, so each reload that asks for it brings the
    // message up to date.
    if (!rows_ || rows_->Empty()) {
        kit::ListStateHelpers::ShowEmptyState(*view_, texts_.get());
        return 0;
    }
    kit::ListStateHelpers::HideEmptyState(*view_);
    return static_cast<int>(rows_->Count());
}

int EPGGridViewSource::numberOfItemsInSection(ui::CollectionView&, int section)
{
    if (!rows_) {
        kit::ListStateHelpers::ShowEmptyState(*view_, texts_.get());
        return 0;
    }
    if (section < 0 || static_cast<std::size_t>(section) >= rows_->Count())
        return 0;
    const auto& row = (*rows_)[static_cast<std::size_t>(section)];
    return row ? static_cast<int>(row->Programmes().size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> EPGGridViewSource::cellForItem(ui::CollectionView& view,
                                                                       ui::IndexPath indexPath)
{
    auto cell = view.dequeueReusableCell(cellIdentifier_, indexPath);
    // A cell of another type is returned unfilled; an index path outside the rows passes null to
    // SetItem.
    if (auto* programmeCell = dynamic_cast<EPGGridViewCell*>(cell.get()))
        programmeCell->SetItem(ItemAt(indexPath));
    return cell;
}

void EPGGridViewSource::didSelectItem(ui::CollectionView& view, ui::IndexPath indexPath)
{
    // A programme is an action, not a lasting selection.
    view.deselectItem(indexPath, false);
    if (auto item = ItemAt(indexPath))
        kit::ExecuteIfPossible(SelectionCommand, std::any(item));
}

void EPGGridViewSource::scrollViewDidScroll(ui::ScrollView&)
{
    Scrolled.Raise(view_);
}

} // namespace tavlo::channels

/*
 * Feeds the channel column from a collection it does not own. SetItems swaps the collection and
 * subscribes to it, each change then reloads the whole table, and the row callbacks look channels
 * up by index at the moment they are called. Taps and scrolling go out through SelectionCommand
 * and Scrolled.
 */
#include "app/channels/guide/EPGGridTableViewSource.h"

#include "app/channels/guide/GuideChannelLogoCell.h"
#include "ui/kit/lists/ListStateHelpers.h"
#include "ui/kit/lists/SourceItems.h"

namespace tavlo::channels {

EPGGridTableViewSource::EPGGridTableViewSource(ui::TableView& view,
                                               std::shared_ptr<ui::ImageLoader> loader)
    : view_(&view), loader_(std::move(loader))
{
    view.registerCell<GuideChannelLogoCell>(GuideChannelLogoCell::kReuseIdentifier);
}

void EPGGridTableViewSource::SetItems(ChannelCollection* channels)
{
    // The reset comes first because a null collection brings no new subscription to replace the
    // old one, which would go on reloading the table.
    subscription_.Reset();
    channels_ = channels;
    if (channels_)
        subscription_ = channels_->CollectionChanged().Subscribe(
            [this](const ChannelCollection::Args&) { view_->reloadData(); });
    view_->reloadData();
}

int EPGGridTableViewSource::numberOfRowsInSection(ui::TableView&, int)
{
    // The column sits beside the grid, which tells an empty guide; a message here too would
    // only crowd the narrow column.
    kit::ListStateHelpers::HideEmptyState(*view_);
    view_->setBackgroundView(nullptr);
    return static_cast<int>(Count());
}

std::shared_ptr<ui::TableViewCell> EPGGridTableViewSource::cellForRow(ui::TableView& view,
                                                                      ui::IndexPath indexPath)
{
    auto cell = view.dequeueReusableCell(GuideChannelLogoCell::kReuseIdentifier, indexPath);
    // A negative row becomes a huge unsigned number, so this one comparison rejects it as well;
    // the cell is then returned without being given a channel.
    if (auto* logoCell = dynamic_cast<GuideChannelLogoCell*>(cell.get());
        logoCell && channels_ && static_cast<std::size_t>(indexPath.row) < channels_->Count())
        logoCell->SetItem((*channels_)[static_cast<std::size_t>(indexPath.row)], loader_.get());
    return cell;
}

void EPGGridTableViewSource::didSelectRow(ui::TableView& view, ui::IndexPath indexPath)
{
    // Deselecting comes before the checks, so a row whose channel is gone loses its selection too.
    view.deselectRow(indexPath, true);
    if (!channels_ || indexPath.row < 0 ||
        static_cast<std::size_t>(indexPath.row) >= channels_->Count())
        return;
    kit::ExecuteIfPossible(SelectionCommand,
                           std::any((*channels_)[static_cast<std::size_t>(indexPath.row)]));
}

void EPGGridTableViewSource::scrollViewDidScroll(ui::ScrollView&)
{
    Scrolled.Raise(view_);
}

} // namespace tavlo::channels

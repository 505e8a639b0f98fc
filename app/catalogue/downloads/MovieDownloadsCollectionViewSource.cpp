/*
 * Feeds a collection view with downloaded films grouped by state, and keeps the ticks made in edit
 * mode. A change of the bound collection makes Reload regroup the whole list into sections_, the
 * snapshot from which counts, cells and headers are answered; index paths therefore refer to
 * sections_, not to the collection. Ticks are held by item and not by position, so they survive
 * regrouping. A tap first changes the tick, when editing, and then offers the item to
 * SelectionCommand.
 */
#include "app/catalogue/downloads/MovieDownloadsCollectionViewSource.h"

#include "app/catalogue/downloads/MovieDownloadCollectionViewCell.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/lists/CollectionReusableView.h"
#include "ui/kit/lists/ListStateHelpers.h"

#include <algorithm>

namespace tavlo::catalogue {

MovieDownloadsCollectionViewSource::MovieDownloadsCollectionViewSource(ui::CollectionView& view,
                                                                       LibraryStyle style)
    : view_(&view), style_(std::move(style))
{
    view.registerCell<MovieDownloadCollectionViewCell>(kCellIdentifier);
    view.registerSupplementaryView<ui::CollectionReusableView>(
        ui::CollectionView::kElementKindSectionHeader, kHeaderIdentifier);
    // The header size applies only to a flow layout; with another kind of layout the cast gives
    // null and nothing is set.
    if (auto* flow = dynamic_cast<ui::CollectionViewFlowLayout*>(&view.collectionViewLayout()))
        flow->headerReferenceSize = {200, kHeaderHeight};
}

void MovieDownloadsCollectionViewSource::SetItems(Items* items)
{
    items_ = items;
    // The old subscription goes first, so that a replaced collection, or one unset with null, can
    // no longer trigger Reload. The collection is held by plain pointer and must stay alive until
    // it is replaced here.
    itemsChanged_.Reset();
    if (items_)
        itemsChanged_ = items_->CollectionChanged().Subscribe(
            [this](const mvvm::CollectionChangedEventArgs<Item>&) { Reload(); });
    // The subscription reports only later changes, so what the collection already holds is loaded
    // here.
    Reload();
}

void MovieDownloadsCollectionViewSource::SetEditing(bool editing)
{
    editing_ = editing;
    // Ticks last for one round of editing: leaving edit mode drops them, and the reload redraws
    // the cells without marks.
    if (!editing)
        ticked_.clear();
    view_->reloadData();
}

bool MovieDownloadsCollectionViewSource::IsTicked(const Item& item) const
{
    return std::find(ticked_.begin(), ticked_.end(), item) != ticked_.end();
}

MovieDownloadsCollectionViewSource::Item
MovieDownloadsCollectionViewSource::ItemAt(ui::IndexPath indexPath) const
{
    // A path outside the current sections gives null, as a null entry does, so callers test the
    // result before using it.
    if (indexPath.section < 0 || indexPath.section >= int(sections_.size()))
        return nullptr;
    const auto& items = sections_[std::size_t(indexPath.section)].Items;
    if (indexPath.row < 0 || indexPath.row >= int(items.size()))
        return nullptr;
    return items[std::size_t(indexPath.row)];
}

void MovieDownloadsCollectionViewSource::Reload()
{
    std::vector<Item> items;
    if (items_)
        items.assign(items_->begin(), items_->end());
    // A null item counts as having no state. States 4, 3, none and 1 are ordered as none, 1, 3, 4
    // and give three sections: kind 0 with two films, kind 1 with one and kind 2 with one.
    sections_ = DownloadSections::GroupFilms(
        items, [](const Item& item) { return item ? item->ItemState() : std::nullopt; });
    // A film that left the list takes its tick with it; the others keep theirs.
    std::erase_if(ticked_, [&items](const Item& item) {
        return std::find(items.begin(), items.end(), item) == items.end();
    });
    // Sections exist only for kinds that have items, so no sections means no films; an unset
    // collection ends here too.
    if (sections_.empty())
        kit::ListStateHelpers::ShowEmptyState(*view_, style_.Texts.get());
    else
        kit::ListStateHelpers::HideEmptyState(*view_);
    view_->reloadData();
}

int MovieDownloadsCollectionViewSource::numberOfItemsInSection(ui::CollectionView&, int section)
{
    if (section < 0 || section >= int(sections_.size()))
        return 0;
    return int(sections_[std::size_t(section)].Items.size());
}

std::shared_ptr<ui::CollectionViewCell>
MovieDownloadsCollectionViewSource::cellForItem(ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell =
        view.dequeueReusableCell<MovieDownloadCollectionViewCell>(kCellIdentifier, indexPath);
    const auto item = ItemAt(indexPath);
    cell->Show(item.get(), style_);
    // A reused cell still carries the flags of the film it showed before, so both are set even
    // when they are off.
    cell->SetEditing(editing_);
    cell->SetTicked(item && IsTicked(item));
    return cell;
}

std::shared_ptr<ui::CollectionReusableView>
MovieDownloadsCollectionViewSource::viewForSupplementaryElement(ui::CollectionView& view,
                                                                const std::string& kind,
                                                                ui::IndexPath indexPath)
{
    if (kind != ui::CollectionView::kElementKindSectionHeader)
        return nullptr;
    auto header = view.dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath);
    // Header views are reused, so the label is built only for a view that has none yet; later
    // calls find it by its tag.
    if (header->subviews().empty()) {
        auto label = std::make_shared<ui::Label>();
        label->setTranslatesAutoresizingMaskIntoConstraints(false);
        label->setFont(ui::Font::systemFont(20, ui::FontWeight::Bold));
        label->setTag(kHeaderLabelTag);
        // The title stands out from the screen's background: light on a dark palette.
        if (const auto& background = style_.BackgroundColor) {
            // The channels are weighted by how bright they look, on a scale of 0 to 1. Full green
            // alone gives 0.7152 and a black title; full blue alone gives 0.0722 and a white one.
            const double luminance =
                0.2126 * background->red + 0.7152 * background->green + 0.0722 * background->blue;
            label->setTextColor(luminance < 0.5 ? ui::Color::white() : ui::Color::black());
        }
        header->addSubview(label);
        ui::LayoutConstraint::activate({
            label->topAnchor().constraintEqualTo(header->topAnchor()),
            label->bottomAnchor().constraintEqualTo(header->bottomAnchor()),
            label->trailingAnchor().constraintEqualTo(header->trailingAnchor(), -16),
            label->leadingAnchor().constraintEqualTo(header->leadingAnchor(), 16),
        });
    }
    // The text is set on each call, outside the block above, because a reused header may still
    // show the title of another section.
    if (auto* label = dynamic_cast<ui::Label*>(header->viewWithTag(kHeaderLabelTag))) {
        // This kind is the section's group and hides the parameter of the same name. It is not the
        // section's index: if there are only finished films, section 0 has kind 1.
        const int kind = indexPath.section < int(sections_.size())
                             ? sections_[std::size_t(indexPath.section)].Kind
                             : 0;
        const auto key = DownloadSections::FilmSectionTitleKey(kind);
        label->setText(style_.Text(key));
    }
    return header;
}

void MovieDownloadsCollectionViewSource::willDisplayCell(ui::CollectionView&,
                                                         ui::CollectionViewCell& cell,
                                                         ui::IndexPath indexPath)
{
    const auto item = ItemAt(indexPath);
    if (item)
        item->Load();
    if (auto* download = dynamic_cast<MovieDownloadCollectionViewCell*>(&cell)) {
        // Set again just before display, since the edit mode or the ticks may have changed after
        // the cell was configured.
        download->SetEditing(editing_);
        download->SetTicked(item && IsTicked(item));
    }
}

void MovieDownloadsCollectionViewSource::didEndDisplayingCell(ui::CollectionView&,
                                                              ui::CollectionViewCell&,
                                                              ui::IndexPath indexPath)
{
    if (const auto item = ItemAt(indexPath))
        item->Stop();
}

void MovieDownloadsCollectionViewSource::didSelectItem(ui::CollectionView& view,
                                                       ui::IndexPath indexPath)
{
    const auto item = ItemAt(indexPath);
    if (!item)
        return;
    if (editing_) {
        if (IsTicked(item))
            std::erase(ticked_, item);
        else
            ticked_.push_back(item);
        // Only the tapped cell is redrawn, which spares a reload of the list. If no cell is at
        // hand the cast gives null, and the tick shows when the cell is next configured.
        if (auto* cell =
                dynamic_cast<MovieDownloadCollectionViewCell*>(view.cellForItem(indexPath)))
            cell->SetTicked(IsTicked(item));
    }
    // Runs in edit mode as well, after the tick has changed. The argument is a std::any holding
    // the shared pointer, so the command must unwrap exactly the Item type.
    if (SelectionCommand && SelectionCommand->CanExecute(std::any(item)))
        SelectionCommand->Execute(std::any(item));
}

ui::Size MovieDownloadsCollectionViewSource::referenceSizeForHeader(ui::CollectionView&,
                                                                    ui::CollectionViewFlowLayout&,
                                                                    int)
{
    return {200, kHeaderHeight};
}

} // namespace tavlo::catalogue

#include "app/channels/guide/EPGGridViewLayout.h"

#include "app/channels/guide/EPGGridViewSource.h"
#include "core/app/GuideLayoutMetrics.h"
#include "core/viewmodels/items/ProgrammeRowViewModel.h"
#include "platform/ui/lists/CollectionView.h"

#include <algorithm>
#include <cmath>

namespace tavlo::channels {

EPGGridViewLayout::EPGGridViewLayout() = default;

double EPGGridViewLayout::RowHeight()
{
    return app::GuideLayoutMetrics::RowHeight();
}

const std::vector<std::shared_ptr<viewmodels::ProgrammeRowViewModel>>*
EPGGridViewLayout::Channels() const
{
    auto* view = collectionView();
    if (!view)
        return nullptr;
    auto* source = dynamic_cast<EPGGridViewSource*>(view->dataSource());
    return source ? source->Rows() : nullptr;
}

void EPGGridViewLayout::prepareLayout()
{
    const auto* channels = Channels();
    const std::size_t count = channels ? channels->size() : 0;
    // An emptied guide shows no rows, so it must not keep the size of the rows it had: the grid
    // could otherwise still be scrolled over a day of blank rows.
    const ui::Size size = count == 0 ? ui::Size{0, 0}
                                     : ui::Size{app::GuideLayoutMetrics::TotalWidth(),
                                                RowHeight() * static_cast<double>(count)};
    if (count == 0 && size == contentSize_)
        return;
    contentSize_ = size;
    ContentSizeChanged.Raise(this, contentSize_);
}

std::optional<ui::CollectionViewLayoutAttributes>
EPGGridViewLayout::layoutAttributesForItemAtIndexPath(ui::IndexPath indexPath) const
{
    const auto* channels = Channels();
    if (!channels || indexPath.section < 0 ||
        static_cast<std::size_t>(indexPath.section) >= channels->size())
        return std::nullopt;
    const auto& row = (*channels)[static_cast<std::size_t>(indexPath.section)];
    if (!row || indexPath.row < 0 ||
        static_cast<std::size_t>(indexPath.row) >= row->Programmes().size())
        return std::nullopt;
    const auto& item = row->Programmes()[static_cast<std::size_t>(indexPath.row)];
    if (!item)
        return std::nullopt;
    // Rows are stacked by the layout's row height, so no programme can reach into another row.
    const double rowHeight = RowHeight();
    const ui::Rect frame{item->X(), rowHeight * indexPath.section, item->Width(), rowHeight};
    return ui::CollectionViewLayoutAttributes::forCell(indexPath, frame);
}

std::vector<ui::CollectionViewLayoutAttributes>
EPGGridViewLayout::layoutAttributesForElementsInRect(ui::Rect rect) const
{
    std::vector<ui::CollectionViewLayoutAttributes> result;
    const auto* channels = Channels();
    const double rowHeight = RowHeight();
    if (!channels || channels->empty() || rowHeight <= 0)
        return result;
    const auto rows = static_cast<long>(channels->size());
    const long first = std::max(0L, static_cast<long>(std::floor(rect.minY() / rowHeight)));
    const long last = std::min(rows - 1, static_cast<long>(std::ceil(rect.maxY() / rowHeight)));
    for (long section = first; section <= last; ++section) {
        const auto& row = (*channels)[static_cast<std::size_t>(section)];
        if (!row)
            continue;
        const auto& programmes = row->Programmes();
        // Programmes come in guide order, so both their starts and their ends grow along the
        // row: the first one that ends after the rectangle's left edge starts the search.
        auto begin =
            std::partition_point(programmes.begin(), programmes.end(), [&](const auto& item) {
                return !item || item->X() + item->Width() <= rect.minX();
            });
        for (auto it = begin; it != programmes.end(); ++it) {
            if (!*it)
                continue;
            if ((*it)->X() >= rect.maxX())
                break;
            const ui::IndexPath indexPath{static_cast<int>(section),
                                          static_cast<int>(it - programmes.begin())};
            if (auto attributes = layoutAttributesForItemAtIndexPath(indexPath);
                attributes && attributes->frame.intersects(rect))
                result.push_back(std::move(*attributes));
        }
    }
    return result;
}

bool EPGGridViewLayout::shouldInvalidateLayoutForBoundsChange(ui::Rect) const
{
    return false;
}

} // namespace tavlo::channels

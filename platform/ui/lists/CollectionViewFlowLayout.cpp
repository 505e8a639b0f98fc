/*
 * Computes the frames of a wrapping grid in one pass, then answers queries from the stored result.
 * prepareLayout walks the sections in order with a running position along the scrolling axis,
 * packs items into lines, and records cells, lines, headers and footers together with the index of
 * each section's first item. The queries read those arrays without recomputing, so they reflect
 * the last preparation and need it to have run first. Axes hides the scrolling direction, so the
 * same arithmetic serves rows and columns.
 */
#include "platform/ui/lists/CollectionViewFlowLayout.h"

#include "platform/ui/lists/CollectionView.h"

#include <algorithm>

namespace tavlo::ui {

namespace {
// Geometry along the scrolling axis ("main") and across it ("cross").
struct Axes {
    bool vertical;
    double main(Size s) const { return vertical ? s.height : s.width; }
    double cross(Size s) const { return vertical ? s.width : s.height; }
    // Maps cross-then-main arguments to x, y, width and height: rect(0, 100, 320, 40) sits at x 0,
    // y 100 when vertical, but at x 100, y 0 with width 40 and height 320 when horizontal.
    Rect rect(double crossPos, double mainPos, double crossSize, double mainSize) const
    {
        return vertical ? Rect{crossPos, mainPos, crossSize, mainSize}
                        : Rect{mainPos, crossPos, mainSize, crossSize};
    }
    double mainStart(EdgeInsets i) const { return vertical ? i.top : i.left; }
    double mainEnd(EdgeInsets i) const { return vertical ? i.bottom : i.right; }
    double crossStart(EdgeInsets i) const { return vertical ? i.left : i.top; }
    double crossEnd(EdgeInsets i) const { return vertical ? i.right : i.bottom; }
};
} // namespace

void CollectionViewFlowLayout::prepareLayout()
{
    items_.clear();
    lines_.clear();
    supplementary_.clear();
    sectionFirstItem_.clear();
    auto* cv = collectionView();
    if (!cv)
        return;
    // A delegate without the flow interface gives null here, and the layout's own fields then
    // supply every value below.
    auto* flow = dynamic_cast<CollectionViewDelegateFlowLayout*>(cv->collectionDelegate());
    const Axes ax{vertical()};
    const Size bounds = cv->bounds().size;
    const EdgeInsets adjusted = cv->adjustedContentInset();
    const double crossExtent =
        ax.cross(bounds) - (vertical() ? adjusted.horizontal() : adjusted.vertical());
    // Kept without subtracting insets, because shouldInvalidateLayoutForBoundsChange compares it
    // with plain bounds.
    preparedCross_ = ax.cross(bounds);
    double position = 0;
    const int sections = cv->numberOfSections();
    std::size_t total = 0;
    for (int s = 0; s < sections; ++s)
        total += std::size_t(cv->numberOfItemsInSection(s));
    items_.reserve(total);
    for (int s = 0; s < sections; ++s) {
        // Recorded before the section's items are added, so an empty section shares its start with
        // the next one and spans no items.
        sectionFirstItem_.push_back(items_.size());
        const EdgeInsets inset =
            flow ? flow->insetForSection(*cv, *this, s).value_or(sectionInset) : sectionInset;
        // Negative answers fall back to the layout's value, which leaves zero free to mean no
        // spacing or, for a header or footer, no view.
        double lineSpacing = flow ? flow->minimumLineSpacingForSection(*cv, *this, s) : -1;
        if (lineSpacing < 0)
            lineSpacing = minimumLineSpacing;
        double itemSpacing = flow ? flow->minimumInteritemSpacingForSection(*cv, *this, s) : -1;
        if (itemSpacing < 0)
            itemSpacing = minimumInteritemSpacing;
        Size header = flow ? flow->referenceSizeForHeader(*cv, *this, s) : Size{-1, -1};
        if (header.width < 0 || header.height < 0)
            header = headerReferenceSize;
        Size footer = flow ? flow->referenceSizeForFooter(*cv, *this, s) : Size{-1, -1};
        if (footer.width < 0 || footer.height < 0)
            footer = footerReferenceSize;

        // A header takes the full cross extent; the section inset applies to the items alone.
        if (ax.main(header) > 0) {
            supplementary_.push_back(CollectionViewLayoutAttributes::forSupplementaryView(
                CollectionView::kElementKindSectionHeader, {s, 0},
                ax.rect(0, position, crossExtent, ax.main(header))));
            position += ax.main(header);
        }
        position += ax.mainStart(inset);
        const double available = crossExtent - ax.crossStart(inset) - ax.crossEnd(inset);
        const int count = cv->numberOfItemsInSection(s);
        const bool uniform = !flow;
        std::size_t lineFirst = items_.size();
        double lineCross = 0, lineMain = 0;
        double fullLineSpacing = itemSpacing;
        // Closes the line that holds items [lineFirst, end): spreads a full line over the width
        // and keeps the spacing of the full lines for the last one, so columns line up.
        auto closeLine = [&](bool full) {
            // An empty section reaches this with no items: it gets no line and no line height,
            // though its insets still count.
            const std::size_t n = items_.size() - lineFirst;
            if (n == 0)
                return;
            double spacing = itemSpacing;
            // lineCross already includes the minimum gaps, so only the leftover is shared out.
            // With 320 available, 50-wide items and spacing 10, five items take 290, and the gaps
            // become 10 + 30 / 4 = 17.5. A section that never wraps has no full line and keeps the
            // minimum.
            if (full && n > 1)
                spacing = fullLineSpacing =
                    std::max(itemSpacing, itemSpacing + (available - lineCross) / double(n - 1));
            else if (!full && n > 1)
                spacing = fullLineSpacing;
            double c = ax.crossStart(inset);
            for (std::size_t i = lineFirst; i < items_.size(); ++i) {
                auto& f = items_[i].frame;
                const double size = ax.cross(f.size);
                // Both sizes are read before the frame is overwritten; until now it held only the
                // item's size at a zero origin.
                const double main = ax.main(f.size);
                // Items shorter than their line sit in its middle.
                f = ax.rect(c, position + (lineMain - main) / 2, size, main);
                c += size + spacing;
            }
            // Lines are appended in scrolling order, which the binary search in
            // layoutAttributesForElementsInRect depends on.
            lines_.push_back({position, position + lineMain, lineFirst, n});
            position += lineMain;
            lineFirst = items_.size();
            lineCross = 0;
            lineMain = 0;
        };
        for (int i = 0; i < count; ++i) {
            Size size = itemSize;
            if (!uniform) {
                const Size asked = flow->sizeForItem(*cv, *this, {s, i});
                if (asked.width >= 0 && asked.height >= 0)
                    size = asked;
            }
            const double needed = (items_.size() > lineFirst ? itemSpacing : 0) + ax.cross(size);
            // An item wraps only if its line already holds one, so an item wider than the section
            // gets its own line instead of leaving an empty one. The small tolerance keeps
            // rounding from wrapping items that exactly fill the width.
            if (items_.size() > lineFirst && lineCross + needed > available + 1e-6) {
                closeLine(true);
                // Added only when another line follows, so no line spacing trails the last line of
                // a section.
                position += lineSpacing;
            }
            // Worked out again because closeLine may just have moved lineFirst: an item that
            // wrapped now starts its line and takes no spacing.
            lineCross += (items_.size() > lineFirst ? itemSpacing : 0) + ax.cross(size);
            lineMain = std::max(lineMain, ax.main(size));
            items_.push_back(CollectionViewLayoutAttributes::forCell({s, i}, {{0, 0}, size}));
        }
        closeLine(false);
        position += ax.mainEnd(inset);
        if (ax.main(footer) > 0) {
            supplementary_.push_back(CollectionViewLayoutAttributes::forSupplementaryView(
                CollectionView::kElementKindSectionFooter, {s, 0},
                ax.rect(0, position, crossExtent, ax.main(footer))));
            position += ax.main(footer);
        }
    }
    // The cross size equals the extent left after insets, even if a single item is wider than
    // that.
    contentSize_ = vertical() ? Size{crossExtent, position} : Size{position, crossExtent};
}

std::vector<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForElementsInRect(Rect rect) const
{
    std::vector<CollectionViewLayoutAttributes> found;
    const double lo = vertical() ? rect.minY() : rect.minX();
    const double hi = vertical() ? rect.maxY() : rect.maxX();
    // Lines are in order along the scrolling axis: find the first that ends after the start.
    auto line = std::lower_bound(lines_.begin(), lines_.end(), lo,
                                 [](const Line& l, double v) { return l.end < v; });
    // Lines that merely touch the range pass this test; the frame check inside decides for each
    // item.
    for (; line != lines_.end() && line->start <= hi; ++line)
        for (std::size_t i = line->first; i < line->first + line->count; ++i)
            if (items_[i].frame.intersects(rect))
                found.push_back(items_[i]);
    // Headers and footers are in no line, so they are scanned separately and follow the cells in
    // the result.
    for (auto& a : supplementary_)
        if (a.frame.intersects(rect))
            found.push_back(a);
    return found;
}

std::optional<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(IndexPath p) const
{
    if (p.section < 0 || p.section >= int(sectionFirstItem_.size()))
        return std::nullopt;
    const std::size_t index = sectionFirstItem_[p.section] + std::size_t(p.row);
    // A section ends where the next begins, the last one at the end of the items: with starts 0
    // and 5 and 8 items, the sections cover 0 to 4 and 5 to 7.
    const std::size_t end = p.section + 1 < int(sectionFirstItem_.size())
                                ? sectionFirstItem_[p.section + 1]
                                : items_.size();
    // The sign needs its own test: row -1 in a section starting at 5 wraps to index 4, which is
    // below the end but belongs to the section before.
    if (p.row < 0 || index >= end)
        return std::nullopt;
    return items_[index];
}

std::optional<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForSupplementaryView(const std::string& kind,
                                                               IndexPath p) const
{
    // The row is ignored, since a section has at most one header and one footer.
    for (auto& a : supplementary_)
        if (a.elementKind == kind && a.indexPath.section == p.section)
            return a;
    return std::nullopt;
}

bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(Rect newBounds) const
{
    // Only the cross size decides where lines break, so scrolling or a change of length along the
    // scrolling axis keeps the prepared frames.
    return (vertical() ? newBounds.size.width : newBounds.size.height) != preparedCross_;
}

} // namespace tavlo::ui

/*
 * Shows sections of rows in a scroll view while keeping cells just for the rows in or near the
 * visible area. Each section is flattened into a header, its rows and a footer; heights_,
 * measured_ and sectionStarts_ follow that flat sequence and must change together with rows_.
 * reloadData builds them from the data source, applyUpdates edits them in place, and layoutItems
 * walks them to make, measure, place and recycle views. Taps, swipes and keys are turned into
 * index paths through the same geometry and end in calls to the delegate or the data source.
 */
#include "platform/ui/lists/TableView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

namespace {
constexpr double kUpdateAnimationDuration = 0.3;
constexpr double kInsetGroupedMargin = 16;
constexpr double kGroupedCornerRadius = 10;
constexpr double kMinimumActionWidth = 74;
// Share of the cell's width that must be uncovered on release for the first action to run by
// itself; on a cell 300 wide that is more than 180.
constexpr double kFullSwipeFraction = 0.6;
const Color kGroupedBackground = Color::rgba8(242, 242, 247);
const char* const kHeaderFooterIdentifier = "TableViewHeaderFooterView";

// Keys that handleKey reports as unhandled, which leaves them to the caller for going back.
bool IsBackKey(const KeyEvent& e)
{
    return e.key == "Escape" || e.key == "BrowserBack" || e.key == "AC Back";
}
} // namespace

TableView::TableView(TableViewStyle style) : style_(style)
{
    setBackgroundColor(style == TableViewStyle::Plain ? Color::systemBackground()
                                                      : kGroupedBackground);
    alwaysBounceVertical = true;
    setClipsToBounds(true);
    headerFooterReuse_.registerFactory(
        kHeaderFooterIdentifier, [] { return std::make_shared<TableViewHeaderFooterView>(); });
    auto tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& g) {
        if (g.state() == kGestureRecognized)
            handleTap(g.locationInView(this));
    });
    // Buttons in rows (and the swipe actions) still get their clicks.
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
    auto swipe =
        std::make_shared<PanGestureRecognizer>([this](GestureRecognizer&) { handleSwipePan(); });
    // Begins just for a mostly horizontal move, so that vertical drags stay with scrolling. An
    // open swipe accepts both directions, because the drag may be closing it. Otherwise the row
    // under the finger must have actions on the side being uncovered: a move to the left asks for
    // the trailing ones.
    swipe->shouldBegin = [this](GestureRecognizer& g) {
        auto& pan = static_cast<PanGestureRecognizer&>(g);
        const Point t = pan.translationInView(this);
        if (std::abs(t.x) <= std::abs(t.y))
            return false;
        if (swiped_)
            return true;
        auto row = indexPathForRow(pan.locationInView(this));
        return row && swipeConfiguration(*row, t.x < 0 ? SwipeEdge::Trailing : SwipeEdge::Leading)
                          .has_value();
    };
    swipe->setCancelsTouchesInView(false);
    addGestureRecognizer(swipe);
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    // Nothing is read from the source here. Clearing loaded_ makes the next layout pass call
    // reloadData, so setting the source and the delegate one after the other costs one reload.
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    // The table and its base class each hold the delegate, one for table calls and one for
    // scrolling. The copy has to come first, because the next line moves the pointer away.
    delegate_ = delegate;
    ScrollView::delegate = std::move(delegate);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::registerCell(const std::string& identifier, ReuseQueue::Factory factory)
{
    reuse_.registerFactory(identifier, std::move(factory));
}

// Falls back to a plain TableViewCell when the identifier has no factory or the queue's view is
// not a cell, so the result is not null. The fallback carries the identifier too, so once recycled
// it waits in the queue and a later call finds it there.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier,
                                                              IndexPath)
{
    auto view = reuse_.dequeue(identifier);
    if (auto cell = std::dynamic_pointer_cast<TableViewCell>(view))
        return cell;
    auto cell = std::make_shared<TableViewCell>();
    cell->setReuseIdentifier(identifier);
    return cell;
}

int TableView::numberOfRowsInSection(int section) const
{
    return section >= 0 && section < int(rows_.size()) ? rows_[section] : 0;
}

// Geometry -------------------------------------------------------------------------------------

void TableView::rebuildSectionStarts()
{
    // A section takes two places more than its rows, for the header and the footer, even when
    // those have no height. Sections of 3 and 2 rows start at 0 and 5, and the whole sequence has
    // 9 items.
    sectionStarts_.resize(rows_.size());
    std::size_t start = 0;
    for (std::size_t s = 0; s < rows_.size(); ++s) {
        sectionStarts_[s] = start;
        start += std::size_t(rows_[s]) + 2;
    }
}

// Does no range check: the caller must have compared the path with rows_, and sectionStarts_ must
// be up to date. With 3 rows in section 0, row 1 of section 1 is item 5 + 1 + 1 = 7.
std::size_t TableView::flatIndexOfRow(IndexPath p) const
{
    return sectionStarts_[p.section] + 1 + std::size_t(p.row);
}

TableView::Item TableView::itemAt(std::size_t flat) const
{
    // upper_bound finds the first section that starts after the item, so the one before it
    // contains the item. With 3 and 2 rows and starts at 0 and 5, item 4 has offset 4 in section 0
    // and is its footer, while item 6 has offset 1 in section 1 and is its row 0.
    const auto next = std::upper_bound(sectionStarts_.begin(), sectionStarts_.end(), flat);
    const int section = int(next - sectionStarts_.begin()) - 1;
    const std::size_t offset = flat - sectionStarts_[section];
    if (offset == 0)
        return {ItemKind::Header, {section, 0}};
    if (offset == std::size_t(rows_[section]) + 1)
        return {ItemKind::Footer, {section, 0}};
    return {ItemKind::Row, {section, int(offset - 1)}};
}

// heights_ counts from below the table header. This is added to get from there to content
// coordinates, and subtracted to get back.
double TableView::contentTop() const
{
    return tableHeader_ ? tableHeader_->frame().size.height : 0;
}

double TableView::rowInset() const
{
    return style_ == TableViewStyle::InsetGrouped ? kInsetGroupedMargin + safeAreaInsets().left : 0;
}

// The first answer wins: the delegate's number, the table's fixed height, the size of the
// delegate's own view, and last a measured title. A plain table without a title gets 0, which
// layoutItems takes to mean that no view is needed.
double TableView::headerFooterHeight(int section, HeaderFooterKind kind)
{
    auto d = delegate_.lock();
    const bool header = kind == HeaderFooterKind::Header;
    if (d) {
        const double asked = header ? d->heightForHeaderInSection(*this, section)
                                    : d->heightForFooterInSection(*this, section);
        if (asked != kAutomaticDimension)
            return std::max(0.0, asked);
    }
    const double fixed = header ? sectionHeaderHeight : sectionFooterHeight;
    if (fixed != kAutomaticDimension)
        return fixed;
    // The delegate's own view wins over the source's title, as it does when the view is made.
    if (d) {
        if (auto view = header ? d->viewForHeaderInSection(*this, section)
                               : d->viewForFooterInSection(*this, section))
            return view->frame().size.height > 0
                       ? view->frame().size.height
                       : view->sizeThatFits({bounds().size.width, 1e6}).height;
    }
    auto ds = dataSource_.lock();
    std::optional<std::string> title;
    if (ds)
        title = header ? ds->titleForHeaderInSection(*this, section)
                       : ds->titleForFooterInSection(*this, section);
    if (!title && style_ == TableViewStyle::Plain)
        return 0;
    // A temporary view is configured just as makeHeaderFooter configures the shown one, so that
    // the measured height fits what is displayed.
    TableViewHeaderFooterView measuring;
    measuring.configure(style_, kind, rowInset());
    measuring.textLabel().setText(title.value_or(""));
    const double height = measuring.heightFittingWidth(bounds().size.width);
    // Without a title, a header after the first section is just a gap between groups, and half the
    // height is enough: a measured 40 becomes 20.
    if (!title && header && section > 0)
        return height / 2;
    return height;
}

// May return kAutomaticDimension, when neither the delegate nor rowHeight settles the height.
// Callers must test for it before using the number and leave such a row to be measured from its
// cell.
double TableView::initialRowHeight(IndexPath p)
{
    if (auto d = delegate_.lock()) {
        const double asked = d->heightForRow(*this, p);
        if (asked != kAutomaticDimension)
            return std::max(0.0, asked);
    }
    return rowHeight;
}

// Has to follow a change to heights_, the table header or the table footer, or the scrolling range
// no longer matches the content.
void TableView::refreshContentSize()
{
    const double footer = tableFooter_ ? tableFooter_->frame().size.height : 0;
    setContentSize({bounds().size.width, contentTop() + heights_.total() + footer});
}

// Data -----------------------------------------------------------------------------------------

void TableView::recycleAll()
{
    // The map is emptied before endDisplaying calls the delegate, so a delegate that asks for a
    // cell during the callback finds none instead of one that is on its way to the queue.
    auto cells = std::move(cells_);
    cells_.clear();
    for (auto& [p, cell] : cells)
        endDisplaying(p, cell);
    for (auto* map : {&headers_, &footers_}) {
        for (auto& [s, view] : *map) {
            // Views of the class the queue makes go back into it; a delegate's view of another
            // class is just detached.
            if (auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view))
                headerFooterReuse_.enqueue(reusable);
            else
                view->removeFromSuperview();
        }
        map->clear();
    }
    if (swiped_)
        swiped_.reset();
}

void TableView::reloadData()
{
    // Old cells go first, while their index paths still describe the old data. Counts and section
    // starts come next, because the flat indices used for the heights depend on them. Without a
    // source the table ends up with no sections. Negative counts from the source are taken as 0.
    recycleAll();
    auto ds = dataSource_.lock();
    const int sections = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
    rows_.assign(std::size_t(sections), 0);
    std::size_t total = 0;
    for (int s = 0; s < sections; ++s) {
        rows_[s] = std::max(0, ds->numberOfRowsInSection(*this, s));
        total += std::size_t(rows_[s]) + 2;
    }
    rebuildSectionStarts();
    // Starting height for the rows: the fixed one, else the estimate, else the default. A row that
    // is not measured below keeps it until layoutItems first shows the row, so the content size
    // may change while scrolling.
    const double start = rowHeight != kAutomaticDimension ? rowHeight
                         : estimatedRowHeight > 0         ? estimatedRowHeight
                                                          : TableViewCell::kDefaultHeight;
    heights_.reset(total, start);
    measured_.assign(total, false);
    for (int s = 0; s < sections; ++s) {
        heights_.setLength(headerIndex(s), headerFooterHeight(s, HeaderFooterKind::Header));
        heights_.setLength(footerIndex(s), headerFooterHeight(s, HeaderFooterKind::Footer));
        measured_[headerIndex(s)] = measured_[footerIndex(s)] = true;
    }
    // Without estimates every row is sized now, as the delegate or the row height says.
    if (estimatedRowHeight <= 0)
        for (int s = 0; s < sections; ++s)
            for (int r = 0; r < rows_[s]; ++r) {
                const double h = initialRowHeight({s, r});
                // An automatic row stays unmeasured even without estimates, since its height can
                // come just from a configured cell.
                if (h != kAutomaticDimension) {
                    heights_.setLength(flatIndexOfRow({s, r}), h);
                    measured_[flatIndexOfRow({s, r})] = true;
                }
            }
    // The selection does not survive a reload, while the focus stays as long as its position still
    // exists, whatever row is there now.
    selected_.clear();
    if (focused_ && (focused_->section >= sections || focused_->row >= rows_[focused_->section]))
        focused_.reset();
    loaded_ = true;
    refreshContentSize();
    setNeedsLayout();
}

void TableView::performBatchUpdates(const std::function<void()>& updates,
                                    std::function<void(bool)> completion)
{
    beginUpdates();
    if (updates)
        updates();
    // Added before endUpdates so that it goes with this batch. In a nested call it waits until the
    // outermost batch is applied.
    if (completion)
        pending_.completions.push_back(std::move(completion));
    endUpdates();
}

void TableView::beginUpdates()
{
    ++batchDepth_;
}

void TableView::endUpdates()
{
    // The outermost end applies the batch, and an end without a begin does nothing. std::exchange
    // empties pending_ before the work starts, so changes asked for by a callback are collected
    // afresh instead of mixing with the ones being applied.
    if (batchDepth_ > 0 && --batchDepth_ == 0)
        applyUpdates(std::exchange(pending_, {}));
}

void TableView::insertRows(const std::vector<IndexPath>& paths, TableViewRowAnimation)
{
    // Outside a batch the rows are inserted at once. Inside one they are just noted, and the data
    // source need not agree with the table until the outermost endUpdates.
    pending_.inserts.insert(pending_.inserts.end(), paths.begin(), paths.end());
    if (batchDepth_ == 0)
        applyUpdates(std::exchange(pending_, {}));
}

void TableView::deleteRows(const std::vector<IndexPath>& paths, TableViewRowAnimation)
{
    pending_.deletes.insert(pending_.deletes.end(), paths.begin(), paths.end());
    if (batchDepth_ == 0)
        applyUpdates(std::exchange(pending_, {}));
}

void TableView::reloadRows(const std::vector<IndexPath>& paths, TableViewRowAnimation)
{
    pending_.reloads.insert(pending_.reloads.end(), paths.begin(), paths.end());
    if (batchDepth_ == 0)
        applyUpdates(std::exchange(pending_, {}));
}

void TableView::moveRow(IndexPath from, IndexPath to)
{
    // A move is a deletion and an insertion in one batch, so the target counts in the table
    // without the moved row: with rows A B C, moving 0 to 2 gives B C A. The two halves are not
    // linked, so the row gets a fresh cell and gives up its selection and focus.
    beginUpdates();
    pending_.deletes.push_back(from);
    pending_.inserts.push_back(to);
    endUpdates();
}

// Whole sections change rarely; they reload the table (without animation).
void TableView::insertSections(const std::vector<int>&, TableViewRowAnimation)
{
    reloadData();
}

void TableView::deleteSections(const std::vector<int>&, TableViewRowAnimation)
{
    reloadData();
}

void TableView::reloadSections(const std::vector<int>&, TableViewRowAnimation)
{
    reloadData();
}

namespace {
// Shifts the keys of a map or set of index paths in one section from `row` on by `delta`.
template <typename Container> void ShiftRows(Container& c, int section, int row, int delta)
{
    // Keys of a map or set cannot be changed in place, so the container is built anew. The
    // requires test tells a map, whose entries have a first, from a set. When shifting by -1 the
    // entry just before `row` must already be gone, or two entries would meet on one key and the
    // second would be dropped.
    Container shifted;
    for (auto it = c.begin(); it != c.end(); ++it) {
        IndexPath p;
        if constexpr (requires { it->first; })
            p = it->first;
        else
            p = *it;
        if (p.section == section && p.row >= row)
            p.row += delta;
        if constexpr (requires { it->first; })
            shifted.emplace(p, it->second);
        else
            shifted.insert(p);
    }
    c = std::move(shifted);
}

void ShiftOptional(std::optional<IndexPath>& p, int section, int row, int delta)
{
    if (p && p->section == section && p->row >= row)
        p->row += delta;
}
} // namespace

// Applies a batch in a fixed order: reloads, deletions, insertions. Reload and delete paths
// therefore mean positions before the update, and insert paths mean positions in the finished
// table. With rows A B C, deleting row 0 and inserting row 2 leaves B, C and the new row. The
// result is compared with the data source before anything is animated.
void TableView::applyUpdates(PendingUpdates updates)
{
    // Before the first load there are no heights to edit, and a reload reads the changed data from
    // the source anyway.
    if (!loaded_) {
        reloadData();
        for (auto& completion : updates.completions)
            completion(true);
        return;
    }
    const double estimate = rowHeight != kAutomaticDimension ? rowHeight
                            : estimatedRowHeight > 0         ? estimatedRowHeight
                                                             : TableViewCell::kDefaultHeight;
    // Reloads: the rows are measured and configured again.
    for (auto p : updates.reloads) {
        if (p.section >= int(rows_.size()) || p.row >= rows_[p.section])
            continue;
        // The old height stays in place until layoutItems makes a new cell and measures it, so the
        // rows below do not jump in between.
        measured_[flatIndexOfRow(p)] = false;
        if (auto found = cells_.find(p); found != cells_.end()) {
            auto cell = found->second;
            cells_.erase(found);
            endDisplaying(p, cell);
        }
    }
    // Deletions, from the last so that earlier indices stay valid.
    auto deletes = updates.deletes;
    // Sorting through reverse iterators gives descending order. It also puts equal paths side by
    // side, which unique needs so that a path given twice removes one row.
    std::sort(deletes.rbegin(), deletes.rend());
    deletes.erase(std::unique(deletes.begin(), deletes.end()), deletes.end());
    std::vector<std::shared_ptr<TableViewCell>> leaving;
    for (auto p : deletes) {
        if (p.section >= int(rows_.size()) || p.row >= rows_[p.section])
            continue;
        const std::size_t flat = flatIndexOfRow(p);
        // The heights, the measured flags, the row count and the section starts are changed
        // together, because the flat index of the next path is computed from them.
        heights_.erase(flat, 1);
        measured_.erase(measured_.begin() + long(flat));
        --rows_[p.section];
        rebuildSectionStarts();
        if (auto found = cells_.find(p); found != cells_.end()) {
            // Held back from the queue for now: the cell stays on screen while it fades out, and a
            // queued one could be handed out for another row in the meantime.
            leaving.push_back(found->second);
            if (auto d = delegate_.lock())
                d->didEndDisplayingCell(*this, *found->second, p);
            cells_.erase(found);
        }
        // What belongs to the deleted row must be cleared before the shift below, because the row
        // after it moves onto the same index path.
        selected_.erase(p);
        if (swiped_ && swiped_->indexPath == p)
            swiped_.reset();
        if (focused_ == p)
            focused_.reset();
        ShiftRows(cells_, p.section, p.row + 1, -1);
        ShiftRows(selected_, p.section, p.row + 1, -1);
        ShiftOptional(focused_, p.section, p.row + 1, -1);
        if (swiped_ && swiped_->indexPath.section == p.section && swiped_->indexPath.row > p.row)
            --swiped_->indexPath.row;
    }
    // Insertions, from the first, in runs of consecutive rows.
    auto inserts = updates.inserts;
    std::sort(inserts.begin(), inserts.end());
    inserts.erase(std::unique(inserts.begin(), inserts.end()), inserts.end());
    std::set<IndexPath> arriving;
    for (std::size_t i = 0; i < inserts.size();) {
        const IndexPath first = inserts[i];
        std::size_t count = 1;
        while (i + count < inserts.size() && inserts[i + count].section == first.section &&
               inserts[i + count].row == first.row + int(count))
            ++count;
        i += count;
        // A row equal to the count is allowed and appends. In a section of 3 rows, a run starting
        // at row 3 goes to the end, while one starting at row 5 would leave a gap and is skipped.
        if (first.section >= int(rows_.size()) || first.row > rows_[first.section])
            continue;
        ShiftRows(cells_, first.section, first.row, int(count));
        ShiftRows(selected_, first.section, first.row, int(count));
        ShiftOptional(focused_, first.section, first.row, int(count));
        const std::size_t flat = flatIndexOfRow(first);
        // New rows start with the estimated height and unmeasured, so layoutItems sizes those it
        // shows.
        heights_.insert(flat, count, estimate);
        measured_.insert(measured_.begin() + long(flat), count, false);
        rows_[first.section] += int(count);
        rebuildSectionStarts();
        for (std::size_t k = 0; k < count; ++k)
            arriving.insert({first.section, first.row + int(k)});
    }
    if (swiped_)
        hideSwipeActions(false);
    // The source must now agree with the table; when it does not, trust the source.
    if (auto ds = dataSource_.lock()) {
        bool agrees = ds->numberOfSections(*this) == int(rows_.size());
        for (int s = 0; agrees && s < int(rows_.size()); ++s)
            agrees = ds->numberOfRowsInSection(*this, s) == rows_[s];
        if (!agrees) {
            // These cells are no longer in cells_, so the reload would not recycle them.
            for (auto& cell : leaving)
                reuse_.enqueue(cell);
            reloadData();
            for (auto& completion : updates.completions)
                completion(true);
            return;
        }
    }
    refreshContentSize();
    auto completions = std::move(updates.completions);
    // The captured copies keep the removed cells alive until the fade has ended. Then the queue
    // detaches them, and after that the callers' completions run.
    auto finish = [this, leaving, completions](bool finished) {
        for (auto& cell : leaving)
            reuse_.enqueue(cell);
        for (auto& completion : completions)
            completion(finished);
    };
    // Before the first layout there is nothing on screen to animate from, so the batch finishes at
    // once and the next pass shows the result.
    if (!laidOutOnce_) {
        finish(true);
        setNeedsLayout();
        return;
    }
    // Rows already showing slide to their new places; new rows fade in; removed rows fade out.
    std::set<IndexPath> before;
    // Remembers what was showing, so that just cells of inserted rows fade in. A row that was
    // merely pulled into range by deletions above it appears without a fade.
    for (auto& [p, cell] : cells_)
        before.insert(p);
    layoutItems();
    for (auto& [p, cell] : cells_)
        if (!before.count(p) && arriving.count(p))
            View::performWithoutAnimation([&] { cell->setAlpha(0); });
    View::animate(
        kUpdateAnimationDuration,
        [this, leaving] {
            for (auto& cell : leaving)
                cell->setAlpha(0);
            for (auto& [p, cell] : cells_)
                cell->setAlpha(1);
        },
        finish);
}

// Layout ---------------------------------------------------------------------------------------

std::shared_ptr<TableViewCell> TableView::makeCell(IndexPath p)
{
    std::shared_ptr<TableViewCell> cell;
    if (auto ds = dataSource_.lock())
        cell = ds->cellForRow(*this, p);
    // A source that is gone or returns null must not leave a hole, since the layout uses the cell
    // without testing it.
    if (!cell)
        cell = dequeueReusableCell("", p);
    return cell;
}

std::shared_ptr<View> TableView::makeHeaderFooter(int section, HeaderFooterKind kind)
{
    const bool header = kind == HeaderFooterKind::Header;
    // A section the delegate gives a view of its own shows that view; the source's title is
    // for the sections without one.
    if (auto d = delegate_.lock())
        if (auto view = header ? d->viewForHeaderInSection(*this, section)
                               : d->viewForFooterInSection(*this, section))
            return view;
    std::optional<std::string> title;
    if (auto ds = dataSource_.lock())
        title = header ? ds->titleForHeaderInSection(*this, section)
                       : ds->titleForFooterInSection(*this, section);
    // The cast holds because the constructor registered a factory for this identifier that makes
    // this class, and views are checked for the class before they are put back.
    auto view = std::static_pointer_cast<TableViewHeaderFooterView>(
        headerFooterReuse_.dequeue(kHeaderFooterIdentifier));
    view->configure(style_, kind, rowInset());
    view->textLabel().setText(title.value_or(""));
    return view;
}

TableViewCellEditingControl TableView::editingControlFor(IndexPath p)
{
    if (!editing_)
        return TableViewCellEditingControl::None;
    // Multiple selection applies to all rows and goes before their own editing styles. Otherwise
    // the source must allow editing the row, and without a delegate such a row gets the delete
    // control.
    if (allowsMultipleSelectionDuringEditing)
        return TableViewCellEditingControl::Selection;
    auto ds = dataSource_.lock();
    if (!ds || !ds->canEditRow(*this, p))
        return TableViewCellEditingControl::None;
    auto d = delegate_.lock();
    switch (d ? d->editingStyleForRow(*this, p) : TableViewCellEditingStyle::Delete) {
    case TableViewCellEditingStyle::Delete:
        return TableViewCellEditingControl::Delete;
    case TableViewCellEditingStyle::Insert:
        return TableViewCellEditingControl::Insert;
    case TableViewCellEditingStyle::None:
        return TableViewCellEditingControl::None;
    }
    return TableViewCellEditingControl::None;
}

// Runs for shown rows in each layout pass, not just for new cells, because a row's look depends on
// its neighbours: when the last row is deleted, the one before it becomes last and needs the
// rounded bottom.
void TableView::configureDisplayedCell(TableViewCell& cell, IndexPath p)
{
    cell.setSelected(selected_.count(p) > 0);
    cell.setHighlighted(focused_ == p);
    cell.setEditingControl(editingControlFor(p));
    const bool last = p.row == rows_[p.section] - 1;
    cell.setShowsSeparator(!(last && style_ != TableViewStyle::Plain));
    if (style_ == TableViewStyle::InsetGrouped) {
        // A section's single row is both first and last and gets all four corners. Rows in between
        // get a radius of 0, which also clears what a recycled cell had before.
        unsigned corners = 0;
        if (p.row == 0)
            corners |= unsigned(CornerMask::MinXMinY) | unsigned(CornerMask::MaxXMinY);
        if (last)
            corners |= unsigned(CornerMask::MinXMaxY) | unsigned(CornerMask::MaxXMaxY);
        cell.layer().setCornerRadius(corners ? kGroupedCornerRadius : 0);
        cell.layer().setMaskedCorners(corners ? corners : unsigned(CornerMask::All));
    }
}

// Takes a cell off the table and gives it to the queue. The caller must drop it from cells_, since
// the queue may hand it out for another row. An open swipe on the row is removed first, or its
// buttons would travel with the cell and turn up in that other row.
void TableView::endDisplaying(IndexPath p, const std::shared_ptr<TableViewCell>& cell)
{
    if (swiped_ && swiped_->indexPath == p) {
        if (swiped_->actionsView)
            swiped_->actionsView->removeFromSuperview();
        swiped_.reset();
        setScrollEnabled(true);
    }
    if (auto d = delegate_.lock())
        d->didEndDisplayingCell(*this, *cell, p);
    reuse_.enqueue(cell);
}

// Walks the flat sequence from the first item near the top edge to the bottom edge with a running
// y. Views that are still needed move from the current maps into the keep maps, so what is left in
// the old maps afterwards has gone out of range and is recycled.
void TableView::layoutItems()
{
    const double width = bounds().size.width;
    const double inset = rowInset();
    // The negative inset makes the rectangle taller at both ends, so that rows are ready before
    // they scroll in.
    const Rect visible = bounds().insetBy(0, -kPrefetchMargin);
    const double top = contentTop();
    std::map<IndexPath, std::shared_ptr<TableViewCell>> keep;
    std::map<int, std::shared_ptr<View>> keepHeaders, keepFooters;
    bool heightsChanged = false;
    const std::size_t count = heights_.size();
    // Pulled past the top, the rectangle starts above the content; the clamp makes the walk begin
    // at the first item.
    std::size_t i = count ? heights_.indexAt(std::max(0.0, visible.minY() - top)) : 0;
    double y = count ? top + heights_.offsetOf(i) : top;
    auto d = delegate_.lock();
    // Rows that left the visible rectangle go back to the queue first, so that a jump far
    // away reuses them instead of making new cells.
    for (auto it = cells_.begin(); it != cells_.end();) {
        // Judged by where the row belongs now and not by the cell's frame, which can be out of
        // date after rows were inserted or deleted.
        if (rectForRow(it->first).intersects(visible)) {
            ++it;
            continue;
        }
        // Cell and path are copied because the erase destroys the entry they are read from.
        auto cell = it->second;
        const IndexPath p = it->first;
        it = cells_.erase(it);
        endDisplaying(p, cell);
    }
    for (; i < count && y < visible.maxY(); ++i) {
        const Item item = itemAt(i);
        double h = heights_.lengthAt(i);
        if (item.kind == ItemKind::Row) {
            const IndexPath p = item.indexPath;
            auto found = cells_.find(p);
            const bool fresh = found == cells_.end();
            auto cell = fresh ? makeCell(p) : found->second;
            if (fresh) {
                // In the table before measuring: Auto Layout sizes only views in a hierarchy.
                View::performWithoutAnimation([&] {
                    cell->setFrame({inset, y, width - 2 * inset, h});
                    // A recycled cell may have been faded out by an earlier deletion, so it is
                    // made opaque again.
                    cell->setAlpha(1);
                });
                insertSubview(cell, firstRowSubviewIndex());
            }
            // The first time a row is shown its real height replaces the estimate. The running y
            // then uses it, so a row estimated at 44 and measured at 60 pushes those after it down
            // by 16 in the same pass.
            if (!measured_[i]) {
                double measuredHeight = initialRowHeight(p);
                if (measuredHeight == kAutomaticDimension)
                    measuredHeight = cell->heightFittingWidth(width - 2 * inset);
                measured_[i] = true;
                if (measuredHeight != h) {
                    heights_.setLength(i, measuredHeight);
                    h = measuredHeight;
                    heightsChanged = true;
                }
            }
            const Rect frame{inset, y, width - 2 * inset, h};
            configureDisplayedCell(*cell, p);
            // A fresh cell is put straight into place, so that it does not fly in from wherever it
            // was last used. Cells that were already showing get their frame in the ordinary way
            // and can take part in an animation around this call.
            if (fresh) {
                View::performWithoutAnimation([&] { cell->setFrame(frame); });
                if (d)
                    d->willDisplayCell(*this, *cell, p);
            } else {
                cell->setFrame(frame);
                cells_.erase(found);
            }
            keep.emplace(p, cell);
        } else if (h > 0) {
            // Items without a height do not get here. A header that has shrunk to 0 therefore
            // stays in the old map and is removed after the walk.
            auto& map = item.kind == ItemKind::Header ? headers_ : footers_;
            auto& kept = item.kind == ItemKind::Header ? keepHeaders : keepFooters;
            const int s = item.indexPath.section;
            auto found = map.find(s);
            std::shared_ptr<View> view;
            if (found != map.end()) {
                view = found->second;
                map.erase(found);
            } else {
                view =
                    makeHeaderFooter(s, item.kind == ItemKind::Header ? HeaderFooterKind::Header
                                                                      : HeaderFooterKind::Footer);
                addSubview(view);
            }
            View::performWithoutAnimation([&] { view->setFrame({0, y, width, h}); });
            kept.emplace(s, view);
        }
        y += h;
    }
    for (auto& [p, cell] : cells_)
        endDisplaying(p, cell);
    cells_ = std::move(keep);
    for (auto* pair : {&headers_, &footers_}) {
        for (auto& [s, view] : *pair) {
            if (auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view))
                headerFooterReuse_.enqueue(reusable);
            else
                view->removeFromSuperview();
        }
    }
    headers_ = std::move(keepHeaders);
    footers_ = std::move(keepFooters);
    // Done once after the walk, however many rows turned out to differ from their estimates.
    if (heightsChanged)
        refreshContentSize();
    // The swiped cell may have a new width or height, and its buttons have to follow.
    if (swiped_)
        placeSwipe();
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // This is where a changed source or delegate takes effect. It has to come before the items are
    // laid out, since they rely on the counts and heights.
    if (!loaded_)
        reloadData();
    laidOutOnce_ = true;
    const double width = bounds().size.width;
    if (tableHeader_)
        tableHeader_->setFrame({0, 0, width, tableHeader_->frame().size.height});
    layoutDecorations();
    layoutItems();
    // Placed after layoutItems, because measuring rows there can change the total height that the
    // footer sits below.
    if (tableFooter_)
        tableFooter_->setFrame(
            {0, contentTop() + heights_.total(), width, tableFooter_->frame().size.height});
    if (contentSize().width != width)
        refreshContentSize();
}

void TableView::safeAreaInsetsDidChange()
{
    ScrollView::safeAreaInsetsDidChange();
    setNeedsLayout();
}

// Header, footer, background -------------------------------------------------------------------

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    if (tableHeader_)
        tableHeader_->removeFromSuperview();
    tableHeader_ = std::move(view);
    if (tableHeader_)
        addSubview(tableHeader_);
    // The rows start below the header, whose frame height is taken as it is. Give the view its
    // height before handing it in; layout sets just its position and width.
    refreshContentSize();
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (tableFooter_)
        tableFooter_->removeFromSuperview();
    tableFooter_ = std::move(view);
    if (tableFooter_)
        addSubview(tableFooter_);
    refreshContentSize();
    setNeedsLayout();
}

// Queries --------------------------------------------------------------------------------------

Rect TableView::rectForRow(IndexPath p) const
{
    if (p.section < 0 || p.section >= int(rows_.size()) || p.row < 0 || p.row >= rows_[p.section])
        return {};
    // For a row not yet measured this rests on the estimate, so the rectangle can move or grow
    // once it and the rows above it have been shown.
    const std::size_t flat = flatIndexOfRow(p);
    return {rowInset(), contentTop() + heights_.offsetOf(flat),
            bounds().size.width - 2 * rowInset(), heights_.lengthAt(flat)};
}

Rect TableView::rectForSection(int section) const
{
    if (section < 0 || section >= int(rows_.size()))
        return {};
    // Runs from the top of the header to the end of the footer, so both belong to the section's
    // rectangle.
    const double start = heights_.offsetOf(headerIndex(section));
    const double end = heights_.offsetOf(footerIndex(section) + 1);
    return {0, contentTop() + start, bounds().size.width, end - start};
}

std::optional<IndexPath> TableView::indexPathForRow(Point point) const
{
    const double y = point.y - contentTop();
    // The bottom edge is excluded, since a point there lies below the last item. Just y counts: a
    // point in the side margin of an inset table still finds the row beside it. Headers, footers
    // and the space around the content give no row.
    if (y < 0 || y >= heights_.total() || heights_.size() == 0)
        return std::nullopt;
    const Item item = itemAt(heights_.indexAt(y));
    if (item.kind != ItemKind::Row)
        return std::nullopt;
    return item.indexPath;
}

std::vector<IndexPath> TableView::indexPathsForRows(Rect rect) const
{
    std::vector<IndexPath> list;
    if (heights_.size() == 0)
        return list;
    const double top = contentTop();
    std::size_t i = heights_.indexAt(std::max(0.0, rect.minY() - top));
    for (double y = top + heights_.offsetOf(i); i < heights_.size() && y < rect.maxY(); ++i) {
        const Item item = itemAt(i);
        // Rows of zero height take no space and are left out. A row that is partly inside the
        // rectangle counts.
        if (item.kind == ItemKind::Row && heights_.lengthAt(i) > 0)
            list.push_back(item.indexPath);
        y += heights_.lengthAt(i);
    }
    return list;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const
{
    // Compares addresses among the cells in use, so a cell waiting in the queue has no path. The
    // keys are shifted with each update, so the answer is the row's present place and not the one
    // it was made for.
    for (auto& [p, c] : cells_)
        if (c.get() == &cell)
            return p;
    return std::nullopt;
}

TableViewCell* TableView::cellForRow(IndexPath p) const
{
    // Null when the row has no cell at the moment, which is normal for rows out of range. The
    // pointer is borrowed from cells_ and must not be kept beyond the next layout or update.
    auto found = cells_.find(p);
    return found == cells_.end() ? nullptr : found->second.get();
}

std::vector<TableViewCell*> TableView::visibleCells() const
{
    std::vector<TableViewCell*> list;
    // cells_ also holds rows in the margin around the visible area, so they are checked against
    // the plain bounds.
    const Rect visible = bounds();
    for (auto& [p, cell] : cells_)
        if (cell->frame().intersects(visible))
            list.push_back(cell.get());
    return list;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> list;
    const Rect visible = bounds();
    for (auto& [p, cell] : cells_)
        if (cell->frame().intersects(visible))
            list.push_back(p);
    return list;
}

void TableView::scrollToRow(IndexPath p, TableViewScrollPosition position, bool animated)
{
    const Rect r = rectForRow(p);
    // Covers paths out of range as well as rows with no height.
    if (r.isEmpty())
        return;
    // None ends up as Nearest; moveFocus uses it to bring a row into view.
    const ScrollAlignment alignment =
        position == TableViewScrollPosition::Top      ? ScrollAlignment::Start
        : position == TableViewScrollPosition::Middle ? ScrollAlignment::Center
        : position == TableViewScrollPosition::Bottom ? ScrollAlignment::End
                                                      : ScrollAlignment::Nearest;
    scrollRectIntoView(r, alignment, ScrollAlignment::Nearest, animated);
}

// Selection ------------------------------------------------------------------------------------

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    if (selected_.empty())
        return std::nullopt;
    return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const
{
    return {selected_.begin(), selected_.end()};
}

// Selects from code: the delegate is neither asked nor told. userSelectRow does that around this
// call.
void TableView::selectRow(IndexPath p, bool animated, TableViewScrollPosition position)
{
    if (p.section < 0 || p.section >= int(rows_.size()) || p.row < 0 || p.row >= rows_[p.section])
        return;
    const bool multiple = editing_ ? allowsMultipleSelectionDuringEditing : allowsMultipleSelection;
    if (!multiple) {
        // Loops over a copy, because deselectRow erases from selected_.
        for (auto old : std::set<IndexPath>(selected_))
            if (old != p)
                deselectRow(old, animated);
    }
    selected_.insert(p);
    if (auto* cell = cellForRow(p))
        cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRow(p, position, animated);
}

void TableView::deselectRow(IndexPath p, bool animated)
{
    selected_.erase(p);
    if (auto* cell = cellForRow(p))
        cell->setSelected(false, animated);
}

// Carries out a choice made by tap or key. The delegate can refuse the highlight, then refuse the
// selection or redirect it to another row by returning a different path. Old rows are deselected
// and reported before the new one is selected, so didDeselectRow comes before didSelectRow.
void TableView::userSelectRow(IndexPath p)
{
    const bool allowed =
        editing_ ? (allowsSelectionDuringEditing || allowsMultipleSelectionDuringEditing)
                 : allowsSelection;
    if (!allowed)
        return;
    const bool multiple = editing_ ? allowsMultipleSelectionDuringEditing : allowsMultipleSelection;
    auto d = delegate_.lock();
    if (d && !d->shouldHighlightRow(*this, p))
        return;
    // With multiple selection a second tap takes the row out again. With single selection a tap on
    // the selected row goes on and reports didSelectRow once more.
    if (multiple && selected_.count(p)) {
        deselectRow(p, true);
        if (d)
            d->didDeselectRow(*this, p);
        return;
    }
    const auto target = d ? d->willSelectRow(*this, p) : std::optional(p);
    if (!target)
        return;
    if (!multiple) {
        // The copy keeps the loop valid while deselectRow and the delegate's callbacks change
        // selected_.
        for (auto old : std::set<IndexPath>(selected_)) {
            if (old == *target)
                continue;
            deselectRow(old, true);
            if (d)
                d->didDeselectRow(*this, old);
        }
    }
    selectRow(*target, true, TableViewScrollPosition::None);
    if (d)
        d->didSelectRow(*this, *target);
}

void TableView::setEditing(bool editing, bool animated)
{
    if (editing_ == editing)
        return;
    // Set before the cells are updated, because editingControlFor reads it.
    editing_ = editing;
    hideSwipeActions(false);
    // Selections of one mode do not carry into the other.
    for (auto p : std::set<IndexPath>(selected_))
        deselectRow(p, false);
    auto apply = [this] {
        for (auto& [p, cell] : cells_) {
            cell->setEditingControl(editingControlFor(p));
            // Laying out inside the block makes the cell's inner moves part of the animation when
            // there is one.
            cell->layoutIfNeeded();
        }
    };
    if (animated)
        View::animate(kUpdateAnimationDuration, apply);
    else
        apply();
}

// Tests the claims on a tap from the narrowest to the widest: open swipe actions, a control in the
// row, the editing control at the left, the detail button at the right, and last the row itself.
// The first that applies ends the tap, so the order decides who gets it.
void TableView::handleTap(Point point)
{
    if (swiped_) {
        // Taps on the action buttons belong to them; any other tap closes the actions.
        if (swiped_->actionsView && swiped_->actionsView->superview()) {
            const Point local = swiped_->actionsView->convertPointFrom(point, this);
            if (swiped_->actionsView->pointInside(local))
                return;
        }
        hideSwipeActions(true);
        return;
    }
    auto p = indexPathForRow(point);
    if (!p)
        return;
    // A click on a control inside the row is the control's, not a selection.
    if (isControlAt(point))
        return;
    // The tapped row also takes the focus, so the arrow keys go on from there.
    const auto previous = focused_;
    focused_ = p;
    updateFocusedCell(previous);
    const Rect r = rectForRow(*p);
    // Measured from the row's own edge, so that the zones of 44 at both ends move with the margin
    // of an inset table: with a margin of 16, a tap at 50 has x = 34 and hits the editing control.
    const double x = point.x - r.minX();
    const auto control = editingControlFor(*p);
    // The delete control just opens the trailing actions; the row goes when the button there is
    // used.
    if (control == TableViewCellEditingControl::Delete && x < 44) {
        showSwipeActions(*p, SwipeEdge::Trailing);
        return;
    }
    if (control == TableViewCellEditingControl::Insert && x < 44) {
        if (auto ds = dataSource_.lock())
            ds->commitEditingStyle(*this, TableViewCellEditingStyle::Insert, *p);
        return;
    }
    if (auto* cell = cellForRow(*p);
        cell && x > r.size.width - 44 &&
        (cell->accessoryType() == TableViewCellAccessoryType::DetailButton ||
         cell->accessoryType() == TableViewCellAccessoryType::DetailDisclosureButton)) {
        if (auto d = delegate_.lock())
            d->accessoryButtonTapped(*this, *p);
        return;
    }
    if (auto* cell = cellForRow(*p))
        cell->setHighlighted(false);
    userSelectRow(*p);
}

// Swipe actions --------------------------------------------------------------------------------

std::optional<SwipeActionsConfiguration> TableView::swipeConfiguration(IndexPath p, SwipeEdge edge)
{
    // The delegate's configuration comes first. Without one, a trailing swipe on a row that can be
    // deleted gets a built-in Delete action. A configuration with no actions counts as none, and
    // since it comes before the built-in one, a delegate can return it to turn swiping off for a
    // row.
    auto d = delegate_.lock();
    std::optional<SwipeActionsConfiguration> configuration;
    if (d)
        configuration = edge == SwipeEdge::Leading ? d->leadingSwipeActionsConfiguration(*this, p)
                                                   : d->trailingSwipeActionsConfiguration(*this, p);
    if (!configuration && edge == SwipeEdge::Trailing) {
        auto ds = dataSource_.lock();
        const bool deletes =
            ds && ds->canEditRow(*this, p) &&
            (!d || d->editingStyleForRow(*this, p) == TableViewCellEditingStyle::Delete);
        if (deletes) {
            std::weak_ptr<TableViewDataSource> weakSource = ds;
            auto action = std::make_shared<ContextualAction>(
                ContextualActionStyle::Destructive, "Delete",
                [this, weakSource](ContextualAction&, View& source,
                                   ContextualAction::CompletionHandler done) {
                    // The action is performed with the button after a tap and with the cell after
                    // a full swipe, so the cell is searched for upwards. Asking for its path now
                    // gives the right row even if rows were inserted or deleted since the swipe
                    // opened.
                    View* v = &source;
                    while (v && !dynamic_cast<TableViewCell*>(v))
                        v = v->superview();
                    auto row = v ? indexPathForCell(*static_cast<TableViewCell*>(v)) : std::nullopt;
                    if (!row && swiped_)
                        row = swiped_->indexPath;
                    auto source2 = weakSource.lock();
                    if (row && source2)
                        source2->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, *row);
                    done(row.has_value());
                });
            configuration = SwipeActionsConfiguration{{action}, true};
        }
    }
    if (configuration && configuration->actions.empty())
        return std::nullopt;
    return configuration;
}

bool TableView::showSwipeActions(IndexPath p, SwipeEdge edge)
{
    // Actions live inside the cell, so a row that is not displayed cannot show any. False means
    // that nothing was opened.
    auto* cell = cellForRow(p);
    if (!cell)
        return false;
    // One swipe can be open at a time. The same row and edge keep their buttons and are just moved
    // to the open position.
    if (swiped_ && (swiped_->indexPath != p || swiped_->edge != edge))
        hideSwipeActions(false);
    if (!swiped_) {
        auto configuration = swipeConfiguration(p, edge);
        if (!configuration)
            return false;
        Swipe swipe{p, edge, *configuration, std::make_shared<View>(), 0, {}};
        swipe.actionsView->setClipsToBounds(true);
        for (auto& action : swipe.configuration.actions) {
            auto button = Button::create(ButtonType::Custom);
            button->setTitle(action->title());
            button->setTitleColor(Color::white());
            if (action->image)
                button->setImage(action->image);
            button->titleLabel().setFont(Font::systemFont(15, FontWeight::Medium));
            button->setBackgroundColor(action->effectiveBackgroundColor());
            // The configuration kept in swiped_ owns the action, so the button refers to it
            // weakly. The button is captured as a plain pointer because a shared one, held by its
            // own handler, would keep it alive for good.
            std::weak_ptr<ContextualAction> weakAction = action;
            Button* raw = button.get();
            button->addAction(ControlEvent::TouchUpInside, [this, weakAction, raw](Control&) {
                if (auto a = weakAction.lock())
                    a->perform(*raw, [this](bool) { hideSwipeActions(true); });
            });
            const double width =
                std::max(kMinimumActionWidth, button->intrinsicContentSize().width + 28);
            // Entries stand in the same order as the buttons in actionsView, and placeSwipe
            // matches the two by index. Buttons of 74 and 90 give a total of 164.
            swipe.widths.push_back(width);
            swipe.width += width;
            swipe.actionsView->addSubview(button);
        }
        cell->addSubview(swipe.actionsView);
        swiped_ = std::move(swipe);
    }
    // A negative offset uncovers the trailing side and a positive one the leading side. This opens
    // the full width; during a drag handleSwipePan replaces it at once with the finger's offset.
    cell->setSwipeOffset(edge == SwipeEdge::Trailing ? -swiped_->width : swiped_->width);
    placeSwipe();
    return true;
}

void TableView::placeSwipe()
{
    if (!swiped_)
        return;
    auto* cell = cellForRow(swiped_->indexPath);
    // Without a cell there is nothing to attach the buttons to, so the swipe ends.
    if (!cell) {
        hideSwipeActions(false);
        return;
    }
    const Rect b = cell->bounds();
    const double offset = cell->swipeOffset();
    const double shown = std::abs(offset);
    const bool trailing = swiped_->edge == SwipeEdge::Trailing;
    swiped_->actionsView->setFrame(trailing ? Rect{b.size.width - shown, 0, shown, b.size.height}
                                            : Rect{0, 0, shown, b.size.height});
    // The buttons share the revealed width in proportion to their own widths; the first action
    // sits nearest the edge and takes the extra width of a full swipe.
    const double scale = swiped_->width > 0 ? std::min(1.0, shown / swiped_->width) : 0;
    // Two trailing actions of 80 each with 200 uncovered: the scale stays 1 and 40 is left over,
    // so the first gets 120 and the second 80. With 80 uncovered the scale is 0.5 and both get 40.
    const double extra = std::max(0.0, shown - swiped_->width);
    const auto& buttons = swiped_->actionsView->subviews();
    double x = 0;
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        // Trailing buttons are laid out from the last to the first, which puts the first action at
        // the right edge.
        const std::size_t index = trailing ? buttons.size() - 1 - k : k;
        auto& button = buttons[index];
        double w = swiped_->widths[index] * scale;
        if (index == 0)
            w += extra;
        button->setFrame({x, 0, w, b.size.height});
        x += w;
    }
}

void TableView::hideSwipeActions(bool animated)
{
    if (!swiped_)
        return;
    // swiped_ is emptied before the closing starts, so a layout pass or a second call during the
    // animation finds no open swipe. The local copy holds the buttons until they are removed.
    auto swipe = std::move(*swiped_);
    swiped_.reset();
    setScrollEnabled(true);
    auto* cell = cellForRow(swipe.indexPath);
    auto actionsView = swipe.actionsView;
    if (!cell) {
        actionsView->removeFromSuperview();
        return;
    }
    if (!animated) {
        cell->setSwipeOffset(0);
        actionsView->removeFromSuperview();
        return;
    }
    const bool trailing = swipe.edge == SwipeEdge::Trailing;
    const Rect b = cell->bounds();
    View::animate(
        kUpdateAnimationDuration,
        [cell, actionsView, trailing, b] {
            cell->setSwipeOffset(0);
            actionsView->setFrame(trailing ? Rect{b.size.width, 0, 0, b.size.height}
                                           : Rect{0, 0, 0, b.size.height});
        },
        [actionsView](bool) { actionsView->removeFromSuperview(); });
}

std::vector<View*> TableView::swipeActionButtons() const
{
    std::vector<View*> list;
    if (!swiped_)
        return list;
    for (auto& button : swiped_->actionsView->subviews())
        list.push_back(button.get());
    return list;
}

void TableView::handleSwipePan()
{
    // Finds the recognizer added in the constructor: the pan recognizer that is not the scroll
    // view's own.
    auto* pan = [this]() -> PanGestureRecognizer* {
        for (auto& g : gestureRecognizers())
            if (auto* p = dynamic_cast<PanGestureRecognizer*>(g.get());
                p && p != &panGestureRecognizer())
                return p;
        return nullptr;
    }();
    if (!pan)
        return;
    const Point t = pan->translationInView(this);
    switch (pan->state()) {
    case GestureRecognizerState::Began: {
        // Keeps the list from scrolling while the finger moves sideways. The ended, cancelled and
        // failed cases switch it on again.
        setScrollEnabled(false);
        const SwipeEdge edge = t.x < 0 ? SwipeEdge::Trailing : SwipeEdge::Leading;
        auto row = swiped_ ? std::optional(swiped_->indexPath)
                           : indexPathForRow(pan->locationInView(this));
        // The drag is added to the offset the cell already has. Taking hold of a swipe open at
        // -160 and moving 60 to the right gives -100 instead of a jump.
        swipeStartOffset_ = 0;
        if (swiped_) {
            if (auto* cell = cellForRow(swiped_->indexPath))
                swipeStartOffset_ = cell->swipeOffset();
        } else if (!row || !showSwipeActions(*row, edge)) {
            setScrollEnabled(true);
            return;
        }
        // Goes on so that the cell follows the finger from the first event, instead of standing at
        // the full width showSwipeActions gave it.
        [[fallthrough]];
    }
    case GestureRecognizerState::Changed: {
        if (!swiped_)
            return;
        auto* cell = cellForRow(swiped_->indexPath);
        if (!cell)
            return;
        const double width = cell->bounds().size.width;
        double offset = swipeStartOffset_ + t.x;
        // The offset stays on the side where the swipe began. Dragging a trailing swipe back stops
        // at closed and does not uncover the leading side.
        offset = swiped_->edge == SwipeEdge::Trailing ? std::clamp(offset, -width, 0.0)
                                                      : std::clamp(offset, 0.0, width);
        cell->setSwipeOffset(offset);
        placeSwipe();
        break;
    }
    case GestureRecognizerState::Ended: {
        setScrollEnabled(true);
        if (!swiped_)
            return;
        auto* cell = cellForRow(swiped_->indexPath);
        if (!cell)
            return;
        const double shown = std::abs(cell->swipeOffset());
        const double width = cell->bounds().size.width;
        // On a cell 300 wide with 160 of buttons, letting go beyond 180 performs the first action,
        // beyond 80 settles at the full 160, and otherwise the swipe closes. The full swipe is
        // tested first, since it would also satisfy the second condition.
        if (swiped_->configuration.performsFirstActionWithFullSwipe &&
            shown > width * kFullSwipeFraction) {
            auto action = swiped_->configuration.actions.front();
            action->perform(*cell, [this](bool) { hideSwipeActions(true); });
        } else if (shown > swiped_->width / 2) {
            const double target =
                swiped_->edge == SwipeEdge::Trailing ? -swiped_->width : swiped_->width;
            View::animate(kUpdateAnimationDuration, [this, cell, target] {
                cell->setSwipeOffset(target);
                placeSwipe();
            });
        } else {
            hideSwipeActions(true);
        }
        break;
    }
    case GestureRecognizerState::Cancelled:
    case GestureRecognizerState::Failed:
        setScrollEnabled(true);
        hideSwipeActions(true);
        break;
    case GestureRecognizerState::Possible:
        break;
    }
}

// Keyboard -------------------------------------------------------------------------------------

void TableView::updateFocusedCell(std::optional<IndexPath> previous)
{
    // To be called after focused_ has changed, with its former value. The old row is cleared
    // before the new one is set, so a row that is both ends up highlighted.
    if (previous)
        if (auto* cell = cellForRow(*previous))
            cell->setHighlighted(false);
    if (focused_)
        if (auto* cell = cellForRow(*focused_))
            cell->setHighlighted(true);
}

void TableView::moveFocus(int delta)
{
    if (rows_.empty())
        return;
    const auto previous = focused_;
    std::optional<IndexPath> next;
    // Without a focus, moving down starts at the first row in view and moving up at the last.
    if (!focused_) {
        auto visible = indexPathsForRows(bounds());
        if (!visible.empty())
            next = delta > 0 ? visible.front() : visible.back();
    } else {
        IndexPath p = *focused_;
        p.row += delta;
        // Carries the row over section ends and past empty sections. With sections of 2, 0 and 3
        // rows, going down from the last row of section 0 tries row 0 of section 1, which does not
        // exist, and arrives at row 0 of section 2. Going up, an empty section gives row -1, so
        // the loop moves on. Past either end of the table the focus stays where it was.
        while (p.section >= 0 && p.section < int(rows_.size()) &&
               (p.row < 0 || p.row >= rows_[p.section])) {
            if (p.row < 0) {
                if (--p.section >= 0)
                    p.row = rows_[p.section] - 1;
            } else {
                ++p.section;
                p.row = 0;
            }
        }
        if (p.section >= 0 && p.section < int(rows_.size()))
            next = p;
    }
    if (!next)
        return;
    // A row that refuses the focus stops the move; the rows beyond it are not tried.
    if (auto d = delegate_.lock(); d && !d->canFocusRow(*this, *next))
        return;
    focused_ = next;
    scrollToRow(*next, TableViewScrollPosition::None, false);
    // After the scroll the row may not have a cell yet. Layout makes one, so that there is
    // something to highlight.
    layoutIfNeeded();
    updateFocusedCell(previous);
}

bool TableView::handleKey(const KeyEvent& e)
{
    if (!e.pressed || IsBackKey(e))
        return false;
    if (e.key == "Down" || e.key == "Up") {
        moveFocus(e.key == "Down" ? 1 : -1);
        return true;
    }
    if ((e.key == "Home" || e.key == "End") && !rows_.empty()) {
        // The focus goes with the list to its end.
        const bool home = e.key == "Home";
        const auto previous = focused_;
        int s = home ? 0 : int(rows_.size()) - 1;
        // Looks inwards from the chosen end for a section with rows. When all are empty the focus
        // is left alone.
        while (s >= 0 && s < int(rows_.size()) && rows_[s] == 0)
            s += home ? 1 : -1;
        if (s >= 0 && s < int(rows_.size()))
            focused_ = IndexPath{s, home ? 0 : rows_[s] - 1};
        // There is no return here, so the same key goes on to handleScrollingKey.
        updateFocusedCell(previous);
    }
    // Asked before the selection keys, so a key that it handles does not select as well.
    if (handleScrollingKey(e))
        return true;
    if ((e.key == "Return" || e.key == "Space") && focused_) {
        // Takes the same way as a tap, with the same questions to the delegate.
        userSelectRow(*focused_);
        return true;
    }
    return false;
}

} // namespace tavlo::ui

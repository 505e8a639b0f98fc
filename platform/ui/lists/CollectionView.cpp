/*
 * Keeps views only for the items near the visible rectangle and keeps their state in step with the
 * data source. A layout pass runs layoutSubviews and then layoutElements, which loads the counts
 * if needed, asks the layout for attributes, recycles what left and creates what came in. Item
 * changes are gathered in pending_ and applied together by applyUpdates, which renumbers cells,
 * selection and focus before it animates. Selection and focus are stored by index path, so they
 * outlive the cells that show them.
 */
#include "platform/ui/lists/CollectionView.h"

#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/lists/IndexPathUpdateMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tavlo::ui {

namespace {
constexpr double kUpdateAnimationDuration = 0.3;
}

// The layout must not be null: it is used at once and throughout the class without a check.
CollectionView::CollectionView(std::shared_ptr<CollectionViewLayout> layout)
    : layout_(std::move(layout))
{
    layout_->attach(this);
    setBackgroundColor(Color::systemBackground());
    auto tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& g) {
        if (g.state() != kGestureRecognized)
            return;
        const Point p = g.locationInView(this);
        // A tap on a control inside a cell belongs to that control and must not select the item as
        // well.
        if (isControlAt(p))
            return;
        if (auto item = indexPathForItem(p)) {
            setFocused(item);
            userSelectItem(*item);
        }
    });
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
}

CollectionView::~CollectionView()
{
    // The layout is shared and may outlive this view, so its pointer back to the view is cleared.
    layout_->attach(nullptr);
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout,
                                             bool animated)
{
    // Refusing null here keeps layout_ usable everywhere else. Setting the same layout again does
    // nothing.
    if (!layout || layout == layout_)
        return;
    layout_->attach(nullptr);
    layout_ = std::move(layout);
    layout_->attach(this);
    // Running the pass inside the animation makes the existing cells glide from their old frames
    // to the new ones. Before the first layout there are no old frames to start from, so an
    // ordinary pass is enough.
    if (animated && laidOutOnce_)
        View::animate(kUpdateAnimationDuration, [this] { layoutElements(); });
    else
        setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    // The counts are not read here; the next layoutElements sees the flag and calls reloadData.
    loaded_ = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    // The delegate is kept twice: here for the collection's callbacks and in the base class as the
    // scroll view's delegate. The copy comes first because the next line moves from the parameter.
    delegate_ = delegate;
    ScrollView::delegate = std::move(delegate);
    layout_->invalidateLayout();
}

std::shared_ptr<CollectionViewCell>
CollectionView::dequeueReusableCell(const std::string& identifier, IndexPath)
{
    // If the queue gives nothing, or a view that is not a cell, a plain cell takes its place, so
    // callers never get null from this overload.
    if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(cells_.dequeue(identifier)))
        return cell;
    auto cell = std::make_shared<CollectionViewCell>();
    cell->setReuseIdentifier(identifier);
    return cell;
}

std::shared_ptr<CollectionReusableView>
CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                 const std::string& identifier, IndexPath)
{
    // The key must be built as in registerSupplementaryView, or the registered factory is not
    // found. Kind "header" with identifier "title" gives "header/title".
    const std::string key = kind + "/" + identifier;
    if (auto view = std::dynamic_pointer_cast<CollectionReusableView>(supplementary_.dequeue(key)))
        return view;
    auto view = std::make_shared<CollectionReusableView>();
    view->setReuseIdentifier(key);
    return view;
}

int CollectionView::numberOfItemsInSection(int section) const
{
    // Answers from the counts last loaded, not from the data source; a section out of range has 0
    // items.
    return section >= 0 && section < int(items_.size()) ? items_[section] : 0;
}

void CollectionView::recycleAll()
{
    // The map is emptied before the delegate is called, so a callback that looks up cells finds
    // none of the departing ones and cannot disturb this loop.
    auto cells = std::move(visible_);
    visible_.clear();
    for (auto& [p, cell] : cells)
        endDisplaying(p, cell);
    for (auto& [key, view] : visibleSupplementary_)
        supplementary_.enqueue(view);
    visibleSupplementary_.clear();
}

void CollectionView::reloadData()
{
    recycleAll();
    auto ds = dataSource_.lock();
    // With the source gone the collection becomes empty, and negative counts are taken as 0.
    const int sections = ds ? std::max(0, ds->numberOfSections(*this)) : 0;
    items_.assign(std::size_t(sections), 0);
    for (int s = 0; s < sections; ++s)
        items_[s] = std::max(0, ds->numberOfItemsInSection(*this, s));
    // Index paths may mean other items after a reload, so the selection is dropped without telling
    // the delegate. Focus stays if its position still exists: row 4 survives with 5 items but not
    // with 4.
    selected_.clear();
    if (focused_ && (focused_->section >= sections || focused_->row >= items_[focused_->section]))
        focused_.reset();
    loaded_ = true;
    layout_->invalidateLayout();
    setNeedsLayout();
}

void CollectionView::performBatchUpdates(const std::function<void()>& updates,
                                         std::function<void(bool)> completion)
{
    // Batches nest, and only the outermost applies. insertItems called alone takes the depth from
    // 0 to 1 and back, so it applies at once; inside another batch it goes from 1 to 2 and back to
    // 1, and its paths just wait in pending_.
    ++batchDepth_;
    if (updates)
        updates();
    if (completion)
        pending_.completions.push_back(std::move(completion));
    // pending_ is emptied before the updates are applied, so a batch begun by a callback or a
    // completion starts with a clean list.
    if (--batchDepth_ == 0)
        applyUpdates(std::exchange(pending_, {}));
}

void CollectionView::insertItems(const std::vector<IndexPath>& paths)
{
    performBatchUpdates(
        [&] { pending_.inserts.insert(pending_.inserts.end(), paths.begin(), paths.end()); });
}

void CollectionView::deleteItems(const std::vector<IndexPath>& paths)
{
    performBatchUpdates(
        [&] { pending_.deletes.insert(pending_.deletes.end(), paths.begin(), paths.end()); });
}

void CollectionView::reloadItems(const std::vector<IndexPath>& paths)
{
    performBatchUpdates(
        [&] { pending_.reloads.insert(pending_.reloads.end(), paths.begin(), paths.end()); });
}

void CollectionView::moveItem(IndexPath from, IndexPath to)
{
    // A move is recorded as a deletion at the old index and an insertion at the new one, so "from"
    // counts before the batch and "to" after it.
    performBatchUpdates([&] {
        pending_.deletes.push_back(from);
        pending_.inserts.push_back(to);
    });
}

// Whole sections change rarely; they reload the collection.
void CollectionView::insertSections(const std::vector<int>&)
{
    // The section numbers are not kept. The flag makes applyUpdates reload everything, which also
    // covers item changes in the same batch and clears the selection.
    performBatchUpdates([&] { pending_.sections = true; });
}

void CollectionView::deleteSections(const std::vector<int>&)
{
    performBatchUpdates([&] { pending_.sections = true; });
}

void CollectionView::reloadSections(const std::vector<int>&)
{
    performBatchUpdates([&] { pending_.sections = true; });
}

void CollectionView::applyUpdates(PendingUpdates updates)
{
    auto ds = dataSource_.lock();
    auto finishAll = [&](bool finished) {
        for (auto& completion : updates.completions)
            completion(finished);
    };
    // Without loaded counts or a source there is nothing to compare the updates with, so
    // everything is read afresh and the completions run at once.
    if (!loaded_ || updates.sections || !ds) {
        reloadData();
        finishAll(true);
        return;
    }
    // Reloaded cells are recycled so that layoutElements finds them missing and asks the source
    // for new ones. This must come before the renumbering below, because reloads use the old
    // indices.
    for (auto p : updates.reloads)
        if (auto found = visible_.find(p); found != visible_.end()) {
            auto cell = found->second;
            visible_.erase(found);
            endDisplaying(p, cell);
        }
    const IndexPathUpdateMap map(updates.deletes, updates.inserts);
    // Works out what each section should now hold. With 5 items, two deletions and one insertion
    // the result is 5 - 2 + 1 = 4, and the source must also answer 4.
    std::vector<int> counts = items_;
    for (auto p : map.deletes())
        if (p.section < int(counts.size()))
            --counts[p.section];
    for (auto p : map.inserts())
        if (p.section < int(counts.size()))
            ++counts[p.section];
    // The source must agree with the updates; when it does not, trust the source.
    bool agrees = ds->numberOfSections(*this) == int(items_.size());
    // Stops at the first section that differs, and asks about none if the number of sections has
    // already changed.
    for (int s = 0; agrees && s < int(items_.size()); ++s)
        agrees = ds->numberOfItemsInSection(*this, s) == counts[s];
    if (!agrees) {
        reloadData();
        finishAll(true);
        return;
    }
    items_ = std::move(counts);
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> moved;
    std::vector<std::shared_ptr<CollectionViewCell>> leaving;
    // A cell whose item survives keeps its view under the new index path, which lets it slide to
    // its new place.
    for (auto& [p, cell] : visible_) {
        if (auto now = map.newIndexPath(p)) {
            moved.emplace(*now, cell);
        } else {
            // endDisplaying is not used here because it would queue the cell at once, and the cell
            // could be handed out again while it is still fading away.
            if (auto d = delegate_.lock())
                d->didEndDisplayingCell(*this, *cell, p);
            leaving.push_back(cell);
        }
    }
    visible_ = std::move(moved);
    // Selection and focus follow their items to the new index paths; those on removed items are
    // dropped.
    std::set<IndexPath> selected;
    for (auto p : selected_)
        if (auto now = map.newIndexPath(p))
            selected.insert(*now);
    selected_ = std::move(selected);
    if (focused_)
        focused_ = map.newIndexPath(*focused_);
    // Supplementary views are keyed by index paths from before the batch, so all are recycled and
    // the next pass asks for them again.
    for (auto& [key, view] : visibleSupplementary_)
        supplementary_.enqueue(view);
    visibleSupplementary_.clear();
    layout_->invalidateLayout();
    auto completions = std::move(updates.completions);
    // The leaving cells enter the queue only here, once their fade has ended. The lambda holds its
    // own copies because it can run after this method has returned.
    auto finish = [this, leaving, completions](bool finished) {
        for (auto& cell : leaving)
            cells_.enqueue(cell);
        for (auto& completion : completions)
            completion(finished);
    };
    // Before the first layout there is nothing to animate, so the completions run straight away.
    if (!laidOutOnce_) {
        finish(true);
        return;
    }
    // Remembers which cells were already present, under their new index paths, to tell them from
    // those that layoutElements is about to create.
    std::set<IndexPath> before;
    for (auto& [p, cell] : visible_)
        before.insert(p);
    View::animate(
        kUpdateAnimationDuration,
        [this, leaving] {
            layoutElements();
            for (auto& cell : leaving)
                cell->setAlpha(0);
        },
        finish);
    // Only cells that are both newly created and inserted fade in. A reloaded cell, or one that
    // merely came into the rectangle, is new as well but is not in the inserted set, so it appears
    // at once.
    for (auto& [p, cell] : visible_)
        if (!before.count(p) && map.isInserted(p)) {
            View::performWithoutAnimation([&] { cell->setAlpha(0); });
            View::animate(kUpdateAnimationDuration, [cell] { cell->setAlpha(1); });
        }
}

void CollectionView::endDisplaying(IndexPath p, const std::shared_ptr<CollectionViewCell>& cell)
{
    // The delegate hears first, while the cell still shows its item; once queued, the cell may be
    // given to another.
    if (auto d = delegate_.lock())
        d->didEndDisplayingCell(*this, *cell, p);
    cells_.enqueue(cell);
}

void CollectionView::layoutElements()
{
    if (!loaded_)
        reloadData();
    // The layout must be prepared before it is asked for the content size or for attributes.
    layout_->prepareIfNeeded();
    const Size content = layout_->collectionViewContentSize();
    if (content != contentSize())
        setContentSize(content);
    // A negative inset enlarges the rectangle, so cells exist shortly before they scroll into
    // view. Bounds of 320 by 480 at (0, 100) become 440 by 600 at (-60, 40).
    const Rect visible = bounds().insetBy(-kPrefetchMargin, -kPrefetchMargin);
    const auto attributes = layout_->layoutAttributesForElementsInRect(visible);
    auto ds = dataSource_.lock();
    auto d = delegate_.lock();
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> keepCells;
    std::vector<std::pair<int, View*>> order;
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> keepSupplementary;
    // What left the rectangle goes back to the queues first, so that new items reuse it.
    std::set<IndexPath> wanted;
    std::set<SupplementaryKey> wantedSupplementary;
    for (auto& a : attributes) {
        if (a.category == CollectionElementCategory::Cell)
            wanted.insert(a.indexPath);
        else
            wantedSupplementary.insert({a.elementKind, a.indexPath});
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        // The cell is held and its entry erased before the delegate is called, so the iterator
        // already points past the entry and the item no longer counts as displayed.
        auto cell = it->second;
        const IndexPath p = it->first;
        it = visible_.erase(it);
        endDisplaying(p, cell);
    }
    for (auto it = visibleSupplementary_.begin(); it != visibleSupplementary_.end();) {
        if (wantedSupplementary.count(it->first)) {
            ++it;
            continue;
        }
        supplementary_.enqueue(it->second);
        it = visibleSupplementary_.erase(it);
    }
    for (auto& a : attributes) {
        if (a.category == CollectionElementCategory::Cell) {
            // A layout may describe more items than are loaded; the source is not asked for those.
            if (a.indexPath.section >= int(items_.size()) ||
                a.indexPath.row >= items_[a.indexPath.section])
                continue;
            auto found = visible_.find(a.indexPath);
            std::shared_ptr<CollectionViewCell> cell;
            if (found != visible_.end()) {
                cell = found->second;
                // An existing cell takes its new place under any animation now running, which is
                // what makes updates and layout changes glide.
                cell->applyLayoutAttributes(a);
            } else {
                cell = ds ? ds->cellForItem(*this, a.indexPath) : nullptr;
                if (!cell)
                    cell = dequeueReusableCell("", a.indexPath);
                // A recycled cell still has the frame of its last item. Placing it without
                // animation keeps it from flying across the view.
                View::performWithoutAnimation([&] { cell->applyLayoutAttributes(a); });
                // Selection and focus live in the collection, so a new or reused cell must be
                // given them here. With no focus the comparison is simply false.
                cell->setSelected(selected_.count(a.indexPath) > 0);
                cell->setHighlighted(focused_ == a.indexPath);
                if (d)
                    d->willDisplayCell(*this, *cell, a.indexPath);
                addSubview(cell);
            }
            order.push_back({a.zIndex, cell.get()});
            keepCells.emplace(a.indexPath, cell);
        } else {
            const SupplementaryKey key{a.elementKind, a.indexPath};
            auto found = visibleSupplementary_.find(key);
            std::shared_ptr<CollectionReusableView> view;
            if (found != visibleSupplementary_.end()) {
                view = found->second;
                view->applyLayoutAttributes(a);
            } else {
                view = ds ? ds->viewForSupplementaryElement(*this, a.elementKind, a.indexPath)
                          : nullptr;
                // Unlike a cell, a supplementary element without a view is left out.
                if (!view)
                    continue;
                View::performWithoutAnimation([&] { view->applyLayoutAttributes(a); });
                addSubview(view);
            }
            keepSupplementary.emplace(key, view);
        }
    }
    // New cells enter visible_ only now, so cellForItem does not find them from within the
    // source's or the delegate's callbacks above.
    visible_ = std::move(keepCells);
    visibleSupplementary_ = std::move(keepSupplementary);
    // Higher z-indices draw above.
    std::stable_sort(order.begin(), order.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    // Since the list is sorted, comparing with the first entry finds any difference. With equal
    // z-indices the subviews are left as they are; otherwise each cell is brought to the front in
    // rising order, so 0, 2, 1 is handled as 0, 1, 2 and the highest ends on top.
    bool needsSort = false;
    for (std::size_t i = 1; i < order.size(); ++i)
        needsSort |= order[i].first != order[0].first;
    if (needsSort)
        for (auto& [z, view] : order)
            bringSubviewToFront(view);
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    laidOutOnce_ = true;
    // Only a change of size is handled here; movement of the bounds by scrolling goes through
    // listDidScroll.
    if (bounds().size != lastSize_) {
        if (layout_->shouldInvalidateLayoutForBoundsChange(bounds()))
            layout_->invalidateLayout();
        lastSize_ = bounds().size;
    }
    layoutDecorations();
    layoutElements();
}

void CollectionView::listDidScroll()
{
    // Lets a layout that depends on the scroll position, and says so, compute its attributes
    // again.
    if (layout_->shouldInvalidateLayoutForBoundsChange(bounds()))
        layout_->invalidateLayout();
}

std::optional<IndexPath> CollectionView::indexPathForItem(Point point) const
{
    layout_->prepareIfNeeded();
    // Asks for a 1 by 1 square centred on the point, then tests the exact frame, since the square
    // can also touch neighbours. The layout answers, so items without a cell are found too.
    for (auto& a : layout_->layoutAttributesForElementsInRect({point.x - 0.5, point.y - 0.5, 1, 1}))
        if (a.category == CollectionElementCategory::Cell && !a.hidden && a.frame.contains(point))
            return a.indexPath;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const
{
    for (auto& [p, c] : visible_)
        if (c.get() == &cell)
            return p;
    return std::nullopt;
}

CollectionViewCell* CollectionView::cellForItem(IndexPath p) const
{
    // Null means that the item has no cell at present, not that the item does not exist.
    auto found = visible_.find(p);
    return found == visible_.end() ? nullptr : found->second.get();
}

std::vector<CollectionViewCell*> CollectionView::visibleCells() const
{
    std::vector<CollectionViewCell*> list;
    for (auto& [p, cell] : visible_)
        if (cell->frame().intersects(bounds()))
            list.push_back(cell.get());
    return list;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    std::vector<IndexPath> list;
    for (auto& [p, cell] : visible_)
        if (cell->frame().intersects(bounds()))
            list.push_back(p);
    return list;
}

void CollectionView::scrollToItem(IndexPath p, CollectionViewScrollPosition position, bool animated)
{
    layout_->prepareIfNeeded();
    auto a = layout_->layoutAttributesForItemAtIndexPath(p);
    if (!a)
        return;
    using P = CollectionViewScrollPosition;
    // A position fixes one axis and leaves the other at Nearest: Top gives Start vertically and
    // Nearest horizontally. None gives Nearest on both.
    const ScrollAlignment vertical = position == P::Top                  ? ScrollAlignment::Start
                                     : position == P::CenteredVertically ? ScrollAlignment::Center
                                     : position == P::Bottom             ? ScrollAlignment::End
                                                                         : ScrollAlignment::Nearest;
    const ScrollAlignment horizontal = position == P::Left ? ScrollAlignment::Start
                                       : position == P::CenteredHorizontally
                                           ? ScrollAlignment::Center
                                       : position == P::Right ? ScrollAlignment::End
                                                              : ScrollAlignment::Nearest;
    scrollRectIntoView(a->frame, vertical, horizontal, animated);
}

void CollectionView::selectItem(IndexPath p, bool animated, CollectionViewScrollPosition position)
{
    if (p.section < 0 || p.section >= int(items_.size()) || p.row < 0 || p.row >= items_[p.section])
        return;
    // Loops over a copy because deselectItem erases from selected_. The delegate is not told of
    // changes made in code; userSelectItem does that for the user's.
    if (!allowsMultipleSelection)
        for (auto old : std::set<IndexPath>(selected_))
            if (old != p)
                deselectItem(old, animated);
    selected_.insert(p);
    if (auto* cell = cellForItem(p))
        cell->setSelected(true);
    if (position != CollectionViewScrollPosition::None)
        scrollToItem(p, position, animated);
}

void CollectionView::deselectItem(IndexPath p, bool)
{
    selected_.erase(p);
    if (auto* cell = cellForItem(p))
        cell->setSelected(false);
}

void CollectionView::userSelectItem(IndexPath p)
{
    if (!allowsSelection)
        return;
    auto d = delegate_.lock();
    // With multiple selection, choosing a selected item again deselects it. With single selection
    // it stays selected and didSelectItem is called once more.
    if (allowsMultipleSelection && selected_.count(p)) {
        deselectItem(p, true);
        if (d)
            d->didDeselectItem(*this, p);
        return;
    }
    // The delegate can refuse before anything is deselected, so a refusal leaves the selection
    // unchanged.
    if (d && !d->shouldSelectItem(*this, p))
        return;
    // selectItem would also clear the others, but silently; doing it here lets the delegate hear
    // of each one.
    if (!allowsMultipleSelection)
        for (auto old : std::set<IndexPath>(selected_)) {
            if (old == p)
                continue;
            deselectItem(old, true);
            if (d)
                d->didDeselectItem(*this, old);
        }
    selectItem(p, true, CollectionViewScrollPosition::None);
    if (d)
        d->didSelectItem(*this, p);
}

void CollectionView::setFocused(std::optional<IndexPath> p)
{
    // The old cell loses its highlight before focused_ is overwritten. An item without a cell gets
    // its highlight from layoutElements when its cell is made.
    if (focused_)
        if (auto* cell = cellForItem(*focused_))
            cell->setHighlighted(false);
    focused_ = p;
    if (focused_)
        if (auto* cell = cellForItem(*focused_))
            cell->setHighlighted(true);
}

std::optional<IndexPath> CollectionView::firstItem(bool last) const
{
    // Empty sections are passed over. With counts 0, 3, 0 the first item is row 0 of section 1 and
    // the last is row 2 of section 1.
    for (int i = 0; i < int(items_.size()); ++i) {
        const int s = last ? int(items_.size()) - 1 - i : i;
        if (items_[s] > 0)
            return IndexPath{s, last ? items_[s] - 1 : 0};
    }
    return std::nullopt;
}

void CollectionView::moveFocus(Point direction)
{
    layout_->prepareIfNeeded();
    // The first arrow only shows the focus, on the first visible item or else the first item of
    // all; it does not move further.
    if (!focused_) {
        auto visible = indexPathsForVisibleItems();
        setFocused(visible.empty() ? firstItem(false) : std::optional(visible.front()));
        return;
    }
    auto current = layout_->layoutAttributesForItemAtIndexPath(*focused_);
    if (!current)
        return;
    // The nearest item whose centre lies in the asked direction, preferring the same row or
    // column.
    const Rect r = current->frame;
    const Point c{r.midX(), r.midY()};
    // The rectangle moves one item's size in the asked direction and grows by one and a half sizes
    // on each side. For a 100 by 50 item at the origin and a move right, it spans x from -50 to
    // 350 and y from -75 to 125.
    const Rect search = r.offsetBy(direction.x * r.size.width, direction.y * r.size.height)
                            .insetBy(-r.size.width * 1.5, -r.size.height * 1.5);
    std::optional<IndexPath> best;
    double bestScore = std::numeric_limits<double>::max();
    for (auto& a : layout_->layoutAttributesForElementsInRect(search)) {
        if (a.category != CollectionElementCategory::Cell || a.indexPath == *focused_)
            continue;
        const Point d{a.frame.midX() - c.x, a.frame.midY() - c.y};
        // The distance along the direction; items behind or level with the current one give 1 or
        // less and are skipped.
        const double along = d.x * direction.x + d.y * direction.y;
        if (along <= 1)
            continue;
        const double across = std::abs(d.x * direction.y) + std::abs(d.y * direction.x);
        // Sideways distance costs three times as much. Moving right, an item 100 away in the same
        // row scores 100 and beats one 60 across and 20 down, which scores 60 + 3 * 20 = 120.
        const double score = along + 3 * across;
        if (score < bestScore) {
            bestScore = score;
            best = a.indexPath;
        }
    }
    if (!best)
        return;
    setFocused(best);
    // None scrolls just far enough to show the newly focused item.
    scrollToItem(*best, CollectionViewScrollPosition::None, false);
}

bool CollectionView::handleKey(const KeyEvent& e)
{
    if (!e.pressed)
        return false;
    // Left with Alt held does not move the focus and goes on to the checks below.
    if (e.key == "Left" && !e.alt) {
        moveFocus({-1, 0});
        return true;
    }
    if (e.key == "Right") {
        moveFocus({1, 0});
        return true;
    }
    if (e.key == "Up" || e.key == "Down") {
        moveFocus({0, e.key == "Down" ? 1.0 : -1.0});
        return true;
    }
    // There is no return here on purpose of order: the focus jumps to the end item, and the same
    // key then reaches handleScrollingKey.
    if (e.key == "Home" || e.key == "End")
        setFocused(firstItem(e.key == "End"));
    if (handleScrollingKey(e))
        return true;
    if ((e.key == "Return" || e.key == "Space") && focused_) {
        userSelectItem(*focused_);
        return true;
    }
    return false;
}

} // namespace tavlo::ui

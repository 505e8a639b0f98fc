/*
 * Declares a scrolling collection that connects three replaceable parts: a layout that says where
 * elements go, a data source that supplies counts and views, and a delegate that is told of
 * display and selection. Cell types are registered under an identifier first, and the data source
 * then dequeues them when the collection asks for an item. After its data changes, the source's
 * owner calls reloadData or describes the change in a batch. The source must already give the new
 * counts when the outermost batch ends.
 */
#pragma once

#include "platform/ui/Window.h"
#include "platform/ui/lists/CollectionViewDataSource.h"
#include "platform/ui/lists/CollectionViewDelegate.h"
#include "platform/ui/lists/CollectionViewLayout.h"
#include "platform/ui/lists/ListScrollView.h"
#include "platform/ui/lists/ReuseQueue.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace tavlo::ui {

// Where scrollToItem puts the item. In selectItem, None means no scrolling at all; in scrollToItem
// it means the smallest scroll that shows the item.
enum class CollectionViewScrollPosition {
    None,
    Top,
    CenteredVertically,
    Bottom,
    Left,
    CenteredHorizontally,
    Right
};

// Items in sections placed by a pluggable layout, virtualised like the table: only the views
// whose attributes meet the visible rectangle (and a margin) exist, recycled by identifier.
class CollectionView : public ListScrollView {
public:
    static constexpr const char* kElementKindSectionHeader = "header";
    static constexpr const char* kElementKindSectionFooter = "footer";
    // Added on every side of the bounds when layoutElements chooses which views should exist.
    static constexpr double kPrefetchMargin = 60;

    explicit CollectionView(std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;

    CollectionViewLayout& collectionViewLayout() { return *layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout, bool animated);
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    // These return plain pointers without ownership, null once the object is gone; the collection
    // does not keep either object alive.
    CollectionViewDataSource* dataSource() const { return dataSource_.lock().get(); }
    CollectionViewDelegate* collectionDelegate() const { return delegate_.lock().get(); }

    template <typename Cell> void registerCell(const std::string& identifier)
    {
        cells_.registerFactory(identifier, [] { return std::make_shared<Cell>(); });
    }
    // Inside this template, View is the type being registered, not the toolkit's View class. Kind
    // and identifier together form the key, so one identifier can serve both headers and footers.
    template <typename View>
    void registerSupplementaryView(const std::string& kind, const std::string& identifier)
    {
        supplementary_.registerFactory(kind + "/" + identifier,
                                       [] { return std::make_shared<View>(); });
    }
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier,
                                                            IndexPath indexPath);
    template <typename Cell>
    std::shared_ptr<Cell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath)
    {
        // Gives null if the cell is of another type, unlike the overload above, so the identifier
        // must be registered with a matching type.
        return std::dynamic_pointer_cast<Cell>(dequeueReusableCell(identifier, indexPath));
    }
    std::shared_ptr<CollectionReusableView>
    dequeueReusableSupplementaryView(const std::string& kind, const std::string& identifier,
                                     IndexPath indexPath);
    const ReuseQueue& reuseQueue() const { return cells_; }

    void reloadData();
    // The number of sections last loaded, 0 before the first load.
    int numberOfSections() const { return int(items_.size()); }
    int numberOfItemsInSection(int section) const;
    // Deletions and reloads use the indices before the batch, insertions those after it.
    void performBatchUpdates(const std::function<void()>& updates,
                             std::function<void(bool)> completion = {});
    void insertItems(const std::vector<IndexPath>& indexPaths);
    void deleteItems(const std::vector<IndexPath>& indexPaths);
    void reloadItems(const std::vector<IndexPath>& indexPaths);
    void moveItem(IndexPath from, IndexPath to);
    void insertSections(const std::vector<int>& sections);
    void deleteSections(const std::vector<int>& sections);
    void reloadSections(const std::vector<int>& sections);

    std::optional<IndexPath> indexPathForItem(Point point) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    CollectionViewCell* cellForItem(IndexPath indexPath) const;
    std::vector<CollectionViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    void scrollToItem(IndexPath indexPath, CollectionViewScrollPosition position, bool animated);

    bool allowsSelection = true;
    bool allowsMultipleSelection = false;
    // In index path order, not in the order of selection, because the set is sorted.
    std::vector<IndexPath> indexPathsForSelectedItems() const
    {
        return {selected_.begin(), selected_.end()};
    }
    // Selecting and deselecting in code does not call the delegate.
    void selectItem(IndexPath indexPath, bool animated, CollectionViewScrollPosition position);
    void deselectItem(IndexPath indexPath, bool animated);
    // Acts as a tap does: it respects allowsSelection, asks the delegate first and reports the
    // changes.
    void userSelectItem(IndexPath indexPath);

    // Arrows move the focused item (up and down by geometry), Return selects, Page Up/Down,
    // Home and End scroll, F5 or Ctrl+R refreshes.
    std::optional<IndexPath> focusedItem() const { return focused_; }
    bool handleKey(const KeyEvent& event);

    void layoutSubviews() override;

protected:
    void listDidScroll() override;

private:
    // What a batch has gathered so far. Deletes and reloads hold old indices, inserts new ones,
    // and completions from nested batches wait here for the outermost.
    struct PendingUpdates {
        std::vector<IndexPath> deletes, inserts, reloads;
        std::vector<std::function<void(bool)>> completions;
        // Set by any change to whole sections; it turns the batch into a full reload.
        bool sections = false;
    };
    using SupplementaryKey = std::pair<std::string, IndexPath>;
    void layoutElements();
    void applyUpdates(PendingUpdates updates);
    void endDisplaying(IndexPath indexPath, const std::shared_ptr<CollectionViewCell>& cell);
    void recycleAll();
    void moveFocus(Point direction);
    void setFocused(std::optional<IndexPath> indexPath);
    std::optional<IndexPath> firstItem(bool last) const;

    // Never null after construction, provided the constructor was given a layout.
    std::shared_ptr<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    ReuseQueue cells_;
    ReuseQueue supplementary_;
    // Item count of each section as last loaded or updated. Layout, selection and focus are
    // checked against it, so it changes only together with them.
    std::vector<int> items_;
    // False until the counts are read, and again after a new data source is set.
    bool loaded_ = false;
    // Set by the first layout pass and not cleared; until then changes are not animated.
    bool laidOutOnce_ = false;
    // The cells now in use, including those in the prefetch margin. A cell is in use here or
    // waiting in cells_, except while it fades out after a deletion.
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> visibleSupplementary_;
    std::set<IndexPath> selected_;
    std::optional<IndexPath> focused_;
    // How many performBatchUpdates calls are open; updates are applied when it returns to 0.
    int batchDepth_ = 0;
    PendingUpdates pending_;
    // The size at the last layout pass, used to notice a resize.
    Size lastSize_;
};

} // namespace tavlo::ui

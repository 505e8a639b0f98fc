#pragma once

#include "platform/ui/Window.h"
#include "platform/ui/lists/ListScrollView.h"
#include "platform/ui/lists/OffsetIndex.h"
#include "platform/ui/lists/ReuseQueue.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/lists/TableViewHeaderFooterView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tavlo::ui {

enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { None, Fade, Automatic };
enum class SwipeEdge { Leading, Trailing };

// Rows in sections, virtualised: only the cells that meet the visible rectangle (and a small
// margin) exist, and they are recycled as rows scroll out. Heights come from the delegate,
// from a fixed row height, or from the cells themselves (Auto Layout) with estimates for rows
// not yet seen; one OffsetIndex holds them all.
class TableView : public ListScrollView {
public:
    static constexpr double kAutomaticDimension = TableViewDelegate::kAutomaticDimension;
    // Rows within this distance outside the visible rectangle already exist.
    static constexpr double kPrefetchMargin = 44;

    explicit TableView(TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    TableViewDataSource* dataSource() const { return dataSource_.lock().get(); }
    TableViewDelegate* tableDelegate() const { return delegate_.lock().get(); }

    // Heights. A fixed rowHeight applies to every row the delegate does not size; automatic
    // sizes rows by their cells, using estimatedRowHeight until a row is first shown.
    double rowHeight = kAutomaticDimension;
    double estimatedRowHeight = TableViewCell::kDefaultHeight;
    double sectionHeaderHeight = kAutomaticDimension;
    double sectionFooterHeight = kAutomaticDimension;

    // Reuse.
    template <typename Cell> void registerCell(const std::string& identifier)
    {
        reuse_.registerFactory(identifier, [] { return std::make_shared<Cell>(); });
    }
    void registerCell(const std::string& identifier, ReuseQueue::Factory factory);
    // A recycled or new cell; a plain default cell when nothing is registered under the name.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier,
                                                       IndexPath indexPath);
    template <typename Cell>
    std::shared_ptr<Cell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath)
    {
        return std::dynamic_pointer_cast<Cell>(dequeueReusableCell(identifier, indexPath));
    }
    const ReuseQueue& reuseQueue() const { return reuse_; }

    // Data.
    void reloadData();
    int numberOfSections() const { return int(rows_.size()); }
    int numberOfRowsInSection(int section) const;
    // Updates made together animate together; outside a batch each call is one batch.
    // Deletions and reloads use the indices before the batch, insertions those after it.
    void performBatchUpdates(const std::function<void()>& updates,
                             std::function<void(bool)> completion = {});
    void beginUpdates();
    void endUpdates();
    void insertRows(const std::vector<IndexPath>& indexPaths,
                    TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void deleteRows(const std::vector<IndexPath>& indexPaths,
                    TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void reloadRows(const std::vector<IndexPath>& indexPaths,
                    TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void moveRow(IndexPath from, IndexPath to);
    void insertSections(const std::vector<int>& sections,
                        TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void deleteSections(const std::vector<int>& sections,
                        TableViewRowAnimation animation = TableViewRowAnimation::Automatic);
    void reloadSections(const std::vector<int>& sections,
                        TableViewRowAnimation animation = TableViewRowAnimation::Automatic);

    // Geometry, in content coordinates.
    Rect rectForRow(IndexPath indexPath) const;
    Rect rectForSection(int section) const;
    std::optional<IndexPath> indexPathForRow(Point point) const;
    std::vector<IndexPath> indexPathsForRows(Rect rect) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    TableViewCell* cellForRow(IndexPath indexPath) const;
    std::vector<TableViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    void scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated);

    // Table header and footer views scroll with the rows; their frame height is kept.
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeader_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooter_; }
    void setTableFooterView(std::shared_ptr<View> view);

    // Selection.
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;
    bool allowsSelectionDuringEditing = false;
    bool allowsMultipleSelectionDuringEditing = false;
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    void selectRow(IndexPath indexPath, bool animated, TableViewScrollPosition position);
    void deselectRow(IndexPath indexPath, bool animated);
    // What a click on the row does: selection by the delegate's rules, toggling in multiple
    // selection, and the delegate's calls.
    void userSelectRow(IndexPath indexPath);

    // Editing.
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);

    // Swipe actions.
    std::optional<IndexPath> swipedRow() const
    {
        return swiped_ ? std::optional(swiped_->indexPath) : std::nullopt;
    }
    // Reveals the row's actions for `edge`, as a swipe does; answers false when there are none.
    bool showSwipeActions(IndexPath indexPath, SwipeEdge edge);
    void hideSwipeActions(bool animated);
    // The buttons of the revealed actions, nearest the edge first.
    std::vector<View*> swipeActionButtons() const;

    // Keyboard: arrows move the focused row, Return selects it, Page Up/Down, Home and End
    // scroll, F5 or Ctrl+R refreshes.
    std::optional<IndexPath> focusedRow() const { return focused_; }
    bool handleKey(const KeyEvent& event);

    void layoutSubviews() override;
    void safeAreaInsetsDidChange() override;

private:
    enum class ItemKind { Header, Row, Footer };
    struct Item {
        ItemKind kind;
        IndexPath indexPath;
    };
    struct Swipe {
        IndexPath indexPath;
        SwipeEdge edge;
        SwipeActionsConfiguration configuration;
        std::shared_ptr<View> actionsView;
        double width = 0;
        std::vector<double> widths;
    };
    struct PendingUpdates {
        std::vector<IndexPath> deletes, inserts, reloads;
        std::vector<std::function<void(bool)>> completions;
    };

    std::size_t flatIndexOfRow(IndexPath indexPath) const;
    std::size_t headerIndex(int section) const { return sectionStarts_[section]; }
    std::size_t footerIndex(int section) const
    {
        return sectionStarts_[section] + 1 + rows_[section];
    }
    Item itemAt(std::size_t flatIndex) const;
    double contentTop() const;
    double rowInset() const;
    void rebuildSectionStarts();
    double headerFooterHeight(int section, HeaderFooterKind kind);
    double initialRowHeight(IndexPath indexPath);
    void refreshContentSize();
    void layoutItems();
    std::shared_ptr<TableViewCell> makeCell(IndexPath indexPath);
    std::shared_ptr<View> makeHeaderFooter(int section, HeaderFooterKind kind);
    void configureDisplayedCell(TableViewCell& cell, IndexPath indexPath);
    void endDisplaying(IndexPath indexPath, const std::shared_ptr<TableViewCell>& cell);
    void recycleAll();
    void applyUpdates(PendingUpdates updates);
    TableViewCellEditingControl editingControlFor(IndexPath indexPath);
    std::optional<SwipeActionsConfiguration> swipeConfiguration(IndexPath indexPath,
                                                                SwipeEdge edge);
    void handleTap(Point contentPoint);
    void handleSwipePan();
    void placeSwipe();
    void moveFocus(int delta);
    void updateFocusedCell(std::optional<IndexPath> previous);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    ReuseQueue reuse_;
    ReuseQueue headerFooterReuse_;

    std::vector<int> rows_;
    std::vector<std::size_t> sectionStarts_;
    OffsetIndex heights_;
    std::vector<bool> measured_;
    bool loaded_ = false;

    std::map<IndexPath, std::shared_ptr<TableViewCell>> cells_;
    std::map<int, std::shared_ptr<View>> headers_, footers_;
    std::shared_ptr<View> tableHeader_, tableFooter_;
    std::set<IndexPath> selected_;
    std::optional<IndexPath> focused_;
    bool editing_ = false;
    std::optional<Swipe> swiped_;
    double swipeStartOffset_ = 0;
    int batchDepth_ = 0;
    PendingUpdates pending_;
    bool laidOutOnce_ = false;
};

} // namespace tavlo::ui

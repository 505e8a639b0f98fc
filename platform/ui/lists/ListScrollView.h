#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <memory>

namespace tavlo::ui {

class RefreshControl;

// Where a scrolled-to rectangle should come to rest along one axis.
enum class ScrollAlignment { Nearest, Start, Center, End };

// What tables and collections share: a background view behind the rows (empty states), a
// refresh control above them, laying out again on every scroll, scrolling a rectangle into
// view, and the keys that scroll by page or to the ends.
class ListScrollView : public ScrollView {
public:
    ~ListScrollView() override;

    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    RefreshControl* refreshControl() const { return refreshControl_.get(); }
    void setRefreshControl(std::shared_ptr<RefreshControl> control);

    // Moves the content so that `rect` rests as asked on each axis (Nearest moves only when
    // it is not fully in view), within the offsets the content allows.
    void scrollRectIntoView(Rect rect, ScrollAlignment vertical, ScrollAlignment horizontal,
                            bool animated);

protected:
    ListScrollView();
    // Subclasses call it from layoutSubviews.
    void layoutDecorations();
    // Page Up/Down, Home, End and the refresh keys; answers whether the key was one of them.
    bool handleScrollingKey(const KeyEvent& event);
    // Whether a click at `point` (bounds coordinates) lands on a control inside a row, which
    // then has it instead of the list.
    bool isControlAt(Point point);
    void contentOffsetDidChange() override;
    // After each scroll, before the list lays out again.
    virtual void listDidScroll() {}
    // The index below which row views go, above the background.
    std::size_t firstRowSubviewIndex() const { return backgroundView_ ? 1 : 0; }

private:
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<RefreshControl> refreshControl_;
};

} // namespace tavlo::ui

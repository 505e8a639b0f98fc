#pragma once

#include "platform/ui/View.h"
#include "platform/ui/controllers/BarAppearance.h"
#include "platform/ui/controllers/TabBarItem.h"

#include <functional>
#include <vector>

namespace tavlo::ui {

// The row of tabs at the bottom of a tab bar controller: an image over a title each, the
// selected one in the tint colour.
class TabBar : public View {
public:
    static constexpr double kHeight = 50;

    TabBar();
    static BarAppearance& appearance();
    std::optional<Color> barTintColor;
    std::optional<Color> unselectedItemTintColor;

    const std::vector<TabBarItem>& items() const { return items_; }
    void setItems(std::vector<TabBarItem> items);
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    // A click on a tab; the controller decides whether it selects.
    std::function<void(int index)> onSelect;

    // The tab under `p` (bounds coordinates), or -1.
    int indexAt(Point p) const;
    Rect frameForItem(int index) const;

    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    std::vector<TabBarItem> items_;
    int selected_ = -1;
};

} // namespace tavlo::ui

#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/BarAppearance.h"
#include "platform/ui/controllers/NavigationItem.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavlo::ui {

// The bar at the top of a navigation stack: back button, title, left and right buttons and,
// when asked, a large title under them.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kLargeTitleHeight = 52;

    NavigationBar();
    static BarAppearance& appearance();

    std::optional<Color> barTintColor;
    std::optional<Color> titleColor;
    bool prefersLargeTitles = false;

    // Shows `top`'s title and buttons, with a back button leading to `back` (none when null).
    void setItems(NavigationItem* top, NavigationItem* back);
    NavigationItem* topItem() const { return top_; }
    std::function<void()> onBack;

    // The bar's height below the safe area, with the large title when it shows.
    double preferredHeight() const;
    bool showsLargeTitle() const;
    Button* backButton() const { return back_.get(); }
    Label& titleLabel() { return *title_; }
    void refresh();

    void layoutSubviews() override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    NavigationItem* top_ = nullptr;
    NavigationItem* backItem_ = nullptr;
    std::shared_ptr<Button> back_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<Label> largeTitle_;
    std::vector<std::shared_ptr<View>> left_, right_;
    // The top item's own title view while it is shown; it leaves with its item.
    std::shared_ptr<View> customTitle_;
};

} // namespace tavlo::ui

#pragma once

#include "platform/ui/View.h"
#include "platform/ui/controllers/BarAppearance.h"
#include "platform/ui/controllers/BarButtonItem.h"

#include <memory>
#include <vector>

namespace tavlo::ui {

// A bar of buttons at the bottom of a screen; flexible spaces share the free width.
class Toolbar : public View {
public:
    static constexpr double kHeight = 44;

    Toolbar();
    static BarAppearance& appearance();
    std::optional<Color> barTintColor;

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    void layoutSubviews() override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> views_;
};

} // namespace tavlo::ui

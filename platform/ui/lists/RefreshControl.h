#pragma once

#include "platform/ui/Control.h"

namespace tavlo::ui {

class ScrollView;

// Sits above a list's content: pulling down past the top (or F5 / Ctrl+R on the list) starts
// it and sends ValueChanged; the owner calls endRefreshing when the new data is in.
class RefreshControl : public Control {
public:
    static constexpr double kHeight = 60;
    // How far past the top a pull must go.
    static constexpr double kTriggerDistance = 80;

    RefreshControl();
    bool isRefreshing() const { return refreshing_; }
    void beginRefreshing();
    void endRefreshing();
    // A refresh the user asked for: begins and sends ValueChanged.
    void refreshByUser();

    // For the list that holds it.
    void attach(ScrollView* scrollView) { scrollView_ = scrollView; }
    void scrollViewDidMove(ScrollView& scrollView);

    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    ScrollView* scrollView_ = nullptr;
    bool refreshing_ = false;
    double pull_ = 0;
};

} // namespace tavlo::ui

#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace tavlo::ui {
class ActivityIndicatorView;
class VisualEffectView;
} // namespace tavlo::ui

namespace tavlo::kit {

// A small blurred panel with a spinning indicator, shown while a screen waits. It carries a
// fixed tag so that code holding only the controller can find and remove it.
class LoadingView : public ui::View {
public:
    static constexpr int kTag = 876345;
    static constexpr double kCornerRadius = 15;

    LoadingView();
    explicit LoadingView(ui::Rect frame);

    ui::ActivityIndicatorView& ActivityIndicator() { return *indicator_; }
    void updateConstraints() override;
    std::size_t InstalledConstraintCount() const { return constraintsInstalled_ ? 10 : 0; }

private:
    void Initialise();

    std::shared_ptr<ui::VisualEffectView> effectView_;
    std::shared_ptr<ui::View> dimView_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    bool constraintsInstalled_ = false;
};

} // namespace tavlo::kit

#pragma once

#include "platform/mvvm/IDialogService.h"
#include "platform/ui/View.h"

#include <optional>
#include <string>

namespace tavlo::ui {

class ActivityIndicatorView;
class Label;
class VisualEffectView;

// The loading indicator: a blurred box in the middle with a spinner and an optional title,
// over a mask that takes every touch meant for the window below (unless the mask is None).
class LoadingOverlay : public View {
public:
    LoadingOverlay(std::optional<std::string> title, mvvm::LoadingMask mask);
    ~LoadingOverlay() override;
    const VisualEffectView& box() const { return *box_; }
    const ActivityIndicatorView& spinner() const { return *spinner_; }
    void layoutSubviews() override;
    View* hitTest(Point p) override;

private:
    mvvm::LoadingMask mask_;
    std::shared_ptr<VisualEffectView> box_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    std::shared_ptr<Label> title_;
};

} // namespace tavlo::ui

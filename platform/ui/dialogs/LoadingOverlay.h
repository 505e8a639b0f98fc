#pragma once

#include "platform/mvvm/IDialogService.h"
#include "platform/ui/View.h"

#include <functional>
#include <optional>
#include <string>

namespace tavlo::ui {

class ActivityIndicatorView;
class Button;
class Label;
class VisualEffectView;

// The loading indicator: a blurred box in the middle with a spinner, an optional title and an
// optional cancel button, over a mask that takes every touch meant for the window below (unless
// the mask is None).
class LoadingOverlay : public View {
public:
    LoadingOverlay(std::optional<std::string> title, mvvm::LoadingMask mask,
                   std::optional<std::string> cancelText = std::nullopt,
                   std::function<void()> cancel = {});
    ~LoadingOverlay() override;
    const VisualEffectView& box() const { return *box_; }
    const ActivityIndicatorView& spinner() const { return *spinner_; }
    // The cancel button; none without a cancel action.
    Button* cancelButton() const { return cancelButton_.get(); }
    void layoutSubviews() override;
    View* hitTest(Point p) override;

private:
    mvvm::LoadingMask mask_;
    std::shared_ptr<VisualEffectView> box_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<Button> cancelButton_;
};

} // namespace tavlo::ui

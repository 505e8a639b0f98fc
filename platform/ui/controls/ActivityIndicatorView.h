/*
 * Declares a spinner view whose size comes from its style and whose motion comes from a timer it
 * owns. Starting and stopping also control visibility, so callers seldom need to hide it
 * themselves.
 */
#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace tavlo::ui {

class Timer;

enum class ActivityIndicatorStyle { Medium, Large };

// The spinning spokes shown while something loads; it turns on the run loop's clock.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::Medium);
    ~ActivityIndicatorView() override;

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style);
    std::optional<Color> color() const { return color_; }
    void setColor(std::optional<Color> color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }
    // Which spoke is brightest now, 0 to 7.
    int phase() const { return phase_; }

    Size intrinsicContentSize() const override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    ActivityIndicatorStyle style_;
    // When empty, drawing falls back to the system gray.
    std::optional<Color> color_;
    bool hidesWhenStopped_ = true;
    // Null whenever the spinner is stopped; isAnimating relies on this.
    std::shared_ptr<Timer> timer_;
    // Stopping leaves it unchanged, so a restart continues from the same spoke.
    int phase_ = 0;
};

} // namespace tavlo::ui

#pragma once

#include "platform/base/Event.h"
#include "platform/ui/Control.h"
#include "platform/ui/Responder.h"

#include <optional>

namespace tavlo::ui {

// A value between a minimum and a maximum, set by dragging the thumb, clicking the track or
// the arrow keys. A value set by code raises no value-changed event.
class Slider : public Control, public Responder {
public:
    Slider();
    static std::shared_ptr<Slider> create() { return std::make_shared<Slider>(); }

    float value() const { return value_; }
    void setValue(float value);
    float minimumValue() const { return minimum_; }
    void setMinimumValue(float value);
    float maximumValue() const { return maximum_; }
    void setMaximumValue(float value);
    // Continuous sliders report every move while tracking; others only when it ends.
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }
    std::optional<Color> minimumTrackTintColor() const { return minimumTint_; }
    void setMinimumTrackTintColor(std::optional<Color> color);
    std::optional<Color> maximumTrackTintColor() const { return maximumTint_; }
    void setMaximumTrackTintColor(std::optional<Color> color);
    std::optional<Color> thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<Color> color);

    // Raised with the value for each change the user makes (two-way bindings follow it).
    base::Event<float> valueChanged;

    virtual Rect trackRectForBounds(Rect bounds) const;
    Rect thumbRectForBounds(Rect bounds, Rect track, float value) const;

    Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, 31}; }
    void touchesBegan(const std::vector<Touch*>& touches) override;
    void touchesMoved(const std::vector<Touch*>& touches) override;
    void touchesEnded(const std::vector<Touch*>& touches) override;
    void touchesCancelled(const std::vector<Touch*>& touches) override;
    bool keyDown(const KeyEvent& event) override;
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }
    void tintColorDidChange() override { setNeedsDisplay(); }

private:
    void trackTo(Point p);
    void userChanged(float value);
    float value_ = 0;
    float minimum_ = 0;
    float maximum_ = 1;
    bool continuous_ = true;
    bool changedWhileTracking_ = false;
    double grabOffset_ = 0;
    std::optional<Color> minimumTint_, maximumTint_, thumbTint_;
};

} // namespace tavlo::ui

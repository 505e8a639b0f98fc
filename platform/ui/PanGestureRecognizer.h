#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <limits>

namespace tavlo::ui {

// Begins when the touches have moved past a small distance; reports translation from where
// they went down and a velocity from the latest moves.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    std::size_t minimumNumberOfTouches = 1;
    std::size_t maximumNumberOfTouches = std::numeric_limits<std::size_t>::max();
    static constexpr double kHysteresis = 10;

    // In `view`'s coordinate scale (translations ignore position; null is the window).
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second.
    Point velocityInView(const View* view) const;

    void touchesBegan(const std::vector<Touch*>& touches) override;
    void touchesMoved(const std::vector<Touch*>& touches) override;
    void touchesEnded(const std::vector<Touch*>& touches) override;
    void reset() override;

private:
    Point windowDeltaToView(Point delta, const View* view) const;
    Point start_;
    Point velocity_;
    Point lastLocation_;
    double lastTime_ = 0;
};

// Two touches: the scale is the ratio of their distance to the distance when they began.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    double scale() const { return scale_; }
    void setScale(double scale);
    // Scale per second.
    double velocity() const { return velocity_; }
    static constexpr double kHysteresis = 0.05;

    void touchesBegan(const std::vector<Touch*>& touches) override;
    void touchesMoved(const std::vector<Touch*>& touches) override;
    void touchesEnded(const std::vector<Touch*>& touches) override;
    void reset() override;

private:
    double spread() const;
    double startSpread_ = 0;
    double base_ = 1;
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};

} // namespace tavlo::ui

#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace tavlo::ui {

class Timer;

// Recognises `numberOfTapsRequired` quick taps that stay within a small distance.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;
    static constexpr double kMaximumMovement = 10;
    // Longest wait for the next tap, and the longest a finger may stay down.
    static constexpr double kMaximumInterval = 0.35;

    void touchesBegan(const std::vector<Touch*>& touches) override;
    void touchesMoved(const std::vector<Touch*>& touches) override;
    void touchesEnded(const std::vector<Touch*>& touches) override;
    void reset() override;

private:
    void armTimer();
    void fail();
    int taps_ = 0;
    Point start_;
    std::shared_ptr<Timer> timer_;
};

} // namespace tavlo::ui

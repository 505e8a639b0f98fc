#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace tavlo::ui {

class Timer;

// Begins once a finger has stayed down for `minimumPressDuration` without moving further than
// `allowableMovement`; then reports moves as Changed and the lift as Ended.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration = 0.5;
    double allowableMovement = 10;

    void touchesBegan(const std::vector<Touch*>& touches) override;
    void touchesMoved(const std::vector<Touch*>& touches) override;
    void touchesEnded(const std::vector<Touch*>& touches) override;
    void reset() override;

private:
    void stopTimer();
    Point start_;
    std::shared_ptr<Timer> timer_;
};

} // namespace tavlo::ui

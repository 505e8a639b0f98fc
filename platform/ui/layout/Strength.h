#pragma once

#include <algorithm>

namespace tavlo::ui::layout::strength {

// Strengths order constraints: a stronger one is never given up for any number of weaker ones
// in practice, because each level is a thousand times the next.
inline double create(double a, double b, double c, double w = 1)
{
    double result = 0;
    result += std::clamp(a * w, 0.0, 1000.0) * 1'000'000;
    result += std::clamp(b * w, 0.0, 1000.0) * 1000;
    result += std::clamp(c * w, 0.0, 1000.0);
    return result;
}
inline const double required = create(1000, 1000, 1000);
inline const double strong = create(1, 0, 0);
inline const double medium = create(0, 1, 0);
inline const double weak = create(0, 0, 1);
inline double clip(double value)
{
    return std::clamp(value, 0.0, required);
}

} // namespace tavlo::ui::layout::strength

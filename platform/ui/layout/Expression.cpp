/*
 * Evaluates and combines linear expressions term by term; repeated variables are kept as separate
 * terms.
 */
#include "platform/ui/layout/Expression.h"

namespace tavlo::ui::layout {

double Expression::value() const
{
    double result = constant;
    for (const auto& t : terms)
        result += t.coefficient * t.variable.value();
    return result;
}

Expression operator+(Expression a, const Expression& b)
{
    // a is a copy, so adding an expression to itself does not insert a vector into itself.
    a.terms.insert(a.terms.end(), b.terms.begin(), b.terms.end());
    a.constant += b.constant;
    return a;
}

Expression operator-(Expression a, const Expression& b)
{
    return std::move(a) + b * -1.0;
}

Expression operator*(Expression a, double c)
{
    for (auto& t : a.terms)
        t.coefficient *= c;
    a.constant *= c;
    return a;
}

} // namespace tavlo::ui::layout

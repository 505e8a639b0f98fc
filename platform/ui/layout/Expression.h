/*
 * Lets linear expressions be written as ordinary arithmetic: a variable times a number gives a
 * term, and terms, variables and numbers convert implicitly to expressions that can be added,
 * subtracted and scaled.
 */
#pragma once

#include "platform/ui/layout/Variable.h"

#include <vector>

namespace tavlo::ui::layout {

struct Term {
    Variable variable;
    double coefficient = 1;
};

// A linear expression: sum of terms plus a constant.
struct Expression {
    std::vector<Term> terms;
    double constant = 0;

    Expression() = default;
    Expression(double c) : constant(c) {}                // NOLINT: implicit like a number
    // A bare variable becomes one term with coefficient 1, which lets it stand directly as one
    // side of a constraint.
    Expression(Variable v) : terms{{std::move(v), 1}} {} // NOLINT
    Expression(Term t) : terms{std::move(t)} {}          // NOLINT
    double value() const;
};

inline Term operator*(Variable v, double c)
{
    return {std::move(v), c};
}
inline Term operator*(double c, Variable v)
{
    return {std::move(v), c};
}
Expression operator+(Expression a, const Expression& b);
Expression operator-(Expression a, const Expression& b);
Expression operator*(Expression a, double c);
inline Expression operator*(double c, Expression a)
{
    return std::move(a) * c;
}
inline Expression operator-(Expression a)
{
    return std::move(a) * -1.0;
}

} // namespace tavlo::ui::layout

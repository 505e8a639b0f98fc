/*
 * Builds constraints in the normal form that the solver reads, an expression compared with zero,
 * and prints them for error messages. Construction subtracts the right side from the left, merges
 * repeated variables and clips the strength into shared data.
 */
#include "platform/ui/layout/Constraint.h"

#include <fmt/format.h>

#include <map>

namespace tavlo::ui::layout {

namespace {
// Merges repeated variables so the solver sees each once.
Expression Reduce(const Expression& e)
{
    // For 2x + 3 against x + 1 the terms 2 and -1 merge to 1, with constant 2. Terms that cancel
    // stay, with coefficient zero.
    std::map<Variable, double> merged;
    for (const auto& t : e.terms)
        merged[t.variable] += t.coefficient;
    Expression out(e.constant);
    for (auto& [v, c] : merged)
        out.terms.push_back({v, c});
    return out;
}
} // namespace

// Each call allocates new data, so two constraints built from the same formula still compare as
// different.
Constraint::Constraint(const Expression& lhs, RelationalOperator op, const Expression& rhs,
                       double s)
    : data_(std::make_shared<Data>(Data{Reduce(lhs - rhs), op, strength::clip(s)}))
{}

std::string Constraint::toString() const
{
    // A default-constructed constraint has no data, and the accessors would dereference null.
    if (!data_)
        return "(null constraint)";
    std::string text;
    for (const auto& t : data_->expression.terms)
        text += fmt::format("{}{} * {} ", text.empty() ? "" : "+ ", t.coefficient,
                            t.variable.name().empty() ? "?" : t.variable.name());
    text += fmt::format("+ {} {} 0 | strength = {}", data_->expression.constant,
                        data_->op == RelationalOperator::Equal         ? "=="
                        : data_->op == RelationalOperator::LessOrEqual ? "<="
                                                                       : ">=",
                        data_->strength);
    return text;
}

} // namespace tavlo::ui::layout

#pragma once

#include "platform/ui/layout/Expression.h"
#include "platform/ui/layout/Strength.h"

#include <memory>
#include <string>

namespace tavlo::ui::layout {

enum class RelationalOperator { LessOrEqual, Equal, GreaterOrEqual };

// expression (op) 0 at a strength. Copies share identity, as the solver keys on it.
class Constraint {
public:
    Constraint() = default;
    // lhs (op) rhs; the solver keeps lhs - rhs (op) 0.
    Constraint(const Expression& lhs, RelationalOperator op, const Expression& rhs,
               double strength = strength::required);

    const Expression& expression() const { return data_->expression; }
    RelationalOperator op() const { return data_->op; }
    double strength() const { return data_->strength; }
    bool isNull() const { return !data_; }
    bool operator==(const Constraint& o) const { return data_ == o.data_; }
    bool operator<(const Constraint& o) const { return data_ < o.data_; }
    std::string toString() const;

private:
    struct Data {
        Expression expression;
        RelationalOperator op;
        double strength;
    };
    std::shared_ptr<Data> data_;
};

} // namespace tavlo::ui::layout

/*
 * Defines the exceptions the solver throws, with one base so that callers can catch them together.
 * The solver also throws the base itself when a pivot cannot be found. The constraint types hold a
 * copy sharing the original's identity, so a handler can compare it or look it up.
 */
#pragma once

#include "platform/ui/layout/Constraint.h"

#include <stdexcept>

namespace tavlo::ui::layout {

// Misuse of the solver; each carries the offending constraint or variable.
class SolverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by addConstraint when a required constraint cannot hold together with the existing ones.
class UnsatisfiableConstraint : public SolverError {
public:
    explicit UnsatisfiableConstraint(Constraint c)
        : SolverError("unsatisfiable required constraint: " + c.toString()),
          constraint(std::move(c))
    {}
    Constraint constraint;
};

class DuplicateConstraint : public SolverError {
public:
    explicit DuplicateConstraint(Constraint c)
        : SolverError("constraint added twice: " + c.toString()), constraint(std::move(c))
    {}
    Constraint constraint;
};

// Raised on removal; an equal formula built separately counts as unknown too.
class UnknownConstraint : public SolverError {
public:
    explicit UnknownConstraint(Constraint c)
        : SolverError("constraint not in the solver: " + c.toString()), constraint(std::move(c))
    {}
    Constraint constraint;
};

class DuplicateEditVariable : public SolverError {
public:
    explicit DuplicateEditVariable(Variable v)
        : SolverError("edit variable added twice: " + v.name()), variable(std::move(v))
    {}
    Variable variable;
};

// Raised by suggestValue and removeEditVariable when addEditVariable has not registered the
// variable.
class UnknownEditVariable : public SolverError {
public:
    explicit UnknownEditVariable(Variable v)
        : SolverError("not an edit variable: " + v.name()), variable(std::move(v))
    {}
    Variable variable;
};

// Checked after clipping the strength.
class BadRequiredStrength : public SolverError {
public:
    BadRequiredStrength() : SolverError("an edit variable cannot have required strength") {}
};

} // namespace tavlo::ui::layout

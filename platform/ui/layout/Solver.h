#pragma once

#include "platform/ui/layout/Constraint.h"
#include "platform/ui/layout/SolverError.h"

#include <memory>
#include <string>

namespace tavlo::ui::layout {

// An incremental Cassowary solver: constraints are added and removed one at a time, edit
// variables take suggested values, and updateVariables writes the solution into the variables.
// Not thread-safe.
class Solver {
public:
    Solver();
    ~Solver();
    Solver(Solver&&) noexcept;
    Solver& operator=(Solver&&) noexcept;

    // Throws DuplicateConstraint, or UnsatisfiableConstraint for a required constraint that
    // conflicts with the required ones already there (the solver is left as it was).
    void addConstraint(const Constraint& constraint);
    void removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;

    void addEditVariable(const Variable& variable, double strength);
    void removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    void suggestValue(const Variable& variable, double value);

    void updateVariables();
    void reset();
    std::size_t constraintCount() const;
    // The tableau, for debugging.
    std::string dump() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tavlo::ui::layout

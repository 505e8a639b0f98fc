/*
 * Solves weighted linear constraints with the simplex method, keeping the tableau between calls so
 * that changes are applied incrementally. addConstraint turns a constraint into a row, solves it
 * for one symbol, substitutes that through the other rows and minimises the objective, a weighted
 * sum of error symbols. suggestValue shifts row constants and then repairs negative ones with the
 * dual method. A basic symbol owns a row and non-basic symbols count as zero, so the solution is
 * the row constants. It reaches the variables only when updateVariables is called.
 */
#include "platform/ui/layout/Solver.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

namespace tavlo::ui::layout {

namespace {

// Pivoting leaves rounding noise, so -5e-9 counts as zero while 2e-8 does not.
bool NearZero(double v)
{
    return std::abs(v) < 1e-8;
}

// External symbols stand for variables and may be negative; slack and error symbols must stay at
// or above zero. Dummies mark required equalities, and neither optimiser lets them enter. dump
// indexes an array by these values, so their order matters.
enum class SymbolType { Invalid, External, Slack, Error, Dummy };

// Identity and order use the id alone. Real ids start at 1, so a default symbol matches none of
// them.
struct Symbol {
    std::uint64_t id = 0;
    SymbolType type = SymbolType::Invalid;
    bool valid() const { return type != SymbolType::Invalid; }
    bool operator<(const Symbol& o) const { return id < o.id; }
    bool operator==(const Symbol& o) const { return id == o.id; }
};

// Symbol to coefficient, kept as a sorted vector: rows are small, and a vector avoids a node
// allocation per cell.
class Cells {
public:
    using Entry = std::pair<Symbol, double>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    bool empty() const { return items_.empty(); }
    iterator find(const Symbol& s)
    {
        auto it = lower(s);
        // lower gives the insertion point, which may hold a larger symbol, so equality has to be
        // checked.
        return it != items_.end() && it->first == s ? it : items_.end();
    }
    const_iterator find(const Symbol& s) const
    {
        auto it = std::lower_bound(items_.begin(), items_.end(), s,
                                   [](const Entry& e, const Symbol& k) { return e.first < k; });
        return it != items_.end() && it->first == s ? it : items_.end();
    }
    void erase(iterator it) { items_.erase(it); }
    void erase(const Symbol& s)
    {
        auto it = find(s);
        if (it != items_.end())
            items_.erase(it);
    }
    // Inserts a zero cell in sorted position when the symbol is absent. That can move the storage,
    // so earlier iterators and references become invalid.
    double& operator[](const Symbol& s)
    {
        auto it = lower(s);
        if (it == items_.end() || !(it->first == s))
            it = items_.insert(it, Entry{s, 0.0});
        return it->second;
    }

private:
    iterator lower(const Symbol& s)
    {
        return std::lower_bound(items_.begin(), items_.end(), s,
                                [](const Entry& e, const Symbol& k) { return e.first < k; });
    }
    std::vector<Entry> items_;
};

// One row of the tableau: basic symbol = constant + sum(coefficient * symbol).
struct Row {
    Cells cells;
    double constant = 0;

    double add(double v) { return constant += v; }
    // Adds to the existing coefficient and drops the cell when the sum is near zero: 2 plus -2
    // leaves no cell.
    void insert(const Symbol& s, double c)
    {
        double& v = cells[s];
        v += c;
        if (NearZero(v))
            cells.erase(s);
    }
    // other must be a different row, since inserting into the cells being iterated would
    // invalidate the loop.
    void insert(const Row& other, double c)
    {
        constant += other.constant * c;
        for (const auto& [s, v] : other.cells)
            insert(s, v * c);
    }
    void remove(const Symbol& s) { cells.erase(s); }
    // Valid only while the row still means an expression equal to zero, before it has a basic
    // symbol.
    void reverseSign()
    {
        constant = -constant;
        for (auto& [s, v] : cells)
            v = -v;
    }
    // Reads the row as 0 = constant + cells and rearranges it for s: 0 = 10 - 2x + y becomes x = 5
    // + 0.5y. s must have a cell, because the lookup result is used unchecked.
    void solveFor(const Symbol& s)
    {
        auto it = cells.find(s);
        const double c = -1.0 / it->second;
        cells.erase(it);
        constant *= c;
        for (auto& [sym, v] : cells)
            v *= c;
    }
    // Pivots a row that defines lhs into one that defines rhs. s = 10 - 2x is first written 0 = 10
    // - 2x - s, then solved as x = 5 - 0.5s.
    void solveFor(const Symbol& lhs, const Symbol& rhs)
    {
        insert(lhs, -1.0);
        solveFor(rhs);
    }
    double coefficientFor(const Symbol& s) const
    {
        auto it = cells.find(s);
        return it == cells.end() ? 0.0 : it->second;
    }
    // Replaces s by its definition: a = 3 + 2x with x = 5 - s becomes a = 13 - 2s. The coefficient
    // is copied before the erase invalidates the iterator.
    void substitute(const Symbol& s, const Row& row)
    {
        auto it = cells.find(s);
        if (it == cells.end())
            return;
        const double c = it->second;
        cells.erase(it);
        insert(row, c);
    }
};

// The symbols a constraint brought into the tableau, needed later to remove or edit it. other
// stays invalid for required constraints.
struct Tag {
    Symbol marker;
    Symbol other;
};

struct EditInfo {
    Tag tag;
    Constraint constraint;
    // The last suggested value. It starts at zero to match the edit constraint, which is created
    // as variable == 0.
    double constant = 0;
};

} // namespace

struct Solver::Impl {
    std::map<Constraint, Tag> constraints;
    std::map<Symbol, std::unique_ptr<Row>> rows;
    // Keyed by variable id. Removing constraints leaves these entries in place, so a variable
    // keeps its symbol until reset.
    std::unordered_map<const void*, std::pair<Variable, Symbol>> vars;
    std::unordered_map<const void*, EditInfo> edits;
    // Restricted rows whose constant went negative, waiting for dualOptimize. Entries may be stale
    // or repeated.
    std::vector<Symbol> infeasible;
    Row objective;
    // Set only while addWithArtificialVariable optimises; substitute keeps it in step with the
    // rows.
    std::unique_ptr<Row> artificial;
    std::uint64_t nextId = 1;

    Symbol make(SymbolType type) { return {nextId++, type}; }

    Symbol varSymbol(const Variable& v)
    {
        auto it = vars.find(v.id());
        if (it != vars.end())
            return it->second.second;
        Symbol s = make(SymbolType::External);
        vars.emplace(v.id(), std::make_pair(v, s));
        return s;
    }

    // Builds the row for a constraint and fills in its tag. Variables that are already basic are
    // replaced by their rows, so the new row mentions only non-basic symbols.
    std::unique_ptr<Row> createRow(const Constraint& c, Tag& tag)
    {
        const Expression& expr = c.expression();
        auto row = std::make_unique<Row>();
        row->constant = expr.constant;
        for (const auto& t : expr.terms) {
            if (NearZero(t.coefficient))
                continue;
            Symbol s = varSymbol(t.variable);
            auto it = rows.find(s);
            if (it != rows.end())
                row->insert(*it->second, t.coefficient);
            else
                row->insert(s, t.coefficient);
        }
        // A slack turns the inequality into an equality: x <= 10 becomes x - 10 + slack = 0, and
        // >= uses -slack. Below required strength, an error symbol of opposite sign lets the
        // constraint be broken at a cost in the objective.
        switch (c.op()) {
        case RelationalOperator::LessOrEqual:
        case RelationalOperator::GreaterOrEqual: {
            const double coeff = c.op() == RelationalOperator::LessOrEqual ? 1.0 : -1.0;
            Symbol slack = make(SymbolType::Slack);
            tag.marker = slack;
            row->insert(slack, coeff);
            if (c.strength() < strength::required) {
                Symbol error = make(SymbolType::Error);
                tag.other = error;
                row->insert(error, -coeff);
                objective.insert(error, c.strength());
            }
            break;
        }
        case RelationalOperator::Equal:
            if (c.strength() < strength::required) {
                // Two errors cover both directions, as each must be non-negative: x == 100 becomes
                // x = 100 + plus - minus, and either deviation is charged.
                Symbol plus = make(SymbolType::Error);
                Symbol minus = make(SymbolType::Error);
                tag.marker = plus;
                tag.other = minus;
                row->insert(plus, -1.0);
                row->insert(minus, 1.0);
                objective.insert(plus, c.strength());
                objective.insert(minus, c.strength());
            } else {
                // A required equality has no slack, so the dummy exists only to trace its effect
                // on other rows for later removal.
                Symbol dummy = make(SymbolType::Dummy);
                tag.marker = dummy;
                row->insert(dummy, 1.0);
            }
            break;
        }
        // Both ways of placing the row need a non-negative constant, and negating an expression
        // equal to zero does not change its meaning.
        if (row->constant < 0)
            row->reverseSign();
        return row;
    }

    // Prefers an external symbol, which has no sign limit. Otherwise one of the constraint's own
    // symbols will do if its coefficient is negative, since solving for it then keeps the constant
    // non-negative. An invalid result means neither was available.
    static Symbol chooseSubject(const Row& row, const Tag& tag)
    {
        for (const auto& [s, v] : row.cells)
            if (s.type == SymbolType::External)
                return s;
        auto pivotable = [](const Symbol& s) {
            return s.type == SymbolType::Slack || s.type == SymbolType::Error;
        };
        if (pivotable(tag.marker) && row.coefficientFor(tag.marker) < 0)
            return tag.marker;
        if (pivotable(tag.other) && row.coefficientFor(tag.other) < 0)
            return tag.other;
        return {};
    }

    static bool allDummies(const Row& row)
    {
        for (const auto& [s, v] : row.cells)
            if (s.type != SymbolType::Dummy)
                return false;
        return true;
    }

    static Symbol anyPivotableSymbol(const Row& row)
    {
        for (const auto& [s, v] : row.cells)
            if (s.type == SymbolType::Slack || s.type == SymbolType::Error)
                return s;
        return {};
    }

    // Eliminates a newly basic symbol from the rows and objectives, and queues restricted rows
    // that turned negative. Call it while the pivoted row is outside the map.
    void substitute(const Symbol& symbol, const Row& row)
    {
        for (auto& [s, r] : rows) {
            r->substitute(symbol, row);
            if (s.type != SymbolType::External && r->constant < 0)
                infeasible.push_back(s);
        }
        objective.substitute(symbol, row);
        if (artificial)
            artificial->substitute(symbol, row);
    }

    Symbol enteringSymbol(const Row& obj) const
    {
        // Objective coefficients are strengths (at least 1); rounding leaves tiny negatives
        // behind after many substitutions, which must not count as a way to improve.
        for (const auto& [s, v] : obj.cells)
            if (s.type != SymbolType::Dummy && v < -1e-6)
                return s;
        return {};
    }

    // Finds the row that limits how far entering can grow. 6 - 2e allows 3 and 4 - 4e allows 1, so
    // the second row leaves; a larger step would make it negative. External rows set no limit.
    std::map<Symbol, std::unique_ptr<Row>>::iterator leavingRow(const Symbol& entering)
    {
        double ratio = std::numeric_limits<double>::max();
        auto found = rows.end();
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it->first.type == SymbolType::External)
                continue;
            const double c = it->second->coefficientFor(entering);
            if (c < 0) {
                const double r = -it->second->constant / c;
                if (r < ratio) {
                    ratio = r;
                    found = it;
                }
            }
        }
        return found;
    }

    // Pivots until no symbol can lower obj. obj must be the objective or the artificial row,
    // because substitute updates those and the loop would otherwise read stale coefficients.
    void optimize(Row& obj)
    {
        while (true) {
            Symbol entering = enteringSymbol(obj);
            if (!entering.valid())
                return;
            auto it = leavingRow(entering);
            if (it == rows.end())
                throw SolverError("the objective is unbounded");
            Symbol leaving = it->first;
            auto row = std::move(it->second);
            rows.erase(it);
            row->solveFor(leaving, entering);
            substitute(entering, *row);
            rows[entering] = std::move(row);
        }
    }

    // Handles a row with no direct subject by making it basic under a temporary symbol and
    // minimising that symbol. Reaching zero means the constraint fits the existing ones.
    bool addWithArtificialVariable(const Row& row)
    {
        Symbol art = make(SymbolType::Slack);
        rows[art] = std::make_unique<Row>(row);
        artificial = std::make_unique<Row>(row);
        optimize(*artificial);
        const bool success = NearZero(artificial->constant);
        // Cleared before the substitution below, so the finished phase is no longer updated.
        artificial.reset();
        auto it = rows.find(art);
        if (it != rows.end()) {
            auto basic = std::move(it->second);
            rows.erase(it);
            if (basic->cells.empty())
                return success;
            Symbol entering = anyPivotableSymbol(*basic);
            if (!entering.valid())
                return false;
            // The temporary symbol is still basic, so it is pivoted out before its column is
            // deleted.
            basic->solveFor(art, entering);
            substitute(entering, *basic);
            rows[entering] = std::move(basic);
        }
        // Deleting the column fixes the temporary symbol at zero; otherwise a later pivot could
        // raise it and loosen the constraint.
        for (auto& [s, r] : rows)
            r->remove(art);
        objective.remove(art);
        return success;
    }

    // Among positive coefficients, takes the smallest ratio of objective coefficient to row
    // coefficient, which keeps the other objective coefficients from turning negative after the
    // pivot.
    Symbol dualEnteringSymbol(const Row& row) const
    {
        Symbol entering;
        double ratio = std::numeric_limits<double>::max();
        for (const auto& [s, v] : row.cells) {
            if (v > 0 && s.type != SymbolType::Dummy) {
                const double r = objective.coefficientFor(s) / v;
                if (r < ratio) {
                    ratio = r;
                    entering = s;
                }
            }
        }
        return entering;
    }

    void dualOptimize()
    {
        while (!infeasible.empty()) {
            Symbol leaving = infeasible.back();
            infeasible.pop_back();
            auto it = rows.find(leaving);
            // A queued symbol may have left the basis or been repaired by an earlier pivot, so its
            // row is checked again.
            if (it == rows.end() || NearZero(it->second->constant) || it->second->constant >= 0)
                continue;
            Symbol entering = dualEnteringSymbol(*it->second);
            if (!entering.valid())
                throw SolverError("dual optimisation found no entering symbol");
            auto row = std::move(it->second);
            rows.erase(it);
            row->solveFor(leaving, entering);
            substitute(entering, *row);
            rows[entering] = std::move(row);
        }
    }

    // Takes an error symbol's cost out of the objective. If the symbol is basic, the objective
    // holds its row in its place, so that row is subtracted, scaled by strength.
    void removeMarkerEffects(const Symbol& marker, double strength)
    {
        auto it = rows.find(marker);
        if (it != rows.end())
            objective.insert(*it->second, -strength);
        else
            objective.insert(marker, -strength);
    }

    // Chooses a row to pivot so that the marker becomes basic. Restricted rows with a negative
    // coefficient come first, then those with a positive one, each by smallest ratio; an external
    // row is the last resort.
    std::map<Symbol, std::unique_ptr<Row>>::iterator markerLeavingRow(const Symbol& marker)
    {
        const double dmax = std::numeric_limits<double>::max();
        double r1 = dmax, r2 = dmax;
        auto end = rows.end(), first = end, second = end, third = end;
        for (auto it = rows.begin(); it != end; ++it) {
            const double c = it->second->coefficientFor(marker);
            if (c == 0.0)
                continue;
            if (it->first.type == SymbolType::External) {
                third = it;
            } else if (c < 0) {
                const double r = -it->second->constant / c;
                if (r < r1) {
                    r1 = r;
                    first = it;
                }
            } else {
                const double r = it->second->constant / c;
                if (r < r2) {
                    r2 = r;
                    second = it;
                }
            }
        }
        if (first != end)
            return first;
        if (second != end)
            return second;
        return third;
    }
};

Solver::Solver() : impl_(std::make_unique<Impl>())
{}
Solver::~Solver() = default;
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;

void Solver::addConstraint(const Constraint& constraint)
{
    auto& d = *impl_;
    if (d.constraints.count(constraint))
        throw DuplicateConstraint(constraint);
    Tag tag;
    auto row = d.createRow(constraint, tag);
    Symbol subject = Impl::chooseSubject(*row, tag);
    // With x == 5 required, a required x == 7 reduces to dummies and a constant of 2, a
    // contradiction. A constant of zero means the equality is redundant, and its dummy becomes
    // basic so that it can still be removed.
    if (!subject.valid() && Impl::allDummies(*row)) {
        if (!NearZero(row->constant))
            throw UnsatisfiableConstraint(constraint);
        subject = tag.marker;
    }
    if (!subject.valid()) {
        if (!d.addWithArtificialVariable(*row)) {
            // Undo the objective terms this row brought so the solver is as it was.
            if (tag.marker.type == SymbolType::Error)
                d.objective.remove(tag.marker);
            if (tag.other.type == SymbolType::Error)
                d.objective.remove(tag.other);
            throw UnsatisfiableConstraint(constraint);
        }
    } else {
        row->solveFor(subject);
        d.substitute(subject, *row);
        d.rows[subject] = std::move(row);
    }
    d.constraints[constraint] = tag;
    // The row may have brought new error costs, so the objective is minimised again.
    d.optimize(d.objective);
}

void Solver::removeConstraint(const Constraint& constraint)
{
    auto& d = *impl_;
    auto found = d.constraints.find(constraint);
    if (found == d.constraints.end())
        throw UnknownConstraint(constraint);
    // Copied because the map entry is erased next.
    Tag tag = found->second;
    d.constraints.erase(found);
    // Costs are removed before any pivot, while the rows still match what the objective contains.
    if (tag.marker.type == SymbolType::Error)
        d.removeMarkerEffects(tag.marker, constraint.strength());
    if (tag.other.type == SymbolType::Error)
        d.removeMarkerEffects(tag.other, constraint.strength());
    auto it = d.rows.find(tag.marker);
    if (it != d.rows.end()) {
        d.rows.erase(it);
    } else {
        it = d.markerLeavingRow(tag.marker);
        if (it == d.rows.end())
            throw SolverError("no leaving row for a removed constraint: " + constraint.toString());
        Symbol leaving = it->first;
        auto row = std::move(it->second);
        d.rows.erase(it);
        row->solveFor(leaving, tag.marker);
        // The marker's row is substituted out and then dropped rather than stored, which takes the
        // constraint out of the tableau.
        d.substitute(tag.marker, *row);
    }
    d.optimize(d.objective);
}

bool Solver::hasConstraint(const Constraint& constraint) const
{
    return impl_->constraints.count(constraint) != 0;
}

void Solver::addEditVariable(const Variable& variable, double s)
{
    auto& d = *impl_;
    if (d.edits.count(variable.id()))
        throw DuplicateEditVariable(variable);
    s = strength::clip(s);
    // A required edit could not give way to other constraints. The check precedes every change, so
    // a rejected call leaves the solver untouched.
    if (s >= strength::required)
        throw BadRequiredStrength();
    Constraint c(variable, RelationalOperator::Equal, 0.0, s);
    addConstraint(c);
    d.edits[variable.id()] = EditInfo{d.constraints[c], c, 0};
}

void Solver::removeEditVariable(const Variable& variable)
{
    auto& d = *impl_;
    auto it = d.edits.find(variable.id());
    if (it == d.edits.end())
        throw UnknownEditVariable(variable);
    // The constraint is passed by reference from the edit entry, so the entry is erased
    // afterwards.
    removeConstraint(it->second.constraint);
    d.edits.erase(it);
}

bool Solver::hasEditVariable(const Variable& variable) const
{
    return impl_->edits.count(variable.id()) != 0;
}

// Moves the edit constraint's constant by the change since the last suggestion, without rebuilding
// rows, then repairs infeasible ones. Which rows move depends on whether an error symbol is basic.
void Solver::suggestValue(const Variable& variable, double value)
{
    auto& d = *impl_;
    auto found = d.edits.find(variable.id());
    if (found == d.edits.end())
        throw UnknownEditVariable(variable);
    EditInfo& info = found->second;
    const double delta = value - info.constant;
    info.constant = value;
    auto it = d.rows.find(info.tag.marker);
    if (it != d.rows.end()) {
        // The marker is the plus error, the variable minus its target, so raising the target
        // lowers it. The other error moves the opposite way.
        if (it->second->add(-delta) < 0)
            d.infeasible.push_back(it->first);
        d.dualOptimize();
        return;
    }
    it = d.rows.find(info.tag.other);
    if (it != d.rows.end()) {
        if (it->second->add(delta) < 0)
            d.infeasible.push_back(it->first);
        d.dualOptimize();
        return;
    }
    // Neither error is basic, so the change spreads through the marker's column. For x = 0 + plus
    // - minus, suggesting 50 adds 50 * 1 and x becomes 50.
    for (auto& [s, r] : d.rows) {
        const double c = r->coefficientFor(info.tag.marker);
        if (c != 0.0 && r->add(delta * c) < 0 && s.type != SymbolType::External)
            d.infeasible.push_back(s);
    }
    d.dualOptimize();
}

void Solver::updateVariables()
{
    for (auto& [id, entry] : impl_->vars) {
        auto it = impl_->rows.find(entry.second);
        // A variable without a row is non-basic, so its value is zero.
        entry.first.setValue(it == impl_->rows.end() ? 0.0 : it->second->constant);
    }
}

void Solver::reset()
{
    // Drops the edit variables and symbols along with the constraints.
    impl_ = std::make_unique<Impl>();
}

std::size_t Solver::constraintCount() const
{
    return impl_->constraints.size();
}

std::string Solver::dump() const
{
    auto name = [this](const Symbol& s) -> std::string {
        // A linear search through the variables for each symbol printed, acceptable only for
        // debugging.
        for (const auto& [id, entry] : impl_->vars)
            if (entry.second == s)
                return entry.first.name().empty() ? fmt::format("v{}", s.id) : entry.first.name();
        const char* kind[] = {"i", "v", "s", "e", "d"};
        return fmt::format("{}{}", kind[int(s.type)], s.id);
    };
    auto row = [&](const Row& r) {
        std::string text = fmt::format("{}", r.constant);
        for (const auto& [s, v] : r.cells)
            text += fmt::format(" + {} * {}", v, name(s));
        return text;
    };
    std::string out = "Objective: " + row(impl_->objective) + "\nTableau:\n";
    for (const auto& [s, r] : impl_->rows)
        out += name(s) + " | " + row(*r) + "\n";
    out += fmt::format("Constraints: {}\n", impl_->constraints.size());
    return out;
}

} // namespace tavlo::ui::layout

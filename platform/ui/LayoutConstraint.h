/*
 * Declares a shared-owned layout relation that callers configure and the engine installs. Callers
 * build one with create, adjust its constant or priority, and turn it on or off with setActive;
 * the engine reports back through setActiveFlag and itemGone. Attributes, relation and multiplier
 * are fixed at creation, while constant and priority may change even when active.
 */
#pragma once

#include "platform/ui/LayoutItem.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::ui {

// LayoutAnchor::make casts a plain int to this type, so changing the numbers changes what its
// callers get.
enum class LayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

// firstItem.firstAttribute (relation) multiplier * secondItem.secondAttribute + constant, at a
// priority of 1...1000 (1000 is required). Active constraints are held by the layout engine;
// items are borrowed and the engine deactivates a constraint whose item goes away.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    static std::shared_ptr<LayoutConstraint> create(LayoutItem* firstItem,
                                                    LayoutAttribute firstAttribute,
                                                    LayoutRelation relation, LayoutItem* secondItem,
                                                    LayoutAttribute secondAttribute,
                                                    double multiplier, double constant);
    ~LayoutConstraint();

    LayoutItem* firstItem() const { return first_; }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutRelation relation() const { return relation_; }
    LayoutItem* secondItem() const { return second_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    void setConstant(double constant);
    float priority() const { return priority_; }
    void setPriority(float priority);
    bool isActive() const { return active_; }
    void setActive(bool active);
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }
    std::string description() const;

    // Fluent helpers for building lists.
    std::shared_ptr<LayoutConstraint> withPriority(float priority);

    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    // Engine side.
    layout::Constraint makeSolverConstraint() const;
    // Clears both items even if just one was destroyed, since half a relation can't be solved;
    // with first_ null, setActive(true) does nothing from then on. It bypasses the engine, which
    // must have deactivated the constraint beforehand.
    void itemGone()
    {
        first_ = second_ = nullptr;
        active_ = false;
    }
    // Records the state without installing or removing anything; setActive does that through the
    // engine.
    void setActiveFlag(bool active) { active_ = active; }

    // Public because std::make_shared has to reach it. Use create instead, as it also registers
    // the constraint with its items.
    LayoutConstraint(LayoutItem* firstItem, LayoutAttribute firstAttribute, LayoutRelation relation,
                     LayoutItem* secondItem, LayoutAttribute secondAttribute, double multiplier,
                     double constant);

private:
    LayoutItem* first_;
    LayoutAttribute firstAttribute_;
    LayoutRelation relation_;
    LayoutItem* second_;
    LayoutAttribute secondAttribute_;
    double multiplier_;
    double constant_;
    float priority_ = 1000;
    bool active_ = false;
    std::string identifier_;
};

// Priority 1...1000 to solver strength; cubes keep the levels well apart.
double StrengthForPriority(float priority);

} // namespace tavlo::ui

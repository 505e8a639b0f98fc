/*
 * Turns a linear relation between layout items into a solver constraint and routes changes to the
 * shared engine. Construction goes through create, which registers the new object with its items;
 * setActive then hands it to the engine, which holds it and later calls makeSolverConstraint to
 * read the current constant and priority. The setters store a value first and notify the engine
 * only while the constraint is active. The active flag itself is flipped by the engine, not here.
 */
#include "platform/ui/LayoutConstraint.h"

#include "platform/ui/LayoutAnchor.h"
#include "platform/ui/LayoutEngine.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace tavlo::ui {

// Cubing spreads the levels: 250 gives 15,625,000 and 750 gives 421,875,000, a ratio of 27 where
// the priorities differ by 3. Values just under 1000 are capped at 999.99, and those below 1 count
// as 1, so no strength is zero or negative.
double StrengthForPriority(float priority)
{
    if (priority >= 1000)
        return layout::strength::required;
    const double p = std::clamp(double(priority), 1.0, 999.99);
    return p * p * p;
}

ConstraintPtr LayoutAnchor::make(int relation, const LayoutAnchor* other, double multiplier,
                                 double constant) const
{
    // Without another anchor, Width merely fills the argument: makeSolverConstraint ignores the
    // second attribute and the multiplier when the second item is null.
    return LayoutConstraint::create(
        item_, attribute_, LayoutRelation(relation), other ? other->item_ : nullptr,
        other ? other->attribute_ : LayoutAttribute::Width, multiplier, constant);
}

LayoutConstraint::LayoutConstraint(LayoutItem* firstItem, LayoutAttribute firstAttribute,
                                   LayoutRelation relation, LayoutItem* secondItem,
                                   LayoutAttribute secondAttribute, double multiplier,
                                   double constant)
    : first_(firstItem), firstAttribute_(firstAttribute), relation_(relation), second_(secondItem),
      secondAttribute_(secondAttribute), multiplier_(multiplier), constant_(constant)
{
    // Throws before create gets to use firstItem, so a null one is never dereferenced there.
    if (!firstItem)
        throw std::invalid_argument("LayoutConstraint: the first item is missing");
}

std::shared_ptr<LayoutConstraint>
LayoutConstraint::create(LayoutItem* firstItem, LayoutAttribute firstAttribute,
                         LayoutRelation relation, LayoutItem* secondItem,
                         LayoutAttribute secondAttribute, double multiplier, double constant)
{
    auto c = std::make_shared<LayoutConstraint>(firstItem, firstAttribute, relation, secondItem,
                                                secondAttribute, multiplier, constant);
    firstItem->addReferencingConstraint(c);
    // An item related to itself, such as its width to its height, is registered once.
    if (secondItem && secondItem != firstItem)
        secondItem->addReferencingConstraint(c);
    return c;
}

LayoutConstraint::~LayoutConstraint() = default;

void LayoutConstraint::setConstant(double constant)
{
    if (constant == constant_)
        return;
    constant_ = constant;
    if (active_)
        LayoutEngine::shared().constraintChanged(this);
}

void LayoutConstraint::setPriority(float priority)
{
    priority = std::clamp(priority, 1.0f, 1000.0f);
    if (priority == priority_)
        return;
    priority_ = priority;
    if (active_)
        LayoutEngine::shared().constraintChanged(this);
}

void LayoutConstraint::setActive(bool active)
{
    if (active == active_)
        return;
    if (active) {
        // first_ stays null once an item has gone away, so such a constraint can't be activated
        // again.
        if (!first_)
            return;
        LayoutEngine::shared().activate(shared_from_this());
    } else {
        LayoutEngine::shared().deactivate(this);
    }
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::withPriority(float priority)
{
    setPriority(priority);
    return shared_from_this();
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints)
{
    for (const auto& c : constraints)
        if (c)
            c->setActive(true);
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints)
{
    for (const auto& c : constraints)
        if (c)
            c->setActive(false);
}

// For trailing == 1 * superview.trailing - 20 this builds left + width == 1 * (superview left +
// superview width) - 20. With no second item the right side is the constant alone. first_ must be
// set, which setActive checks before activation.
layout::Constraint LayoutConstraint::makeSolverConstraint() const
{
    layout::Expression lhs = first_->expressionFor(firstAttribute_);
    layout::Expression rhs(constant_);
    if (second_)
        rhs = second_->expressionFor(secondAttribute_) * multiplier_ + constant_;
    const auto op = relation_ == LayoutRelation::Equal ? layout::RelationalOperator::Equal
                    : relation_ == LayoutRelation::LessThanOrEqual
                        ? layout::RelationalOperator::LessOrEqual
                        : layout::RelationalOperator::GreaterOrEqual;
    return layout::Constraint(lhs, op, rhs, StrengthForPriority(priority_));
}

std::string LayoutConstraint::description() const
{
    // Indexed by the enum's value, so the order must match LayoutAttribute.
    static const char* names[] = {"left",     "right", "top",    "bottom",  "leading",
                                  "trailing", "width", "height", "centerX", "centerY"};
    const char* rel = relation_ == LayoutRelation::Equal             ? "=="
                      : relation_ == LayoutRelation::LessThanOrEqual ? "<="
                                                                     : ">=";
    std::string text =
        fmt::format("<{}{}{:p}.{} {} ", identifier_, identifier_.empty() ? "" : ": ",
                    static_cast<const void*>(first_), names[int(firstAttribute_)], rel);
    if (second_)
        text += fmt::format("{}*{:p}.{} + ", multiplier_, static_cast<const void*>(second_),
                            names[int(secondAttribute_)]);
    return text + fmt::format("{} @{}>", constant_, priority_);
}

} // namespace tavlo::ui

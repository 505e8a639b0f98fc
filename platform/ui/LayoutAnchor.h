/*
 * Lets layout code write constraints as typed calls on anchors. The constraint methods forward to
 * make() with a relation of 0 for equal, 1 for at least and -1 for at most. AxisAnchor takes its
 * own subclass as template argument and accepts that type as the other side, so pairing a
 * horizontal anchor with a vertical one does not compile. Dimensions add a multiplier and forms
 * that have no second anchor.
 */
#pragma once

#include "platform/ui/LayoutItem.h"

#include <memory>

namespace tavlo::ui {

// A forward declaration is enough here, since a shared_ptr to an incomplete type can be named and
// returned.
class LayoutConstraint;
using ConstraintPtr = std::shared_ptr<LayoutConstraint>;

// One attribute of a layout item; makes constraints against anchors of the same axis.
class LayoutAnchor {
public:
    LayoutAnchor(LayoutItem* item, LayoutAttribute attribute) : item_(item), attribute_(attribute)
    {}
    LayoutItem* item() const { return item_; }
    LayoutAttribute attribute() const { return attribute_; }

protected:
    // `other` may be null: the constant forms in LayoutDimension pass null together with a
    // multiplier of 0.
    ConstraintPtr make(int relation, const LayoutAnchor* other, double multiplier,
                       double constant) const;

private:
    // A plain pointer that the anchor does not own, so the item has to outlive its use through the
    // anchor.
    LayoutItem* item_;
    LayoutAttribute attribute_;
};

template <typename Self> class AxisAnchor : public LayoutAnchor {
public:
    using LayoutAnchor::LayoutAnchor;
    ConstraintPtr constraintEqualTo(const Self& other, double constant = 0) const
    {
        return make(0, &other, 1, constant);
    }
    ConstraintPtr constraintGreaterThanOrEqualTo(const Self& other, double constant = 0) const
    {
        return make(1, &other, 1, constant);
    }
    ConstraintPtr constraintLessThanOrEqualTo(const Self& other, double constant = 0) const
    {
        return make(-1, &other, 1, constant);
    }
};

class LayoutXAxisAnchor : public AxisAnchor<LayoutXAxisAnchor> {
public:
    using AxisAnchor::AxisAnchor;
};

class LayoutYAxisAnchor : public AxisAnchor<LayoutYAxisAnchor> {
public:
    using AxisAnchor::AxisAnchor;
};

class LayoutDimension : public AxisAnchor<LayoutDimension> {
public:
    using AxisAnchor::AxisAnchor;
    using AxisAnchor::constraintEqualTo;
    using AxisAnchor::constraintGreaterThanOrEqualTo;
    using AxisAnchor::constraintLessThanOrEqualTo;
    // Overloads declared here would hide the inherited ones of the same name, hence the using
    // declarations above. `constant` has no default, so the argument count picks the form:
    // constraintEqualTo(a, 2) passes 2 as the constant, constraintEqualTo(a, 2, 0) as the
    // multiplier.
    ConstraintPtr constraintEqualTo(const LayoutDimension& other, double multiplier,
                                    double constant) const
    {
        return make(0, &other, multiplier, constant);
    }
    ConstraintPtr constraintGreaterThanOrEqualTo(const LayoutDimension& other, double multiplier,
                                                 double constant) const
    {
        return make(1, &other, multiplier, constant);
    }
    ConstraintPtr constraintLessThanOrEqualTo(const LayoutDimension& other, double multiplier,
                                              double constant) const
    {
        return make(-1, &other, multiplier, constant);
    }
    // With no other anchor and a zero multiplier, the constant is all that remains to compare this
    // dimension with.
    ConstraintPtr constraintEqualToConstant(double constant) const
    {
        return make(0, nullptr, 0, constant);
    }
    ConstraintPtr constraintGreaterThanOrEqualToConstant(double constant) const
    {
        return make(1, nullptr, 0, constant);
    }
    ConstraintPtr constraintLessThanOrEqualToConstant(double constant) const
    {
        return make(-1, nullptr, 0, constant);
    }
};

} // namespace tavlo::ui

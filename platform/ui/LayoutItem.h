#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/layout/Constraint.h"

#include <memory>
#include <vector>

namespace tavlo::ui {

class View;
class LayoutConstraint;

enum class LayoutAttribute {
    Left,
    Right,
    Top,
    Bottom,
    Leading,
    Trailing,
    Width,
    Height,
    CenterX,
    CenterY
};

// Something constraints can position: a view or a layout guide. Its four variables are in the
// coordinate space of the root view before any scrolling, so a frame is the difference between
// an item's variables and its superview's.
class LayoutItem {
public:
    LayoutItem();
    virtual ~LayoutItem();
    LayoutItem(const LayoutItem&) = delete;
    LayoutItem& operator=(const LayoutItem&) = delete;

    const layout::Variable& leftVariable() const { return left_; }
    const layout::Variable& topVariable() const { return top_; }
    const layout::Variable& widthVariable() const { return width_; }
    const layout::Variable& heightVariable() const { return height_; }
    layout::Expression expressionFor(LayoutAttribute attribute) const;
    // The solved rect in root layout space.
    Rect solvedRect() const;

    // The view whose coordinate space this item lives in (itself for a view).
    virtual View* owningView() = 0;

    // Constraints that name this item, active or not, so they can forget it when it goes.
    void addReferencingConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    std::vector<std::weak_ptr<LayoutConstraint>> takeReferencingConstraints();

protected:
    void setDebugName(const std::string& name);

private:
    std::vector<std::weak_ptr<LayoutConstraint>> referencing_;
    layout::Variable left_, top_, width_, height_;
};

} // namespace tavlo::ui

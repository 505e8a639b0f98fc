/*
 * Gives a layout item four solver variables, writes its edges, sizes and centers as linear
 * expressions of them, and keeps weak references to the constraints naming it. The engine builds
 * constraints from these expressions, and solvedRect reads back whatever values the last solver
 * update left in the variables.
 */
#include "platform/ui/LayoutItem.h"

#include <utility>

namespace tavlo::ui {

using layout::Expression;

LayoutItem::LayoutItem() : left_("left"), top_("top"), width_("width"), height_("height")
{}

// Derived classes tell the engine they are going while they can still answer owningView().
LayoutItem::~LayoutItem() = default;

// Creates new variables instead of renaming the old ones, so call it before constraints use this
// item.
void LayoutItem::setDebugName(const std::string& name)
{
    left_ = layout::Variable(name + ".left");
    top_ = layout::Variable(name + ".top");
    width_ = layout::Variable(name + ".width");
    height_ = layout::Variable(name + ".height");
}

Expression LayoutItem::expressionFor(LayoutAttribute attribute) const
{
    switch (attribute) {
    case LayoutAttribute::Left:
    // Leading is the left edge here whatever the text direction, and trailing the right.
    case LayoutAttribute::Leading:
        return Expression(left_);
    case LayoutAttribute::Right:
    case LayoutAttribute::Trailing:
        return Expression(left_) + width_;
    case LayoutAttribute::Top:
        return Expression(top_);
    case LayoutAttribute::Bottom:
        return Expression(top_) + height_;
    case LayoutAttribute::Width:
        return Expression(width_);
    case LayoutAttribute::Height:
        return Expression(height_);
    case LayoutAttribute::CenterX:
        return Expression(left_) + width_ * 0.5;
    case LayoutAttribute::CenterY:
        return Expression(top_) + height_ * 0.5;
    }
    return {};
}

void LayoutItem::addReferencingConstraint(const std::shared_ptr<LayoutConstraint>& constraint)
{
    // Expired entries are swept at sizes 16, 32, 48 and so on, not on each call, so adding stays
    // cheap while dead references don't pile up.
    if (referencing_.size() >= 16 && referencing_.size() % 16 == 0)
        std::erase_if(referencing_, [](const auto& w) { return w.expired(); });
    referencing_.push_back(constraint);
}

std::vector<std::weak_ptr<LayoutConstraint>> LayoutItem::takeReferencingConstraints()
{
    return std::exchange(referencing_, {});
}

Rect LayoutItem::solvedRect() const
{
    return {left_.value(), top_.value(), width_.value(), height_.value()};
}

} // namespace tavlo::ui

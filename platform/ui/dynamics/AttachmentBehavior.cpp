/*
 * Pulls an item towards the nearest point at a set distance from an anchor, the distance being
 * measured at construction.
 */
#include "platform/ui/dynamics/AttachmentBehavior.h"

#include "platform/ui/dynamics/DynamicItem.h"

#include <cmath>

namespace tavlo::ui {

namespace {
// A rigid tie is simulated as a very stiff, critically damped spring.
constexpr double kRigidFrequency = 30;
} // namespace

AttachmentBehavior::AttachmentBehavior(std::shared_ptr<DynamicItem> item, Point anchorPoint)
    : item_(std::move(item)), anchor_(anchorPoint)
{
    const Point c = item_->center();
    length_ = std::hypot(c.x - anchor_.x, c.y - anchor_.y);
}

Point AttachmentBehavior::restingPosition(const DynamicItem&, Point position) const
{
    const double dx = position.x - anchor_.x, dy = position.y - anchor_.y;
    const double distance = std::hypot(dx, dy);
    // At the anchor itself there is no direction to scale and the division would be by zero.
    // Otherwise, with length 50, an item at (60, 80) from the anchor is 100 away and rests at (30,
    // 40).
    if (length_ <= 0 || distance <= 0)
        return anchor_;
    return {anchor_.x + dx / distance * length_, anchor_.y + dy / distance * length_};
}

Point AttachmentBehavior::acceleration(const DynamicItem& item, Point position,
                                       Point velocity) const
{
    const bool rigid = frequency_ <= 0;
    // When rigid, damping_ is ignored and omega is about 188.5, so one point of stretch pulls back
    // with about 35,500.
    const double omega = 2 * M_PI * (rigid ? kRigidFrequency : frequency_);
    const double zeta = rigid ? 1 : std::max(0.0, damping_);
    const Point rest = restingPosition(item, position);
    // The damping acts on the whole velocity, so it slows swinging round the anchor as well as
    // stretching.
    return {-omega * omega * (position.x - rest.x) - 2 * zeta * omega * velocity.x,
            -omega * omega * (position.y - rest.y) - 2 * zeta * omega * velocity.y};
}

} // namespace tavlo::ui

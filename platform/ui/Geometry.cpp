/*
 * Implements rectangle arithmetic on top of the min and max accessors, so negative sizes are
 * handled as the same area.
 */
#include "platform/ui/Geometry.h"

namespace tavlo::ui {

Rect Rect::standardized() const
{
    return {minX(), minY(), width(), height()};
}

bool Rect::contains(Point p) const
{
    // The far edges are excluded, so a point on the border of two adjacent rects belongs to just
    // one.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& r) const
{
    // Here shared edges count, so a rect that is not empty contains itself; an empty one is
    // contained nowhere.
    return !r.isEmpty() && r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() &&
           r.maxY() <= maxY();
}

bool Rect::intersects(const Rect& r) const
{
    return !intersection(r).isEmpty();
}

Rect Rect::intersection(const Rect& r) const
{
    const double x0 = std::max(minX(), r.minX());
    const double y0 = std::max(minY(), r.minY());
    const double x1 = std::min(maxX(), r.maxX());
    const double y1 = std::min(maxY(), r.maxY());
    // Rects that merely touch count as not overlapping, which makes intersects() false for them.
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& r) const
{
    if (r.isEmpty())
        return standardized();
    if (isEmpty())
        return r.standardized();
    const double x0 = std::min(minX(), r.minX());
    const double y0 = std::min(minY(), r.minY());
    return {x0, y0, std::max(maxX(), r.maxX()) - x0, std::max(maxY(), r.maxY()) - y0};
}

Rect Rect::insetBy(double dx, double dy) const
{
    Rect s = standardized();
    // The size stops at zero but the origin still moves: a width of 10 inset by 8 becomes 0 at x +
    // 8.
    return {s.origin.x + dx, s.origin.y + dy, std::max(0.0, s.size.width - 2 * dx),
            std::max(0.0, s.size.height - 2 * dy)};
}

Rect Rect::inset(EdgeInsets in) const
{
    Rect s = standardized();
    return {s.origin.x + in.left, s.origin.y + in.top,
            std::max(0.0, s.size.width - in.left - in.right),
            std::max(0.0, s.size.height - in.top - in.bottom)};
}

Rect Rect::integral(double scale) const
{
    if (isEmpty())
        return {};
    // Rounds outward on the pixel grid; scale must not be zero. At scale 2, x from 0.3 to 1.3
    // becomes 0 to 1.5.
    const double x0 = std::floor(minX() * scale) / scale;
    const double y0 = std::floor(minY() * scale) / scale;
    const double x1 = std::ceil(maxX() * scale) / scale;
    const double y1 = std::ceil(maxY() * scale) / scale;
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace tavlo::ui

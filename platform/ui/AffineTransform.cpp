/*
 * Builds, combines and inverts 2D affine maps and applies them to rectangles. The translate, scale
 * and rotate variants go through concatenating with the new step placed first, so it acts in the
 * coordinates before the existing transform.
 */
#include "platform/ui/AffineTransform.h"

#include <cmath>
#include <stdexcept>

namespace tavlo::ui {

AffineTransform AffineTransform::rotation(double radians)
{
    const double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

AffineTransform AffineTransform::concatenating(const AffineTransform& t) const
{
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::translatedBy(double x, double y) const
{
    // The shift is itself mapped by this transform: scale(2, 2).translatedBy(10, 0) sends the
    // origin to (20, 0).
    return translation(x, y).concatenating(*this);
}

AffineTransform AffineTransform::scaledBy(double sx, double sy) const
{
    return scale(sx, sy).concatenating(*this);
}

AffineTransform AffineTransform::rotatedBy(double radians) const
{
    return rotation(radians).concatenating(*this);
}

AffineTransform AffineTransform::inverted() const
{
    const double det = a * d - b * c;
    // Near-singular counts as singular: a uniform scale of 1e-7 gives 1e-14 and throws.
    if (std::abs(det) < 1e-12)
        throw std::domain_error("AffineTransform: transform with determinant 0 has no inverse");
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rect AffineTransform::apply(const Rect& r) const
{
    // Rotation or a negative scale can make any corner the extreme one, so all four are mapped.
    const Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                        apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace tavlo::ui

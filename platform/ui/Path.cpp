/*
 * Builds vector paths as a flat list of move, line, curve and close elements, and replays that
 * list into cairo. The shape builders go through the same public calls as custom drawing. Arcs and
 * ellipses are stored as cubic curves, so measuring and replaying need no separate arc case.
 */
#include "platform/ui/Path.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

namespace tavlo::ui {

Path Path::rect(const Rect& r)
{
    Path p;
    p.moveTo({r.minX(), r.minY()});
    p.lineTo({r.maxX(), r.minY()});
    p.lineTo({r.maxX(), r.maxY()});
    p.lineTo({r.minX(), r.maxY()});
    p.close();
    return p;
}

Path Path::roundedRect(const Rect& r, double radius)
{
    // The radius is limited to half the shorter side so that opposite corners cannot overlap: 50
    // on a 100 by 40 rectangle becomes 20. A negative radius becomes zero.
    radius = std::max(0.0, std::min({radius, r.width() / 2, r.height() / 2}));
    if (radius == 0)
        return rect(r);
    const double pi = std::numbers::pi;
    Path p;
    p.moveTo({r.minX() + radius, r.minY()});
    // Only the arcs are listed, because addArc draws a line from the current point to its start,
    // and those lines form the straight sides.
    p.addArc({r.maxX() - radius, r.minY() + radius}, radius, -pi / 2, 0);
    p.addArc({r.maxX() - radius, r.maxY() - radius}, radius, 0, pi / 2);
    p.addArc({r.minX() + radius, r.maxY() - radius}, radius, pi / 2, pi);
    p.addArc({r.minX() + radius, r.minY() + radius}, radius, pi, 3 * pi / 2);
    p.close();
    return p;
}

Path Path::ellipse(const Rect& r)
{
    // Four cubic quarter arcs.
    const double k = 0.5522847498;
    const double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
    Path p;
    p.moveTo({cx + rx, cy});
    // Each control point lies k of a radius along the tangent; with rx of 100 that is about 55.2
    // from the axis.
    p.curveTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
    p.curveTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
    p.curveTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
    p.curveTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
    p.close();
    return p;
}

void Path::moveTo(Point p)
{
    elements_.push_back({Op::Move, {p, {}, {}}});
}

void Path::lineTo(Point p)
{
    elements_.push_back({Op::Line, {p, {}, {}}});
}

void Path::curveTo(Point c1, Point c2, Point end)
{
    elements_.push_back({Op::Curve, {c1, c2, end}});
}

void Path::close()
{
    elements_.push_back({Op::Close, {}});
}

void Path::addArc(Point c, double radius, double a0, double a1)
{
    // Split into segments of at most a quarter turn, each one cubic.
    const double pi = std::numbers::pi;
    // The small subtraction keeps rounding from splitting an exact quarter turn in two. A half
    // turn gives 2 segments, and a zero sweep still gives 1.
    const int segments = std::max(1, int(std::ceil(std::abs(a1 - a0) / (pi / 2) - 1e-9)));
    // The step keeps the sign of the sweep, so an end angle below the start runs the other way.
    const double step = (a1 - a0) / segments;
    Point start{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)};
    if (elements_.empty())
        moveTo(start);
    else
        lineTo(start);
    for (int i = 0; i < segments; ++i) {
        const double s = a0 + step * i, e = s + step;
        // The tangent length for this segment's angle, as a share of the radius; a quarter turn
        // gives about 0.5523.
        const double k = 4.0 / 3.0 * std::tan(step / 4);
        Point p0{c.x + radius * std::cos(s), c.y + radius * std::sin(s)};
        Point p3{c.x + radius * std::cos(e), c.y + radius * std::sin(e)};
        curveTo({p0.x - k * radius * std::sin(s), p0.y + k * radius * std::cos(s)},
                {p3.x + k * radius * std::sin(e), p3.y - k * radius * std::cos(e)}, p3);
    }
}

// Curve control points count too, so the box can be larger than the drawn curve. A path without
// points gives a zero rectangle at the origin.
Rect Path::boundingBox() const
{
    bool first = true;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& e : elements_) {
        const int n = e.op == Op::Curve ? 3 : e.op == Op::Close ? 0 : 1;
        for (int i = 0; i < n; ++i) {
            const Point& p = e.points[i];
            // Seeding from the first point keeps the origin out of the box.
            if (first) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                first = false;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Path::addTo(cairo_t* cr) const
{
    // Drops whatever path the context already held. Filling or stroking is left to the caller.
    cairo_new_path(cr);
    for (const auto& e : elements_) {
        switch (e.op) {
        case Op::Move:
            cairo_move_to(cr, e.points[0].x, e.points[0].y);
            break;
        case Op::Line:
            cairo_line_to(cr, e.points[0].x, e.points[0].y);
            break;
        case Op::Curve:
            cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y,
                           e.points[2].x, e.points[2].y);
            break;
        case Op::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

} // namespace tavlo::ui

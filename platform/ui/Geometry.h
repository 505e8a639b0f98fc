#pragma once

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

// Points are device-independent units; the renderer multiplies by the screen's scale factor.
struct Point {
    double x = 0;
    double y = 0;
    constexpr bool operator==(const Point&) const = default;
    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    double width = 0;
    double height = 0;
    constexpr bool operator==(const Size&) const = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    constexpr bool operator==(const EdgeInsets&) const = default;
    constexpr EdgeInsets operator+(EdgeInsets o) const
    {
        return {top + o.top, left + o.left, bottom + o.bottom, right + o.right};
    }
    constexpr double horizontal() const { return left + right; }
    constexpr double vertical() const { return top + bottom; }
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    constexpr bool operator==(const Rect&) const = default;

    // A rect with a negative size is read as the same area from its other corner.
    Rect standardized() const;
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return std::abs(size.width); }
    double height() const { return std::abs(size.height); }
    bool isEmpty() const { return size.width == 0 || size.height == 0; }

    bool contains(Point p) const;
    bool contains(const Rect& r) const;
    bool intersects(const Rect& r) const;
    // Empty (all zero) when the two do not overlap.
    Rect intersection(const Rect& r) const;
    // The smallest rect holding both; an empty rect adds nothing.
    Rect unionWith(const Rect& r) const;
    Rect insetBy(double dx, double dy) const;
    Rect inset(EdgeInsets insets) const;
    Rect offsetBy(double dx, double dy) const
    {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    // Smallest rect of whole pixels at `scale` covering this one.
    Rect integral(double scale = 1) const;
};

constexpr double kNoIntrinsicMetric = -1;

} // namespace tavlo::ui

#pragma once

#include "platform/ui/Geometry.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace tavlo::ui {

// A vector path for shape layers, masks and custom drawing.
class Path {
public:
    enum class Op { Move, Line, Curve, Close };
    struct Element {
        Op op;
        Point points[3];
    };

    static Path rect(const Rect& r);
    static Path roundedRect(const Rect& r, double radius);
    static Path ellipse(const Rect& r);

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point c1, Point c2, Point end);
    void close();
    void addArc(Point center, double radius, double startAngle, double endAngle);

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    Rect boundingBox() const;
    // Replays the path into `cr` as its current path.
    void addTo(cairo_t* cr) const;

private:
    std::vector<Element> elements_;
};

} // namespace tavlo::ui

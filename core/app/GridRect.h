#pragma once

namespace tavlo::app {

// A rectangle in points: the frame of a programme on the guide grid.
struct GridRect {
    GridRect() = default;
    GridRect(double x, double y, double width, double height)
        : X(x), Y(y), Width(width), Height(height)
    {}

    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;

    bool operator==(const GridRect&) const = default;
};

} // namespace tavlo::app

#pragma once

#include "platform/ui/Geometry.h"

typedef struct _cairo cairo_t;

namespace tavlo::shell {

// How a drawing's fixed canvas is fitted into the rectangle it is asked to fill.
enum class DrawingResizeMode { AspectFit = 0, AspectFill = 1, Stretch = 2, Center = 3 };

// The rectangle the canvas is drawn into: scaled by the mode and always centred in the target.
// A target equal to the canvas, or the empty rectangle, answers the canvas unchanged.
ui::Rect ApplyResizeMode(DrawingResizeMode mode, ui::Rect canvas, ui::Rect target);

// Saves the context's state and maps the canvas onto its fitted rectangle in `target`; restores
// the state when it goes out of scope, so a drawing leaves the context as it found it.
class CanvasScope {
public:
    CanvasScope(cairo_t* cr, DrawingResizeMode mode, ui::Rect canvas, ui::Rect target);
    ~CanvasScope();
    CanvasScope(const CanvasScope&) = delete;
    CanvasScope& operator=(const CanvasScope&) = delete;

private:
    cairo_t* cr_;
};

} // namespace tavlo::shell

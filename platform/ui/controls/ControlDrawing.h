#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

typedef struct _cairo cairo_t;

namespace tavlo::ui {

// Small drawing steps the controls share.
void FillRoundedRect(cairo_t* cr, const Rect& rect, double radius, const Color& color);
// A white disc with a soft shadow: the thumb of sliders and switches.
void DrawThumb(cairo_t* cr, Point center, double radius, const Color& color);

} // namespace tavlo::ui

#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <cairo.h>

namespace tavlo::ui {

// Fills `r` with a solid colour; bars and cells paint their backgrounds and hairlines this way.
inline void FillRect(cairo_t* cr, Rect r, Color c)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_fill(cr);
}

} // namespace tavlo::ui

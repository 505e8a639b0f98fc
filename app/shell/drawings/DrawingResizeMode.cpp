/*
 * Computes where a fixed-size canvas lands in a target rectangle and applies that to a Cairo
 * context for the lifetime of a scope object. The constructor's save is paired with the
 * destructor's restore, so scopes must end in the reverse order of their creation.
 */
#include "app/shell/drawings/DrawingResizeMode.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace tavlo::shell {

ui::Rect ApplyResizeMode(DrawingResizeMode mode, ui::Rect canvas, ui::Rect target)
{
    if (canvas == target || target == ui::Rect{})
        return canvas;
    // The canvas sides must not be zero. A 610 x 914 canvas in a 305 x 914 target gives 0.5 and 1:
    // AspectFit makes it 305 x 457, AspectFill keeps 610 x 914.
    double scaleX = std::abs(target.size.width / canvas.size.width);
    double scaleY = std::abs(target.size.height / canvas.size.height);
    switch (mode) {
    case DrawingResizeMode::AspectFit:
        scaleX = scaleY = std::min(scaleX, scaleY);
        break;
    case DrawingResizeMode::AspectFill:
        scaleX = scaleY = std::max(scaleX, scaleY);
        break;
    case DrawingResizeMode::Center:
        scaleX = scaleY = 1;
        break;
    case DrawingResizeMode::Stretch:
        break;
    }
    // A result larger than the target gets a negative offset and sticks out equally on both sides,
    // as 610 in 305 starts at -152.5.
    const double width = canvas.size.width * scaleX;
    const double height = canvas.size.height * scaleY;
    return {{target.origin.x + (target.size.width - width) * 0.5,
             target.origin.y + (target.size.height - height) * 0.5},
            {width, height}};
}

CanvasScope::CanvasScope(cairo_t* cr, DrawingResizeMode mode, ui::Rect canvas, ui::Rect target)
    : cr_(cr)
{
    cairo_save(cr_);
    const ui::Rect fitted = ApplyResizeMode(mode, canvas, target);
    // Translating comes first because the fitted origin is in the target's units; after the scale
    // it would be scaled too.
    cairo_translate(cr_, fitted.origin.x, fitted.origin.y);
    cairo_scale(cr_, fitted.size.width / canvas.size.width,
                fitted.size.height / canvas.size.height);
}

CanvasScope::~CanvasScope()
{
    cairo_restore(cr_);
}

} // namespace tavlo::shell

#include "app/shell/onboarding/TriangleView.h"

#include <cairo.h>

namespace tavlo::shell {

TriangleView::TriangleView(ui::Color fill) : fill_(fill), stored_(fill)
{
    setBackgroundColor(ui::Color::clear());
}

void TriangleView::drawRect(cairo_t* cr, ui::Rect)
{
    const ui::Rect b = bounds();
    cairo_move_to(cr, b.width() / 2, 0);
    cairo_line_to(cr, 0, b.height());
    cairo_line_to(cr, b.width(), b.height());
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, fill_.red, fill_.green, fill_.blue, fill_.alpha);
    cairo_fill(cr);
}

} // namespace tavlo::shell

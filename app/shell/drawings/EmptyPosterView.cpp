/*
 * Repaints the whole poster whatever area is dirty, taking just the size of the bounds so that
 * drawing starts at the view's own origin.
 */
#include "app/shell/drawings/EmptyPosterView.h"

#include "app/shell/drawings/EmptyPoster.h"

namespace tavlo::shell {

void EmptyPosterView::SetPosterText(std::optional<std::string> text)
{
    posterText_ = std::move(text);
    setNeedsDisplay();
}

void EmptyPosterView::drawRect(cairo_t* cr, ui::Rect)
{
    EmptyPoster::DrawEmptyPoster(cr, DrawingResizeMode::AspectFit, posterText_.value_or(""),
                                 {{0, 0}, bounds().size});
}

} // namespace tavlo::shell

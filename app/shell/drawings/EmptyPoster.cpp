/*
 * Paints a sheet and, when there is a text, writes it along the rising diagonal inside a clipped
 * box. All coordinates are canvas units, which CanvasScope maps onto the target; the shorter
 * overload draws the canvas at its own size.
 */
#include "app/shell/drawings/EmptyPoster.h"

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

#include <cairo.h>

#include <numbers>

namespace tavlo::shell {

void EmptyPoster::DrawEmptyPoster(cairo_t* cr, DrawingResizeMode mode, const std::string& text,
                                  ui::Rect target)
{
    CanvasScope scope(cr, mode, kCanvas, target);
    cairo_set_source_rgba(cr, kSheetColor.red, kSheetColor.green, kSheetColor.blue,
                          kSheetColor.alpha);
    cairo_rectangle(cr, 0, 0, kCanvas.size.width, kCanvas.size.height);
    cairo_fill(cr);
    if (text.empty())
        return;

    cairo_save(cr);
    // Moving the origin to the canvas centre first makes the rotation turn about that centre,
    // which is also where kTextBox is centred. The negative angle makes the text rise from left to
    // right.
    cairo_translate(cr, kCanvas.size.width / 2, kCanvas.size.height / 2);
    cairo_rotate(cr, -std::numbers::pi / 4);

    ui::TextParameters params;
    params.text.text = text;
    params.font = ui::Font::systemFont(kFontSize);
    params.color = ui::Color::black();
    params.alignment = ui::TextAlignment::Center;
    params.lineBreakMode = ui::LineBreakMode::ByWordWrapping;
    params.numberOfLines = 0;
    const double textHeight = ui::TextLayout::measure(params, kTextBox.size.width).height;

    // The text is centred vertically in the box; what does not fit is cut by the box.
    cairo_save(cr);
    cairo_rectangle(cr, kTextBox.origin.x, kTextBox.origin.y, kTextBox.size.width,
                    kTextBox.size.height);
    cairo_clip(cr);
    // A text 100 high starts at -206.83 + 156.83 = -50, so it is centred on the origin. A text
    // taller than 413.66 gets a negative offset and loses its top and bottom alike.
    ui::TextLayout::draw(
        cr, params,
        {{kTextBox.origin.x, kTextBox.origin.y + (kTextBox.size.height - textHeight) / 2},
         {kTextBox.size.width, textHeight}});
    // The two restores undo the clip and then the rotation, before the scope undoes its own
    // mapping.
    cairo_restore(cr);
    cairo_restore(cr);
}

void EmptyPoster::DrawEmptyPoster(cairo_t* cr, const std::string& text)
{
    DrawEmptyPoster(cr, DrawingResizeMode::AspectFit, text, kCanvas);
}

} // namespace tavlo::shell

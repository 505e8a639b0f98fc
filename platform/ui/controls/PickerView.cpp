/*
 * Draws a picker with scrolling columns and turns touches, wheel and keys into row selections. The
 * data source is read only on reload, which caches row counts in columns_; titles are asked of the
 * delegate on each draw. A drag changes just a column's offset, and the selection follows on
 * release. User input ends in userSelect, which goes through selectRow and then notifies the
 * delegate, while selectRow called by code stays silent.
 */
#include "platform/ui/controls/PickerView.h"

#include "platform/ui/TextLayout.h"
#include "platform/ui/controls/ControlDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

PickerView::PickerView()
{
    setBackgroundColor(Color::white());
}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> source)
{
    dataSource_ = std::move(source);
    reloadAllComponents();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate)
{
    delegate_ = std::move(delegate);
    setNeedsDisplay();
}

void PickerView::reloadAllComponents()
{
    // A missing source or a negative count is treated as no columns. The resize keeps the
    // surviving columns, so their selection carries over a reload.
    auto source = dataSource_.lock();
    const int count = source ? std::max(0, source->numberOfComponents(*this)) : 0;
    columns_.resize(std::size_t(count));
    for (int c = 0; c < count; ++c) {
        Column& column = columns_[std::size_t(c)];
        column.rows = std::max(0, source->numberOfRows(*this, c));
        // New columns start at -1 and so land on row 0. A column with row 7 selected that shrinks
        // to 5 rows moves to row 4, at offset 128. No delegate call is made for such a change.
        column.selected = column.rows == 0 ? -1 : std::clamp(column.selected, 0, column.rows - 1);
        column.offset = std::max(0, column.selected) * kRowHeight;
    }
    // With no columns count - 1 is -1, so the inner max keeps the clamp's upper bound from falling
    // below its lower one.
    focused_ = std::clamp(focused_, 0, std::max(0, count - 1));
    setNeedsDisplay();
}

int PickerView::numberOfRowsInComponent(int component) const
{
    return component >= 0 && component < numberOfComponents()
               ? columns_[std::size_t(component)].rows
               : 0;
}

int PickerView::selectedRowInComponent(int component) const
{
    return component >= 0 && component < numberOfComponents()
               ? columns_[std::size_t(component)].selected
               : -1;
}

// Out-of-range rows are clamped to the nearest end, but an unknown component or an empty column is
// ignored. Setting the offset along with the selection puts the row exactly on the band.
void PickerView::selectRow(int row, int component)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    Column& column = columns_[std::size_t(component)];
    if (column.rows == 0)
        return;
    column.selected = std::clamp(row, 0, column.rows - 1);
    column.offset = column.selected * kRowHeight;
    setNeedsDisplay();
}

// Expects a valid component, as it indexes columns_ before selectRow checks the range. Comparing
// after the clamp means that Up on the first row, or a drag that settles back on the same row,
// reports nothing, though the offset still snaps to the row.
void PickerView::userSelect(int component, int row)
{
    Column& column = columns_[std::size_t(component)];
    const int before = column.selected;
    selectRow(row, component);
    if (column.selected != before)
        if (auto delegate = delegate_.lock())
            delegate->didSelectRow(*this, column.selected, component);
}

int PickerView::componentAt(Point p) const
{
    if (columns_.empty())
        return -1;
    // Columns share the width equally: with 3 columns in 300 points, x = 250 gives column 2. The
    // clamp matters at the right edge, where x = 300 would give 3.
    const double width = bounds().width() / numberOfComponents();
    return std::clamp(int((p.x - bounds().minX()) / width), 0, numberOfComponents() - 1);
}

void PickerView::touchesBegan(const std::vector<Touch*>& touches)
{
    if (touches.empty())
        return;
    const Point p = touches.front()->locationInView(this);
    dragging_ = componentAt(p);
    if (dragging_ < 0)
        return;
    focused_ = dragging_;
    dragStartY_ = p.y;
    dragStartOffset_ = columns_[std::size_t(dragging_)].offset;
}

void PickerView::touchesMoved(const std::vector<Touch*>& touches)
{
    if (dragging_ < 0 || touches.empty())
        return;
    Column& column = columns_[std::size_t(dragging_)];
    // The furthest offset puts the last row on the band: 128 for 5 rows, 0 for an empty or
    // single-row column.
    const double limit = std::max(0, column.rows - 1) * kRowHeight;
    // Measured from where the drag began rather than from the last move. Moving the finger up
    // raises the offset and brings later rows to the band.
    column.offset = std::clamp(
        dragStartOffset_ - (touches.front()->locationInView(this).y - dragStartY_), 0.0, limit);
    setNeedsDisplay();
}

void PickerView::touchesEnded(const std::vector<Touch*>& touches)
{
    if (dragging_ < 0 || touches.empty())
        return;
    const int component = dragging_;
    // The drag is closed before userSelect runs, so a delegate called from there finds the picker
    // no longer dragging.
    dragging_ = -1;
    Column& column = columns_[std::size_t(component)];
    const Point p = touches.front()->locationInView(this);
    // Rounds to the row nearest the band: offset 70 / 32 is about 2.19, so row 2. For a tap the
    // row is counted from the selected one in the middle instead, so a tap 64 points below the
    // middle picks two rows further on. Either result may be out of range until selectRow clamps
    // it.
    int row = int(std::lround(column.offset / kRowHeight));
    // A tap without a drag picks the row that was tapped.
    if (std::abs(p.y - dragStartY_) < 4)
        row = column.selected + int(std::lround((p.y - bounds().midY()) / kRowHeight));
    userSelect(component, row);
}

void PickerView::touchesCancelled(const std::vector<Touch*>&)
{
    if (dragging_ < 0)
        return;
    // The selection has not changed during the drag, so selecting it again just snaps the column
    // back, without a delegate call.
    selectRow(columns_[std::size_t(dragging_)].selected, dragging_);
    dragging_ = -1;
}

bool PickerView::scrollWheel(double, double dy)
{
    if (columns_.empty())
        return false;
    // Small wheel movements add up until they make a whole row: two of 20 points give one step and
    // leave 8. The cast truncates towards zero, so scrolling the other way works alike.
    wheelRemainder_ += dy;
    const int steps = int(wheelRemainder_ / kRowHeight);
    if (steps == 0)
        return true;
    wheelRemainder_ -= steps * kRowHeight;
    userSelect(focused_, columns_[std::size_t(focused_)].selected + steps);
    return true;
}

bool PickerView::keyDown(const KeyEvent& event)
{
    if (!event.pressed || columns_.empty())
        return false;
    // Up and Down rely on selectRow to stop at the first and last row; Left and Right are limited
    // here, so focus does not wrap around.
    const int selected = columns_[std::size_t(focused_)].selected;
    if (event.key == "Up")
        userSelect(focused_, selected - 1);
    else if (event.key == "Down")
        userSelect(focused_, selected + 1);
    else if (event.key == "Left")
        focused_ = std::max(0, focused_ - 1);
    else if (event.key == "Right")
        focused_ = std::min(numberOfComponents() - 1, focused_ + 1);
    else
        return false;
    setNeedsDisplay();
    return true;
}

void PickerView::drawRect(cairo_t* cr, Rect)
{
    const Rect b = bounds();
    const Rect band{b.minX() + 8, b.midY() - kRowHeight / 2, b.width() - 16, kRowHeight};
    FillRoundedRect(cr, band, 8, Color::rgba8(118, 118, 128, 31));
    auto delegate = delegate_.lock();
    // Without a delegate there are no titles to draw, so the empty band is all that shows.
    if (!delegate || columns_.empty())
        return;
    const double width = b.width() / numberOfComponents();
    cairo_save(cr);
    cairo_rectangle(cr, b.minX(), b.minY(), b.width(), b.height());
    cairo_clip(cr);
    for (int c = 0; c < numberOfComponents(); ++c) {
        const Column& column = columns_[std::size_t(c)];
        for (int row = 0; row < column.rows; ++row) {
            // y is the centre of the row, not its top. At offset 64 row 2 lies on the band and row
            // 3 is 32 points below it.
            const double y = b.midY() + row * kRowHeight - column.offset;
            // Rows more than one row height outside the view are skipped before their titles are
            // requested, which keeps long columns cheap to draw.
            if (y < b.minY() - kRowHeight || y > b.maxY() + kRowHeight)
                continue;
            // Rows fade and shrink towards the edges, as on a drum.
            const double distance = std::min(1.0, std::abs(y - b.midY()) / (b.height() / 2));
            TextParameters params;
            params.text.text = delegate->titleForRow(*this, row, c);
            // The selected row keeps size 21 even while it is dragged away from the band. Others
            // go from 20 in the middle to 16 at the edge, and opacity falls from 1 to 0.25 for
            // both.
            params.font = Font::systemFont(row == column.selected ? 21 : 20 - 4 * distance);
            params.color = Color::label().withAlphaComponent(1 - 0.75 * distance);
            params.alignment = TextAlignment::Center;
            const Size size = TextLayout::measure(params, width - 16);
            TextLayout::draw(
                cr, params,
                {b.minX() + width * c + 8, y - size.height / 2, width - 16, size.height});
        }
    }
    cairo_restore(cr);
}

} // namespace tavlo::ui

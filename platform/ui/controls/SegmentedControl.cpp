/*
 * Keeps a row of equally wide titled segments with at most one selected, and draws it. Touches and
 * arrow keys both end in userSelect, which stores the index and then notifies; the setters store
 * and redraw without notifying. selected_ is either kNoSegment or a valid index into titles_, and
 * drawing and key handling rely on that.
 */
#include "platform/ui/controls/SegmentedControl.h"

#include "platform/ui/TextLayout.h"
#include "platform/ui/controls/ControlDrawing.h"

#include <cairo.h>

#include <algorithm>

namespace tavlo::ui {

SegmentedControl::SegmentedControl(std::vector<std::string> titles) : titles_(std::move(titles))
{}

void SegmentedControl::setTitles(std::vector<std::string> titles)
{
    // The selection is kept by position, not by title: going from three titles to two drops a
    // selected index 2 but keeps index 1, whatever its new text.
    titles_ = std::move(titles);
    if (selected_ >= numberOfSegments())
        selected_ = kNoSegment;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

std::string SegmentedControl::titleForSegment(int index) const
{
    return index >= 0 && index < numberOfSegments() ? titles_[std::size_t(index)] : std::string();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    if (index < kNoSegment || index >= numberOfSegments())
        index = kNoSegment;
    selected_ = index;
    setNeedsDisplay();
}

int SegmentedControl::segmentAt(Point p) const
{
    // The empty check also protects the division by the segment count below.
    if (titles_.empty() || !bounds().contains(p))
        return kNoSegment;
    const double width = bounds().width() / numberOfSegments();
    // With a width of 300 and three segments, x = 150 gives 150 / 100 = 1. The clamp keeps a
    // result rounded up at the right edge on the last segment.
    return std::clamp(int((p.x - bounds().minX()) / width), 0, numberOfSegments() - 1);
}

void SegmentedControl::userSelect(int index)
{
    // A touch that ends outside the bounds arrives as kNoSegment and leaves the selection alone;
    // choosing the selected segment again is silent.
    if (index == kNoSegment || index == selected_)
        return;
    // Stored before the notifications so that handlers reading the control see the new index.
    selected_ = index;
    setNeedsDisplay();
    sendActions(ControlEvent::ValueChanged);
    selectionChanged.Raise(index);
}

Size SegmentedControl::intrinsicContentSize() const
{
    double widest = 0;
    for (const auto& title : titles_) {
        TextParameters params;
        params.text.text = title;
        params.font = font_;
        widest = std::max(widest, TextLayout::measure(params, 0).width);
    }
    // The widest title sets the width of every segment: 40 wide with three segments gives (40 +
    // 24) * 3 = 192. With no titles the result is 24 by 32.
    return {(widest + 24) * std::max(1, numberOfSegments()), 32};
}

void SegmentedControl::touchesEnded(const std::vector<Touch*>& touches)
{
    // Read before the base handler runs, since that call may end the tracking.
    const bool wasTracking = isTracking();
    Control::touchesEnded(touches);
    if (wasTracking && !touches.empty())
        userSelect(segmentAt(touches.front()->locationInView(this)));
}

bool SegmentedControl::keyDown(const KeyEvent& event)
{
    if (!event.pressed || titles_.empty())
        return false;
    // With nothing selected (-1) either arrow lands on segment 0. At the ends the index stays put,
    // yet the key still counts as handled.
    if (event.key == "Left")
        userSelect(std::max(0, selected_ - 1));
    else if (event.key == "Right")
        userSelect(std::min(numberOfSegments() - 1, selected_ + 1));
    else
        return false;
    return true;
}

void SegmentedControl::drawRect(cairo_t* cr, Rect)
{
    const Rect b = bounds();
    FillRoundedRect(cr, b, 8, Color::rgba8(118, 118, 128, 31));
    if (titles_.empty())
        return;
    const double width = b.width() / numberOfSegments();
    if (selected_ != kNoSegment) {
        const Rect chosen{b.minX() + width * selected_ + 2, b.minY() + 2, width - 4,
                          b.height() - 4};
        FillRoundedRect(cr, chosen.offsetBy(0, 0.5), 7, Color::rgba8(0, 0, 0, 15));
        FillRoundedRect(cr, chosen, 7, Color::white());
    }
    for (int i = 0; i < numberOfSegments(); ++i) {
        // Dividers touching the selected segment are left out: with segment 1 of four chosen, only
        // the one before segment 3 is drawn. With no selection, selected_ + 1 is 0, so all the
        // inner dividers appear.
        if (i > 0 && i != selected_ && i != selected_ + 1) {
            cairo_set_source_rgba(cr, 0.55, 0.55, 0.58, 0.3);
            cairo_rectangle(cr, b.minX() + width * i - 0.5, b.minY() + 8, 1, b.height() - 16);
            cairo_fill(cr);
        }
        TextParameters params;
        params.text.text = titles_[std::size_t(i)];
        params.font = i == selected_ ? font_.withSize(13) : Font::systemFont(13);
        params.color = isEnabled() ? Color::label() : Color::systemGray();
        params.alignment = TextAlignment::Center;
        params.lineBreakMode = LineBreakMode::ByTruncatingTail;
        const Size text = TextLayout::measure(params, width - 8);
        TextLayout::draw(
            cr, params,
            {b.minX() + width * i + 4, b.midY() - text.height / 2, width - 8, text.height});
    }
}

} // namespace tavlo::ui

#pragma once

#include "platform/ui/View.h"

namespace tavlo::shell {

// An isosceles triangle filling the view: apex at the top centre, base along the bottom edge.
// Rotating the view turns the apex towards what a card points at. The fill is fixed when the
// view is made, so a colour set later does not repaint an existing triangle.
class TriangleView : public ui::View {
public:
    explicit TriangleView(ui::Color fill);

    const ui::Color& FillColor() const { return fill_; }
    // Stored for whoever asks; the triangle keeps the fill it was made with.
    void SetColor(ui::Color color) { stored_ = color; }
    const ui::Color& StoredColor() const { return stored_; }

    void drawRect(cairo_t* cr, ui::Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    ui::Color fill_;
    ui::Color stored_;
};

} // namespace tavlo::shell

#pragma once

#include "platform/ui/View.h"

namespace tavlo::catalogue {

// The playlist icon: a ring with a play triangle, fitted into the view's bounds.
class PlaylistIconView : public ui::View {
public:
    PlaylistIconView();

    const ui::Color& IconColor() const { return iconColor_; }
    void SetIconColor(ui::Color color);
    double LineWidth() const { return lineWidth_; }
    void SetLineWidth(double width);

    void drawRect(cairo_t* cr, ui::Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    ui::Color iconColor_ = ui::Color::white();
    double lineWidth_ = 4;
};

} // namespace tavlo::catalogue

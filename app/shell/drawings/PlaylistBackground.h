#pragma once

#include "app/shell/drawings/DrawingResizeMode.h"
#include "platform/ui/Color.h"

namespace tavlo::shell {

// The playlist tile's artwork: a diagonal gradient background on a 240 x 120 canvas and a play
// icon (a ring around a play triangle) on a 55 x 55 canvas. Each paints into the given Cairo
// context and leaves its state unchanged.
class PlaylistBackground {
public:
    static constexpr ui::Rect kBackgroundCanvas{0, 0, 240, 120};
    static constexpr ui::Rect kIconCanvas{0, 0, 55, 55};
    static constexpr ui::Color kRed = ui::Color::rgba(1, 0, 0);
    static constexpr ui::Color kYellow = ui::Color::rgba(0.956, 0.84, 0.204);

    static void DrawPlaylistBackground(cairo_t* cr, DrawingResizeMode mode, ui::Rect target);
    static void DrawPlaylistBackground(cairo_t* cr);
    static void DrawPlaylistIcon(cairo_t* cr, DrawingResizeMode mode, ui::Color color,
                                 ui::Rect target, double lineWidth);
    static void DrawPlaylistIcon(cairo_t* cr, ui::Color color, double lineWidth);

    // Each component (alpha too) is first × (1 − fraction) + second × fraction.
    static ui::Color BlendColor(ui::Color first, double fraction, ui::Color second);
};

} // namespace tavlo::shell

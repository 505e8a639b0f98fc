#pragma once

#include "platform/ui/Color.h"

namespace tavlo::shell {
class PaletteService;
}

namespace tavlo::channels {

// The colours of the programme guide. Until the application's palette service is registered
// the guide keeps these defaults: a dark guide with the application's orange accent.
struct GuideColors {
    // Behind the grid, the ruler and the channel column.
    ui::Color BackgroundColor = ui::Color::rgba8(18, 18, 22);
    // The hour labels and programme titles.
    ui::Color TextColor = ui::Color::white();
    // Programme times and ended programmes.
    ui::Color SubtitleColor = ui::Color::rgba8(152, 152, 160);
    // The programmes' fill.
    ui::Color SecondaryColor = ui::Color::rgba8(44, 44, 50);
    // The quarter-hour ticks and the gap between column and grid.
    ui::Color TintColor = ui::Color::rgba8(84, 84, 92);
    // The present-time line and the programmes on now.
    ui::Color AccentColor = ui::Color::rgba(0.97, 0.58, 0.12);

    // The palette's colours; the ticks keep their quiet grey.
    static GuideColors From(const shell::PaletteService& palette);
    // The colours every guide view uses.
    static const GuideColors& Current();
    // Lets the shell put its palette in place before the guide is built.
    static void SetCurrent(const GuideColors& colors);
};

} // namespace tavlo::channels

/*
 * Keeps one colour set for the whole process, which Current reads and SetCurrent overwrites in
 * place. Views that copy colours in their constructors, such as the ruler, don't follow a later
 * change.
 */
#include "app/channels/guide/GuideColors.h"

#include "app/shell/style/PaletteService.h"

namespace tavlo::channels {
namespace {

GuideColors& Stored()
{
    // Created with the defaults on first use, so Current works before any SetCurrent.
    static GuideColors colors;
    return colors;
}

} // namespace

GuideColors GuideColors::From(const shell::PaletteService& palette)
{
    GuideColors colors;
    colors.BackgroundColor = palette.BackgroundColor().ToColor();
    colors.TextColor = palette.TextColor().ToColor();
    colors.SubtitleColor = palette.SubtitleColor().ToColor();
    colors.SecondaryColor = palette.SecondaryColor().ToColor();
    colors.AccentColor = palette.AccentColor().ToColor();
    return colors;
}

const GuideColors& GuideColors::Current()
{
    return Stored();
}

void GuideColors::SetCurrent(const GuideColors& colors)
{
    Stored() = colors;
}

} // namespace tavlo::channels

/*
 * Picks dark or light from two desktop hints. The GTK_THEME variable is read first, and a child
 * process is started for the colour scheme just when that variable is unset or empty. The choice
 * itself depends on nothing but the two texts passed in.
 */
#include "app/shell/style/ColorMode.h"

#include <cstdio>
#include <cstdlib>

namespace tavlo::shell {

namespace {
bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The desktop's colour-scheme setting as the settings tool prints it, or none when there is no
// such tool or setting.
std::optional<std::string> DesktopColorScheme()
{
    FILE* pipe = popen("gsettings get org.gnome.desktop.interface color-scheme 2>/dev/null", "r");
    if (!pipe)
        return std::nullopt;
    std::string text;
    char buffer[128];
    while (std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    const int status = pclose(pipe);
    if (status != 0 || text.empty())
        return std::nullopt;
    return text;
}
} // namespace

ColorMode ColorModeFromDesktop(const std::optional<std::string>& gtkTheme,
                               const std::optional<std::string>& colorScheme)
{
    // A set theme decides alone: "Adwaita:dark" and "Yaru-dark" give Dark, while plain "Adwaita"
    // gives Light even when the scheme says "prefer-dark".
    if (gtkTheme && !gtkTheme->empty())
        return Contains(*gtkTheme, ":dark") || Contains(*gtkTheme, "-dark") ? ColorMode::Dark
                                                                            : ColorMode::Light;
    // Searched as a part of the text because the tool prints quotes and a line end around the
    // value.
    if (colorScheme && Contains(*colorScheme, "prefer-light"))
        return ColorMode::Light;
    return ColorMode::Dark;
}

ColorMode DesktopColorMode()
{
    std::optional<std::string> gtkTheme;
    if (const char* value = std::getenv("GTK_THEME"))
        gtkTheme = value;
    if (gtkTheme && !gtkTheme->empty())
        return ColorModeFromDesktop(gtkTheme, std::nullopt);
    return ColorModeFromDesktop(std::nullopt, DesktopColorScheme());
}

} // namespace tavlo::shell

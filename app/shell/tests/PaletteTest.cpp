/*
 * Checks the colours a Palette hands out in its dark and light modes, how they are parsed and
 * chosen, and where they are applied. The named members read numbered slots, so several tests
 * compare a member or a slot with another slot instead of fixing a colour value. FromHex parses
 * colour texts, ColorModeFromDesktop picks a mode from desktop settings, and ApplyAppearance
 * passes colours on to the bars and the kit's colour scheme. Those targets are shared by the
 * process, so the test that changes them saves their state first and puts it back at its end.
 */
#include "app/shell/style/Palette.h"

#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/TabBar.h"
#include "ui/kit/controllers/ColorScheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tavlo::shell {
namespace {

TEST(Palette, PairedSlotsHoldTheSameColour)
{
    const Palette palette;
    for (const auto& [first, second] : {std::pair{2, 8}, std::pair{3, 7}, std::pair{4, 9}})
        EXPECT_EQ(palette.Slot(first), palette.Slot(second)) << first << " and " << second;
    // Guards against a palette whose slots are all alike, which would satisfy the pairs above
    // without meaning anything.
    EXPECT_NE(palette.Slot(1), palette.Slot(2));
}

TEST(Palette, SlotSixIsHalfTransparentWhateverItsColourText)
{
    const Palette palette;
    EXPECT_EQ(palette.Slot(6).alpha, Palette::kDimmedAlpha);
    // The palette is const, so WithAlpha has to return a changed copy; the slot keeps its own
    // alpha for the next check.
    EXPECT_EQ(palette.Slot(6).WithAlpha(255).alpha, 255);
    // The byte is scaled by 255, so 125 becomes about 0.49; the tolerance allows for rounding
    // only.
    EXPECT_NEAR(palette.Slot(6).ToColor().alpha, 125.0 / 255, 1e-9);
}

TEST(Palette, MembersReadTheirSlotsAndStayTheSame)
{
    const Palette palette;
    EXPECT_EQ(palette.BackgroundColor(), palette.Slot(1));
    EXPECT_EQ(palette.TextColor(), palette.Slot(2));
    EXPECT_EQ(palette.SecondaryColor(), palette.Slot(3));
    EXPECT_EQ(palette.SubtitleColor(), palette.Slot(4));
    EXPECT_EQ(palette.TintColor(), palette.Slot(5));
    EXPECT_EQ(palette.AccentColor(), palette.Slot(10));
    EXPECT_EQ(palette.LandingBackgroundColor(), palette.Slot(1));
    EXPECT_EQ(palette.BackgroundColor(), palette.BackgroundColor());
    EXPECT_EQ(palette.KeyboardAppearance(), 1);
    // The three named colours carry their names; the colour texts none.
    for (int named : {1, 5, 10})
        EXPECT_TRUE(palette.Slot(std::size_t(named)).name) << named;
    EXPECT_FALSE(palette.Slot(2).name);
    // Slots count from 1 to 10, and these are the nearest numbers outside at either end. Both must
    // throw rather than read a neighbour.
    EXPECT_THROW(palette.Slot(0), std::out_of_range);
    EXPECT_THROW(palette.Slot(11), std::out_of_range);
}

// The contrast ratio of two colours as readers of text perceive it (1 to 21).
double ContrastRatio(const PaletteColor& first, const PaletteColor& second)
{
    // Relative luminance as WCAG defines it: 0 for black and 1 for white. Alpha is not taken into
    // account, so the ratio holds for opaque colours.
    const auto luminance = [](const PaletteColor& colour) {
        const auto linear = [](std::uint8_t channel) {
            const double value = channel / 255.0;
            // Undoes the sRGB curve, which is a straight line near black: a channel of 10 gives
            // about 0.0392 and is divided, while 11 gives about 0.0431 and takes the power.
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
               0.0722 * linear(colour.blue);
    };
    const double a = luminance(first), b = luminance(second);
    // The lighter colour goes on top, so the order of the arguments does not matter. White and
    // black give 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(Palette, TextTintAndSubtitlesReadOnTheBackgroundInBothModes)
{
    // The bound of 4.5 is the WCAG minimum for text of normal size. It is checked in each mode
    // because a colour that reads well on a dark background can fail on a light one.
    for (const auto mode : {ColorMode::Dark, ColorMode::Light}) {
        const Palette palette(mode);
        const auto background = palette.BackgroundColor();
        for (const auto& [member, colour] :
             {std::pair{"text", palette.TextColor()}, std::pair{"tint", palette.TintColor()},
              std::pair{"subtitle", palette.SubtitleColor()}})
            EXPECT_GE(ContrastRatio(colour, background), 4.5)
                << member << (mode == ColorMode::Light ? " in light" : " in dark");
        // Selected cells and section headers keep the main text readable too.
        EXPECT_GE(ContrastRatio(palette.TextColor(), palette.SecondaryColor()), 4.5);
    }
    // The loop above would also pass if both modes gave the same colours; this makes sure that the
    // backgrounds lie far apart.
    EXPECT_GT(ContrastRatio(Palette(ColorMode::Dark).BackgroundColor(),
                            Palette(ColorMode::Light).BackgroundColor()),
              10);
    EXPECT_EQ(Palette(ColorMode::Dark).KeyboardAppearance(), 1);
    EXPECT_EQ(Palette(ColorMode::Light).KeyboardAppearance(), 2);
}

TEST(Palette, ModeFollowsTheDesktopsThemeThenItsColourScheme)
{
    struct Case {
        std::optional<std::string> gtkTheme;
        std::optional<std::string> colorScheme;
        ColorMode expected;
    };
    // A named theme decides before the scheme: "Adwaita" gives Light although the scheme prefers
    // dark, and "Adwaita:dark" gives Dark although it prefers light. With no theme only
    // 'prefer-light' leads to Light; 'default' or no scheme ends in Dark. The scheme texts carry
    // quotes and a line end, which the reading has to cope with.
    const Case cases[] = {
        {std::nullopt, std::nullopt, ColorMode::Dark},
        {std::nullopt, "'prefer-light'\n", ColorMode::Light},
        {std::nullopt, "'prefer-dark'\n", ColorMode::Dark},
        {std::nullopt, "'default'\n", ColorMode::Dark},
        {"Adwaita", "'prefer-dark'\n", ColorMode::Light},
        {"Adwaita:dark", "'prefer-light'\n", ColorMode::Dark},
        {"Adwaita-dark", std::nullopt, ColorMode::Dark},
        {"", "'prefer-light'\n", ColorMode::Light},
    };
    for (const auto& [gtkTheme, colorScheme, expected] : cases)
        EXPECT_EQ(ColorModeFromDesktop(gtkTheme, colorScheme), expected)
            << gtkTheme.value_or("(no theme)") << " " << colorScheme.value_or("(no scheme)");
}

TEST(Palette, ColourTextsAreReadAsHexWithOptionalAlpha)
{
    EXPECT_EQ(PaletteColor::FromHex("#102030"), (PaletteColor{255, 0x10, 0x20, 0x30, {}}));
    // Alpha comes first in the eight-digit form, as it does in PaletteColor; the six-digit form
    // above gets 255.
    EXPECT_EQ(PaletteColor::FromHex("#80102030"), (PaletteColor{0x80, 0x10, 0x20, 0x30, {}}));
    // "#+1020304" has the length of the form with alpha, so only a check of each character refuses
    // it; a usual number parser would accept the sign.
    for (const char* broken : {"", "102030", "#10203", "#1020304", "#10g030", "#+1020304"})
        EXPECT_THROW(PaletteColor::FromHex(broken), std::invalid_argument) << broken;
    const auto color = PaletteColor::FromHex("#FF8000").ToColor();
    EXPECT_DOUBLE_EQ(color.red, 1.0);
    EXPECT_DOUBLE_EQ(color.green, 128.0 / 255);
    EXPECT_DOUBLE_EQ(color.alpha, 1.0);
}

TEST(Palette, AppearanceColoursTheBarsAndTheKit)
{
    // These are copies, not references, so ApplyAppearance cannot change them before they are put
    // back below.
    const auto navigation = ui::NavigationBar::appearance();
    const auto tabs = ui::TabBar::appearance();
    const auto scheme = kit::ColorScheme::Registered();

    const Palette palette;
    palette.ApplyAppearance();
    EXPECT_EQ(ui::NavigationBar::appearance().barTintColor, palette.Slot(1).ToColor());
    EXPECT_EQ(ui::NavigationBar::appearance().titleColor, palette.Slot(8).ToColor());
    // The bars' buttons and the chosen tab wear the tint.
    EXPECT_EQ(ui::NavigationBar::appearance().tintColor, palette.TintColor().ToColor());
    EXPECT_EQ(ui::TabBar::appearance().tintColor, palette.TintColor().ToColor());
    EXPECT_EQ(ui::TabBar::appearance().barTintColor, palette.Slot(1).ToColor());
    ASSERT_NE(kit::ColorScheme::Registered(), nullptr);
    EXPECT_EQ(kit::ColorScheme::Registered()->BackgroundColor(),
              palette.BackgroundColor().ToColor());

    // Later tests in the same process would otherwise find the bars and the kit in this palette's
    // colours.
    ui::NavigationBar::appearance() = navigation;
    ui::TabBar::appearance() = tabs;
    kit::ColorScheme::Register(scheme);
}

} // namespace
} // namespace tavlo::shell

#pragma once

// The bundled demo's live channels are colour bars; flows that play one look for them.

#include "AppDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlo::flow {

inline ui::Color Rgb(int red, int green, int blue)
{
    return {red / 255.0, green / 255.0, blue / 255.0, 1};
}

// The news in full red, green, blue and yellow, the sport in darker red, green, blue and magenta.
inline const std::vector<ui::Color> kNewsBars{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255),
                                              Rgb(255, 255, 0)};
inline const std::vector<ui::Color> kSportBars{Rgb(174, 0, 1), Rgb(14, 222, 4), Rgb(0, 0, 182),
                                               Rgb(175, 0, 185)};

// How many of `bars` show in `area` (each by more than a few stray pixels).
inline std::size_t ColourBarsIn(const ScreenImage& image, ui::Rect area,
                                const std::vector<ui::Color>& bars)
{
    std::size_t shown = 0;
    for (const auto& colour : bars)
        if (image.PixelsNear(colour, 40, area) > 200u)
            ++shown;
    return shown;
}

inline void ExpectColourBars(const ScreenImage& image, ui::Rect area,
                             const std::vector<ui::Color>& bars)
{
    ASSERT_TRUE(image.Loaded());
    ASSERT_FALSE(area.isEmpty());
    for (const auto& colour : bars)
        EXPECT_GT(image.PixelsNear(colour, 40, area), 200u)
            << "no bar of " << colour.red << "," << colour.green << "," << colour.blue << " in "
            << image.Path();
}

} // namespace tavlo::flow

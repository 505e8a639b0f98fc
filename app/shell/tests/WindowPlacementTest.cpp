#include "app/shell/startup/WindowPlacement.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace tavlo::shell {
namespace {

using Idiom = device::UserInterfaceIdiom;

TEST(WindowPlacement, AFirstRunOpensAtTheDeviceKindsSize)
{
    tavlo::testing::TempDir folder;
    base::Preferences preferences(folder / "preferences");
    const auto phone = WindowPlacement::Load(preferences, Idiom::Phone);
    EXPECT_EQ(phone.width, 390);
    EXPECT_EQ(phone.height, 844);
    EXPECT_FALSE(phone.x);
    const auto tablet = WindowPlacement::Load(preferences, Idiom::Pad);
    EXPECT_EQ(tablet.width, 1180);
    EXPECT_EQ(tablet.height, 820);
}

TEST(WindowPlacement, TheNextRunOpensWhereTheLastOneLeftPerDeviceKind)
{
    tavlo::testing::TempDir folder;
    {
        base::Preferences preferences(folder / "preferences");
        WindowPlacement placement{100, 80, 1000, 700};
        placement.Save(preferences, Idiom::Pad);
    }
    base::Preferences preferences(folder / "preferences");
    const auto tablet = WindowPlacement::Load(preferences, Idiom::Pad);
    EXPECT_EQ(tablet.x, 100);
    EXPECT_EQ(tablet.y, 80);
    EXPECT_EQ(tablet.width, 1000);
    EXPECT_EQ(tablet.height, 700);
    EXPECT_EQ(WindowPlacement::Load(preferences, Idiom::Phone).width, 390);

    // A size too small to use is not restored.
    preferences.SetInt(WindowPlacement::Key(Idiom::Pad, "width"), 20);
    EXPECT_EQ(WindowPlacement::Load(preferences, Idiom::Pad).width, 1180);
}

} // namespace
} // namespace tavlo::shell

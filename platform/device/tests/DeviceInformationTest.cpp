/*
 * Checks what DeviceInformation answers from a preferences file and an os-release file that both
 * lie in a temporary directory, so the machine's own settings stay out of the results. Tests build
 * a device over the fixture's preferences, change a setting, an override or the window size, and
 * read the answer again. A second store opened on the same path plays the part of a later run of
 * the program.
 */
#include "platform/device/DeviceInformation.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavlo::device {
namespace {

class DeviceInformationTest : public ::testing::Test {
protected:
    tavlo::testing::TempDir dir;
    // Declared after dir because its initializer needs the path; in the reverse order of
    // destruction it is also gone before the directory is.
    std::shared_ptr<base::Preferences> preferences =
        std::make_shared<base::Preferences>(dir / "prefs.conf");

    std::filesystem::path OsRelease(const std::string& text)
    {
        auto path = dir / "os-release";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed out.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(DeviceInformationTest, IdiomComesFromTheSettingWithTabletAsDefault)
{
    DeviceInformation device(preferences);
    const std::vector<std::pair<std::optional<std::string>, UserInterfaceIdiom>> cases = {
        {std::nullopt, UserInterfaceIdiom::Pad}, {"tablet", UserInterfaceIdiom::Pad},
        {"phone", UserInterfaceIdiom::Phone},    {"tv", UserInterfaceIdiom::TV},
        {"toaster", UserInterfaceIdiom::Pad},
    };
    // One device serves all the cases, so the idiom has to follow the preferences as they change
    // and may not be fixed in the constructor. An unknown word such as "toaster" gives the tablet
    // idiom here, although ParseIdiom throws for the same word.
    for (const auto& [setting, idiom] : cases) {
        if (setting)
            preferences->Set(DeviceInformation::kDeviceKindKey, *setting);
        else
            preferences->Remove(DeviceInformation::kDeviceKindKey);
        EXPECT_EQ(device.Idiom(), idiom) << setting.value_or("(none)");
    }
    // The setting still says "toaster", which gives Pad, so Phone can only come from the override.
    device.SetIdiomOverride(UserInterfaceIdiom::Phone);
    EXPECT_EQ(device.Idiom(), UserInterfaceIdiom::Phone);
    EXPECT_THROW(DeviceInformation::ParseIdiom("toaster"), std::invalid_argument);
}

TEST_F(DeviceInformationTest, ScreenIsTheWindowReportedByTheHost)
{
    DeviceInformation device(preferences);
    // Until a window size is set, the bounds follow the idiom: wider than high for the tablet,
    // higher than wide for the phone.
    EXPECT_GT(device.Bounds().Width, device.Bounds().Height);
    device.SetIdiomOverride(UserInterfaceIdiom::Phone);
    EXPECT_LT(device.Bounds().Width, device.Bounds().Height);

    device.SetWindowSize({375, 812}, 3.0);
    EXPECT_EQ(device.Bounds().Width, 375);
    // Native bounds are the window size times the scale: 812 * 3.0 = 2436.
    EXPECT_EQ(device.NativeBounds().Height, 2436);
    EXPECT_THROW(device.SetWindowSize({0, 812}, 3.0), std::invalid_argument);
    EXPECT_THROW(device.SetWindowSize({375, 812}, 0), std::invalid_argument);
}

TEST_F(DeviceInformationTest, VendorIdentifierIsKeptAcrossInstances)
{
    const auto first = DeviceInformation(preferences).IdentifierForVendor();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), 36u);
    // A new store has to read the file again, so the identifier must have been written there by
    // the first, already destroyed instance.
    auto reread = std::make_shared<base::Preferences>(dir / "prefs.conf");
    EXPECT_EQ(DeviceInformation(reread).IdentifierForVendor(), first);
}

TEST_F(DeviceInformationTest, SystemNameComesFromOsReleaseOrTheKernel)
{
    // PRETTY_NAME wins although NAME comes first, and the quotes are stripped. The next case shows
    // that NAME serves when it stands alone and that a value needs no quotes.
    EXPECT_EQ(DeviceInformation(preferences, OsRelease("NAME=\"Debian\"\nPRETTY_NAME=\"Debian "
                                                       "GNU/Linux 12 (bookworm)\"\n"))
                  .SystemName(),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(DeviceInformation(preferences, OsRelease("NAME=Fedora\n")).SystemName(), "Fedora");
    DeviceInformation missing(preferences, dir / "absent");
    EXPECT_EQ(missing.SystemName(), "Linux");
    EXPECT_FALSE(missing.SystemVersion().empty());
    EXPECT_FALSE(missing.Model().empty());
}

} // namespace
} // namespace tavlo::device

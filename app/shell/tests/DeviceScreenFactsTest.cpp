// The player's fill-by-crop mode reads the window through the application's device
// information: its proportions, and whether a phone-kind window stands for a notched screen.

#include "app/shell/player/DeviceScreenFacts.h"

#include "core/app/services/AppDeviceInfo.h"
#include "platform/async/SyncWait.h"
#include "platform/base/Preferences.h"
#include "player/PlayerEngine.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace tavlo::shell {
namespace {

// Fixed texts, which the report test finds again as "2.1 (9)".
class KnownVersion : public app::IAppInfoService {
public:
    std::optional<std::string> VersionText() const override { return "2.1"; }
    std::optional<std::string> BuildText() const override { return "9"; }
};

class QuietEngineOptions : public player::IEngineOptionsProvider {
public:
    std::vector<std::string> GetEngineOptions() override { return {"--quiet", "--no-lua"}; }
};

struct WindowCase {
    const char* name;
    device::UserInterfaceIdiom idiom;
    device::ScreenSize points;
    double scale;
    bool notch;
    // The crop of the engine's fill mode; empty: none.
    const char* crop;
};

class DeviceScreenFactsTest : public ::testing::Test {
protected:
    // Builds the same chain the player asks through: window facts in DeviceInformation, wrapped by
    // AppDeviceInfo. The preferences lie in the test's own folder, so no settings of the user take
    // part.
    std::shared_ptr<app::AppDeviceInfo> DeviceIn(const WindowCase& c)
    {
        auto information = std::make_shared<device::DeviceInformation>(
            std::make_shared<base::Preferences>(dir_.Path() / "preferences"));
        information->SetIdiomOverride(c.idiom);
        information->SetWindowSize(c.points, c.scale);
        return std::make_shared<app::AppDeviceInfo>(std::make_shared<KnownVersion>(), information);
    }

    tavlo::testing::TempDir dir_;
};

TEST_F(DeviceScreenFactsTest, TheEngineCropsToTheWindowItIsShownIn)
{
    using Idiom = device::UserInterfaceIdiom;
    // The crop is written as height to width for the phones: 812 / 375 is about 2.165, close to 39
    // / 18, and 568 / 320 is 1.775, close to 16 / 9. The last window has the notched phone's
    // proportions, 375 x 812 times three, yet gets neither notch nor crop because its kind is a
    // tablet.
    const WindowCase cases[] = {
        {"notched phone", Idiom::Phone, {375, 812}, 3, true, "39:18"},
        {"small phone", Idiom::Phone, {320, 568}, 2, false, "16:9"},
        {"tablet window", Idiom::Pad, {1280, 800}, 1, false, ""},
        {"tall tablet window", Idiom::Pad, {1125, 2436}, 1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto facts = std::make_shared<DeviceScreenFacts>(DeviceIn(c));
        // The ratio is width over height, about 0.46 for the notched phone. The scale would cancel
        // out, so points are enough.
        EXPECT_DOUBLE_EQ(facts->ScreenAspectRatio(), c.points.Width / c.points.Height);
        EXPECT_EQ(facts->HasNotch(), c.notch);

        player::PlayerEngine engine(std::make_shared<QuietEngineOptions>(), nullptr, facts, nullptr,
                                    player::PlaybackSettings());
        // One step from the engine's first mode reaches the fill mode.
        engine.CycleAspectMode();
        EXPECT_EQ(engine.CropGeometry(), c.crop);
    }
}

TEST_F(DeviceScreenFactsTest, TheReportOpensWithTheApplicationsVersion)
{
    auto device = DeviceIn({"tablet", device::UserInterfaceIdiom::Pad, {1280, 800}, 1, false, ""});
    const auto report = async::SyncWait(device->GetReportAsync("unused"));
    // Searching backwards from position 0 tries that position alone, so this is a test for the
    // beginning.
    EXPECT_EQ(report.rfind("Application: ", 0), 0u) << report;
    // One search over both lines also proves that the device kind directly follows the version.
    EXPECT_NE(report.find("\nVersion: 2.1 (9)\nDevice kind: 2\n"), std::string::npos) << report;
    EXPECT_EQ(report.substr(report.size() - 2), "\n\n") << "the application adds no lines";
}

} // namespace
} // namespace tavlo::shell

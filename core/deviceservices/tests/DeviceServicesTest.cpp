/*
 * Checks device facts, folder resolution and application texts, using small subclasses that each
 * pin one input: fixed texts, a group name or a root folder. The device tests share a fixture
 * whose DeviceInformation is also held by the service, so a test changes the idiom or window size
 * on that object and reads the effect through the service. The folder tests build their own
 * services and look at real directories. The last test alters the shared main bundle and puts the
 * changed value back before it ends.
 */
#include "core/deviceservices/AppInfoService.h"
#include "core/deviceservices/BundleInfo.h"
#include "core/deviceservices/DeviceInfoService.h"
#include "core/deviceservices/FileSystemService.h"

#include "platform/async/SyncWait.h"
#include "platform/base/AppFolders.h"
#include "platform/device/ApplicationBundle.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo::deviceservices {
namespace {

class FixedAppInfo : public AppInfoProvider {
public:
    std::string FirstText() const override { return "Tavlo"; }
    std::string SecondText() const override { return "1.0 (7)"; }
};

class ReportingDeviceInfoService : public DeviceInfoService {
public:
    using DeviceInfoService::DeviceInfoService;

protected:
    // Extends the caller's report in place through the shared pointer. The argument "fail" is the
    // switch for the error path, and nothing has been appended when it throws.
    async::Task<void> AppendReportAsync(std::shared_ptr<std::string> report,
                                        std::string argument) override
    {
        if (argument == "fail")
            throw std::runtime_error("no extra lines");
        *report += "Extra: " + argument + "\n";
        // Makes the body a coroutine, so the exception above goes to the task's promise and comes
        // out where the task is awaited.
        co_return;
    }
};

class DeviceInfoServiceTest : public ::testing::Test {
protected:
    // Members are built in this order: the preferences path needs the directory, and the service
    // needs the device. Destruction runs in reverse, so the directory goes last.
    tavlo::testing::TempDir dir;
    std::shared_ptr<device::DeviceInformation> device = std::make_shared<device::DeviceInformation>(
        std::make_shared<base::Preferences>(dir / "prefs.conf"));
    ReportingDeviceInfoService service{std::make_shared<FixedAppInfo>(), device};
};

TEST_F(DeviceInfoServiceTest, KindAndPlatformCodeFollowTheIdiom)
{
    struct Case {
        device::UserInterfaceIdiom idiom;
        std::int32_t kind;
        std::int32_t platform;
    };
    // Phone and Pad differ in kind but share platform code 1, so neither number can be derived
    // from the other.
    for (const auto& c : std::vector<Case>{{device::UserInterfaceIdiom::Phone, 1, 1},
                                           {device::UserInterfaceIdiom::Pad, 2, 1},
                                           {device::UserInterfaceIdiom::TV, 3, 3},
                                           {device::UserInterfaceIdiom::Desktop, 0, 0},
                                           {device::UserInterfaceIdiom::Unspecified, 0, 0}}) {
        // One service answers for all five idioms, so a value remembered from the first case would
        // fail the second.
        device->SetIdiomOverride(c.idiom);
        EXPECT_EQ(service.GetDeviceKind(), c.kind) << static_cast<int>(c.idiom);
        EXPECT_EQ(service.GetPlatformCode(), c.platform) << static_cast<int>(c.idiom);
    }
}

TEST_F(DeviceInfoServiceTest, OnlyAPhoneAtLeast2436PixelsHighHasANotch)
{
    struct Case {
        device::UserInterfaceIdiom idiom;
        double height;
        bool notch;
    };
    // 2436 and 2435 sit on either side of the limit. The Pad and TV heights are above it, which
    // shows that height alone is not enough.
    for (const auto& c : std::vector<Case>{{device::UserInterfaceIdiom::Phone, 2436, true},
                                           {device::UserInterfaceIdiom::Phone, 2435, false},
                                           {device::UserInterfaceIdiom::Pad, 2732, false},
                                           {device::UserInterfaceIdiom::TV, 2500, false}}) {
        device->SetIdiomOverride(c.idiom);
        // With a scale of 1.0 the height in the table is also the height in pixels, so the limit
        // is tested with exactly that number.
        device->SetWindowSize({1125, c.height}, 1.0);
        EXPECT_EQ(service.HasNotch(), c.notch) << c.height;
    }
    // The scale applies to both sides and cancels out: 1024 / 768 is about 1.33 at any scale. The
    // ratio is width over height.
    device->SetWindowSize({1024, 768}, 2.0);
    EXPECT_DOUBLE_EQ(service.GetScreenAspectRatio(), 1024.0 / 768.0);
}

TEST_F(DeviceInfoServiceTest, ReportHasSixFactLinesAndAnEmptyOneBeforeTheApplicationsLines)
{
    device->SetIdiomOverride(device::UserInterfaceIdiom::Phone);
    const auto report = async::SyncWait(service.GetReportAsync("more"));
    std::vector<std::string> lines;
    std::istringstream in(report);
    // getline keeps the empty line in the middle but adds no entry after a final newline, so
    // "Extra: more\n" counts as one line: six facts, one empty, one extra.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Has to stop the test on a mismatch, because the checks below index up to lines[7].
    ASSERT_EQ(lines.size(), 8u) << report;
    EXPECT_EQ(lines[0], "Application: Tavlo");
    EXPECT_EQ(lines[1], "Version: 1.0 (7)");
    EXPECT_EQ(lines[2], "Device kind: 1");
    EXPECT_EQ(lines[3], "Device identifier: " + service.GetDeviceIdentifier());
    EXPECT_EQ(lines[4], "Interface: phone");
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // system-dependent rest open.
    EXPECT_EQ(lines[5].rfind("System: ", 0), 0u);
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "Extra: more");
    // An error while appending must reach the caller; a report cut short after the fact lines is
    // not accepted.
    EXPECT_THROW(async::SyncWait(service.GetReportAsync("fail")), std::runtime_error);
}

class FixedFolderSettings : public FolderSettings {
public:
    explicit FixedFolderSettings(std::string group) : group_(std::move(group)) {}
    std::string AppGroupIdentifier() const override { return group_; }

private:
    std::string group_;
};

// Replaces only RootFolder. The inherited data folder methods build on that virtual call, so they
// all follow into the given root and tests can keep them inside a temporary directory.
class MovedFileSystemService : public FileSystemService {
public:
    MovedFileSystemService(std::string root)
        : FileSystemService(std::make_shared<FixedFolderSettings>("")), root_(std::move(root))
    {}
    std::string RootFolder() const override { return root_; }

private:
    std::string root_;
};

TEST(FileSystemServiceTest, WithoutAGroupContainerTheRootIsThePersonalFolder)
{
    FileSystemService service(std::make_shared<FixedFolderSettings>(""));
    EXPECT_EQ(service.RootFolder(), service.PersonalFolder());
    const auto first = service.FirstDataFolder();
    EXPECT_EQ(first, (std::filesystem::path(service.PersonalFolder()) / "Data").string());
    EXPECT_TRUE(std::filesystem::is_directory(first));
    // The folder exists by now, so this second call checks that an existing directory is accepted
    // and gives the same path.
    EXPECT_EQ(service.FirstDataFolder(), first);
    EXPECT_EQ(service.CacheFolder(), base::AppFolders::Cache().string());
}

TEST(FileSystemServiceTest, ADesktopHasNoGroupAndKeepsItsLogsInTheStateFolder)
{
    FileSystemService service(std::make_shared<NoAppGroup>());
    EXPECT_EQ(service.RootFolder(), service.PersonalFolder());
    EXPECT_EQ(service.LogFolder(), base::AppFolders::Logs().string());
    EXPECT_TRUE(std::filesystem::is_directory(service.LogFolder()));
}

TEST(FileSystemServiceTest, WithAGroupContainerTheDataFoldersLieInside)
{
    FileSystemService service(std::make_shared<FixedFolderSettings>("group.tavlo"));
    EXPECT_NE(service.RootFolder(), service.PersonalFolder());
    // The braces call all three methods before the loop starts. Comparing parent_path with the
    // root requires each folder to be a direct child, not just somewhere below.
    for (const auto& folder : {service.FirstDataFolder(), service.SecondDataFolder(),
                               async::SyncWait(service.ThirdDataFolderAsync())}) {
        EXPECT_EQ(std::filesystem::path(folder).parent_path().string(), service.RootFolder());
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    // A group name that climbs out with ".." is not used as a container: the root falls back to
    // the personal folder.
    FileSystemService unsafe(std::make_shared<FixedFolderSettings>("../outside"));
    EXPECT_EQ(unsafe.RootFolder(), unsafe.PersonalFolder());
}

TEST(FileSystemServiceTest, OverridingTheRootMovesEveryDataFolder)
{
    tavlo::testing::TempDir dir;
    MovedFileSystemService service((dir / "root").string());
    // Neither "root" nor "Downloads" exists before this call, so the missing parent has to be
    // created too.
    EXPECT_EQ(service.SecondDataFolder(), (dir / "root" / "Downloads").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "root" / "Downloads"));
}

TEST(FileSystemServiceTest, FolderThatCannotBeCreatedFailsAtOnce)
{
    tavlo::testing::TempDir dir;
    // A regular file in the root's place makes creating a folder below it impossible without
    // relying on permissions. The temporary stream closes at the end of the statement.
    std::ofstream(dir / "file") << "x";
    MovedFileSystemService service((dir / "file").string());
    EXPECT_THROW(service.FirstDataFolder(), std::runtime_error);
    // Without SyncWait only an exception leaving the call itself is seen; one stored in the
    // returned task would be dropped with it and fail this check.
    EXPECT_THROW((void)service.ThirdDataFolderAsync(), std::runtime_error);
}

TEST(AppInfoServiceTest, TextsComeFromTheBundleAndTheBadgeFromTheCentre)
{
    EXPECT_EQ(BundleInfo::Current(), BundleInfo::Current());
    auto center =
        std::make_shared<device::NotificationCenter>(std::make_shared<base::ManualClock>());
    AppInfoService service(center);
    EXPECT_EQ(service.AppText1(), "1.0");
    EXPECT_EQ(service.AppText2(), "1");
    EXPECT_EQ(service.PlistText1(), "org.tavlo.Tavlo");
    EXPECT_EQ(service.PlistText2(), "Tavlo");
    service.SetBadgeNumber(5);
    EXPECT_EQ(service.BadgeNumber(), 5);
    // Reading the centre as well shows that the number reached the shared object and is not just
    // remembered by the service.
    EXPECT_EQ(center->ApplicationIconBadgeNumber(), 5);
    service.SetBadgeNumber(0);
    EXPECT_EQ(service.BadgeNumber(), 0);

    auto& bundle = device::ApplicationBundle::Main();
    // Taken before the removal, because the last line needs it to restore the bundle that other
    // code in this process also reads.
    const auto build = *bundle.ObjectForKey(device::ApplicationBundle::kBuildKey);
    bundle.RemoveValue(device::ApplicationBundle::kBuildKey);
    // A plain try block is used because the message is checked too: it must name the missing key.
    // ADD_FAILURE does not throw or return, so the restore below still runs when no exception
    // comes.
    try {
        (void)service.AppText2();
        ADD_FAILURE() << "a missing value must fail";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find(device::ApplicationBundle::kBuildKey),
                  std::string::npos);
    }
    bundle.SetValue(device::ApplicationBundle::kBuildKey, build);
}

} // namespace
} // namespace tavlo::deviceservices

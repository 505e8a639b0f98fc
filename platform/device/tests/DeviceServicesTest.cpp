/*
 * Covers the small device services: folders, the document picker, the push token and the bundle's
 * values. The picker and the registrar report through subscriptions, so those tests record what
 * the handlers receive and then compare it with the expected number or value. The registrar's
 * answer has to be waited for while the main thread's work runs, whereas the picker's handlers are
 * expected to have run by the time Pick or Cancel returns. The folder and bundle tests work on
 * process-wide state, not on objects of their own.
 */
#include "platform/device/ApplicationBundle.h"
#include "platform/device/DeviceFolders.h"
#include "platform/device/DocumentPicker.h"
#include "platform/device/RemoteNotificationRegistrar.h"

#include "platform/base/AppFolders.h"
#include "platform/device/tests/WaitFor.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavlo::device {
namespace {

TEST(DeviceFoldersTest, FoldersLieUnderTheXdgFolders)
{
    EXPECT_EQ(DeviceFolders::PersonalFolder(), base::AppFolders::Data() / "Documents");
    // The folder must exist once it has been asked for; a caller may write into it without
    // creating it.
    EXPECT_TRUE(std::filesystem::is_directory(DeviceFolders::PersonalFolder()));
    EXPECT_EQ(DeviceFolders::CacheFolder(), base::AppFolders::Cache());
    const auto group = DeviceFolders::GroupContainer("group.tavlo");
    ASSERT_TRUE(group.has_value());
    EXPECT_TRUE(std::filesystem::is_directory(*group));
    // A group name has to be a single plain path component. Empty names, dot names and names with
    // a separator give no folder at all, so a group cannot point outside its place.
    for (auto bad : {"", ".", "..", "../escape", "a/b"})
        EXPECT_FALSE(DeviceFolders::GroupContainer(bad).has_value()) << bad;
}

TEST(DocumentPickerTest, PickEndsOnceThroughTheMatchingEvent)
{
    const std::vector<std::filesystem::path> paths = {"/tmp/a.m3u", "/tmp/b.m3u"};
    struct Case {
        bool multiple;
        bool listensForSeveral;
        std::size_t expectedSeveral;
        int expectedSingle;
    };
    // Two paths arrive as one event with both only if several may be picked and somebody listens
    // for several. In the other two cases DocumentPicked is raised with the first path instead:
    // {true, false} allows two, but nobody would hear of them.
    for (const auto& c :
         std::vector<Case>{{true, true, 2, 0}, {false, true, 0, 1}, {true, false, 0, 1}}) {
        DocumentPicker picker({"public.text"});
        picker.SetAllowsMultipleSelection(c.multiple);
        std::size_t several = 0;
        int single = 0;
        std::filesystem::path singlePath;
        // Declared outside the if so that the subscription lasts until the end of the round. Left
        // empty, it stands for an application that only handles single documents.
        base::Subscription a;
        if (c.listensForSeveral)
            a = picker.DocumentsPicked().Subscribe([&](const auto& p) { several = p.size(); });
        auto b = picker.DocumentPicked().Subscribe([&](const auto& p) {
            ++single;
            singlePath = p;
        });
        picker.Pick(paths);
        // The first call finished the picker, so this one must not raise anything; otherwise
        // single would be 2.
        picker.Pick(paths);
        EXPECT_EQ(several, c.expectedSeveral);
        EXPECT_EQ(single, c.expectedSingle);
        if (single) {
            EXPECT_EQ(singlePath, paths.front());
        }
        EXPECT_TRUE(picker.IsFinished());
    }
}

TEST(DocumentPickerTest, CancelRaisesOnceAndEmptyChoiceRaisesNothing)
{
    DocumentPicker picker({});
    int cancelled = 0, picked = 0;
    auto a = picker.Cancelled().Subscribe([&] { ++cancelled; });
    auto b = picker.DocumentPicked().Subscribe([&](const auto&) { ++picked; });
    // An empty choice neither raises an event nor finishes the picker, which is why the first
    // Cancel below is still heard.
    picker.Pick({});
    EXPECT_FALSE(picker.IsFinished());
    picker.Cancel();
    picker.Cancel();
    // Cancelling finishes the picker too, so a choice that comes afterwards is dropped.
    picker.Pick({"/tmp/x"});
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(picked, 0);
}

TEST(RemoteNotificationRegistrarTest, TokenIsOneRandomIdentifierPerInstallation)
{
    tavlo::testing::TempDir dir;
    auto preferences = std::make_shared<base::Preferences>(dir / "prefs.conf");
    RemoteNotificationRegistrar registrar(preferences);
    std::string registered;
    auto subscription =
        registrar.DidRegister().Subscribe([&](const std::string& token) { registered = token; });
    registrar.RegisterForRemoteNotifications();
    // Registration answers later, so the main thread's work has to run until the handler has
    // stored the token.
    ASSERT_TRUE(testing::RunMainUntil([&] { return !registered.empty(); }));
    EXPECT_EQ(registered.size(), RemoteNotificationRegistrar::kTokenBytes);
    EXPECT_TRUE(registrar.IsRegistered());

    // The same file read afresh must give the same token, which shows that it was saved and is not
    // drawn anew by each registrar.
    auto reread = std::make_shared<base::Preferences>(dir / "prefs.conf");
    EXPECT_EQ(RemoteNotificationRegistrar(reread).DeviceTokenBytes(), registered);
    tavlo::testing::TempDir other;
    // Another preferences file counts as another installation. A different token there shows that
    // it does not derive from the machine or the user.
    EXPECT_NE(RemoteNotificationRegistrar(std::make_shared<base::Preferences>(other / "p"))
                  .DeviceTokenBytes(),
              registered);
}

TEST(ApplicationBundleTest, ValuesByKeyAndMissingKeys)
{
    auto& bundle = ApplicationBundle::Main();
    // Main hands out one shared object, so a value set here would be seen by later tests in this
    // process; "Extra" is therefore removed again below.
    EXPECT_EQ(&bundle, &ApplicationBundle::Main());
    EXPECT_EQ(bundle.ObjectForKey(ApplicationBundle::kNameKey), "Tavlo");
    EXPECT_FALSE(bundle.ObjectForKey("NoSuchKey").has_value());
    bundle.SetValue("Extra", "x");
    EXPECT_EQ(bundle.ObjectForKey("Extra"), "x");
    bundle.RemoveValue("Extra");
    EXPECT_FALSE(bundle.ObjectForKey("Extra").has_value());
}

} // namespace
} // namespace tavlo::device

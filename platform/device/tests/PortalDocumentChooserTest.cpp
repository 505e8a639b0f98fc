/*
 * Drives the portal chooser against a fake portal on a private session bus and checks how a pick
 * ends for the picker's listeners. Tests that need the bus skip when it has no address; otherwise
 * they connect a chooser, present a picker and pump the main loop until the pick has ended or
 * reached the fallback. The fallback and the recorded logs belong to the fixture, so a test can
 * tell a pick that was passed on from one the portal answered.
 */
#include "platform/device/PortalDocumentChooser.h"

#include "platform/base/RecordingLoggerFactory.h"
#include "testing/FakeFilePortal.h"
#include "testing/PrivateSessionBus.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::device {
namespace {

using Portal = tavlo::testing::FakeFilePortal;
using Outcome = PortalDocumentChooser::Outcome;

// The chooser a pick falls back to; it records what reached it.
class RecordingChooser : public IDocumentChooser {
public:
    void Present(std::shared_ptr<DocumentPicker> picker) override
    {
        presented.push_back(std::move(picker));
    }
    std::vector<std::shared_ptr<DocumentPicker>> presented;
};

// How one pick ended, as the picker's listeners heard it.
struct PickEnd {
    // Stays empty until a listener fires, so a pick that finished without telling anyone differs
    // from each real outcome.
    std::optional<Outcome> outcome;
    std::vector<std::filesystem::path> paths;
    std::vector<base::Subscription> subscriptions;

    // The callbacks capture this object's address, so it must stay where it is, neither moved nor
    // destroyed, while the picker can still call them.
    void Follow(DocumentPicker& picker)
    {
        subscriptions.push_back(picker.DocumentsPicked().Subscribe([this](const auto& chosen) {
            outcome = Outcome::Chosen;
            paths = chosen;
        }));
        subscriptions.push_back(
            picker.Cancelled().Subscribe([this] { outcome = Outcome::Cancelled; }));
        subscriptions.push_back(picker.Failed().Subscribe([this] { outcome = Outcome::Failed; }));
    }
};

// One row of the answer table: what the portal replies and what the listeners must then hear. The
// paths stay empty unless the outcome is Chosen.
struct PortalCase {
    const char* what;
    Portal::Answer answer;
    Outcome outcome;
    std::vector<std::filesystem::path> paths;
};

class PortalDocumentChooserTest : public ::testing::Test {
protected:
    std::shared_ptr<DocumentPicker> NewPicker()
    {
        auto picker =
            std::make_shared<DocumentPicker>(std::vector<std::string>{"*.m3u", "audio/x-mpegurl"});
        picker->SetAllowsMultipleSelection(true);
        return picker;
    }

    // The portal and the chooser are locals of the test bodies, so they are gone before the
    // fixture destroys this bus.
    tavlo::testing::PrivateSessionBus bus;
    base::RecordingLoggerFactory logs;
    std::shared_ptr<RecordingChooser> fallback = std::make_shared<RecordingChooser>();
};

TEST_F(PortalDocumentChooserTest, EachAnswerOfThePortalEndsThePickAsItSays)
{
    if (bus.Address().empty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    Portal portal(bus.Address());
    ASSERT_TRUE(portal.Running());
    DocumentChooserTexts texts;
    texts.title = "Choose a Playlist";
    auto chooser =
        PortalDocumentChooser::Connect(fallback, logs.CreateLogger("files"), texts, bus.Address());
    ASSERT_NE(chooser, nullptr);

    // Response code 0 ends as Chosen only if at least one usable local file remains, otherwise as
    // Failed; 1 and 2 both end as Cancelled. Uris are decoded to plain paths: "My%20Lists" becomes
    // "My Lists", and the host "localhost" is dropped while "nas" rules the entry out. In a mixed
    // list the unusable entries are skipped, so the smb uri disappears and "/srv/c.m3u8" is still
    // chosen.
    const std::vector<PortalCase> cases{
        {"a chosen file",
         {0, Portal::Results::Uris, {"file:///home/anna/My%20Lists/tv.m3u"}},
         Outcome::Chosen,
         {"/home/anna/My Lists/tv.m3u"}},
        {"a file named on this host",
         {0, Portal::Results::Uris, {"file://localhost/srv/a.m3u"}},
         Outcome::Chosen,
         {"/srv/a.m3u"}},
        {"several, of which one is not a file",
         {0, Portal::Results::Uris, {"smb://nas/lists/b.m3u", "file:///srv/c.m3u8"}},
         Outcome::Chosen,
         {"/srv/c.m3u8"}},
        {"cancelled by the user", {1, Portal::Results::NoUris, {}}, Outcome::Cancelled, {}},
        {"ended in another way", {2, Portal::Results::NoUris, {}}, Outcome::Cancelled, {}},
        {"chosen without uris", {0, Portal::Results::NoUris, {}}, Outcome::Failed, {}},
        {"uris that are not a list",
         {0, Portal::Results::UrisNotAList, {"file:///srv/a.m3u"}},
         Outcome::Failed,
         {}},
        {"an empty list", {0, Portal::Results::Uris, {}}, Outcome::Failed, {}},
        {"not a file",
         {0, Portal::Results::Uris, {"https://example.com/list.m3u"}},
         Outcome::Failed,
         {}},
        {"a file of another computer",
         {0, Portal::Results::Uris, {"file://nas/share/d.m3u"}},
         Outcome::Failed,
         {}},
        {"a broken escape",
         {0, Portal::Results::Uris, {"file:///srv/%zz.m3u"}},
         Outcome::Failed,
         {}},
        {"a relative path", {0, Portal::Results::Uris, {"file://"}}, Outcome::Failed, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be set before Present, because the portal uses it to answer the call that Present
        // causes.
        portal.SetAnswer(c.answer);
        auto picker = NewPicker();
        PickEnd end;
        // Following comes before Present so that no end of the pick can be missed.
        end.Follow(*picker);
        chooser->Present(picker);
        // The end arrives through the main loop, so the outcome may be read only after pumping; a
        // picker that never finishes stops the whole test here.
        ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return picker->IsFinished(); }));
        EXPECT_EQ(end.outcome, c.outcome);
        EXPECT_EQ(end.paths, c.paths);
    }
    // Even the failed cases stay with the portal: an unusable answer ends the pick and does not
    // reopen it in the fallback.
    EXPECT_TRUE(fallback->presented.empty());

    // Every call named its own request, asked for several files and passed the types on.
    const auto calls = portal.Calls();
    // One call per case; this must hold before front() and back() are used, which are undefined on
    // an empty vector.
    ASSERT_EQ(calls.size(), cases.size());
    EXPECT_EQ(calls.front().title, "Choose a Playlist");
    EXPECT_TRUE(calls.front().multiple);
    EXPECT_EQ(calls.front().patterns, (std::vector<std::string>{"*.m3u", "audio/x-mpegurl"}));
    EXPECT_NE(calls.front().token, calls.back().token);
}

// A Response on the request's path from another peer of the bus is not the portal's answer.
TEST_F(PortalDocumentChooserTest, AnAnswerFromAnotherPeerIsNotTaken)
{
    if (bus.Address().empty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    Portal portal(bus.Address());
    ASSERT_TRUE(portal.Running());
    // Holding the answer back keeps the request open while the other peer sends its signal.
    portal.SetHolding(true);
    auto chooser =
        PortalDocumentChooser::Connect(fallback, logs.CreateLogger("files"), {}, bus.Address());
    ASSERT_NE(chooser, nullptr);
    auto picker = NewPicker();
    PickEnd end;
    end.Follow(*picker);
    chooser->Present(picker);
    // The portal must have recorded the call first, since its handle is the object path the
    // foreign signal is sent on.
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return portal.Calls().size() == 1; }));

    sd_bus* stranger = nullptr;
    ASSERT_GE(sd_bus_new(&stranger), 0);
    ASSERT_GE(sd_bus_set_address(stranger, bus.Address().c_str()), 0);
    // Set before the start, this makes the connection register with the bus daemon as a client, so
    // it gets a unique name of its own.
    ASSERT_GE(sd_bus_set_bus_client(stranger, 1), 0);
    ASSERT_GE(sd_bus_start(stranger), 0);
    // The body has the shape of a successful answer: code 0 and a dictionary with one entry,
    // "uris", holding a list of one string. Were it accepted, the pick would end as Chosen with a
    // path.
    EXPECT_GE(sd_bus_emit_signal(stranger, portal.Calls().front().handle.c_str(),
                                 PortalDocumentChooser::kRequestInterface, "Response", "ua{sv}", 0u,
                                 1, "uris", "as", 1, "file:///etc/passwd"),
              0);
    // A round trip through the bus: the signal has been routed before the portal answers.
    sd_bus_message* reply = nullptr;
    EXPECT_GE(sd_bus_call_method(stranger, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus", "GetId", nullptr, &reply, ""),
              0);
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(stranger);

    // The real answer is a cancel, unlike the foreign signal's success, so the outcome shows which
    // of the two was taken.
    portal.SetAnswer({1, Portal::Results::NoUris, {}});
    portal.SendHeldAnswer();
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return picker->IsFinished(); }));
    EXPECT_EQ(end.outcome, Outcome::Cancelled);
    EXPECT_TRUE(end.paths.empty());
}

TEST_F(PortalDocumentChooserTest, WithoutAPortalThePickGoesToTheOwnChooser)
{
    if (bus.Address().empty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    // The bus exists but no portal runs on it. Connect still returns a chooser, and the missing
    // portal shows only once a pick is presented.
    auto chooser =
        PortalDocumentChooser::Connect(fallback, logs.CreateLogger("files"), {}, bus.Address());
    ASSERT_NE(chooser, nullptr);
    auto picker = NewPicker();
    chooser->Present(picker);
    // The handover is awaited on the main loop, as it need not have happened when Present returns.
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return !fallback->presented.empty(); }));
    EXPECT_EQ(fallback->presented.front(), picker);
    // Passing the pick on leaves it open, because it is now for the fallback to end it.
    EXPECT_FALSE(picker->IsFinished());
    EXPECT_TRUE(logs.Contains("own opens"));
}

TEST_F(PortalDocumentChooserTest, WithoutASessionBusThereIsNoPortalChooser)
{
    tavlo::testing::TempDir folder;
    // The test creates no socket under this name, so connecting must fail. It needs no bus daemon
    // and therefore has no skip.
    const auto address = "unix:path=" + (folder / "no-bus").string();
    EXPECT_EQ(PortalDocumentChooser::Connect(fallback, logs.CreateLogger("files"), {}, address),
              nullptr);
    EXPECT_TRUE(logs.Contains("No session bus"));
}

} // namespace
} // namespace tavlo::device

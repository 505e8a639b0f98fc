// Adding a playlist from a file on this computer, as a user meets it. Without a file chooser
// portal on the session bus, Tavlo's own chooser opens in the home folder: Cancel changes
// nothing, a folder and then a playlist in it chosen by a second click add it. Once the desktop's
// portal answers (a small fake on a bus of the test's own), its choice is taken instead: a
// cancelled choice changes nothing, a chosen playlist is added, a chosen file that cannot be read
// is told in an alert. Every added playlist is a copy in the application's own folder.

#include "AppDriver.h"
#include "app/catalogue/playlists/PlaylistCollectionViewCell.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/models/PlaylistRecordFields.h"
#include "platform/async/SyncWait.h"
#include "platform/base/PercentEncoding.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/files/FileChooserViewController.h"
#include "testing/FakeFilePortal.h"
#include "testing/PrivateSessionBus.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace tavlo {
namespace {

namespace fs = std::filesystem;

// $HOME pointed at a folder of the test's own while it lives, so the own chooser opens there.
class TestHomeFolder {
public:
    explicit TestHomeFolder(const fs::path& folder)
    {
        if (const char* home = std::getenv("HOME"))
            saved_ = home;
        ::setenv("HOME", folder.c_str(), 1);
    }
    ~TestHomeFolder()
    {
        if (saved_)
            ::setenv("HOME", saved_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }
    TestHomeFolder(const TestHomeFolder&) = delete;
    TestHomeFolder& operator=(const TestHomeFolder&) = delete;

private:
    std::optional<std::string> saved_;
};

// A playlist of two live channels, named after `title`.
void WriteTwoChannelPlaylist(const fs::path& path, const std::string& title)
{
    std::ofstream(path) << "#EXTM3U\n"
                           "#EXTINF:-1 group-title=\""
                        << title << "\"," << title << " One\nhttp://127.0.0.1:9/one.ts\n"
                        << "#EXTINF:-1 group-title=\"" << title << "\"," << title
                        << " Two\nhttp://127.0.0.1:9/two.ts\n";
}

class FileImportFlowTest : public ::testing::Test {
protected:
    // The stored playlist named `name`, if any.
    std::optional<models::PlaylistRecord> Stored(flow::AppDriver& app, const std::string& name)
    {
        auto repository = app.Resolve<app::PlaylistRepository>();
        for (auto& playlist : async::SyncWait(repository->GetPlaylistsAsync({})))
            if (models::PlaylistName(playlist) == name)
                return playlist;
        return std::nullopt;
    }
    std::size_t StoredCount(flow::AppDriver& app)
    {
        return async::SyncWait(app.Resolve<app::PlaylistRepository>()->GetPlaylistsAsync({}))
            .size();
    }
    bool TileShows(flow::AppDriver& app, const std::string& name)
    {
        for (auto* cell : app.Views<catalogue::PlaylistCollectionViewCell>())
            if (cell->TitleLabel().text() == name && app.IsOnScreen(*cell))
                return true;
        return false;
    }
    // The add tile, then the sheet's option for a file.
    void ChooseAFile(flow::AppDriver& app)
    {
        auto* add = app.OnScreen<catalogue::AddPlaylistCollectionViewCell>();
        ASSERT_NE(add, nullptr) << ::testing::PrintToString(app.TextsOnScreen());
        app.Click(*add);
        const std::string option = "Choose a File on This Computer";
        ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing(option) != nullptr; }))
            << ::testing::PrintToString(app.TextsOnScreen());
        app.Advance(0.5);
        ASSERT_TRUE(app.ClickText(option)) << app.Screenshot("no-option").Path() << " "
                                           << ::testing::PrintToString(app.TextsOnScreen());
    }
    ui::FileChooserViewController* WaitForOwnChooser(flow::AppDriver& app)
    {
        if (!app.WaitUntil([&] {
                auto* chooser = app.Controller<ui::FileChooserViewController>();
                return chooser && chooser->isViewLoaded() && app.IsOnScreen(chooser->view());
            }))
            return nullptr;
        app.Advance(0.5);
        return app.Controller<ui::FileChooserViewController>();
    }
    // Clicks the row showing `name` in the own chooser's list.
    bool ClickRow(flow::AppDriver& app, const std::string& name)
    {
        return app.WaitUntil([&] { return app.ViewShowing(name) != nullptr; }) &&
               app.ClickText(name);
    }

    tavlo::testing::TempDir files{"tavlo-flow-files"};
    tavlo::testing::PrivateSessionBus bus;
};

TEST_F(FileImportFlowTest, APlaylistFileIsAddedThroughTheOwnChooserAndThroughTheDesktops)
{
    if (bus.Address().empty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    fs::create_directories(files / "Lists");
    WriteTwoChannelPlaylist(files / "Lists" / "Evening.m3u", "Evening");
    WriteTwoChannelPlaylist(files / "Morning Picks.m3u", "Morning");
    std::ofstream(files / "notes.txt") << "not a playlist\n";
    TestHomeFolder home(files.Path());
    flow::AppDriverOptions options;
    options.sessionBus = bus.Address();
    flow::AppDriver app(options);
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    ASSERT_TRUE(app.WaitUntil([&] { return TileShows(app, "Tavlo Demo"); }));
    const auto before = StoredCount(app);

    // No portal answers: the own chooser opens in the home folder, playlists and folders only.
    ASSERT_NO_FATAL_FAILURE(ChooseAFile(app));
    auto* chooser = WaitForOwnChooser(app);
    ASSERT_NE(chooser, nullptr) << app.DescribeTree();
    EXPECT_EQ(chooser->folder(), files.Path().lexically_normal());
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("Morning Picks.m3u") != nullptr; }))
        << ::testing::PrintToString(app.TextsOnScreen());
    EXPECT_NE(app.ViewShowing("Lists"), nullptr);
    EXPECT_EQ(app.ViewShowing("notes.txt"), nullptr);
    const auto shown = app.Screenshot("own-chooser");
    for (const char* text : {"Choose a Playlist File", "Morning Picks.m3u", "Open", "Cancel"}) {
        auto* view = app.ViewShowing(text);
        ASSERT_NE(view, nullptr) << text;
        EXPECT_GT(shown.ContrastingPixelsIn(app.VisibleFrame(*view), 100), 10u)
            << "\"" << text << "\" is not drawn in " << shown.Path();
    }

    // Cancel: the chooser goes and nothing changed.
    ASSERT_TRUE(app.ClickText("Cancel"));
    ASSERT_TRUE(app.WaitUntil([&] { return !app.Controller<ui::FileChooserViewController>(); }));
    app.Advance(1);
    EXPECT_EQ(StoredCount(app), before);
    EXPECT_TRUE(TileShows(app, "Tavlo Demo"));

    // Into a folder, a playlist selected and chosen by a second click: it is added.
    ASSERT_NO_FATAL_FAILURE(ChooseAFile(app));
    ASSERT_NE(WaitForOwnChooser(app), nullptr);
    ASSERT_TRUE(ClickRow(app, "Lists"));
    ASSERT_TRUE(ClickRow(app, "Evening.m3u"));
    app.Screenshot("own-chooser-selected");
    ASSERT_TRUE(app.ClickText("Evening.m3u"));
    ASSERT_TRUE(app.WaitUntil([&] { return TileShows(app, "Evening"); }))
        << app.Screenshot("no-evening").Path();
    // The loading indicator and the "loaded" notice go.
    app.Advance(4);
    const auto evening = Stored(app, "Evening");
    ASSERT_TRUE(evening);
    const fs::path copy = models::PlaylistAddress(*evening).value_or("");
    EXPECT_EQ(copy.filename(), "Evening.m3u");
    EXPECT_EQ(copy.parent_path().filename(), "Imports") << copy;
    EXPECT_TRUE(fs::exists(files / "Lists" / "Evening.m3u")) << "the user's file stays";

    // The desktop's portal now answers on the bus: it is asked, and its answers are taken.
    tavlo::testing::FakeFilePortal portal(bus.Address());
    ASSERT_TRUE(portal.Running());
    portal.SetAnswer({1, tavlo::testing::FakeFilePortal::Results::NoUris, {}});
    ASSERT_NO_FATAL_FAILURE(ChooseAFile(app));
    ASSERT_TRUE(app.WaitUntil([&] { return portal.Calls().size() == 1; }));
    app.Advance(1);
    EXPECT_EQ(app.Controller<ui::FileChooserViewController>(), nullptr);
    EXPECT_EQ(portal.Calls().front().title, "Choose a Playlist File");
    EXPECT_EQ(StoredCount(app), before + 1);

    const auto morning =
        "file://" + base::PercentEncode((files / "Morning Picks.m3u").string(), "/");
    portal.SetAnswer({0, tavlo::testing::FakeFilePortal::Results::Uris, {morning}});
    ASSERT_NO_FATAL_FAILURE(ChooseAFile(app));
    ASSERT_TRUE(app.WaitUntil([&] { return TileShows(app, "Morning Picks"); }))
        << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(1);
    app.Screenshot("added");
    EXPECT_EQ(StoredCount(app), before + 2);

    // A chosen file that cannot be read: a clear alert, nothing added.
    portal.SetAnswer({0,
                      tavlo::testing::FakeFilePortal::Results::Uris,
                      {"file://" + (files / "gone.m3u").string()}});
    ASSERT_NO_FATAL_FAILURE(ChooseAFile(app));
    ASSERT_TRUE(app.WaitUntil([&] {
        auto* alert = app.Controller<ui::AlertController>();
        return alert && alert->message() == "The file could not be read.";
    })) << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(0.5);
    const auto alerted = app.Screenshot("unreadable");
    auto* message = app.ViewShowing("The file could not be read.");
    ASSERT_NE(message, nullptr);
    EXPECT_GT(alerted.ContrastingPixelsIn(app.VisibleFrame(*message), 100), 10u);
    ASSERT_TRUE(app.ClickText("OK"));
    ASSERT_TRUE(app.WaitUntil([&] { return !app.Controller<ui::AlertController>(); }));
    EXPECT_EQ(StoredCount(app), before + 2);
}

} // namespace
} // namespace tavlo

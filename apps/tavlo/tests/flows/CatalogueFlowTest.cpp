// The playlists as a user meets them: the tiles are the first screen; a playlist is added by its
// address and one from an Xtream Codes account through the forms, typed in; one is edited and
// given a reload interval; the status beside the search explains them; the search finds what
// they hold in each of its three scopes and opens a result. Then the support form, sent to a
// service desk that fails, keeps what was written. The playlists, the account server and the desk
// are on a loopback server the test writes.

#include "AppDriver.h"
#include "LoopbackMedia.h"
#include "app/catalogue/forms/AddPlaylistUrlViewController.h"
#include "app/catalogue/forms/AddPlaylistXtreamCodesViewController.h"
#include "app/catalogue/playlists/PlaylistAutoReloadingSettingsViewController.h"
#include "app/catalogue/playlists/PlaylistCollectionViewCell.h"
#include "app/catalogue/playlists/PlaylistsCollectionViewController.h"
#include "app/catalogue/playlists/StatusInfoViewController.h"
#include "app/catalogue/search/LiveSearchViewController.h"
#include "app/catalogue/search/PosterSearchViewController.h"
#include "app/catalogue/search/SearchParentViewController.h"
#include "app/channels/player/TavloFullscreenPlayerViewController.h"
#include "app/shell/settingsforms/SettingsServiceDeskViewController.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/app/services/StoredDeskSettings.h"
#include "core/ingest/RefreshRule.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/PlaylistRecordFields.h"
#include "platform/async/SyncWait.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextView.h"
#include "player/AppPlayerViewModel.h"
#include "player/views/PlayerVideoView.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

namespace tavlo {
namespace {

namespace fs = std::filesystem;

using PlayerScreen = channels::TavloFullscreenPlayerViewController<player::AppPlayerViewModel>;

constexpr const char* kAccountUser = "viewer";
constexpr const char* kAccountPassword = "s3cret";

// The account server of an Xtream Codes provider, which answers its playlist only to the right
// user name and password, and a service desk that is down. Unlike LoopbackMedia it looks at the
// query and takes posts.
class AccountAndDeskServer {
public:
    explicit AccountAndDeskServer(std::string accountList) : accountList_(std::move(accountList))
    {
        const auto known = [](const httplib::Request& request) {
            return request.get_param_value("username") == kAccountUser &&
                   request.get_param_value("password") == kAccountPassword;
        };
        server_.Get("/get.php",
                    [this, known](const httplib::Request& request, httplib::Response& response) {
                        if (!known(request)) {
                            response.status = 403;
                            return;
                        }
                        response.set_content(accountList_, "audio/x-mpegurl");
                    });
        server_.Get("/player_api.php",
                    [known](const httplib::Request& request, httplib::Response& response) {
                        response.set_content(std::string("{\"user_info\":{\"auth\":") +
                                                 (known(request) ? "1" : "0") + "}}",
                                             "application/json");
                    });
        server_.Post(".*", [this](const httplib::Request&, httplib::Response& response) {
            ++deskPosts_;
            response.status = 503;
            response.set_content("{\"errorMessage\":\"The desk is down.\"}", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error("the account server could not bind to 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~AccountAndDeskServer()
    {
        server_.stop();
        thread_.join();
    }
    AccountAndDeskServer(const AccountAndDeskServer&) = delete;
    AccountAndDeskServer& operator=(const AccountAndDeskServer&) = delete;

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int DeskPosts() const { return deskPosts_; }

private:
    std::string accountList_;
    httplib::Server server_;
    int port_ = 0;
    std::atomic<int> deskPosts_{0};
    std::thread thread_;
};

// What the tiles say the playlists hold, kind by kind.
const char* const kDemoContents = "3 channels · 2 films · 3 episodes";
const char* const kHomeContents = "2 channels · 1 film · 1 episode";

// The playlists: one by address with a live channel in each of two groups, a film and a series
// episode; the account's with one live channel. The live channels play the demo's news clip.
class CataloguePlaylists {
public:
    CataloguePlaylists()
    {
        const fs::path demo = TAVLO_SOURCE_DIR "/apps/tavlo/demo";
        media.ServeFile("/live/news.ts", demo / "live/news.ts");
        const auto news = media.Address("/live/news.ts");
        media.ServeText("/home.m3u",
                        "#EXTM3U\n"
                        "#EXTINF:-1 group-title=\"Loop News\",Loop News One\n" +
                            news +
                            "\n"
                            "#EXTINF:-1 group-title=\"Loop Sport\",Loop Sport\n" +
                            news +
                            "\n"
                            "#EXTINF:-1 group-title=\"Loop Films\",Loop Film\n" +
                            media.Address("/movie/film.mp4") +
                            "\n"
                            "#EXTINF:-1 group-title=\"Loop Shows\",Loop Show S01E02\n" +
                            media.Address("/series/show-1-2.mkv") + "\n",
                        "audio/x-mpegurl");
    }

    flow::LoopbackMedia media;
    AccountAndDeskServer account{"#EXTM3U\n"
                                 "#EXTINF:-1 group-title=\"Account News\",Loop Account News\n"
                                 "http://127.0.0.1:9/account/news.ts\n"};
};

class CatalogueFlowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app_.WaitForRootScreen()) << app_.DescribeTree(); }

    // The tile showing the playlist `name` on screen, or null.
    catalogue::PlaylistCollectionViewCell* Tile(const std::string& name) const
    {
        for (auto* cell : app_.Views<catalogue::PlaylistCollectionViewCell>())
            if (cell->TitleLabel().text() == name && app_.IsOnScreen(*cell))
                return cell;
        return nullptr;
    }
    // The names on the tiles on screen, for failure messages.
    std::vector<std::string> TileNames() const
    {
        std::vector<std::string> names;
        for (auto* cell : app_.Views<catalogue::PlaylistCollectionViewCell>())
            if (app_.IsOnScreen(*cell))
                names.push_back(cell->TitleLabel().text() + " · " + cell->SubtitleLabel().text());
        return names;
    }
    // Waits until the playlist's tile shows `subtitle` (what it holds once it is loaded).
    bool WaitForTile(const std::string& name, const std::string& subtitle)
    {
        return app_.WaitUntil([&] {
            auto* tile = Tile(name);
            return tile && tile->SubtitleLabel().text() == subtitle;
        });
    }
    // Done on the form, then steps until the form has gone.
    template <typename TScreen> bool SubmitForm()
    {
        return Tap("Done") && app_.WaitUntil([&] { return app_.Controller<TScreen>() == nullptr; });
    }
    template <typename TScreen> TScreen* WaitForScreen()
    {
        if (!app_.WaitUntil([&] {
                auto* screen = app_.Controller<TScreen>();
                return screen && screen->isViewLoaded() && app_.IsOnScreen(screen->view());
            }))
            return nullptr;
        // The presentation's animation ends.
        app_.Advance(0.5);
        return app_.Controller<TScreen>();
    }
    bool Tap(const std::string& text) { return app_.ClickText(text); }
    void TypeInto(ui::View& input, const std::string& text)
    {
        app_.Click(input);
        app_.TypeText(text);
    }
    // The add tile, then the option of the sheet it offers.
    void ChooseAddOption(const std::string& option)
    {
        auto* add = app_.OnScreen<catalogue::AddPlaylistCollectionViewCell>();
        ASSERT_NE(add, nullptr) << ::testing::PrintToString(app_.TextsOnScreen());
        app_.Click(*add);
        ASSERT_TRUE(app_.WaitUntil([&] { return app_.ViewShowing(option) != nullptr; }))
            << ::testing::PrintToString(app_.TextsOnScreen());
        app_.Advance(0.5);
        ASSERT_TRUE(Tap(option)) << app_.Screenshot("no-" + option).Path() << " "
                                 << ::testing::PrintToString(app_.TextsOnScreen());
    }
    // A long press on the playlist's tile, then the action of the sheet it offers.
    void ChoosePlaylistAction(const std::string& name, const std::string& action)
    {
        auto* tile = Tile(name);
        ASSERT_NE(tile, nullptr) << ::testing::PrintToString(TileNames());
        const auto frame = app_.VisibleFrame(*tile);
        app_.LongPress({frame.midX(), frame.midY()});
        ASSERT_TRUE(app_.WaitUntil([&] { return app_.ViewShowing(action) != nullptr; }))
            << ::testing::PrintToString(app_.TextsOnScreen());
        app_.Advance(0.5);
        ASSERT_TRUE(Tap(action));
    }
    // `text` is on screen and drawn: its view's visible part has glyphs that stand out from
    // their background in the screenshot.
    void ExpectDrawn(const flow::ScreenImage& image, const std::string& text)
    {
        ASSERT_TRUE(image.Loaded());
        auto* view = app_.ViewShowing(text);
        ASSERT_NE(view, nullptr) << "\"" << text << "\" is not on screen: "
                                 << ::testing::PrintToString(app_.TextsOnScreen());
        EXPECT_GT(image.ContrastingPixelsIn(app_.VisibleFrame(*view), 100), 15u)
            << "\"" << text << "\" is not drawn in " << image.Path() << "\n"
            << app_.DescribeTree();
    }
    std::optional<std::int32_t> StoredReloadPeriod(const std::string& name)
    {
        auto repository = app_.Resolve<app::PlaylistRepository>();
        for (const auto& playlist : async::SyncWait(repository->GetPlaylistsAsync({})))
            if (models::PlaylistName(playlist) == name)
                return models::ReloadPeriod(playlist);
        return std::nullopt;
    }

    CataloguePlaylists servers_;
    flow::AppDriver app_;
};

TEST_F(CatalogueFlowTest, PlaylistsAddedThroughTheFormsAreEditedReloadedAndSearched)
{
    ASSERT_TRUE(WaitForTile("Tavlo Demo", kDemoContents)) << ::testing::PrintToString(TileNames());
    // The tiles fade in.
    app_.Advance(1);
    const auto demoTile = app_.Screenshot("tiles");
    ExpectDrawn(demoTile, "Tavlo Demo");
    ExpectDrawn(demoTile, kDemoContents);

    // By address: the add tile's sheet, the form typed in, Done; the tile shows once loaded.
    ASSERT_NO_FATAL_FAILURE(ChooseAddOption("Enter an Address"));
    auto* byAddress = WaitForScreen<catalogue::AddPlaylistUrlViewController>();
    ASSERT_NE(byAddress, nullptr) << app_.DescribeTree();
    ASSERT_TRUE(byAddress->NameField().isFirstResponder());
    app_.TypeText("Loop Home");
    TypeInto(byAddress->AddressField(), servers_.media.Address("/home.m3u"));
    const auto addressForm = app_.Screenshot("address-form");
    ExpectDrawn(addressForm, "Loop Home");
    ExpectDrawn(addressForm, servers_.media.Address("/home.m3u"));
    ASSERT_TRUE(SubmitForm<catalogue::AddPlaylistUrlViewController>());
    ASSERT_TRUE(WaitForTile("Loop Home", kHomeContents)) << ::testing::PrintToString(TileNames());

    // From an Xtream Codes account: server, user name and password.
    ASSERT_NO_FATAL_FAILURE(ChooseAddOption("Connect to Xtream Codes"));
    auto* account = WaitForScreen<catalogue::AddPlaylistXtreamCodesViewController>();
    ASSERT_NE(account, nullptr) << app_.DescribeTree();
    app_.TypeText("Loop Account");
    TypeInto(account->ServerField(), servers_.account.Address());
    TypeInto(account->UserNameField(), kAccountUser);
    TypeInto(account->PasswordField(), kAccountPassword);
    const auto accountForm = app_.Screenshot("xtream-form");
    ExpectDrawn(accountForm, "Loop Account");
    ExpectDrawn(accountForm, servers_.account.Address());
    ExpectDrawn(accountForm, kAccountUser);
    ASSERT_TRUE(SubmitForm<catalogue::AddPlaylistXtreamCodesViewController>());
    ASSERT_TRUE(WaitForTile("Loop Account", "1 channel")) << ::testing::PrintToString(TileNames());
    app_.Advance(0.5);
    const auto tiles = app_.Screenshot("tiles-added");
    for (const char* name : {"Tavlo Demo", "Loop Home", "Loop Account"})
        ExpectDrawn(tiles, name);

    // Edit: the form shows the stored name; what is typed is added to it.
    ASSERT_NO_FATAL_FAILURE(ChoosePlaylistAction("Loop Home", "Edit"));
    auto* edit = WaitForScreen<catalogue::EditPlaylistUrlViewController>();
    ASSERT_NE(edit, nullptr) << app_.DescribeTree();
    EXPECT_EQ(edit->NameField().text(), "Loop Home");
    EXPECT_EQ(edit->AddressField().text(), servers_.media.Address("/home.m3u"));
    app_.Click(edit->NameField());
    app_.PressKey(SDLK_END);
    app_.TypeText(" Edited");
    ExpectDrawn(app_.Screenshot("edit-form"), "Loop Home Edited");
    ASSERT_TRUE(SubmitForm<catalogue::EditPlaylistUrlViewController>());
    ASSERT_TRUE(WaitForTile("Loop Home Edited", kHomeContents))
        << ::testing::PrintToString(TileNames());
    EXPECT_EQ(Tile("Loop Home"), nullptr);

    // Its reload interval: the checkmark moves to the tapped row, Done stores it.
    EXPECT_EQ(StoredReloadPeriod("Loop Home Edited"), std::nullopt);
    ASSERT_NO_FATAL_FAILURE(ChoosePlaylistAction("Loop Home Edited", "Automatic reload"));
    auto* reload = WaitForScreen<catalogue::PlaylistAutoReloadingSettingsViewController>();
    ASSERT_NE(reload, nullptr) << app_.DescribeTree();
    ASSERT_TRUE(Tap("Every week")) << ::testing::PrintToString(app_.TextsOnScreen());
    // The tapped row's highlight fades; the checkmark shows on it alone.
    app_.Advance(0.5);
    const auto& intervals = reload->Table();
    for (int row = 0; row < intervals.numberOfRowsInSection(0); ++row) {
        auto* cell = intervals.cellForRow({0, row});
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->accessoryType() == ui::TableViewCellAccessoryType::Checkmark,
                  cell->textLabel().text() == "Every week")
            << cell->textLabel().text();
    }
    ExpectDrawn(app_.Screenshot("reload-interval"), "Every week");
    ASSERT_TRUE(Tap("Done"));
    ASSERT_TRUE(app_.WaitUntil([&] {
        return app_.Controller<catalogue::PlaylistAutoReloadingSettingsViewController>() == nullptr;
    }));
    EXPECT_EQ(StoredReloadPeriod("Loop Home Edited"),
              static_cast<std::int32_t>(ingest::RefreshInterval::Weekly));

    // Beside the search, the status: what the playlists and the guide are doing, now that no
    // playlist is being read. Close goes back to the tiles.
    ASSERT_TRUE(Tap("Status")) << ::testing::PrintToString(app_.TextsOnScreen());
    auto* status = WaitForScreen<catalogue::StatusInfoViewController>();
    ASSERT_NE(status, nullptr) << app_.DescribeTree();
    EXPECT_EQ(status->FirstTextLabel().text(),
              "Your playlists are read again automatically at the interval you choose.\n"
              "No playlist is being read right now.");
    const auto statusShot = app_.Screenshot("status");
    ExpectDrawn(statusShot, "Programme Guide");
    EXPECT_GT(statusShot.ContrastingPixelsIn(app_.VisibleFrame(status->FirstTextLabel()), 100),
              200u)
        << statusShot.Path();
    auto* closeStatus = status->CloseButton().view();
    ASSERT_NE(closeStatus, nullptr);
    app_.Click(*closeStatus);
    ASSERT_TRUE(app_.WaitUntil([&] {
        return app_.Controller<catalogue::StatusInfoViewController>() == nullptr;
    })) << app_.DescribeTree();

    // The search, from the tiles: each scope finds its own kind in every playlist.
    ASSERT_TRUE(Tap("Search")) << ::testing::PrintToString(app_.TextsOnScreen());
    auto* search = WaitForScreen<catalogue::SearchParentViewController>();
    ASSERT_NE(search, nullptr) << app_.DescribeTree();
    auto& bar = search->SearchBar();
    auto& field = bar.searchTextField();
    // The field has the keys from the start, and over the dark screen its placeholder and the
    // Cancel beside it stand out.
    EXPECT_TRUE(field.isFirstResponder());
    app_.Steps(5);
    const auto opened = app_.Screenshot("search-opened");
    ASSERT_TRUE(opened.Loaded());
    const auto fieldFrame = app_.VisibleFrame(field);
    const ui::Rect placeholderArea{fieldFrame.minX() + 32, fieldFrame.minY(),
                                   fieldFrame.width() - 32, fieldFrame.height()};
    EXPECT_GT(opened.ContrastingPixelsIn(placeholderArea, 100), 15u)
        << "the placeholder is not readable in " << opened.Path();
    ExpectDrawn(opened, "Cancel");

    // Typing without a click goes into the field; only submitting searches.
    app_.TypeText("loop");
    EXPECT_EQ(bar.text(), "loop");
    auto* live = app_.Controller<catalogue::LiveSearchViewController>();
    ASSERT_NE(live, nullptr);
    app_.Steps(5);
    EXPECT_EQ(live->Table().numberOfSections(), 0) << "typing alone searched";
    app_.PressKey(SDLK_RETURN);
    ASSERT_TRUE(app_.WaitUntil([&] { return live->Table().numberOfSections() == 3; }))
        << ::testing::PrintToString(app_.TextsOnScreen());
    app_.Steps(5);
    const auto liveResults = app_.Screenshot("search-live");
    for (const char* found : {"Loop News One", "Loop Sport", "Loop Account News"})
        ExpectDrawn(liveResults, found);
    EXPECT_EQ(app_.ViewShowing("Loop Film"), nullptr);

    struct Scope {
        const char* title;
        const char* found;
        const char* notFound;
    };
    for (const auto& scope : {Scope{"Films", "Loop Film", "Loop Show S01E02"},
                              Scope{"Series", "Loop Show S01E02", "Loop Film"}}) {
        SCOPED_TRACE(scope.title);
        const auto segment = app_.TextFrameIn(bar.scopeBar(), scope.title);
        ASSERT_TRUE(segment.has_value());
        app_.Click(ui::Point{segment->midX(), segment->midY()});
        ASSERT_EQ(bar.scopeButtonTitles().at(bar.selectedScopeButtonIndex()), scope.title);
        // Submitting the bar again searches the selected scope.
        app_.Click(bar.searchTextField());
        app_.PressKey(SDLK_RETURN);
        ASSERT_TRUE(app_.WaitUntil([&] { return app_.ViewShowing(scope.found) != nullptr; }))
            << ::testing::PrintToString(app_.TextsOnScreen());
        app_.Steps(5);
        ExpectDrawn(app_.Screenshot(std::string("search-") + scope.title), scope.found);
        EXPECT_EQ(app_.ViewShowing(scope.notFound), nullptr);
        EXPECT_EQ(app_.ViewShowing("Loop News One"), nullptr) << "the live results are hidden";
    }

    // Back to the live scope, whose results stay; a result plays in the full-screen player.
    const auto liveSegment = app_.TextFrameIn(bar.scopeBar(), "Live");
    ASSERT_TRUE(liveSegment.has_value());
    app_.Click(ui::Point{liveSegment->midX(), liveSegment->midY()});
    ASSERT_TRUE(app_.ClickText("Loop News One")) << ::testing::PrintToString(app_.TextsOnScreen());
    ASSERT_TRUE(app_.WaitUntil([&] { return app_.Controller<PlayerScreen>() != nullptr; }))
        << app_.DescribeTree();
    auto player = app_.Controller<PlayerScreen>()->ViewModel();
    ASSERT_TRUE(app_.WaitUntil([&] {
        const auto& request = player->CurrentRequest();
        return request && request->Record &&
               models::Name(*request->Record).value_or("") == "Loop News One";
    }));
    // The demo's news clip plays: its red bar is in the picture.
    auto video = app_.Resolve<player::PlayerVideoView>();
    ASSERT_TRUE(app_.WaitUntil([&] { return video->HasPicture() && app_.IsOnScreen(*video); }));
    app_.Advance(0.5);
    EXPECT_GT(app_.Screenshot("result-playing")
                  .PixelsNear(ui::Color{1, 0, 0, 1}, 40, app_.VisibleFrame(*video)),
              200u);
}

TEST_F(CatalogueFlowTest, ATicketTheDeskRefusesKeepsTheFormAndItsText)
{
    // The installation's service desk is the loopback one; its account's secret sits in the
    // owner-only file beside the preferences.
    auto preferences = app_.Resolve<base::Preferences>();
    preferences->Set(app::StoredDeskSettings::kAddressKey, servers_.account.Address());
    preferences->Set(app::StoredDeskSettings::kAccountKey, "tavlo-support");
    preferences->Set(app::StoredDeskSettings::kDeskKey, "7");
    fs::create_directories(base::AppFolders::Config());
    std::ofstream(base::AppFolders::Config() / app::StoredDeskSettings::kSecretFileName)
        << "desk-token";

    // Settings, from the side menu; the support row opens the form.
    ASSERT_TRUE(app_.OpenFromMenu("Settings")) << ::testing::PrintToString(app_.TextsOnScreen());
    ASSERT_TRUE(app_.WaitUntil([&] { return app_.ViewShowing("Contact Support") != nullptr; }))
        << ::testing::PrintToString(app_.TextsOnScreen());
    app_.Advance(0.5);
    const auto settings = app_.Screenshot("settings");
    ExpectDrawn(settings, "Contact Support");
    ExpectDrawn(settings, "Ask a question or report a problem.");
    ASSERT_TRUE(Tap("Contact Support"));
    auto* form = WaitForScreen<shell::SettingsServiceDeskViewController>();
    ASSERT_NE(form, nullptr) << app_.DescribeTree();

    // The cursor starts in the e-mail field.
    ASSERT_TRUE(form->EmailField().isFirstResponder());
    app_.TypeText("me@example.org");
    TypeInto(form->SubjectField(), "Tiles");
    TypeInto(form->MessageView(), "The tile stays grey.");
    const auto written = app_.Screenshot("desk-form");
    for (const char* text : {"me@example.org", "Tiles", "The tile stays grey."})
        ExpectDrawn(written, text);

    // Done sends; the desk refuses and the failure is told over the form.
    ASSERT_TRUE(Tap("Done"));
    ASSERT_TRUE(app_.WaitUntil([&] { return app_.ViewShowing("Sending Failed") != nullptr; }))
        << ::testing::PrintToString(app_.TextsOnScreen());
    EXPECT_GE(servers_.account.DeskPosts(), 1);
    app_.Advance(0.5);
    const auto failed = app_.Screenshot("desk-failed");
    ExpectDrawn(failed, "Sending Failed");

    // Dismissed, the form is still there with everything that was written.
    ASSERT_TRUE(Tap("OK")) << ::testing::PrintToString(app_.TextsOnScreen());
    ASSERT_TRUE(app_.WaitUntil([&] { return app_.ViewShowing("Sending Failed") == nullptr; }));
    app_.Advance(0.5);
    ASSERT_EQ(app_.Controller<shell::SettingsServiceDeskViewController>(), form);
    EXPECT_EQ(form->EmailField().text(), "me@example.org");
    EXPECT_EQ(form->SubjectField().text(), "Tiles");
    EXPECT_EQ(form->MessageView().text(), "The tile stays grey.");
    const auto kept = app_.Screenshot("desk-kept");
    for (const char* text : {"me@example.org", "Tiles", "The tile stays grey."})
        ExpectDrawn(kept, text);
}

TEST_F(CatalogueFlowTest, AnAddThatFailsSaysWhyAndKeepsTheForm)
{
    ASSERT_TRUE(WaitForTile("Tavlo Demo", kDemoContents)) << ::testing::PrintToString(TileNames());
    servers_.media.ServeText("/notes.txt", "Shopping: bread, milk.\n", "text/plain");
    struct FailedAdd {
        const char* name;
        std::string address;
        const char* why;
    };
    for (const auto& add : {FailedAdd{"Loop Unreachable", "http://127.0.0.1:1/x.m3u",
                                      "The playlist server could not be reached."},
                            FailedAdd{"Loop Missing", servers_.media.Address("/missing.m3u"),
                                      "The playlist server answered with status 404."},
                            FailedAdd{"Loop Notes", servers_.media.Address("/notes.txt"),
                                      "No channel, film or series was found at this address."}}) {
        SCOPED_TRACE(add.name);
        ASSERT_NO_FATAL_FAILURE(ChooseAddOption("Enter an Address"));
        auto* form = WaitForScreen<catalogue::AddPlaylistUrlViewController>();
        ASSERT_NE(form, nullptr) << app_.DescribeTree();
        app_.TypeText(add.name);
        TypeInto(form->AddressField(), add.address);
        ASSERT_TRUE(Tap("Done"));
        // An alert says why, over the form.
        ASSERT_TRUE(app_.WaitUntil([&] { return app_.ViewShowing("OK") != nullptr; }))
            << ::testing::PrintToString(app_.TextsOnScreen());
        app_.Advance(0.5);
        const auto alert = app_.Screenshot(std::string("failed-") + add.name);
        ExpectDrawn(alert, "OK");
        ExpectDrawn(alert, add.why);
        ASSERT_TRUE(Tap("OK"));
        ASSERT_TRUE(app_.WaitUntil([&] { return app_.ViewShowing("OK") == nullptr; }));
        app_.Advance(0.5);
        // Dismissed, the form is still there with what was typed, to be corrected.
        form = app_.Controller<catalogue::AddPlaylistUrlViewController>();
        ASSERT_NE(form, nullptr) << ::testing::PrintToString(app_.TextsOnScreen());
        EXPECT_EQ(form->NameField().text(), add.name);
        EXPECT_EQ(form->AddressField().text(), add.address);
        // Closed with its close button (a cross), no tile was added.
        ASSERT_TRUE(Tap("\xE2\x9C\x95"));
        ASSERT_TRUE(app_.WaitUntil([&] {
            return app_.Controller<catalogue::AddPlaylistUrlViewController>() == nullptr;
        })) << app_.Screenshot("not-closed").Path()
            << " " << ::testing::PrintToString(app_.TextsOnScreen());
        app_.Advance(0.5);
        EXPECT_EQ(Tile(add.name), nullptr) << ::testing::PrintToString(TileNames());
    }
}

} // namespace
} // namespace tavlo

// Notifications as a user meets them on the desktop. Where a push hub is configured, Tavlo
// registers this installation with it, and a notice from the hub's event stream reloads the
// playlist it names; the playlist's notification shows on the desktop's notification server,
// clickable, and a click on it opens that playlist's sections. A download's notification opens
// the downloads.

#include "AppDriver.h"
#include "app/catalogue/library/LibraryTabViewController.h"
#include "app/shell/sections/SectionListViewControllers.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/app/services/StoredPushHubSettings.h"
#include "core/models/INotificationSink.h"
#include "core/models/PlaylistRecordFields.h"
#include "core/viewmodels/sections/SectionListViewModels.h"
#include "net/TransferOutcomeNotifier.h"
#include "net/tests/LoopbackServer.h"
#include "platform/base/Preferences.h"
#include "testing/FakeNotificationServer.h"
#include "testing/PrivateSessionBus.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <fstream>
#include <mutex>

namespace tavlo {
namespace {

using PlaylistSections = shell::LiveSectionsViewController<viewmodels::KindZeroViewModelF>;

// How many notifications titled `summary` the server was asked to show.
std::size_t CountShown(const tavlo::testing::FakeNotificationServer& server,
                       const std::string& summary)
{
    std::size_t count = 0;
    for (const auto& shown : server.Notifications())
        count += shown.Summary == summary ? 1 : 0;
    return count;
}

// The push hub: registrations, and an event stream that holds its first listener until the
// test hands it a notice.
class FlowPushHub {
public:
    FlowPushHub()
    {
        const auto ok = [](const httplib::Request&, httplib::Response& response) {
            response.status = 200;
        };
        server.Post("/hubs/tavlo/registrations/unregister", ok);
        server.Post("/hubs/tavlo/registrations", ok);
        server.Get("/hubs/tavlo/events",
                   [this](const httplib::Request&, httplib::Response& response) {
                       response.set_chunked_content_provider(
                           "text/event-stream", [this](std::size_t, httplib::DataSink& sink) {
                               std::unique_lock lock(mutex_);
                               released_.wait(lock, [this] { return notice_ || stopping_; });
                               if (notice_) {
                                   const auto event = "data: " + *notice_ + "\n\n";
                                   sink.write(event.data(), event.size());
                                   notice_.reset();
                               }
                               sink.done();
                               return true;
                           });
                   });
        server.Start();
    }
    ~FlowPushHub()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
    }
    // The listener waiting on the stream receives `notice` as an event.
    void Send(std::string notice)
    {
        {
            std::lock_guard lock(mutex_);
            notice_ = std::move(notice);
        }
        released_.notify_all();
    }
    std::vector<std::string> Posts() const
    {
        std::vector<std::string> routes;
        for (const auto& request : server.Requests())
            if (request.Method == "POST")
                routes.push_back(request.Path);
        return routes;
    }

    net::testing::LoopbackServer server;

private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::optional<std::string> notice_;
    bool stopping_ = false;
};

TEST(NotificationFlowTest, APushedNoticeReloadsAPlaylistWhoseNotificationOpensIt)
{
    tavlo::testing::PrivateSessionBus bus;
    if (bus.Address().empty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    tavlo::testing::FakeNotificationServer notifications(bus.Address());
    ASSERT_TRUE(notifications.Ready());
    FlowPushHub hub;

    // Whoever deploys Tavlo names the hub in the preferences and puts its key beside them.
    tavlo::testing::TempDir home;
    const auto config = home / "config/tavlo";
    std::filesystem::create_directories(config);
    {
        base::Preferences preferences(config / "preferences");
        preferences.Set(app::StoredPushHubSettings::kAddressKey, hub.server.Address());
        preferences.Set(app::StoredPushHubSettings::kHubNameKey, "tavlo");
    }
    std::ofstream(config / app::StoredPushHubSettings::kKeyFileName) << "flow-hub-key\n";

    flow::AppDriverOptions options;
    options.sessionBus = bus.Address();
    options.home = home.Path();
    flow::AppDriver app(options);
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();

    // The installation registers with the hub: every old registration goes, then a new one.
    ASSERT_TRUE(app.WaitUntil([&] { return hub.Posts().size() == 2; }));
    EXPECT_EQ(hub.Posts(), (std::vector<std::string>{"/hubs/tavlo/registrations/unregister",
                                                     "/hubs/tavlo/registrations"}));
    for (const auto& request : hub.server.Requests())
        EXPECT_EQ(request.Authorization, "Bearer flow-hub-key");

    // A notice names the demo playlist: it is reloaded, and its notification reaches the
    // desktop, clickable. (The start-up's own notifications are out first.)
    app.Advance(2);
    const auto readyBefore = CountShown(notifications, "Playlist ready");
    const auto playlists = app.Await(app.Resolve<app::PlaylistRepository>()->GetPlaylistsAsync({}));
    ASSERT_TRUE(playlists && playlists->size() == 1);
    const auto address = models::PlaylistAddress(playlists->front()).value_or("");
    ASSERT_FALSE(address.empty());
    hub.Send(nlohmann::json{{"tavlo", {{"playlist", address}}}}.dump());
    ASSERT_TRUE(app.WaitUntil([&] {
        return CountShown(notifications, "Playlist ready") == readyBefore + 1;
    })) << notifications.Notifications().size()
        << " notifications shown";
    const auto ready = *notifications.Find("Playlist ready");
    EXPECT_EQ(ready.Actions, (std::vector<std::string>{"default", "Open"}));
    EXPECT_EQ(ready.Hints.at("desktop-entry"), "tavlo");
    EXPECT_NE(ready.Body.find("Tavlo Demo"), std::string::npos) << ready.Body;

    // Clicking it opens the playlist's sections, from the playlist tiles where the user is.
    EXPECT_EQ(app.Controller<PlaylistSections>(), nullptr);
    notifications.Click(ready.Id);
    ASSERT_TRUE(app.WaitUntil([&] {
        auto* sections = app.Controller<PlaylistSections>();
        return sections && sections->isViewLoaded() && app.IsOnScreen(sections->view()) &&
               app.ViewShowing("News");
    })) << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(0.5);
    app.Screenshot("playlist-sections");

    // A finished download's notification opens the downloads.
    models::NotificationMessage finished;
    finished.Identifier = std::string(net::TransferOutcomeNotifier::kNotificationPrefix) +
                          base::Guid::NewGuid().ToString();
    finished.Title = "Download finished";
    finished.Body = "\"Big Buck Bunny\"";
    ASSERT_TRUE(app.Await([](std::shared_ptr<models::INotificationSink> sink,
                             models::NotificationMessage message) -> async::Task<bool> {
        co_await sink->ShowAsync(std::move(message), {});
        co_return true;
    }(app.Resolve<models::INotificationSink>(), finished)));
    ASSERT_TRUE(app.WaitUntil([&] { return notifications.Find("Download finished").has_value(); }));
    notifications.Click(notifications.Find("Download finished")->Id);
    ASSERT_TRUE(app.WaitUntil([&] {
        for (auto* controller : app.Controllers())
            if (auto* tabs = dynamic_cast<catalogue::LibraryTabViewController*>(controller);
                tabs && tabs->Tabs() == catalogue::LibraryTabs::Downloads && tabs->isViewLoaded() &&
                app.IsOnScreen(tabs->view()))
                return true;
        return false;
    })) << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(0.5);
    app.Screenshot("downloads");
}

} // namespace
} // namespace tavlo

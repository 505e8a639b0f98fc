// The start-up and the application's events: the window's first frame comes before anything
// reads a large stored playlist, the window's focus is the application's activity, an opened
// address adds its playlist, and the window opens where it was left.

#include "AppDriver.h"
#include "LoopbackMedia.h"
#include "app/shell/startup/AppDelegate.h"
#include "app/shell/startup/InstanceChannel.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/data/DatabaseProvider.h"
#include "core/data/SqlNames.h"
#include "platform/device/NotificationCenter.h"
#include "platform/host/HostWindow.h"
#include "testing/TempDir.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo {
namespace {

// What every SQLite statement of the process did, counted from the moment it is watching: the
// rows it handed back and the rows it stepped over in full scans. SQLite calls the watch on
// each connection opened while it is installed, on whichever thread runs the statement.
class StatementCounts {
public:
    StatementCounts()
    {
        instance_ = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&StatementCounts::Attach));
    }
    ~StatementCounts()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&StatementCounts::Attach));
        instance_ = nullptr;
    }
    StatementCounts(const StatementCounts&) = delete;
    StatementCounts& operator=(const StatementCounts&) = delete;

    struct Snapshot {
        std::int64_t statements = 0;
        // The most rows one run of a statement handed back, and that statement.
        std::int64_t mostRows = 0;
        std::string mostRowsStatement;
        std::int64_t fullScanSteps = 0;
    };

    Snapshot Now() const
    {
        std::lock_guard lock(mutex_);
        return totals_;
    }

private:
    static int Attach(sqlite3* connection, const char**, const sqlite3_api_routines*)
    {
        sqlite3_trace_v2(connection, SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE,
                         &StatementCounts::Trace, nullptr);
        return SQLITE_OK;
    }

    static int Trace(unsigned type, void*, void* subject, void*)
    {
        auto* self = instance_.load();
        if (!self)
            return 0;
        auto* statement = static_cast<sqlite3_stmt*>(subject);
        std::lock_guard lock(self->mutex_);
        if (type == SQLITE_TRACE_ROW) {
            ++self->rowsOf_[statement];
            return 0;
        }
        // The statement's run ended: its rows and scan steps join the totals.
        const auto rows = self->rowsOf_[statement];
        self->rowsOf_.erase(statement);
        auto& totals = self->totals_;
        ++totals.statements;
        totals.fullScanSteps += sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        if (rows > totals.mostRows) {
            totals.mostRows = rows;
            totals.mostRowsStatement = sqlite3_sql(statement);
        }
        return 0;
    }

    static inline std::atomic<StatementCounts*> instance_{nullptr};
    mutable std::mutex mutex_;
    std::map<sqlite3_stmt*, std::int64_t> rowsOf_;
    Snapshot totals_;
};

// A playlist file of `entries` live channels in groups of a hundred.
std::filesystem::path WritePlaylist(const std::filesystem::path& folder, int entries)
{
    const auto path = folder / "large.m3u";
    std::ofstream out(path);
    out << "#EXTM3U\n";
    for (int i = 0; i < entries; ++i)
        out << "#EXTINF:-1 tvg-id=\"c" << i << "\" group-title=\"Group " << i / 100 << "\",Channel "
            << i << "\nhttp://127.0.0.1:9/live/" << i << ".ts\n";
    return path;
}

// The number a counting statement answers, read through the application's database.
std::int64_t Count(flow::AppDriver& app, const std::string& sql)
{
    return app
        .Await(app.Resolve<data::DatabaseProvider>()->RunAsync(
            [sql](data::Connection& connection) { return connection.Scalar(sql); }))
        .value_or(-1);
}

TEST(StartupFlowTest, NothingReadsTheStoredPlaylistBeforeTheFirstFrame)
{
    // Enough entries that reading them stands out from the start-up's own few rows.
    constexpr int kEntries = 4000;
    tavlo::testing::TempDir home("tavlo-flow-large");
    {
        // A first run stores the playlist beside nothing else.
        flow::AppDriverOptions options;
        options.home = home.Path();
        options.playlist = WritePlaylist(home.Path(), kEntries).string();
        flow::AppDriver first(options);
        ASSERT_TRUE(first.WaitForRootScreen()) << first.DescribeTree();
        EXPECT_EQ(Count(first, std::string("SELECT COUNT(*) FROM ") + data::names::kChannels),
                  kEntries);
    }

    StatementCounts counts;
    flow::AppDriverOptions options;
    options.home = home.Path();
    flow::AppDriver app(options);
    ASSERT_TRUE(app.WaitUntil([&] { return app.Application().Window().framesPresented() > 0; }));
    const auto atFirstFrame = counts.Now();
    // The watch saw the start-up's statements (the tables checked as the database opened).
    EXPECT_GT(atFirstFrame.statements, 0);
    EXPECT_LT(atFirstFrame.mostRows, kEntries / 10)
        << "before the first frame one statement handed back " << atFirstFrame.mostRows
        << " rows: " << atFirstFrame.mostRowsStatement;
    EXPECT_LT(atFirstFrame.fullScanSteps, kEntries / 10)
        << "before the first frame full scans stepped over " << atFirstFrame.fullScanSteps
        << " rows";

    // The watch would have seen a read of the whole playlist.
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    const auto before = counts.Now();
    Count(app, std::string("SELECT COUNT(*) FROM (SELECT * FROM ") + data::names::kChannels +
                   " WHERE 1 + rowid > 0)");
    EXPECT_GE(counts.Now().fullScanSteps - before.fullScanSteps, kEntries);
}

TEST(StartupFlowTest, FocusGainedIsBecomingActiveAndFocusLostIsEnteringTheBackground)
{
    flow::AppDriver app;
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    auto* delegate = app.Application().Delegate();
    ASSERT_NE(delegate, nullptr);
    app.ChangeFocus(flow::Focus::Lost);
    EXPECT_TRUE(delegate->WasInBackground());

    auto center = app.Resolve<device::NotificationCenter>();
    center->SetApplicationIconBadgeNumber(3);
    app.ChangeFocus(flow::Focus::Gained);
    EXPECT_FALSE(delegate->WasInBackground());
    EXPECT_EQ(center->ApplicationIconBadgeNumber(), 0);
}

// How an address reaches Tavlo: on its own command line, or on a second Tavlo's, which hands it
// to the running one.
enum class AddressRoute { CommandLine, SecondInstance };

class OpenedAddressFlowTest : public ::testing::TestWithParam<AddressRoute> {};

TEST_P(OpenedAddressFlowTest, AnOpenedTavloAddressAddsItsPlaylist)
{
    flow::LoopbackMedia media;
    media.ServeText("/opened.m3u",
                    "#EXTM3U\n#EXTINF:-1 group-title=\"Opened\",Opened One\n"
                    "http://127.0.0.1:9/opened.ts\n",
                    "audio/x-mpegurl");
    const auto playlist = media.Address("/opened.m3u");
    const auto address = "tavlo:" + playlist;
    flow::AppDriverOptions options;
    if (GetParam() == AddressRoute::CommandLine)
        options.openedAddress = address;
    flow::AppDriver app(options);
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    if (GetParam() == AddressRoute::SecondInstance) {
        ASSERT_TRUE(shell::InstanceChannel::Send(
            app.Home() / "data/tavlo" / shell::InstanceChannel::kSocketName, address));
    }

    auto repository = app.Resolve<app::PlaylistRepository>();
    std::optional<models::ServiceRecordK> stored;
    ASSERT_TRUE(app.WaitUntil([&] {
        stored = app.Await(repository->FindByAddressAsync(playlist, {})).value_or(std::nullopt);
        return stored.has_value();
    })) << "the opened playlist was not stored";
    // Its content was read: the one entry the server gave.
    EXPECT_TRUE(app.WaitUntil([&] {
        return app.Await(repository->CountEntriesAsync(*stored->Id, {})).value_or(0) == 1;
    }));
}

INSTANTIATE_TEST_SUITE_P(Routes, OpenedAddressFlowTest,
                         ::testing::Values(AddressRoute::CommandLine, AddressRoute::SecondInstance),
                         [](const ::testing::TestParamInfo<AddressRoute>& info) {
                             return info.param == AddressRoute::CommandLine ? "CommandLine"
                                                                            : "SecondInstance";
                         });

TEST(StartupFlowTest, TheWindowOpensWithTheSizeAndPlaceItWasLeftAt)
{
    tavlo::testing::TempDir home("tavlo-flow-placement");
    flow::AppDriverOptions options;
    options.home = home.Path();
    {
        // Each run finishes its start-up before it stops, as a user's would: work of a
        // start-up cut short must not run on into the next test's session.
        flow::AppDriver first(options);
        ASSERT_TRUE(first.WaitForRootScreen()) << first.DescribeTree();
        SDL_SetWindowSize(first.SdlWindow(), 1000, 700);
        SDL_SetWindowPosition(first.SdlWindow(), 40, 30);
        first.Steps(5);
    }
    flow::AppDriver again(options);
    ASSERT_TRUE(again.WaitForRootScreen()) << again.DescribeTree();
    int width = 0, height = 0, x = 0, y = 0;
    SDL_GetWindowSize(again.SdlWindow(), &width, &height);
    SDL_GetWindowPosition(again.SdlWindow(), &x, &y);
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 700);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
}

// Whether the window lies inside the usable area of the screen it is on.
::testing::AssertionResult InsideItsScreen(SDL_Window* window)
{
    SDL_Rect screen{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0)
        return ::testing::AssertionFailure() << SDL_GetError();
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    if (x >= screen.x && y >= screen.y && x + width <= screen.x + screen.w &&
        y + height <= screen.y + screen.h)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << width << "x" << height << " at " << x << "," << y << " on a screen of " << screen.w
           << "x" << screen.h << " at " << screen.x << "," << screen.y;
}

TEST(StartupFlowTest, TheWindowFitsTheScreenItOpensOnAlsoWhenLeftBeyondIt)
{
    tavlo::testing::TempDir home("tavlo-flow-fitting");
    flow::AppDriverOptions options;
    options.home = home.Path();
    {
        flow::AppDriver first(options);
        if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen")
            GTEST_SKIP() << "the off-screen driver has no screen to fit";
        ASSERT_TRUE(first.WaitForRootScreen()) << first.DescribeTree();
        EXPECT_TRUE(InsideItsScreen(first.SdlWindow())) << "the first window";
        // Left mostly below and right of the screen, as after a larger screen was unplugged.
        SDL_SetWindowPosition(first.SdlWindow(), 5000, 4000);
        first.Steps(5);
    }
    flow::AppDriver again(options);
    ASSERT_TRUE(again.WaitForRootScreen()) << again.DescribeTree();
    EXPECT_TRUE(InsideItsScreen(again.SdlWindow())) << "the window where it was left";
}

// A run stopped in the middle of its start-up leaves work on its way (a navigation waiting for
// the database); it must not reach the next run's window, which the flows' one process opens.
TEST(StartupFlowTest, AStartUpCutShortDoesNotRunOnIntoTheNextRun)
{
    tavlo::testing::TempDir home("tavlo-flow-cut-short");
    flow::AppDriverOptions options;
    options.home = home.Path();
    {
        flow::AppDriver first(options);
        first.Steps(2);
    }
    flow::AppDriver again(options);
    EXPECT_TRUE(again.WaitForRootScreen()) << again.DescribeTree();
    EXPECT_TRUE(again.WaitUntil([&] { return again.ViewShowing("Tavlo Demo") != nullptr; }))
        << again.DescribeTree();
}

} // namespace
} // namespace tavlo

/*
 * Checks when the second window for an external display opens and closes, without real monitors.
 * The fixture supplies the number of displays through a callback, so a test changes the number
 * first and then reports the change to the connector. After each step the connector's window and
 * the root view held by the handler must agree. The second test covers the user closing the window
 * and the callbacks between the two windows.
 */
#include "app/shell/player/ExternalDisplayConnector.h"

#include "platform/async/MainThread.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/host/HostWindow.h"
#include "player/views/ExternalDisplayHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tavlo::shell {
namespace {

// The windows on SDL's off-screen driver; how many displays there are is the test's to say.
class ExternalDisplayConnectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        host::HostOptions options;
        options.width = 320;
        options.height = 240;
        mainWindow = std::make_unique<host::HostWindow>(options);
    }

    std::unique_ptr<ExternalDisplayConnector> Connect(SecondScreenStart start)
    {
        // The lambda reads the member on every call, so the connector sees a later change to it.
        return std::make_unique<ExternalDisplayConnector>(
            *mainWindow, handler, logs.CreateLogger("ExternalDisplayConnector"), start,
            [this] { return displays; });
    }

    // The second window is open and the handler holds its root.
    bool SecondScreenOpen(const ExternalDisplayConnector& connector) const
    {
        auto* window = connector.Window();
        // Both must be set or both empty; a handler left with the root of a closed window would
        // fail here.
        EXPECT_EQ(window != nullptr, handler->ExternalWindow() != nullptr);
        return window && handler->ExternalWindow() == &window->root();
    }

    std::unique_ptr<host::HostWindow> mainWindow;
    std::shared_ptr<player::ExternalDisplayHandler> handler =
        std::make_shared<player::ExternalDisplayHandler>();
    int displays = 1;
    base::RecordingLoggerFactory logs;
};

TEST_F(ExternalDisplayConnectorTest, OpensWhenAskedOrWhenADisplayComesAndClosesWhenItGoes)
{
    struct Change {
        int displays;
        bool open;
    };
    struct Case {
        std::string name;
        SecondScreenStart start;
        int displaysAtStart;
        bool openAtStart;
        std::vector<Change> changes;
    };
    // The repeated report of two displays must leave the open window alone. Two displays at the
    // start count as the normal state, so they open nothing by themselves.
    const std::vector<Case> cases{
        {"a display plugged in and out",
         SecondScreenStart::OnSecondDisplay,
         1,
         false,
         {{2, true}, {2, true}, {1, false}}},
        {"two monitors at start are no external screen",
         SecondScreenStart::OnSecondDisplay,
         2,
         false,
         {}},
        {"asked for, it stays when a display goes",
         SecondScreenStart::Always,
         1,
         true,
         {{2, true}, {1, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before connecting, because the number at the start decides what counts as a new
        // display.
        displays = c.displaysAtStart;
        auto connector = Connect(c.start);
        EXPECT_EQ(SecondScreenOpen(*connector), c.openAtStart);
        for (const auto& change : c.changes) {
            displays = change.displays;
            connector->DisplaysChanged();
            EXPECT_EQ(SecondScreenOpen(*connector), change.open) << change.displays << " displays";
        }
        connector.reset();
        EXPECT_EQ(handler->ExternalWindow(), nullptr) << "closed with the application";
    }
}

TEST_F(ExternalDisplayConnectorTest, TheUserClosesTheSecondWindowAndTheMainWindowGoesOn)
{
    auto connector = Connect(SecondScreenStart::Always);
    ASSERT_TRUE(SecondScreenOpen(*connector));
    ASSERT_TRUE(connector->Window()->onCloseRequested);

    // Calls the handler as the window would on a click. Destroying the window at once would also
    // destroy the function that is still running, so the close waits for the main thread's queue.
    connector->Window()->onCloseRequested();
    EXPECT_TRUE(SecondScreenOpen(*connector)) << "not while the window handles the close";
    // Runs the queued close.
    async::MainThread::Instance().RunPending();
    EXPECT_FALSE(SecondScreenOpen(*connector));
    EXPECT_FALSE(mainWindow->isQuitting());

    // The main window's display news reach the connector: a display plugged in opens it again.
    displays = 2;
    ASSERT_TRUE(mainWindow->onDisplaysChanged);
    mainWindow->onDisplaysChanged();
    EXPECT_TRUE(SecondScreenOpen(*connector));
    // The main window outlives the connector, so its callback has to be taken back.
    connector.reset();
    EXPECT_FALSE(mainWindow->onDisplaysChanged) << "no call into a connector that is gone";
}

} // namespace
} // namespace tavlo::shell

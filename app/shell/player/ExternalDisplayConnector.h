#pragma once

#include <functional>
#include <memory>

namespace tavlo::base {
class ILogger;
}
namespace tavlo::host {
class ExternalDisplay;
class HostWindow;
} // namespace tavlo::host
namespace tavlo::player {
class ExternalDisplayHandler;
}

namespace tavlo::shell {

// Whether the second window opens at start (the command line's --second-screen) or only when a
// second display is plugged in while Tavlo runs.
enum class SecondScreenStart { OnSecondDisplay, Always };

// The desktop's external screen: a second window that opens when the command line asks for it
// or a display is plugged in, and closes when that display goes or the user closes the window.
// The display handler hears of both and moves the video of the player on screen there and back.
// A display that was there at start opens nothing: a desk with two monitors is no external
// screen. The main window's loop serves the second window. Main thread only.
class ExternalDisplayConnector {
public:
    using DisplayCount = std::function<int()>;
    // `displayCount` answers how many displays there are now (SDL's count unless given). A second
    // window that cannot be opened is reported to `log`; the application goes on without it.
    ExternalDisplayConnector(host::HostWindow& mainWindow,
                             std::shared_ptr<player::ExternalDisplayHandler> handler,
                             std::shared_ptr<base::ILogger> log, SecondScreenStart start,
                             DisplayCount displayCount = {});
    ~ExternalDisplayConnector();
    ExternalDisplayConnector(const ExternalDisplayConnector&) = delete;
    ExternalDisplayConnector& operator=(const ExternalDisplayConnector&) = delete;

    // A display was plugged in or out: opens the window for a second display, closes the one
    // that a display now gone had opened.
    void DisplaysChanged();
    // The second window, or null while none is open.
    host::HostWindow* Window() const;

private:
    enum class Opened { ByRequest, ForDisplay };
    void Open(Opened reason);
    void Close();

    host::HostWindow& mainWindow_;
    std::shared_ptr<player::ExternalDisplayHandler> handler_;
    std::shared_ptr<base::ILogger> log_;
    DisplayCount displayCount_;
    std::unique_ptr<host::ExternalDisplay> display_;
    Opened opened_ = Opened::ByRequest;
    // Posted work finds the connector through this while it lives.
    std::shared_ptr<ExternalDisplayConnector*> alive_;
};

} // namespace tavlo::shell

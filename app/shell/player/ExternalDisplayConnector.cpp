/*
 * Ties the second window to the number of displays and to the player's display handler. The main
 * window's notification leads to DisplaysChanged, which opens or closes the window; Open hands the
 * new window's root to the handler, and Close takes it back. They share display_, which is null
 * while no window is open, and opened_, which counts only while one is.
 */
#include "app/shell/player/ExternalDisplayConnector.h"

#include "platform/async/MainThread.h"
#include "platform/base/Logger.h"
#include "platform/host/ExternalDisplay.h"
#include "platform/host/HostWindow.h"
#include "player/views/ExternalDisplayHandler.h"

#include <stdexcept>

namespace tavlo::shell {

ExternalDisplayConnector::ExternalDisplayConnector(
    host::HostWindow& mainWindow, std::shared_ptr<player::ExternalDisplayHandler> handler,
    std::shared_ptr<base::ILogger> log, SecondScreenStart start, DisplayCount displayCount)
    : mainWindow_(mainWindow), handler_(std::move(handler)), log_(std::move(log)),
      displayCount_(displayCount ? std::move(displayCount) : &host::ExternalDisplay::displayCount),
      alive_(std::make_shared<ExternalDisplayConnector*>(this))
{
    if (!handler_ || !log_)
        throw std::invalid_argument("ExternalDisplayConnector needs the display handler and a log");
    handler_->SetPlayerViewLookup([&mainWindow] {
        return player::ExternalDisplayHandler::FindPlayerView(mainWindow.root());
    });
    mainWindow_.onDisplaysChanged = [this] { DisplaysChanged(); };
    if (start == SecondScreenStart::Always)
        Open(Opened::ByRequest);
}

ExternalDisplayConnector::~ExternalDisplayConnector()
{
    *alive_ = nullptr;
    // The main window and the handler can outlive the connector, so both callbacks are taken back;
    // the view lookup goes last, so it is still in place while Close reports the disconnect.
    mainWindow_.onDisplaysChanged = nullptr;
    Close();
    handler_->SetPlayerViewLookup({});
}

host::HostWindow* ExternalDisplayConnector::Window() const
{
    return display_ ? &display_->window() : nullptr;
}

void ExternalDisplayConnector::DisplaysChanged()
{
    const bool secondDisplay = displayCount_() > 1;
    // With two displays, a window already open is kept. Back at one, a window opened for a display
    // closes, while one requested at start stays.
    if (secondDisplay && !display_)
        Open(Opened::ForDisplay);
    else if (!secondDisplay && display_ && opened_ == Opened::ForDisplay)
        Close();
}

void ExternalDisplayConnector::Open(Opened reason)
{
    try {
        // If this throws, display_ stays null, so a later display change can try again.
        display_ = std::make_unique<host::ExternalDisplay>();
    } catch (const std::exception& error) {
        log_->Warning("The second screen's window could not be opened: {}", error.what());
        return;
    }
    opened_ = reason;
    // The window is in the middle of handling the close when it asks: it goes a turn later.
    std::weak_ptr<ExternalDisplayConnector*> weak = alive_;
    display_->window().onCloseRequested = [weak] {
        async::MainThread::Instance().Post([weak] {
            if (auto alive = weak.lock(); alive && *alive)
                (*alive)->Close();
        });
    };
    handler_->ScreenConnected(display_->window().rootPtr());
}

void ExternalDisplayConnector::Close()
{
    if (!display_)
        return;
    // The handler is told first, while the window and its views still exist.
    handler_->ScreenDisconnected();
    display_.reset();
}

} // namespace tavlo::shell

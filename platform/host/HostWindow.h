#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/Window.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace tavlo::render {
class Renderer;
}

namespace tavlo::host {

struct HostOptions {
    std::string title = "Tavlo";
    int width = 1024;
    int height = 768;
    bool resizable = true;
    bool highDpi = true;
    // Which screen the window opens on (0: the first).
    int display = 0;
};

enum class WakeReason { Event, Timeout };

// The SDL2 window: it owns the root view, drives the main-thread loop and the run loop, turns
// input into touches, scrolls and keys, and redraws only what changed, straight into the
// window's own pixels where the driver lends them. Works headless with
// SDL's offscreen driver. Create, use and destroy it on the main thread.
class HostWindow {
public:
    // Throws std::runtime_error with SDL's message when no window can be made.
    explicit HostWindow(HostOptions options = {});
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    ui::Window& root() { return *root_; }
    const std::shared_ptr<ui::Window>& rootPtr() const { return root_; }
    // Pixels per point.
    double scale() const;

    // Runs until quit() or the window closes.
    void run();
    // One turn: waits (without spinning) up to `maxWait` for input, posted work or due timers,
    // handles them and draws if something changed. Answers what ended the wait.
    WakeReason runOnce(std::chrono::milliseconds maxWait);
    void quit();
    bool isQuitting() const { return quitting_; }

    // A decoded video frame drawn under the views, scaled into `where` (points); null clears.
    void setVideoFrame(std::shared_ptr<ui::Image> frame, ui::Rect where);
    void setNeedsFullRedraw();
    std::size_t framesPresented() const { return presented_; }

    // SDL's identifier of the window.
    std::uint32_t windowId() const;

    // The user asks to close this window. Without a handler the window quits, as closing the
    // only window does; a second window's owner closes it instead.
    std::function<void()> onCloseRequested;
    // A display was connected or disconnected (SDL's hot-plug events reach the window whose
    // loop runs).
    std::function<void()> onDisplaysChanged;

    // Writes what the window shows now as a PNG; throws std::runtime_error naming the path.
    void writeScreenshot(const std::string& path);

private:
    struct Impl;
    void handle(const void* event);
    void drawIfNeeded();
    // Copies the views over the video frame of setVideoFrame into the window's `rects`.
    bool compose(std::span<const ui::Rect> rects);
    void textInputChanged(bool active);
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<ui::Window> root_;
    bool quitting_ = false;
    std::size_t presented_ = 0;
};

} // namespace tavlo::host
